/*
 * Collects what the features register and checks that it fits together. Duplicate tabs and pages
 * are refused as they arrive, but a missing tab or a page without a route shows up when the table
 * is built. The table is a snapshot, so it has to be built after the last registration.
 */
#include "AppRegistry.h"

#include <stdexcept>
#include <string>

namespace quillet {

void AppRegistry::addRoute(RouteDefinition route) { m_routes.append(std::move(route)); }

void AppRegistry::addTab(ShellTab tab, RouteDefinition route) {
    std::optional<RouteDefinition> &place = m_tabs[int(tab)];
    if (place) throw std::logic_error("The tab " + std::to_string(int(tab)) + " is declared twice");
    place = std::move(route);
}

RouteTable AppRegistry::routeTable() const {
    QList<RouteDefinition> tabs;
    for (const std::optional<RouteDefinition> &tab : m_tabs) {
        // The count of tabs copied so far is the missing tab's index: with 0 and 1 present, it
        // reports 2.
        if (!tab) throw std::logic_error("The tab " + std::to_string(tabs.size()) + " has no route");
        tabs.append(*tab);
    }
    RouteTable table = appRouteTable(m_routes, std::move(tabs));
    for (const auto &[name, builder] : m_pages)
        if (!table.hasRoute(name)) throw std::logic_error("The page " + name.toStdString() + " has no route");
    return table;
}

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
        // A factory may answer null to add no listener.
        if (auto listener = factory(m_locator)) listeners.push_back(std::move(listener));
    }
    return listeners;
}

} // namespace quillet
