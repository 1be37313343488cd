#pragma once

#include "base/router/RouteDefinition.h"

#include <QString>

namespace quillet {

class AppRegistry;

namespace routes {
inline const QString settings = QStringLiteral("settings");
} // namespace routes

// The settings tab "/settings".
RouteDefinition settingsRoute();

// The settings feature: the settings tab's page.
void registerSettings(AppRegistry &registry);

} // namespace quillet
