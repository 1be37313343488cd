#include "NavigationDestinations.h"

#include "base/router/Router.h"

#include <QCoreApplication>

namespace quillet {

namespace {
constexpr qsizetype kFirstBarLabelMax = 15;
constexpr qsizetype kLastBarLabelLength = 8;
} // namespace

QString ctrlShortcutHint(const QString &key) {
    return QCoreApplication::translate("AppNavigation", "ctrl") + QStringLiteral(" + ") + key;
}

QList<NavigationDestination> railDestinations() {
    return {
        {QCoreApplication::translate("AppNavigation", "Clipboard"), ctrlShortcutHint(QStringLiteral("D")),
         IconId::clipboard, IconId::clipboardFilled},
        {QCoreApplication::translate("AppNavigation", "Search"), ctrlShortcutHint(QStringLiteral("F")), IconId::search,
         IconId::searchFilled},
        {QCoreApplication::translate("AppNavigation", "Collection"), ctrlShortcutHint(QStringLiteral("C")),
         IconId::collections, IconId::collectionsFilled},
        {QCoreApplication::translate("AppNavigation", "Settings"), ctrlShortcutHint(QStringLiteral("X")),
         IconId::settings, IconId::settingsFilled},
    };
}

QList<NavigationDestination> barDestinations() {
    const QString clipboard = QCoreApplication::translate("AppNavigation", "Clipboard");
    const QString settings = QCoreApplication::translate("AppNavigation", "Settings");
    // A label may mark where a long word breaks with a soft hyphen; a tool tip shows it whole.
    const QString clipboardTip = QString(clipboard).remove(QChar(0x00AD));
    return {
        {clipboard.left(kFirstBarLabelMax), clipboardTip, IconId::clipboard, IconId::clipboardFilled},
        {QCoreApplication::translate("AppNavigation", "Search"),
         QCoreApplication::translate("AppNavigation", "Search Clipboard"), IconId::search, IconId::searchFilled},
        {QCoreApplication::translate("AppNavigation", "Collections"),
         QCoreApplication::translate("AppNavigation", "Collections"), IconId::collections, IconId::collectionsFilled},
        {settings.left(kLastBarLabelLength), settings, IconId::settings, IconId::settingsFilled},
    };
}

void goToTab(ShellTab tab) {
    Router *router = appRouter();
    if (!router) return;
    const QString route = router->routes().tabRouteName(int(tab));
    if (!route.isEmpty()) router->go(route);
}

} // namespace quillet
