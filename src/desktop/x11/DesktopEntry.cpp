/*
 * Builds the text of desktop entry files and writes such files to disk. Callers escape their
 * values with the first two functions, join the finished lines with desktopEntryText() and hand
 * the bytes to writeFileAtomically(), which reports failures by throwing.
 */
#include "DesktopEntry.h"

#include "model/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace quillet {

QString desktopEntryString(const QString &value) {
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The two escapings must run in this order: '$' becomes "\$" when quoted and "\\$" as a string
// value, so /opt/a$b is written as "/opt/a\\$b".
QString desktopEntryExecProgram(const QString &executablePath) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : executablePath) {
        switch (c.unicode()) {
        case '"':
        case '`':
        case '$':
        case '\\':
            quoted += QLatin1Char('\\');
            quoted += c;
            break;
        case '%':
            quoted += QLatin1String("%%");
            break;
        default:
            quoted += c;
        }
    }
    quoted += QLatin1Char('"');
    return desktopEntryString(quoted);
}

QByteArray desktopEntryText(const QStringList &lines) {
    QByteArray text = "[Desktop Entry]\n";
    for (const QString &line : lines) text += line.toUtf8() + '\n';
    return text;
}

void writeFileAtomically(const QString &path, const QByteArray &bytes) {
    // Throws on every call, so the code after a failed step is not reached.
    const auto fail = [&path](const QString &reason) {
        throw Error(QCoreApplication::translate("DesktopEntry", "Could not write %1: %2").arg(path, reason));
    };
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        fail(QCoreApplication::translate("DesktopEntry", "the folder %1 cannot be created").arg(folder));
    // The bytes go to a temporary file that replaces `path` only in commit(); a failure before
    // that leaves an existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // The reason is copied before cancelWriting(), so that call cannot affect the message.
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(reason);
    }
    if (!file.commit()) fail(file.errorString());
}

} // namespace quillet
