#pragma once

#include "clipboard/ClipboardPort.h"
#include "model/Field.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace quillet {

class ClipboardMonitorService;

// Puts history entries back on the system clipboard. Every write goes through the monitor,
// so that the change it causes is not captured again. Files whose type no clipboard format
// carries are exported through a save location the user picks instead.
class ClipboardWriterService {
public:
    // Asks the user where to save a file: the dialog's title and the suggested file name;
    // none when the user cancelled. The view side installs one (a native save dialog).
    using SavePathChooser = std::function<Opt<QString>(const QString &title, const QString &suggestedName)>;

    explicit ClipboardWriterService(std::shared_ptr<ClipboardMonitorService> monitor);

    // The text as plain text.
    QCoro::Task<bool> copyText(QString text);
    // The link as a URI list with its text; none gives false at once.
    QCoro::Task<bool> copyUrl(Opt<QUrl> url);
    // The file under the clipboard format of its MIME type (looked up from the path when not
    // given), with its file URL; a file no format carries goes to saveFileAs with
    // `suggestedName`. Throws when the file cannot be read.
    QCoro::Task<bool> copyFile(QString path, Opt<QString> mimeType = {}, Opt<QString> suggestedName = {});
    // Copies the file to a place the user chooses, keeping its extension; false when the
    // user cancelled or nobody can ask. The dialog suggests exportName() in the folder chosen
    // last in this run, else the user's documents folder, else the home folder. A file at
    // the chosen place is replaced only by a complete copy. Throws when the file cannot be read.
    QCoro::Task<bool> saveFileAs(QString path, Opt<QString> suggestedName = {});
    // The name a stored file is exported under: the item's own name (`suggestedName`) with the
    // stored file's extension; without one, the stored name without the prefix the store gave
    // it, or "Image" / "File" when nothing of a name is left.
    static QString exportName(const QString &path, const Opt<QString> &suggestedName);
    // One item through the monitor; false (and an error line in the log) when it failed.
    QCoro::Task<bool> write(ClipboardWriterItem item);

    void setSavePathChooser(SavePathChooser chooser) { m_chooseSavePath = std::move(chooser); }

    // The items written, for the view side's drag data and for tests.
    static ClipboardWriterItem textItem(const QString &text);
    static ClipboardWriterItem urlItem(const QUrl &url);
    // The file's URL (as a URI list and as the file managers' copied-files list) and, under
    // `mimeType`, the file's bytes as `bytes` produces them.
    static ClipboardWriterItem fileItem(const QString &path, const QString &mimeType,
                                        std::function<QByteArray()> bytes);
    // Reads the whole file each time it is called; empty (and a warning) when it is gone.
    static std::function<QByteArray()> lazyFileBytes(const QString &path);
    // The chosen save path with its extension set to the source's (replaced or added).
    static QString withSourceExtension(const QString &chosenPath, const QString &sourcePath);

private:
    std::shared_ptr<ClipboardMonitorService> m_monitor;
    SavePathChooser m_chooseSavePath;
    QString m_lastSaveFolder;
};

} // namespace quillet
