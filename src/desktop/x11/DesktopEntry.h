#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quillet {

// The file name of the program's desktop entries, in applications/ and in autostart/.
inline constexpr QLatin1StringView kDesktopEntryFileName{"quillet-clipboard.desktop"};

// `value` escaped as a desktop entry string value: backslash, newline, tab and carriage return
// become "\\", "\n", "\t" and "\r".
QString desktopEntryString(const QString &value);

// The executable path as the program of an Exec key, ready to be written into the file: quoted
// as an Exec argument (double quotes around it, a backslash before each '"', '`', '$' and '\'),
// literal percent signs doubled, and the result escaped once more as a string value, so a
// backslash in the path is written as four.
QString desktopEntryExecProgram(const QString &executablePath);

// The text of a desktop entry file: the "[Desktop Entry]" header and one "key=value" line for
// each of `lines` (already escaped), each ending in a newline.
QByteArray desktopEntryText(const QStringList &lines);

// Writes `bytes` to `path` atomically, creating its folder. Throws quillet::Error with the
// path and the system's reason when it cannot.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace quillet
