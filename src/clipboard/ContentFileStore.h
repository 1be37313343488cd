#pragma once

#include "model/ClipContent.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <variant>

namespace quillet {

// Copies of captured files and media live in the program's own folders:
// <data folder>/offline/files and <data folder>/offline/medias.
namespace contentfiles {

inline const QString kFiles = QStringLiteral("files");
inline const QString kMedias = QStringLiteral("medias");

// The "offline" folder (joined with `subFolder` when given), created when missing.
QString offlineStorageDirectory(const QString &subFolder = {});

// File systems take names of at most 255 bytes.
inline constexpr qsizetype kMaxStoredNameBytes = 255;

// "<uuid>_<base>.<extension>", with the base shortened (whole characters) so that the name
// has at most kMaxStoredNameBytes bytes in UTF-8; the item keeps the full name.
QString storedFileName(const Opt<QString> &baseName, const QString &extension);

// The MIME type by the file name and, when given, its first bytes; none when nothing fits.
Opt<QString> lookupMimeType(const QString &path, const QByteArray &header = {});

struct ExistingFile {
    QString path;
};
using Source = std::variant<QByteArray, QString, ExistingFile>;

struct Stored {
    Opt<QString> file;
    Opt<QString> mimeType;
    qint64 size = 0;
    // Larger than the size limit, so nothing was written or copied (no file).
    bool overLimit = false;
};

// Stores one source under a new name in the sub-folder. Bytes: MIME type from the name and
// the first 100 bytes, size in bytes. Text: written as UTF-8, "text/plain", size in UTF-16
// units. An existing file: copied on a worker thread; MIME type from the source's name, size
// of the source; no stored file when the copy fails. Bytes or an existing file larger than
// `sizeLimit` are neither written nor copied: the answer has the size, the MIME type and
// `overLimit`. Throws when the folder or the file cannot be written.
QCoro::Task<Stored> storeContentFile(QString extension, Opt<QString> baseName, QString subFolder, Source source,
                                     Opt<qint64> sizeLimit = std::nullopt);

// Who a copied file is for: the program's own folders (owner-only), or the user (the modes
// the user's umask gives new files).
enum class CopyFor { appFolder, user };

// Copies a file on a one-shot worker thread ("compute:Copy File"); false when the copy failed.
// The copy is written beside the target and renamed over it, so a failed copy leaves a file
// that was at the target as it was.
QCoro::Task<bool> copyFileInWorker(QString source, QString target, CopyFor copyFor = CopyFor::appFolder);

// Deletes the content's stored file, when it has one and it exists.
void deleteContentFile(const ClipContent &content);

} // namespace contentfiles
} // namespace quillet
