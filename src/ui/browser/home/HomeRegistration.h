#pragma once

#include "base/router/RouteDefinition.h"

#include <QString>

namespace quillet {

class AppRegistry;

namespace routes {
inline const QString home = QStringLiteral("home");
} // namespace routes

// The home tab "/home".
RouteDefinition homeRoute();

// The home feature: a new clipboard list for every visit and the home page.
void registerHome(AppRegistry &registry);

} // namespace quillet
