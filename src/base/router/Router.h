#pragma once

#include "base/router/RouteMatch.h"
#include "base/router/RouteTable.h"

#include <QList>
#include <QObject>
#include <QString>

namespace quillet {

// The navigation stack over a route table. "go" replaces the whole stack with the pages of
// a location, "push" stacks one page on the current one, "pop" removes the top page.
// Redirects apply on every navigation. The first location is "/".
//
// Navigating by an unknown name or with a missing path parameter changes nothing: the call
// answers false and logs a warning naming the route and the parameter.
class Router : public QObject {
    Q_OBJECT

public:
    explicit Router(RouteTable routes, QObject *parent = nullptr);

    const RouteTable &routes() const { return m_routes; }
    // Bottom first; never empty.
    const QList<RouteMatch> &stack() const { return m_stack; }
    const RouteMatch &current() const { return m_stack.last(); }
    bool canPop() const { return m_stack.size() > 1; }

    bool go(const QString &name, const RouteParams &pathParams = {}, const RouteParams &queryParams = {});
    void goToLocation(const QString &location);
    bool push(const QString &name, const RouteParams &pathParams = {}, const RouteParams &queryParams = {});
    void pushLocation(const QString &location);
    // Removes the top page when `canPop`; answers whether it did.
    bool pop();

signals:
    // After every change of the stack.
    void changed();

private:
    std::optional<QString> locationOf(const char *verb, const QString &name, const RouteParams &pathParams,
                                      const RouteParams &queryParams) const;
    RouteMatch resolveLogged(const char *verb, const QString &location) const;

    RouteTable m_routes;
    QList<RouteMatch> m_stack;
};

// The router of the app's root view, for code without a view of its own to navigate from.
// Null until the app view sets it (callers then skip the navigation), and again after that
// router is destroyed.
Router *appRouter();
void setAppRouter(Router *router);

} // namespace quillet
