#pragma once

#include "base/router/RouteDefinition.h"

#include <QList>
#include <QString>

#include <memory>

namespace quillet {

// What a location resolved to: the route, its decoded parameters and how the page is shown.
// A location that no route takes is a not-found match (`found()` false), shown by the
// router's error page.
struct RouteMatch {
    // The matched route's name; empty for a not-found match.
    QString name;
    // The location text, without fragment and trailing slash, parameters still encoded.
    QString location;
    RouteParams pathParams;
    RouteParams queryParams;
    // The routes from the outermost to the matched one, shells included. The definitions
    // belong to the route table, which `table` keeps alive.
    QList<const RouteDefinition *> chain;
    // The tab of the enclosing shell; -1 outside a shell.
    int tabIndex = -1;
    // The same location is the same page.
    QString pageKey;
    bool dialog = false;
    bool withoutTransition = false;
    // Why nothing matched, in English, for the log; empty for a found match.
    QString notFoundReason;
    std::shared_ptr<const void> table;

    bool found() const { return !name.isEmpty(); }
    bool isInShell() const { return shell() != nullptr; }
    // The innermost shell around the matched route, or null.
    const RouteDefinition *shell() const;
    // The matched route's definition, or null for a not-found match.
    const RouteDefinition *route() const { return chain.isEmpty() ? nullptr : chain.last(); }

    static RouteMatch notFound(const QString &location, const QString &reason);

    friend bool operator==(const RouteMatch &a, const RouteMatch &b) {
        return a.name == b.name && a.location == b.location && a.pathParams == b.pathParams &&
               a.queryParams == b.queryParams && a.chain == b.chain && a.tabIndex == b.tabIndex &&
               a.pageKey == b.pageKey && a.dialog == b.dialog && a.withoutTransition == b.withoutTransition &&
               a.notFoundReason == b.notFoundReason;
    }
};

} // namespace quillet
