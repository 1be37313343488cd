/*
 * Reads, creates, replaces and removes the JSON files of the cache. Reading is lenient: content it
 * cannot use becomes an empty object, so the cache can start afresh. The functions that change
 * files instead throw CacheFileError with the path in the message. Both that make a file create
 * its folder first and ask for owner-only permissions.
 */
#include "store/cache/CacheFileAccess.h"

#include "store/Paths.h"
#include "store/cache/CacheErrors.h"
#include "store/cache/CacheLogging.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

namespace quillet::CacheFileAccess {

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void makeParentFolder(const QString &path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!Paths::makePrivateFolder(folder))
        throw CacheFileError(QStringLiteral("Could not create the folder %1").arg(folder));
}

} // namespace

QJsonObject read(const QString &path) {
    QFile file(path);
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLocalCache).noquote()
            << "Cannot read" << path << "(" << file.errorString() << "); the cache starts empty";
        return {};
    }
    const QByteArray text = file.readAll();
    // createEmpty() leaves a file of zero bytes, which is not valid JSON; this check lets it read
    // as empty without a warning.
    if (text.trimmed().isEmpty()) return {};

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcLocalCache).noquote() << path << "is not valid JSON (" << error.errorString() << "at offset"
                                          << error.offset << "); the cache starts empty";
        return {};
    }
    if (!document.isObject()) {
        qCWarning(lcLocalCache).noquote() << path << "holds JSON that is not an object; the cache starts empty";
        return {};
    }
    return document.object();
}

void createEmpty(const QString &path) {
    makeParentFolder(path);
    QFile file(path);
    // NewOnly makes the open fail when the file exists, so existing contents are not truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (file.exists()) return; // made in the meantime: an empty file is what it is meant to be
        throw CacheFileError(QStringLiteral("Could not create %1: %2").arg(path, file.errorString()));
    }
    file.setPermissions(ownerOnly);
}

void write(const QString &path, const QJsonObject &object) {
    makeParentFolder(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw CacheFileError(QStringLiteral("Could not open %1 for writing: %2").arg(path, file.errorString()));
    // Set after opening, when the temporary file exists, and before any text is written to it; the
    // rename then carries the mode over.
    file.setPermissions(ownerOnly);
    const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // A short write skips commit(), and the temporary file is then discarded when QSaveFile is
    // destroyed.
    if (file.write(text) != text.size() || !file.commit())
        throw CacheFileError(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
}

void remove(const QString &path) {
    QFile file(path);
    // A missing file counts as success, so removing twice does no harm.
    if (file.exists() && !file.remove())
        throw CacheFileError(QStringLiteral("Could not remove %1: %2").arg(path, file.errorString()));
}

} // namespace quillet::CacheFileAccess
