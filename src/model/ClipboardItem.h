#pragma once

#include "DatabaseId.h"
#include "DateTime.h"
#include "Enums.h"
#include "Failure.h"
#include "Value.h"
#include "json/JsonValue.h"

#include <QJsonObject>
#include <QString>

namespace quillet {

inline const QString kLocalUserId = QStringLiteral("local_user");

// The 35 fields of a history entry, in declared order. Fields 1-29 are stored locally;
// 30-35 exist only while the program runs.
#define QUILLET_CLIPBOARD_ITEM_FIELDS(X)                                                                               \
    X(Opt<qint64>, serverId, {})                                                                                       \
    X(Opt<DateTime>, lastSynced, {})                                                                                   \
    X(Opt<QString>, localPath, {})                                                                                     \
    X(DateTime, created, {})                                                                                           \
    X(DateTime, modified, {})                                                                                          \
    X(Opt<QString>, deviceId, {})                                                                                      \
    X(ClipItemType, type, ClipItemType::text)                                                                          \
    X(QString, userId, kLocalUserId)                                                                                   \
    X(Opt<QString>, title, {})                                                                                         \
    X(Opt<QString>, description, {})                                                                                   \
    X(Opt<DateTime>, deletedAt, {})                                                                                    \
    X(bool, encrypted, false)                                                                                          \
    X(Opt<QString>, text, {})                                                                                          \
    X(Opt<QString>, url, {})                                                                                           \
    X(Opt<TextCategory>, textCategory, {})                                                                             \
    X(Opt<QString>, fileName, {})                                                                                      \
    X(Opt<QString>, fileMimeType, {})                                                                                  \
    X(Opt<QString>, fileExtension, {})                                                                                 \
    X(Opt<QString>, driveFileId, {})                                                                                   \
    X(Opt<qint64>, fileSize, {})                                                                                       \
    X(Opt<QString>, imgBlurHash, {})                                                                                   \
    X(Opt<QString>, sourceUrl, {})                                                                                     \
    X(Opt<QString>, sourceApp, {})                                                                                     \
    X(PlatformOS, os, currentPlatformOS())                                                                             \
    X(Opt<qint64>, serverCollectionId, {})                                                                             \
    X(Opt<qint64>, collectionId, {})                                                                                   \
    X(bool, localOnly, false)                                                                                          \
    X(qint64, copiedCount, 0)                                                                                          \
    X(Opt<DateTime>, lastCopied, {})                                                                                   \
    X(bool, downloading, false)                                                                                        \
    X(Opt<double>, downloadProgress, {})                                                                               \
    X(bool, uploading, false)                                                                                          \
    X(Opt<double>, uploadProgress, {})                                                                                 \
    X(Opt<Failure>, failure, {})                                                                                       \
    X(bool, userIntent, false)

// One clipboard history entry: a text, a link, an image or other media, or a file.
struct ClipboardItem {
    QUILLET_REFLECT(ClipboardItem, QUILLET_CLIPBOARD_ITEM_FIELDS)
    QUILLET_COPY_WITH(ClipboardItem, QUILLET_CLIPBOARD_ITEM_FIELDS)

    // The database id, outside the value fields.
    qint64 id = kAutoIncrementId;
    bool isPersisted() const { return id != kAutoIncrementId; }

    // ---- factories: stamp created and modified with the local time, os with this platform.
    static ClipboardItem fromText(const QString &text, Opt<TextCategory> category = {}, Opt<QString> userId = {});
    // The link is sanitised and its escapes decoded; throws FormatError for a malformed escape.
    static ClipboardItem fromUrl(const QString &uri, Opt<QString> userId = {});
    static ClipboardItem fromFile(const QString &path, const QString &extension, const QString &mimeType,
                                  Opt<QString> name, qint64 size, Opt<QString> text = {}, Opt<QString> userId = {});
    static ClipboardItem fromMedia(const QString &path, const QString &extension, const QString &mimeType,
                                   Opt<QString> name, qint64 size, Opt<QString> userId = {});

    // The item itself when it already belongs to `userId`, otherwise a copy owned by it.
    ClipboardItem withUserId(const QString &userId) const;
    // Transfer flags off and the transfer's failure (or none) recorded; progress kept.
    ClipboardItem finishTransfer(Opt<Failure> failure = {}) const;
    // "files" or "medias" for items with a local file, none for text and links.
    Opt<QString> storageFolder() const;

    // The backend row: 24 members in fixed order.
    JsonObject toJson() const;
    // Reads a backend row; throws ArgumentError, TypeError or FormatError for a bad row.
    static ClipboardItem fromJson(const QJsonObject &row);
};

} // namespace quillet
