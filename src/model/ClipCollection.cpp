/*
 * Converts a collection to and from a backend row and splits its texts into words for search. The
 * two directions are not mirror images: reading takes the row's id into serverId, while writing
 * leaves that id out. The local id and lastSynced take no part in either.
 */
#include "ClipCollection.h"

#include "text/TextUtil.h"
#include "json/IsoDateConverter.h"
#include "json/JsonRead.h"

namespace quillet {

QStringList ClipCollection::titleWords() const { return splitWords(title); }
// A missing description is split like an empty one.
QStringList ClipCollection::descriptionWords() const { return splitWords(description.value_or(QString())); }

JsonObject ClipCollection::toJson() const {
    return JsonObject{
        {QStringLiteral("created"), IsoDateConverter::toJson(created)},
        {QStringLiteral("modified"), IsoDateConverter::toJson(modified)},
        {QStringLiteral("userId"), userId},
        {QStringLiteral("deletedAt"), IsoDateConverter::toJsonOrNull(deletedAt)},
        {QStringLiteral("deviceId"), deviceId},
        {QStringLiteral("title"), title},
        {QStringLiteral("description"), description},
        {QStringLiteral("emoji"), emoji},
    };
}

// The result keeps kAutoIncrementId as its local id, so isPersisted() is false even though
// serverId may be set.
ClipCollection ClipCollection::fromJson(const QJsonObject &row) {
    using namespace json;
    ClipCollection c;
    c.serverId = optionalInteger(row, QStringLiteral("id"));
    c.created = requiredDate(row, QStringLiteral("created"));
    c.modified = requiredDate(row, QStringLiteral("modified"));
    // A row without a user gets the same owner as a newly made collection.
    c.userId = optionalString(row, QStringLiteral("userId")).value_or(QStringLiteral("local_user"));
    c.deletedAt = optionalDate(row, QStringLiteral("deletedAt"));
    c.deviceId = optionalString(row, QStringLiteral("deviceId"));
    c.title = requiredString(row, QStringLiteral("title"));
    c.description = optionalString(row, QStringLiteral("description"));
    c.emoji = requiredString(row, QStringLiteral("emoji"));
    return c;
}

} // namespace quillet
