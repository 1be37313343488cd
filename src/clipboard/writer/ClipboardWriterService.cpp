/*
 * Turns text, links and stored files into clipboard items and sends them out through write(),
 * which is where a failed clipboard write becomes false. A file takes one of two paths: copyFile()
 * offers it on the clipboard when its MIME type matches a file format, and otherwise hands it to
 * saveFileAs() for export. Both file paths check that the file opens first, and that error is
 * thrown to the awaiting caller instead of being turned into false. Exporting depends on a chooser
 * installed beforehand and remembers the chosen folder for the next call.
 */
#include "ClipboardWriterService.h"

#include "clipboard/ClipboardFormat.h"
#include "clipboard/ClipboardLog.h"
#include "clipboard/ClipboardMonitorService.h"
#include "clipboard/ContentFileStore.h"
#include "model/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace quillet {

namespace {

// The first file format whose MIME types list `mimeType` exactly.
Opt<ClipboardFormat> fileFormatFor(const QString &mimeType) {
    // The order of supportedClipboardFormats() decides when several file formats list the same
    // type. The comparison is case-sensitive.
    for (ClipboardFormat format : supportedClipboardFormats()) {
        const ClipboardFormatInfo &info = formatInfo(format);
        if (info.isFile && info.mimeTypes.contains(mimeType)) return format;
    }
    return std::nullopt;
}

// Throws when the file is missing or cannot be read.
void requireReadable(const QString &path) {
    // Opening is the test itself, so permissions count as well as existence. An empty file passes.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read the file %1: %2").arg(path, file.errorString()));
}

} // namespace

ClipboardWriterService::ClipboardWriterService(std::shared_ptr<ClipboardMonitorService> monitor)
    : m_monitor(std::move(monitor)) {}

ClipboardWriterItem ClipboardWriterService::textItem(const QString &text) {
    ClipboardWriterItem item;
    item.data.append({QStringLiteral("text/plain"), text.toUtf8()});
    return item;
}

ClipboardWriterItem ClipboardWriterService::urlItem(const QUrl &url) {
    ClipboardWriterItem item;
    // The two forms differ on purpose: a path "/caf%C3%A9" stays encoded in the URI list, while
    // the plain text reads "/café".
    item.data.append({QStringLiteral("text/uri-list"), url.toEncoded()});
    item.data.append({QStringLiteral("text/plain"), url.toString().toUtf8()});
    return item;
}

std::function<QByteArray()> ClipboardWriterService::lazyFileBytes(const QString &path) {
    // The path is captured by value because the function runs long after this call has returned.
    return [path] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) return file.readAll();
        qCWarning(clipboardLog) << "The copied file is gone:" << path;
        return QByteArray();
    };
}

ClipboardWriterItem ClipboardWriterService::fileItem(const QString &path, const QString &mimeType,
                                                     std::function<QByteArray()> bytes) {
    // A relative path would mean nothing to a receiving program with another working folder.
    // Encoding also turns a line break in a name into %0A, so it cannot split the line-based lists
    // below.
    const QByteArray fileUrl = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    ClipboardWriterItem item;
    item.data.append({QStringLiteral("text/uri-list"), fileUrl});
    item.data.append({QStringLiteral("x-special/gnome-copied-files"), QByteArray("copy\n") + fileUrl});
    // Read only when a receiving program asks for this type.
    item.lazyData.append({mimeType, std::move(bytes)});
    return item;
}

QString ClipboardWriterService::withSourceExtension(const QString &chosenPath, const QString &sourcePath) {
    const QString extension = QFileInfo(sourcePath).suffix();
    if (extension.isEmpty()) return chosenPath;
    const QFileInfo chosen(chosenPath);
    const QString suffix = chosen.suffix();
    // The extra 1 removes the dot: "photo.jpg" with a PNG source is cut from 9 characters to 5,
    // "photo", and becomes "photo.png".
    const QString base = suffix.isEmpty() ? chosenPath : chosenPath.left(chosenPath.size() - suffix.size() - 1);
    return base + QLatin1Char('.') + extension;
}

QCoro::Task<bool> ClipboardWriterService::copyText(QString text) { co_return co_await write(textItem(text)); }

QCoro::Task<bool> ClipboardWriterService::copyUrl(Opt<QUrl> url) {
    if (!url || !url->isValid()) co_return false;
    co_return co_await write(urlItem(*url));
}

QString ClipboardWriterService::exportName(const QString &path, const Opt<QString> &suggestedName) {
    const QFileInfo stored(path);
    const QString extension = stored.suffix();
    // fileName() keeps only what follows the last slash, so a suggested name cannot move the
    // export into another folder.
    QString base = suggestedName ? QFileInfo(suggestedName->trimmed()).fileName() : QString();
    // The extension is added back at the end. Without this step "Photo.PNG" for a stored "png"
    // file would become "Photo.PNG.png" instead of "Photo.png".
    if (!base.isEmpty() && !extension.isEmpty() && base.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        base.chop(extension.size() + 1);
    if (base.isEmpty()) {
        // "<item id>_<name>.<extension>", as the content store names its files.
        static const QRegularExpression storePrefix(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}_"));
        // Only the last extension is dropped here, so "<item id>_report.tar.gz" gives "report.tar"
        // and ends as "report.tar.gz".
        base = stored.completeBaseName().remove(storePrefix);
    }
    // Reached, for example, by a stored "<item id>_.png", which is exported as "Image.png" in an
    // untranslated run.
    if (base.isEmpty()) {
        const Opt<QString> type = contentfiles::lookupMimeType(path);
        base = type && type->startsWith(QLatin1String("image/"))
                   ? QCoreApplication::translate("ClipboardWriterService", "Image")
                   : QCoreApplication::translate("ClipboardWriterService", "File");
    }
    return extension.isEmpty() ? base : base + QLatin1Char('.') + extension;
}

QCoro::Task<bool> ClipboardWriterService::copyFile(QString path, Opt<QString> mimeType, Opt<QString> suggestedName) {
    // A type given by the caller wins, and the path is looked up only without one.
    const Opt<QString> type = mimeType ? mimeType : contentfiles::lookupMimeType(path);
    const Opt<ClipboardFormat> format = type ? fileFormatFor(*type) : std::nullopt;
    if (!format) {
        qCWarning(clipboardLog).noquote() << "Couldn't determine mime type for file " + path + " with mime type " +
                                                 type.value_or(QStringLiteral("null"));
        co_return co_await saveFileAs(path, suggestedName);
    }
    // The bytes are read only at paste time, when a missing file could give no more than empty
    // data. Checking now lets the caller learn of it.
    requireReadable(path);
    const ClipboardWriterItem item = fileItem(path, *type, lazyFileBytes(path));
    co_return co_await write(item);
}

QCoro::Task<bool> ClipboardWriterService::saveFileAs(QString path, Opt<QString> suggestedName) {
    // A missing or unreadable file fails the export before anything is asked.
    requireReadable(path);
    if (!m_chooseSavePath) {
        qCWarning(clipboardLog) << "There is no save dialog to export the file with";
        co_return false;
    }
    const QString title = QCoreApplication::translate("ClipboardWriterService", "Save to");
    // A folder that is not there would leave the dialog in the program's working folder.
    QString folder = m_lastSaveFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may be unset or not exist, so it gets the same check as the remembered
    // one.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    const QString suggestion = QDir(folder).filePath(exportName(path, suggestedName));
    // This call is not awaited: the coroutine goes no further until the chooser returns.
    const Opt<QString> chosen = m_chooseSavePath(title, suggestion);
    if (!chosen || chosen->isEmpty()) co_return false;
    // Remembered before the copy starts, so a failed copy still changes the folder suggested next
    // time.
    m_lastSaveFolder = QFileInfo(*chosen).absolutePath();
    co_return co_await contentfiles::copyFileInWorker(path, withSourceExtension(*chosen, path),
                                                      contentfiles::CopyFor::user);
}

QCoro::Task<bool> ClipboardWriterService::write(ClipboardWriterItem item) {
    QList<ClipboardWriterItem> items{std::move(item)};
    bool written = true;
    try {
        co_await m_monitor->write(std::move(items));
    } catch (const std::exception &e) {
        qCCritical(clipboardLog) << "Writing to the clipboard failed:" << e.what();
        written = false;
    }
    co_return written;
}

} // namespace quillet
