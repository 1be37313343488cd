#pragma once

#include "model/Field.h"

#include <QString>

namespace quillet {

// The names downloaded files get. The names and extensions come from rows that any device
// wrote, so they are reduced to what cannot leave the offline folder or hide a file.

// `name` as one path component: separators, control characters and ".." become "_", leading
// dots are dropped and the result is at most 96 UTF-16 code units long (without splitting a
// surrogate pair).
QString safeFileNamePart(const QString &name);

// `extension` when it is a dot and 1 to 16 ASCII letters or digits, otherwise none.
Opt<QString> safeExtension(const Opt<QString> &extension);

// "." and the preferred extension of the MIME type `contentType` (parameters ignored) when the
// table has one that is safe, otherwise none.
Opt<QString> extensionForContentType(const QString &contentType);

// "<uuid>_<safe name><extension>": the item's extension when it is safe, else the content
// type's, else none.
QString downloadFileName(const Opt<QString> &fileName, const Opt<QString> &fileExtension, const QString &contentType);

} // namespace quillet
