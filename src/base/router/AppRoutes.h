#pragma once

#include "base/router/RouteMatch.h"
#include "base/router/RouteTable.h"
#include "base/router/ShellTab.h"

#include <QList>
#include <QString>

#include <optional>

namespace quillet {

// Where a redirect sends a location that must not be shown; no route lives there, so the
// router shows its "Not Found" page.
inline const QString kNotFoundLocation = QStringLiteral("/not-found");

// A page route: a path pattern and a unique name.
RouteDefinition pageRoute(const QString &path, const QString &name);

// A tab of the shell: a page route shown without a transition, with the pages inside the tab.
RouteDefinition tabRoute(const QString &path, const QString &name, QList<RouteDefinition> children = {});

// The table of the app: `pages` outside the shell in their order, then the shell with `tabs`,
// the tab at index i being the ShellTab i.
RouteTable appRouteTable(QList<RouteDefinition> pages, QList<RouteDefinition> tabs);

// The index in `tabs` of the tab whose path's first segment is the location's; 0 when none is.
int shellTabIndex(const QList<RouteDefinition> &tabs, const QString &location);

// The text as a whole number: optional sign and decimal digits within 64 bits.
std::optional<qint64> parseWholeNumber(const QString &text);

// The redirect of the routes with an "id" path parameter: to kNotFoundLocation when the id
// is not a whole number, none otherwise.
std::optional<QString> requireNumericId(const RouteMatch &match);

// The path parameter "id" as a whole number, or none.
std::optional<qint64> routeId(const RouteMatch &match);

} // namespace quillet
