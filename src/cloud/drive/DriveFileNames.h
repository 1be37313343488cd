#pragma once

#include "model/Field.h"

#include <QString>

namespace quillet {

// The names downloaded files get. The names and extensions come from rows that any device
// wrote, so they are reduced to what cannot leave the offline folder or hide a file.

// The longest file name the offline folders take, in UTF-8 bytes (the limit of the common
// file systems).
constexpr qsizetype kMaxStoredNameBytes = 255;

// `name` as one path component: separators, control characters, unpaired surrogates and ".."
// become "_", leading dots are dropped and the result is cut to at most `maxUtf8Bytes` bytes in
// UTF-8, at a character boundary.
QString safeFileNamePart(const QString &name, qsizetype maxUtf8Bytes);

// `extension` when it is a dot and 1 to 16 ASCII letters or digits, otherwise none.
Opt<QString> safeExtension(const Opt<QString> &extension);

// "." and the preferred extension of the MIME type `contentType` (parameters ignored) when the
// table has one that is safe, otherwise none.
Opt<QString> extensionForContentType(const QString &contentType);

// "<uuid>_<safe name><extension>": the item's extension when it is safe, else the content
// type's, else none. The whole name is at most kMaxStoredNameBytes in UTF-8; only the item's
// name is cut to fit.
QString downloadFileName(const Opt<QString> &fileName, const Opt<QString> &fileExtension, const QString &contentType);

} // namespace quillet
