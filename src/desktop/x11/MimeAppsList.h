#pragma once

#include <QByteArray>
#include <QString>

namespace quillet {

// Edits the text of an XDG mimeapps.list: `mimeType` gets `desktopId` as its default
// application under "[Default Applications]". An existing line for that key is replaced (and
// any repeat of it in that group dropped), a missing group is appended; every other line (other
// groups, other keys, comments, blank lines) stays byte for byte, and so do the line endings.
QByteArray withDefaultApplication(const QByteArray &mimeAppsList, const QString &mimeType, const QString &desktopId);

} // namespace quillet
