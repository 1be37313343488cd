#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quillet {

struct RouteMatch;

// Path or query parameters by name, decoded.
using RouteParams = QMap<QString, QString>;

// Answers the location to go to instead of the matched one, or none to stay.
using RouteRedirect = std::function<std::optional<QString>(const RouteMatch &match)>;

// Answers the tab index of a shell for a location inside it.
using ShellTabIndex = std::function<int(const QString &location)>;

// One entry of the route table.
//
// A page route has a path pattern and a unique name. Top-level paths start with "/"; the
// paths of children are relative to their parent ("write/:id" below "/collections"). A
// segment ":name" takes one path segment as the parameter "name".
//
// A shell route (`shell` true) has neither path nor name: its children are matched as if
// they stood in its place, and the view draws one shared frame around their pages.
struct RouteDefinition {
    QString path;
    QString name;
    // Applied on every navigation that matches this route or one of its children.
    RouteRedirect redirect;
    QList<RouteDefinition> children;
    // Query parameters a location must carry to match this route.
    QStringList requiredQuery;
    // The page replaces the one below at once, without animation.
    bool withoutTransition = false;
    // When pushed on a wide window, the page opens as a dialog over the current one.
    bool dialog = false;
    // The parameters of this route are secret: the log shows the path up to the first
    // parameter followed by "/***".
    bool secretParameters = false;
    bool shell = false;
    // Shells only: the tab shown for a location inside the shell.
    ShellTabIndex tabIndex;

    static RouteDefinition makeShell(QList<RouteDefinition> children, ShellTabIndex tabIndex) {
        RouteDefinition shellRoute;
        shellRoute.shell = true;
        shellRoute.children = std::move(children);
        shellRoute.tabIndex = std::move(tabIndex);
        return shellRoute;
    }
};

} // namespace quillet
