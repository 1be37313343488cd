/*
 * Registers an executable as the desktop's handler for the link scheme, in two steps that share
 * one entry file name. The first writes the desktop entry that declares the MIME type, the second
 * names that entry as the default in the user's list. Each step turns its failure into a warning
 * and false, so neither can stop the other.
 */
#include "XdgUrlScheme.h"

#include "DesktopEntry.h"
#include "MimeAppsList.h"
#include "desktop/DesktopLog.h"
#include "model/Errors.h"

#include <QDir>
#include <QFile>

namespace quillet {

namespace {

bool writeDesktopEntry(const QString &executablePath, const QString &path) {
    try {
        writeFileAtomically(path, urlSchemeDesktopEntry(executablePath));
        return true;
    } catch (const Error &error) {
        qCWarning(desktopLog).noquote() << "The link handler entry was not written:" << error.message();
        return false;
    }
}

bool makeDefaultHandler(const QString &path) {
    QByteArray content;
    QFile file(path);
    // With no list yet, content stays empty and the new list is built from nothing.
    if (file.exists()) {
        // An unreadable list is left alone: writing it anew would lose the user's other choices.
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(desktopLog).noquote()
                << "The default link handler was not set:" << path << "cannot be read:" << file.errorString();
            return false;
        }
        content = file.readAll();
        file.close();
    }
    const QByteArray updated = withDefaultApplication(content, kUrlSchemeMimeType, kDesktopEntryFileName);
    // Once the default is set, later starts end here and leave the user's file untouched.
    if (updated == content) return true;
    try {
        writeFileAtomically(path, updated);
        return true;
    } catch (const Error &error) {
        qCWarning(desktopLog).noquote() << "The default link handler was not set:" << error.message();
        return false;
    }
}

} // namespace

// The desktop puts the clicked link in place of %u, so it reaches the program as its first
// argument, where main() looks for it. Without it the program would start but never learn the
// link.
QByteArray urlSchemeDesktopEntry(const QString &executablePath) {
    return desktopEntryText({
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=Quillet Clipboard"),
        QStringLiteral("Exec=") + desktopEntryExecProgram(executablePath) + QStringLiteral(" %u"),
        QStringLiteral("Terminal=false"),
        QStringLiteral("Categories=Utility;"),
        QStringLiteral("MimeType=") + kUrlSchemeMimeType + QLatin1Char(';'),
    });
}

bool registerUrlScheme(const QString &executablePath, const XdgFolders &folders) {
    const QString entryPath = QDir(folders.dataHome).filePath(QStringLiteral("applications/") + kDesktopEntryFileName);
    const QString listPath = QDir(folders.configHome).filePath(QStringLiteral("mimeapps.list"));
    // Both results are stored before they are combined: calling the steps inside one && would skip
    // the second whenever the first failed.
    const bool entryWritten = writeDesktopEntry(executablePath, entryPath);
    const bool handlerSet = makeDefaultHandler(listPath);
    if (entryWritten && handlerSet) qCInfo(desktopLog) << "Links of the clipboard scheme open this program";
    return entryWritten && handlerSet;
}

} // namespace quillet
