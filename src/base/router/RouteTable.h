#pragma once

#include "base/router/RouteDefinition.h"
#include "base/router/RouteMatch.h"

#include <QList>
#include <QString>

#include <memory>

namespace quillet {

// An immutable table of routes: matches locations, applies redirects and builds locations
// from route names. Copies share the same definitions.
class RouteTable {
public:
    // The most redirects one navigation follows; one more ends on the not-found page.
    static constexpr int kRedirectLimit = 5;

    // Throws ArgumentError for a table that cannot work: a duplicate or missing name, a
    // path of the wrong form for its place, a shell with a path.
    explicit RouteTable(QList<RouteDefinition> routes);

    // The route that takes `location`, redirects not applied. Never throws: a location that
    // no route takes, a missing required query parameter or a malformed percent escape give
    // a not-found match.
    RouteMatch match(const QString &location) const;

    // `match` followed by the redirects of the matched routes (outermost first), until no
    // redirect applies; more than kRedirectLimit redirects give a not-found match.
    RouteMatch resolve(const QString &location) const;

    // The pages that going to `leaf` shows, bottom first: one page for every page route of
    // its chain (a child's parent lies below it), the leaf on top. A not-found match is one
    // page on its own.
    QList<RouteMatch> pageStack(const RouteMatch &leaf) const;

    // The location of the named route. Path parameters are percent-encoded as one segment
    // each, query parameters are percent-encoded too, so any text comes back unchanged from
    // `match`. Throws ArgumentError for an unknown name, a missing or empty path parameter or
    // a missing required query parameter; the message names the route and the parameter.
    QString namedLocation(const QString &name, const RouteParams &pathParams = {},
                          const RouteParams &queryParams = {}) const;

    bool hasRoute(const QString &name) const;

    // The name of the shell's tab at `tab` (its place among the shell's children), or empty.
    QString tabRouteName(int tab) const;

    // The location as the log may show it: for routes with secret parameters, the path up
    // to the first parameter followed by "/***".
    QString loggableLocation(const QString &location) const;

private:
    struct Data;
    std::shared_ptr<const Data> m_data;
};

} // namespace quillet
