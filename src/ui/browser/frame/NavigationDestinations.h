#pragma once

#include "base/icons/AppIcon.h"
#include "base/router/ShellTab.h"

#include <QList>
#include <QString>

namespace quillet {

// One destination of the rail or the bottom bar, in the tab order 0 to 3.
struct NavigationDestination {
    QString label;
    QString tooltip;
    IconId icon;
    IconId selectedIcon; // the icon while this destination is selected
};

// The rail's destinations: "Clipboard", "Search", "Collection", "Settings", each with its
// shortcut as tooltip ("ctrl + D", ...).
QList<NavigationDestination> railDestinations();

// The bottom bar's destinations: "Clipboard", "Search", "Collections", "Settings" with
// their longer tooltips. The first label keeps at most 15 characters and the last exactly 8,
// so long translations are cut while the tooltips show them whole.
QList<NavigationDestination> barDestinations();

// A shortcut hint such as "ctrl + D" for `key` "D".
QString ctrlShortcutHint(const QString &key);

// Goes to the tab's route through the app router; nothing without a router.
void goToTab(ShellTab tab);

} // namespace quillet
