/*
 * Writes a cloud drive access token to JSON and reads it back under the same four member names.
 */
#include "DriveAccessToken.h"

#include "json/IsoDateConverter.h"
#include "json/JsonRead.h"

namespace quillet {

JsonObject DriveAccessToken::toJson() const {
    return JsonObject{
        {QStringLiteral("access_token"), accessToken},
        {QStringLiteral("expires_in"), expiresIn},
        {QStringLiteral("issued_at"), issuedAt.toIso8601()},
        {QStringLiteral("scopes"), JsonArray::fromStrings(scopes)},
    };
}

DriveAccessToken DriveAccessToken::fromJson(const QJsonObject &o) {
    using namespace json;
    DriveAccessToken t;
    t.accessToken = requiredString(o, QStringLiteral("access_token"));
    t.expiresIn = requiredInteger(o, QStringLiteral("expires_in"));
    // toJson writes a local issuedAt without a zone designator, so such a text names the same
    // instant only when read in the same time zone.
    t.issuedAt = parseIsoDate(requiredString(o, QStringLiteral("issued_at")));
    t.scopes = requiredStringList(o, QStringLiteral("scopes"));
    return t;
}

} // namespace quillet
