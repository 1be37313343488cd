/*
 * Keeps copies of captured bytes, texts and files in the program's private folders, and can also
 * copy a file with the modes the user's own files get. storeContentFile() is the centre: it first
 * refuses what is over the limit, then builds a new name in the sub-folder and fills it. Bytes and
 * texts are written on the calling thread, while existing files go through copyFileInWorker(). New
 * files appear under their final name only when complete, and the outcome travels back in a
 * Stored.
 */
#include "ContentFileStore.h"

#include "ClipboardLog.h"
#include "model/Errors.h"
#include "model/text/TextUtil.h"
#include "store/Paths.h"
#include "store/worker/RunInWorker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>

#include <cstdio>

#include <sys/stat.h>

namespace quillet::contentfiles {

QString offlineStorageDirectory(const QString &subFolder) {
    const QString offline = Paths::subFolder(QStringLiteral("offline"));
    if (subFolder.isEmpty()) return offline;
    const QString folder = QDir(offline).filePath(subFolder);
    if (!Paths::makePrivateFolder(folder)) throw Error(QStringLiteral("Cannot create the folder ") + folder);
    return folder;
}

namespace {

// The longest start of `text` whose UTF-8 form has at most `bytes` bytes, cut between two
// code points (a surrogate pair stays whole).
QString utf8Prefix(const QString &text, qsizetype bytes) {
    // For "aé€" and 4 bytes, 1 + 2 = 3 fit and the next 3 would make 6, so the answer is "aé". An
    // unpaired surrogate counts as 3, the size of the replacement character toUtf8() writes for
    // it.
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair = text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(text[end], text[end + 1]) : text[end].unicode();
        const qsizetype length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        if (used + length > bytes) break;
        used += length;
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

} // namespace

QString storedFileName(const Opt<QString> &baseName, const QString &extension) {
    const QString prefix = newItemId() + QLatin1Char('_');
    // The prefix and the dot are ASCII; the base gives way first, the extension only when it
    // alone is too long.
    const qsizetype room = kMaxStoredNameBytes - prefix.size() - 1;
    // With a 36-character id the prefix takes 37 bytes and the room is 255 - 37 - 1 = 217; "txt"
    // then leaves 214 for the base.
    const QString kept = utf8Prefix(extension, room);
    const QString base = utf8Prefix(baseName.value_or(QString()), room - kept.toUtf8().size());
    return prefix + base + QLatin1Char('.') + kept;
}

Opt<QString> lookupMimeType(const QString &path, const QByteArray &header) {
    static const QMimeDatabase db;
    // Without header bytes only the name is examined, so the file need not exist or be readable.
    const QMimeType type = header.isEmpty() ? db.mimeTypeForFile(path, QMimeDatabase::MatchExtension)
                                            : db.mimeTypeForFileNameAndData(path, header);
    // The default type, application/octet-stream, stands for "nothing fitted".
    if (!type.isValid() || type.isDefault()) return std::nullopt;
    return type.name();
}

namespace {

// The mode bits new files get from the process's umask, read without changing it (umask(2)
// would change it for every thread meanwhile).
QFile::Permissions userFilePermissions() {
    // Stays in force when the file cannot be opened or has no usable Umask line.
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        // Read in one go: files in /proc report a size of 0, which would end an atEnd() loop
        // before the first line.
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok) mask = mode_t(value);
        }
    }
    // A umask of 022 gives 0644, one of 077 gives 0600; execute bits are not set in either case.
    const mode_t mode = 0666 & ~mask;
    QFile::Permissions out;
    if (mode & 0400) out |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & 0200) out |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & 0040) out |= QFileDevice::ReadGroup;
    if (mode & 0020) out |= QFileDevice::WriteGroup;
    if (mode & 0004) out |= QFileDevice::ReadOther;
    if (mode & 0002) out |= QFileDevice::WriteOther;
    return out;
}

bool copyBesideAndRename(const QString &source, const QString &target, CopyFor copyFor) {
    const QFileInfo targetInfo(target);
    // It has to be in the target's own folder, because rename() cannot move a file between file
    // systems. The new id keeps simultaneous copies apart.
    const QString temporary =
        QDir(targetInfo.absolutePath()).filePath(QStringLiteral(".") + newItemId() + QStringLiteral(".part"));
    if (!QFile::copy(source, temporary)) return false;
    // QFile::copy() takes over the source's permissions. They are replaced before the rename, so
    // the target name does not show the source's modes even briefly.
    const QFile::Permissions mode =
        copyFor == CopyFor::appFolder ? QFileDevice::ReadOwner | QFileDevice::WriteOwner : userFilePermissions();
    // ::rename() replaces an existing target, which QFile::rename() refuses to do.
    if (!QFile::setPermissions(temporary, mode) ||
        ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

} // namespace

QCoro::Task<bool> copyFileInWorker(QString source, QString target, CopyFor copyFor) {
    // Named before the co_await: see "GCC 12 and co_await" in ARCHITECTURE.md.
    WorkerTask copy = [](const QVariant &job) -> QVariant {
        // The lambda captures nothing: source, target and purpose arrive as the strings of `job`,
        // so these indexes must match the order of the list built below.
        const QStringList parts = job.toStringList();
        const CopyFor copyFor = parts[2] == QLatin1String("user") ? CopyFor::user : CopyFor::appFolder;
        if (!copyBesideAndRename(parts[0], parts[1], copyFor)) {
            qCCritical(clipboardLog) << "Failed to copy file in isolate:" << parts[0];
            return false;
        }
        return true;
    };
    const QVariant job =
        QStringList{source, target, copyFor == CopyFor::user ? QStringLiteral("user") : QStringLiteral("app")};
    const QVariant answer = co_await runInWorker(copy, job, QStringLiteral("Copy File"));
    co_return answer.toBool();
}

namespace {

void writeFile(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    // The checks run in order and stop at the first failure. Without a successful commit()
    // QSaveFile discards what it wrote, so the throw leaves no partial file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Cannot write the file %1: %2").arg(path, file.errorString()));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

QCoro::Task<Stored> storeContentFile(QString extension, Opt<QString> baseName, QString subFolder, Source source,
                                     Opt<qint64> sizeLimit) {
    Stored out;
    // The size is checked before anything is written: a file over the limit is never copied.
    if (sizeLimit) {
        // A size equal to the limit passes: with a limit of 1000, 1000 bytes are stored and 1001
        // are refused. The name built below serves only the type lookup.
        if (const auto *bytes = std::get_if<QByteArray>(&source); bytes && bytes->size() > *sizeLimit) {
            out.mimeType = lookupMimeType(storedFileName(baseName, extension), bytes->left(100));
            out.size = bytes->size();
            out.overLimit = true;
            co_return out;
        }
        if (const auto *existing = std::get_if<ExistingFile>(&source)) {
            // size() is 0 for a file that no longer exists, so it passes this check and fails at
            // the copy.
            const qint64 size = QFileInfo(existing->path).size();
            if (size > *sizeLimit) {
                out.mimeType = lookupMimeType(existing->path);
                out.size = size;
                out.overLimit = true;
                co_return out;
            }
        }
    }
    const QString target = QDir(offlineStorageDirectory(subFolder)).filePath(storedFileName(baseName, extension));
    if (const auto *bytes = std::get_if<QByteArray>(&source)) {
        writeFile(target, *bytes);
        out.file = target;
        out.mimeType = lookupMimeType(target, bytes->left(100));
        out.size = bytes->size();
    } else if (const auto *text = std::get_if<QString>(&source)) {
        writeFile(target, text->toUtf8());
        out.file = target;
        out.mimeType = QStringLiteral("text/plain");
        out.size = text->size();
    } else {
        const QString from = std::get<ExistingFile>(source).path;
        const bool copied = co_await copyFileInWorker(from, target);
        // No file while `overLimit` is still false is how callers recognize a failed copy.
        if (!copied) co_return out;
        out.file = target;
        out.mimeType = lookupMimeType(from);
        out.size = QFileInfo(from).size();
    }
    co_return out;
}

void deleteContentFile(const ClipContent &content) {
    // isFile() is false for a missing path and for a folder, so neither reaches remove().
    if (content.file() && QFileInfo(*content.file()).isFile()) QFile::remove(*content.file());
}

} // namespace quillet::contentfiles
