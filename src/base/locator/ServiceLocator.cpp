/*
 * Releases built singletons and words the locator's errors. The build-order list drives the
 * release, while the entry map holds the instances; both are empty afterwards. Error texts use the
 * readable type name plus the tag, and a failed look-up also lists the tags the same type does
 * have.
 */
#include "ServiceLocator.h"

#include <QStringList>

#include <cxxabi.h>

#include <cstdlib>

namespace quillet {

namespace {
QString typeName(const std::type_index &type) {
    int status = 0;
    char *demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type.name());
    // The demangler allocates with malloc, so the buffer is freed here; after a failure it is
    // null, which free ignores.
    std::free(demangled);
    return name;
}
} // namespace

QString ServiceLocator::describeKey(const Key &key) {
    QString text = typeName(key.first);
    if (!key.second.isEmpty()) text += QStringLiteral(" named \"%1\"").arg(key.second);
    return text;
}

std::string ServiceLocator::notFoundMessage(const Key &key) const {
    QStringList tags;
    for (const auto &[k, entry] : m_entries) {
        if (k.first == key.first) tags << (k.second.isEmpty() ? QStringLiteral("no tag") : u'"' + k.second + u'"');
    }
    QString message = QStringLiteral("Nothing is registered as %1").arg(describeKey(key));
    if (!tags.isEmpty()) message += QStringLiteral("; it is registered with %1").arg(tags.join(QStringLiteral(", ")));
    return message.toStdString();
}

void ServiceLocator::clear() {
    // Newest first: an object goes before the objects it was built from.
    while (!m_built.empty()) {
        const Key k = m_built.back();
        m_built.pop_back();
        auto it = m_entries.find(k);
        if (it == m_entries.end()) continue;
        // Emptying the entry first means a destructor that looks itself up cannot get the dying
        // instance.
        std::shared_ptr<void> instance = std::move(it->second.instance);
        instance.reset();
    }
    m_entries.clear();
}

ServiceLocator &serviceLocator() {
    static ServiceLocator locator;
    return locator;
}

} // namespace quillet
