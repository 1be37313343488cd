#pragma once

#include "base/router/RouteDefinition.h"

#include <QString>

namespace quillet {

class AppRegistry;

namespace routes {
inline const QString splash = QStringLiteral("splash");
inline const QString login = QStringLiteral("login");
inline const QString resetPassword = QStringLiteral("reset-password");
inline const QString accountDetails = QStringLiteral("account-details");
} // namespace routes

// The account's routes: the splash "/", "/login", "/reset-password", "/account-details".
QList<RouteDefinition> accountRoutes();

// The account feature: the auth repository and holder, the splash, sign-in, password reset and
// account pages.
void registerAccount(AppRegistry &registry);

} // namespace quillet
