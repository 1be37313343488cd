#pragma once

#include "base/router/RouteDefinition.h"

#include <QString>
#include <QStringList>

namespace quillet {

class AppRegistry;
struct RouteMatch;

namespace routes {
inline const QString settings = QStringLiteral("settings");
inline const QString driveConnect = QStringLiteral("drive-connect");
} // namespace routes

// The settings tab "/settings".
RouteDefinition settingsRoute();

// "/drive-connect/:code" with the query parameter "scopes", where the drive's consent comes
// back; its code is secret.
RouteDefinition driveConnectRoute();

// The scopes of a drive-connect match: its query parameter "scopes" split at every blank.
QStringList driveConnectScopes(const RouteMatch &match);

// The settings feature: the settings tab's page and the drive-connect route.
void registerSettings(AppRegistry &registry);

} // namespace quillet
