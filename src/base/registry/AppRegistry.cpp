#include "AppRegistry.h"

#include <stdexcept>

namespace quillet {

void AppRegistry::addPage(const QString &route, PageBuilder builder) {
    if (hasPage(route)) throw std::logic_error("A page is registered twice for the route " + route.toStdString());
    m_pages.emplace_back(route, std::move(builder));
}

bool AppRegistry::hasPage(const QString &route) const {
    for (const auto &[name, builder] : m_pages)
        if (name == route) return true;
    return false;
}

std::vector<std::unique_ptr<QObject>> AppRegistry::createRootListeners() const {
    std::vector<std::unique_ptr<QObject>> listeners;
    for (const RootListenerFactory &factory : m_rootListeners) {
        if (auto listener = factory(m_locator)) listeners.push_back(std::move(listener));
    }
    return listeners;
}

} // namespace quillet
