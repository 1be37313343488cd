#pragma once

#include "DatabaseId.h"
#include "DateTime.h"
#include "Value.h"
#include "json/JsonValue.h"

#include <QJsonObject>
#include <QStringList>

namespace quillet {

#define QUILLET_CLIP_COLLECTION_FIELDS(X)                                                                              \
    X(Opt<qint64>, serverId, {})                                                                                       \
    X(Opt<DateTime>, lastSynced, {})                                                                                   \
    X(DateTime, created, {})                                                                                           \
    X(DateTime, modified, {})                                                                                          \
    X(QString, userId, QStringLiteral("local_user"))                                                                   \
    X(Opt<DateTime>, deletedAt, {})                                                                                    \
    X(Opt<QString>, deviceId, {})                                                                                      \
    X(QString, title, {})                                                                                              \
    X(Opt<QString>, description, {})                                                                                   \
    X(QString, emoji, {})

// A named group of clipboard items, shown with an emoji, a title and a description.
struct ClipCollection {
    QUILLET_REFLECT(ClipCollection, QUILLET_CLIP_COLLECTION_FIELDS)
    QUILLET_COPY_WITH(ClipCollection, QUILLET_CLIP_COLLECTION_FIELDS)

    qint64 id = kAutoIncrementId;
    bool isPersisted() const { return id != kAutoIncrementId; }

    // The words of the title and of the description, for word search.
    QStringList titleWords() const;
    QStringList descriptionWords() const;

    // The backend row body: 8 members in fixed order.
    JsonObject toJson() const;
    // Reads a backend row; throws for a missing required member or a value of the wrong kind.
    static ClipCollection fromJson(const QJsonObject &row);
};

} // namespace quillet
