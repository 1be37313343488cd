#pragma once

#include "base/router/RouteDefinition.h"

#include <QString>
#include <QStringList>

namespace quillet {

class AppRegistry;
struct RouteMatch;

namespace routes {
inline const QString driveConnect = QStringLiteral("drive-connect");
} // namespace routes

// "/drive-connect/:code" with the query parameter "scopes", where the drive's consent comes
// back; its code is secret.
RouteDefinition driveConnectRoute();

// The scopes of a drive-connect match: its query parameter "scopes" split at every blank.
QStringList driveConnectScopes(const RouteMatch &match);

// The cloud drive's connection: the credentials data source (its consent page goes to the
// desktop's address opener), the set-up holder with its sign-out step, and the
// "drive-connect" route and page that take the consent's answer.
void registerDrive(AppRegistry &registry);

} // namespace quillet
