/*
 * Wires the account feature into the app: it declares the paths, puts the auth services in the
 * locator and registers a builder for each page. Routes and pages meet through the shared route
 * names, so a new page needs an entry under the same name in both places. The builders hold a
 * reference to the locator and fetch their services when they run, so the locator has to outlive
 * them.
 */
#include "AccountRegistration.h"

#include "AccountDetailsPage.h"
#include "LoginPage.h"
#include "ResetPasswordPage.h"
#include "SplashPage.h"
#include "base/registry/AppRegistry.h"
#include "base/router/AppRoutes.h"
#include "base/router/Router.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/auth/AuthRepository.h"
#include "cloud/auth/EmailAuthFormHolder.h"
#include "cloud/auth/PasswordResetFormHolder.h"
#include "cloud/backend/BackendClient.h"
#include "desktop/AddressOpener.h"
#include "store/EventHook.h"
#include "store/cache/LocalCache.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/common/Snackbars.h"

namespace quillet {

QList<RouteDefinition> accountRoutes() {
    return {
        pageRoute(QStringLiteral("/"), routes::splash),
        pageRoute(QStringLiteral("/login"), routes::login),
        pageRoute(QStringLiteral("/reset-password"), routes::resetPassword),
        pageRoute(QStringLiteral("/account-details"), routes::accountDetails),
    };
}

void registerAccount(AppRegistry &registry) {
    ServiceLocator &l = registry.locator();
    for (RouteDefinition &route : accountRoutes()) registry.addRoute(std::move(route));
    // The auth holder registered below fetches this repository at once, so BackendClient,
    // LocalCache and EventHook have to be in the locator before this function is called.
    l.registerLazySingleton<AuthRepository>([&l] { return std::make_shared<AuthRepository>(*l.get<BackendClient>()); });
    // Built now, so that its first state is there before any view.
    l.registerSingleton<AuthHolder>(
        std::make_shared<AuthHolder>(l.get<AuthRepository>(), l.get<LocalCache>(), l.get<EventHook>()));

    registry.addPage(routes::splash,
                     [&l](const RouteMatch &, const PageContext &) { return new SplashPage(l.get<AuthHolder>()); });
    registry.addPage(routes::login, [&l](const RouteMatch &, const PageContext &) {
        auto form = std::make_shared<EmailAuthFormHolder>(*l.get<BackendClient>(), l.get<AuthHolder>());
        // Connected before the form is moved into the page, because the pointer is null
        // afterwards. The connection ends with the form.
        QObject::connect(form.get(), &EmailAuthFormHolder::failureReported,
                         [](const Failure &failure) { showFailureSnackbar(failure); });
        return new LoginPage(l.get<AuthHolder>(), std::move(form), l.get<AppConfigHolder>());
    });
    registry.addPage(routes::resetPassword, [&l](const RouteMatch &, const PageContext &context) {
        return new ResetPasswordPage(
            l.get<AuthHolder>(), std::make_shared<PasswordResetFormHolder>(*l.get<BackendClient>()), context.closePage);
    });
    registry.addPage(routes::accountDetails, [&l](const RouteMatch &, const PageContext &context) {
        // The router pointer is copied out because the callback below runs after this builder has
        // returned, when the context reference may no longer be valid.
        Router *router = context.router;
        // The opener is an optional service, so it is fetched only when registered; the page
        // accepts null.
        std::shared_ptr<AddressOpener> opener = l.isRegistered<AddressOpener>() ? l.get<AddressOpener>() : nullptr;
        return new AccountDetailsPage(
            l.get<AuthHolder>(), [router] { router->push(routes::resetPassword); }, context.closePage,
            std::move(opener));
    });
}

} // namespace quillet
