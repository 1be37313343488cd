/*
 * Turns navigation requests into a list of matched pages and announces each change. A request by
 * name first becomes a location through locationOf, then takes the same path as a request by
 * location: resolveLogged applies the redirects and writes one log line, the stack is replaced or
 * extended, and changed() is emitted. The constructor fills the stack before anything can be
 * connected, so a view has to read the first stack itself.
 */
#include "Router.h"

#include "base/router/RouterLog.h"
#include "model/Errors.h"

#include <QPointer>

namespace quillet {

namespace {
QPointer<Router> g_appRouter;
}

Router::Router(RouteTable routes, QObject *parent) : QObject(parent), m_routes(std::move(routes)) {
    m_stack = m_routes.pageStack(resolveLogged("start", QStringLiteral("/")));
}

// An error thrown for the name or its parameters ends here as a warning and nullopt, so go and
// push return false before they touch the stack.
std::optional<QString> Router::locationOf(const char *verb, const QString &name, const RouteParams &pathParams,
                                          const RouteParams &queryParams) const {
    try {
        return m_routes.namedLocation(name, pathParams, queryParams);
    } catch (const Error &error) {
        qCWarning(routerLog).noquote() << "Cannot" << verb << "to the route:" << error.message();
        return std::nullopt;
    }
}

RouteMatch Router::resolveLogged(const char *verb, const QString &location) const {
    RouteMatch match = m_routes.resolve(location);
    // The comparison below uses the loggable forms, so a redirect between two locations that share
    // one loggable form is logged without "redirected to".
    const QString requested = m_routes.loggableLocation(location);
    const QString reached = m_routes.loggableLocation(match.location);
    QString line = QString::fromLatin1(verb) + u' ' + requested;
    if (requested != reached) line += QStringLiteral(" redirected to ") + reached;
    if (!match.found()) line += QStringLiteral(" not found: ") + match.notFoundReason;
    qCInfo(routerLog).noquote() << line;
    return match;
}

bool Router::go(const QString &name, const RouteParams &pathParams, const RouteParams &queryParams) {
    const auto location = locationOf("go", name, pathParams, queryParams);
    if (!location) return false;
    goToLocation(*location);
    return true;
}

void Router::goToLocation(const QString &location) {
    m_stack = m_routes.pageStack(resolveLogged("go", location));
    emit changed();
}

bool Router::push(const QString &name, const RouteParams &pathParams, const RouteParams &queryParams) {
    const auto location = locationOf("push", name, pathParams, queryParams);
    if (!location) return false;
    pushLocation(*location);
    return true;
}

void Router::pushLocation(const QString &location) {
    // Adds the matched page alone, without its parents: a push onto two entries gives three,
    // however deep the route lies.
    m_stack.append(resolveLogged("push", location));
    emit changed();
}

bool Router::pop() {
    if (!canPop()) {
        qCInfo(routerLog) << "pop refused: a single page is left";
        return false;
    }
    m_stack.removeLast();
    qCInfo(routerLog).noquote() << "pop back to" << m_routes.loggableLocation(current().location);
    emit changed();
    return true;
}

Router *appRouter() { return g_appRouter.data(); }

void setAppRouter(Router *router) { g_appRouter = router; }

} // namespace quillet
