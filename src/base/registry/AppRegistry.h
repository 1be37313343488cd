#pragma once

#include "SignOutSteps.h"
#include "base/locator/ServiceLocator.h"
#include "base/router/AppRoutes.h"
#include "base/router/RouteDefinition.h"
#include "base/router/RouteMatch.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace quillet {

class Router;

// What a page builder is given besides the matched route.
struct PageContext {
    Router *router = nullptr;
    // Back to where the page was opened from, or home when it was the first page.
    std::function<void()> closePage;
};

// What the features add to the program: their services (in the locator), their routes, their
// pages by route name and the listeners the root keeps for the program's life. Each feature folder fills it
// in one registration function; the composition root calls them in order.
class AppRegistry {
public:
    using PageBuilder = std::function<QWidget *(const RouteMatch &match, const PageContext &context)>;
    // Builds a listener the root owns; it is given the filled locator.
    using RootListenerFactory = std::function<std::unique_ptr<QObject>(ServiceLocator &locator)>;

    explicit AppRegistry(ServiceLocator &locator) : m_locator(locator) {}
    AppRegistry(const AppRegistry &) = delete;
    AppRegistry &operator=(const AppRegistry &) = delete;

    ServiceLocator &locator() const { return m_locator; }

    // Declares a route outside the shell, with the routes below it. The table refuses a name
    // declared twice.
    void addRoute(RouteDefinition route);
    // Declares the shell's tab `tab`, with the pages inside it; a tab declared twice throws
    // std::logic_error.
    void addTab(ShellTab tab, RouteDefinition route);
    // The table of every declared route. Throws std::logic_error while a tab is missing or a
    // page has no route, ArgumentError for routes the table refuses.
    RouteTable routeTable() const;

    // A route has one page: a second builder for the same route throws std::logic_error.
    void addPage(const QString &route, PageBuilder builder);
    bool hasPage(const QString &route) const;
    const std::vector<std::pair<QString, PageBuilder>> &pages() const { return m_pages; }

    void addRootListener(RootListenerFactory factory) { m_rootListeners.push_back(std::move(factory)); }
    // Builds every root listener in the order they were added.
    std::vector<std::unique_ptr<QObject>> createRootListeners() const;

    // A step of the logout (see SignOutStage for when it runs and SignOutSteps::add for `run`).
    template <class F> void addSignOutStep(SignOutStage stage, QString name, F run) {
        m_signOutSteps->add(stage, std::move(name), std::move(run));
    }
    // Every step added, also those added after this call.
    std::shared_ptr<const SignOutSteps> signOutSteps() const { return m_signOutSteps; }

private:
    ServiceLocator &m_locator;
    QList<RouteDefinition> m_routes;
    std::optional<RouteDefinition> m_tabs[kShellTabCount];
    std::vector<std::pair<QString, PageBuilder>> m_pages;
    std::vector<RootListenerFactory> m_rootListeners;
    std::shared_ptr<SignOutSteps> m_signOutSteps = std::make_shared<SignOutSteps>();
};

} // namespace quillet
