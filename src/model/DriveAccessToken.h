#pragma once

#include "DateTime.h"
#include "Value.h"
#include "json/JsonValue.h"

#include <QJsonObject>
#include <QStringList>

namespace quillet {

#define QUILLET_DRIVE_ACCESS_TOKEN_FIELDS(X)                                                                           \
    X(QString, accessToken, {})                                                                                        \
    X(qint64, expiresIn, 0)                                                                                            \
    X(DateTime, issuedAt, {})                                                                                          \
    X(QStringList, scopes, {})

// An access token of the user's cloud drive. Its text and JSON forms hold the token:
// never log them.
struct DriveAccessToken {
    QUILLET_REFLECT(DriveAccessToken, QUILLET_DRIVE_ACCESS_TOKEN_FIELDS)

    // "access_token", "expires_in", "issued_at" (as held), "scopes".
    JsonObject toJson() const;
    // Throws for a missing member or a value of the wrong kind.
    static DriveAccessToken fromJson(const QJsonObject &o);
};

} // namespace quillet
