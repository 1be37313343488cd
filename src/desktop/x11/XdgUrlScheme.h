#pragma once

#include "XdgFolders.h"

#include <QByteArray>
#include <QString>

namespace quillet {

// The MIME type under which the desktop hands "clipboard:" links to their handler.
inline constexpr QLatin1StringView kUrlSchemeMimeType{"x-scheme-handler/clipboard"};

// The desktop entry that opens "clipboard:" links with `executablePath`, as written to
// applications/quillet-clipboard.desktop.
QByteArray urlSchemeDesktopEntry(const QString &executablePath);

// Makes `executablePath` the handler of "clipboard:" links for the current user: writes the
// desktop entry into `folders.dataHome`/applications and makes it the default handler in
// `folders.configHome`/mimeapps.list, both atomically. Runs at every start, so the links always
// open the executable that ran last. A step that fails is logged as a warning and the other one
// still runs; answers whether both succeeded. Never throws.
bool registerUrlScheme(const QString &executablePath, const XdgFolders &folders = XdgFolders::current());

} // namespace quillet
