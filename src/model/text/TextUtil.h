#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quillet {

// Removes U+0000, U+FFFD, U+FEFF, U+00A0, U+00AD and U+200B, then every control character
// U+0000..U+001F and U+007F (tab and line breaks included). Used for links.
std::optional<QString> sanitizeClipText(const std::optional<QString> &text);
QString sanitizeClipText(const QString &text);

// The same for captured plain text, but tab, line feed and carriage return stay (a copied
// text keeps its lines) and U+00A0 becomes an ordinary space (its words stay apart).
QString sanitizeCapturedText(const QString &text);

// A new version-4 UUID as 36 lower-case characters.
QString newItemId();

// The words of a text at Unicode word boundaries, letter case kept, separators dropped.
QStringList splitWords(const QString &text);

// The last segment of a path after trailing separators are removed; the root for a path
// made only of separators; the empty text for an empty path.
QString pathBaseName(const QString &path);

// The extension of the path's last segment including its dot ("a/b.tar.gz" -> ".gz"), or
// the empty text when it has none; a leading dot ("~/.bashrc") is not an extension.
QString pathExtension(const QString &path);

// Percent-decoding of a URI's text: runs of "%XX" escapes are decoded as UTF-8, "+" stays
// "+". Escapes of URI delimiters (":/?#[]@!$&'()*+,;=") and of "%" itself stay escaped, so
// the decoded link still means what it meant. Throws FormatError for a malformed escape or
// bytes that are not UTF-8.
QString decodeUriKeepingDelimiters(const QString &uri);

// A byte count as the settings show it: "512 b" below 1024 bytes, then megabytes ("0.00 MB"
// for 1024; there is no kilobyte step) and from 1 GiB gigabytes, with two decimals or,
// without `decimals`, rounded to a whole number ("10 MB").
QString formatBytes(qint64 bytes, bool decimals = true);

// The first `length` UTF-16 code units of the text, or the whole text when it is shorter;
// nothing is appended.
QString truncateText(const QString &text, qsizetype length);

} // namespace quillet
