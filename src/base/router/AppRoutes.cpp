/*
 * Builds the app's route definitions and reads numeric ids out of matches. The shell goes last in
 * the table, so pages outside it are tried first. To pick a tab, the shell compares the first path
 * segment of the location with that of each tab.
 */
#include "AppRoutes.h"

#include <QUrl>

namespace quillet {

namespace {

QString firstSegment(const QString &location) {
    const QString path = location.section(u'#', 0, 0).section(u'?', 0, 0);
    // Section 0 is the empty text before the leading slash, so "/notes/5?x=1" gives "notes".
    return QUrl::fromPercentEncoding(path.section(u'/', 1, 1).toUtf8());
}

} // namespace

RouteDefinition pageRoute(const QString &path, const QString &name) {
    RouteDefinition route;
    route.path = path;
    route.name = name;
    return route;
}

RouteDefinition tabRoute(const QString &path, const QString &name, QList<RouteDefinition> children) {
    RouteDefinition route = pageRoute(path, name);
    route.withoutTransition = true;
    route.children = std::move(children);
    return route;
}

RouteTable appRouteTable(QList<RouteDefinition> pages, QList<RouteDefinition> tabs) {
    // The function keeps its own copy of the tabs, as it outlives this call.
    auto tabIndex = [tabs](const QString &location) { return shellTabIndex(tabs, location); };
    pages.append(RouteDefinition::makeShell(tabs, std::move(tabIndex)));
    return RouteTable(std::move(pages));
}

int shellTabIndex(const QList<RouteDefinition> &tabs, const QString &location) {
    const QString first = firstSegment(location);
    for (qsizetype i = 0; i < tabs.size(); ++i)
        if (firstSegment(tabs[i].path) == first) return int(i);
    return 0;
}

std::optional<qint64> parseWholeNumber(const QString &text) {
    qsizetype start = 0;
    if (text.startsWith(u'-') || text.startsWith(u'+')) start = 1;
    if (start >= text.size()) return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    }
    // The loop has refused the spaces toLongLong would skip; what can still fail here is a number
    // beyond 64 bits.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<QString> requireNumericId(const RouteMatch &match) {
    if (parseWholeNumber(match.pathParams.value(QStringLiteral("id")))) return std::nullopt;
    return kNotFoundLocation;
}

std::optional<qint64> routeId(const RouteMatch &match) {
    return parseWholeNumber(match.pathParams.value(QStringLiteral("id")));
}

} // namespace quillet
