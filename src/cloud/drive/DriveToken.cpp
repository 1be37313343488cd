/*
 * Judges a drive token's lifetime, expiry and scopes by plain comparisons, without keeping state.
 */
#include "DriveToken.h"

#include "model/Errors.h"

namespace quillet {

DriveAccessToken checkedDriveToken(DriveAccessToken token) {
    if (token.expiresIn < 0 || token.expiresIn > kMaxDriveTokenLifetimeSeconds)
        throw FormatError(
            QStringLiteral("The drive token's lifetime of %1 seconds is out of range").arg(token.expiresIn));
    return token;
}

bool isTokenExpired(const DriveAccessToken &token, const DateTime &now) {
    // A token issued at 12:00:00 for 3600 s is usable through 12:55:00; a lifetime under 300 s
    // ends before the issue time.
    const DateTime usableUntil = token.issuedAt.addSeconds(token.expiresIn - kDriveTokenMarginSeconds);
    return now.microsecondsSinceEpoch() > usableUntil.microsecondsSinceEpoch();
}

bool grantsAppDataScope(const QStringList &scopes) { return scopes.contains(kDriveAppDataScope); }

} // namespace quillet
