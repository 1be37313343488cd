/*
 * Builds clipboard history entries from local content or from a backend row, and derives changed
 * copies of existing ones. The local factories start from one stamped item and then fill in the
 * fields of their type. toJson and fromJson share their member names but are not mirror images:
 * the row's "id" is read into serverId and is not written back, and local state such as localPath,
 * lastSynced and the transfer fields stays out of the row.
 */
#include "ClipboardItem.h"

#include "text/TextUtil.h"
#include "json/IsoDateConverter.h"
#include "json/JsonRead.h"

namespace quillet {

namespace {

// created then modified, reading the clock once for each.
ClipboardItem stamped(ClipItemType type, const Opt<QString> &userId) {
    ClipboardItem item;
    item.created = DateTime::now();
    // A second clock read, so modified can differ from created by a little even on a new item;
    // equality of the two is no test for "never edited".
    item.modified = DateTime::now();
    item.type = type;
    // An entry without an owner goes to the local user, the same fallback that fromJson applies.
    item.userId = userId.value_or(kLocalUserId);
    item.os = currentPlatformOS();
    return item;
}

} // namespace

ClipboardItem ClipboardItem::fromText(const QString &text, Opt<TextCategory> category, Opt<QString> userId) {
    ClipboardItem item = stamped(ClipItemType::text, userId);
    item.text = text;
    item.textCategory = category;
    return item;
}

ClipboardItem ClipboardItem::fromUrl(const QString &uri, Opt<QString> userId) {
    // Sanitising sees the link while it is still escaped, and decoding comes second. A malformed
    // escape throws here, before an item is made.
    const QString url = decodeUriKeepingDelimiters(sanitizeClipText(uri));
    ClipboardItem item = stamped(ClipItemType::url, userId);
    item.url = url;
    return item;
}

ClipboardItem ClipboardItem::fromFile(const QString &path, const QString &extension, const QString &mimeType,
                                      Opt<QString> name, qint64 size, Opt<QString> text, Opt<QString> userId) {
    ClipboardItem item = stamped(ClipItemType::file, userId);
    item.localPath = path;
    item.fileName = name;
    // fileName keeps what the caller gave, even none, while title falls back to a name taken from
    // the path.
    item.title = name ? *name : pathBaseName(path);
    item.fileExtension = extension;
    item.fileMimeType = mimeType;
    item.fileSize = size;
    item.text = text;
    return item;
}

ClipboardItem ClipboardItem::fromMedia(const QString &path, const QString &extension, const QString &mimeType,
                                       Opt<QString> name, qint64 size, Opt<QString> userId) {
    // Unlike fromFile, this leaves title empty, so a reader has to cope with a media item that has
    // none.
    ClipboardItem item = stamped(ClipItemType::media, userId);
    item.localPath = path;
    item.fileName = name;
    item.fileExtension = extension;
    item.fileMimeType = mimeType;
    item.fileSize = size;
    return item;
}

ClipboardItem ClipboardItem::withUserId(const QString &newUserId) const {
    if (userId == newUserId) return *this;
    ClipboardItem copy = copyWith({.userId = newUserId});
    // id is not in the field list that copyWith is generated from, so it is carried over by hand.
    // A copy holding kAutoIncrementId would count as not persisted and lose its tie to the stored
    // row.
    copy.id = id;
    return copy;
}

ClipboardItem ClipboardItem::finishTransfer(Opt<Failure> transferFailure) const {
    // Both flags go off whichever direction ran. The failure is passed even when it is none, so
    // that a success replaces the failure of an earlier attempt.
    ClipboardItem copy = copyWith({.downloading = false, .uploading = false, .failure = transferFailure});
    copy.id = id;
    return copy;
}

Opt<QString> ClipboardItem::storageFolder() const {
    // The folder is named after the enum value, so renaming that value in Enums.h changes the
    // folder as well as the JSON "type".
    if (type == ClipItemType::file || type == ClipItemType::media) return enumName(type) + QLatin1Char('s');
    return std::nullopt;
}

JsonObject ClipboardItem::toJson() const {
    // "collectionId" carries serverCollectionId; the item's own collectionId field is a separate,
    // local one and is not sent.
    return JsonObject{
        {QStringLiteral("created"), IsoDateConverter::toJson(created)},
        {QStringLiteral("modified"), IsoDateConverter::toJson(modified)},
        {QStringLiteral("deviceId"), deviceId},
        {QStringLiteral("type"), enumName(type)},
        {QStringLiteral("userId"), userId},
        {QStringLiteral("title"), title},
        {QStringLiteral("description"), description},
        {QStringLiteral("deletedAt"), IsoDateConverter::toJsonOrNull(deletedAt)},
        {QStringLiteral("encrypted"), encrypted},
        {QStringLiteral("text"), text},
        {QStringLiteral("url"), url},
        {QStringLiteral("textCategory"), textCategory ? JsonValue(enumName(*textCategory)) : JsonValue()},
        {QStringLiteral("fileName"), fileName},
        {QStringLiteral("fileMimeType"), fileMimeType},
        {QStringLiteral("fileExtension"), fileExtension},
        {QStringLiteral("driveFileId"), driveFileId},
        {QStringLiteral("fileSize"), fileSize},
        {QStringLiteral("imgBlurHash"), imgBlurHash},
        {QStringLiteral("sourceUrl"), sourceUrl},
        {QStringLiteral("sourceApp"), sourceApp},
        {QStringLiteral("os"), enumName(os)},
        {QStringLiteral("collectionId"), serverCollectionId},
        {QStringLiteral("copiedCount"), copiedCount},
        {QStringLiteral("lastCopied"), IsoDateConverter::toJsonOrNull(lastCopied)},
    };
}

ClipboardItem ClipboardItem::fromJson(const QJsonObject &row) {
    using namespace json;
    // created, modified, type and os go through the required readers. The other members may be
    // missing, and of those userId, encrypted and copiedCount get a default while the rest stay
    // empty.
    ClipboardItem item;
    // The backend's key lands in serverId. The local id keeps kAutoIncrementId, so isPersisted()
    // is false for the returned item even though the backend knows it.
    item.serverId = optionalInteger(row, QStringLiteral("id"));
    item.created = requiredDate(row, QStringLiteral("created"));
    item.modified = requiredDate(row, QStringLiteral("modified"));
    item.deviceId = optionalString(row, QStringLiteral("deviceId"));
    item.type = requiredEnum<ClipItemType>(row, QStringLiteral("type"));
    item.userId = optionalString(row, QStringLiteral("userId")).value_or(kLocalUserId);
    item.title = optionalString(row, QStringLiteral("title"));
    item.description = optionalString(row, QStringLiteral("description"));
    item.deletedAt = optionalDate(row, QStringLiteral("deletedAt"));
    item.encrypted = optionalBool(row, QStringLiteral("encrypted")).value_or(false);
    item.text = optionalString(row, QStringLiteral("text"));
    item.url = optionalString(row, QStringLiteral("url"));
    item.textCategory = optionalEnum<TextCategory>(row, QStringLiteral("textCategory"));
    item.fileName = optionalString(row, QStringLiteral("fileName"));
    item.fileMimeType = optionalString(row, QStringLiteral("fileMimeType"));
    item.fileExtension = optionalString(row, QStringLiteral("fileExtension"));
    item.driveFileId = optionalString(row, QStringLiteral("driveFileId"));
    item.fileSize = optionalInteger(row, QStringLiteral("fileSize"));
    item.imgBlurHash = optionalString(row, QStringLiteral("imgBlurHash"));
    item.sourceUrl = optionalString(row, QStringLiteral("sourceUrl"));
    item.sourceApp = optionalString(row, QStringLiteral("sourceApp"));
    item.os = requiredEnum<PlatformOS>(row, QStringLiteral("os"));
    item.serverCollectionId = optionalInteger(row, QStringLiteral("collectionId"));
    item.copiedCount = optionalInteger(row, QStringLiteral("copiedCount")).value_or(0);
    item.lastCopied = optionalDate(row, QStringLiteral("lastCopied"));
    return item;
}

} // namespace quillet
