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

// The longest lifetime a drive token may claim, ten years; the end of a token read within 0 to
// this lifetime is always a date the program can hold.
inline constexpr qint64 kMaxDriveTokenLifetimeSeconds = 10LL * 366 * 24 * 3600;

// `token` as read from the backend, when its `expiresIn` lies within 0 to
// kMaxDriveTokenLifetimeSeconds. Throws FormatError otherwise.
DriveAccessToken checkedDriveToken(DriveAccessToken token);

// True from 300 s before the token's nominal end (`issuedAt` + `expiresIn`) on.
bool isTokenExpired(const DriveAccessToken &token, const DateTime &now);

// Whether the granted scopes (compared as whole texts) hold the application-data scope.
bool grantsAppDataScope(const QStringList &scopes);

} // namespace quillet
