#include "DriveToken.h"

namespace quillet {

bool isTokenExpired(const DriveAccessToken &token, const DateTime &now) {
    const DateTime usableUntil = token.issuedAt.addSeconds(token.expiresIn - kDriveTokenMarginSeconds);
    return now.microsecondsSinceEpoch() > usableUntil.microsecondsSinceEpoch();
}

bool grantsAppDataScope(const QStringList &scopes) { return scopes.contains(kDriveAppDataScope); }

} // namespace quillet
