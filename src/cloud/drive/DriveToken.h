#pragma once

#include "model/DateTime.h"
#include "model/DriveAccessToken.h"

#include <QString>
#include <QStringList>

namespace quillet {

// The drive's application-data scope, the one scope the consent asks for.
inline const QString kDriveAppDataScope = QStringLiteral("https://www.googleapis.com/auth/drive.appdata");

// How long before its nominal end a token stops being handed out, so that no transfer starts
// with a token about to die.
inline constexpr qint64 kDriveTokenMarginSeconds = 300;

// True from 300 s before the token's nominal end (`issuedAt` + `expiresIn`) on.
bool isTokenExpired(const DriveAccessToken &token, const DateTime &now);

// Whether the granted scopes (compared as whole texts) hold the application-data scope.
bool grantsAppDataScope(const QStringList &scopes);

} // namespace quillet
