#pragma once

#include "ClipboardReadHelper.h"
#include "model/ClipContent.h"

namespace quillet {

// One chosen clipboard format becomes at most one content: a text with its category, a
// link, a media file or a file. Images and files are copied into the program's folders.
namespace conversion {

// Converts the first item in scope that provides `format`; none when it produced nothing.
// Throws when reading a text file or a file URI fails, or when storing fails.
QCoro::Task<Opt<ClipContent>> convertFormat(ReaderScope scope, ClipboardFormat format);

QCoro::Task<Opt<ClipContent>> readPlainText(ReaderScope scope);
QCoro::Task<Opt<ClipContent>> readPlainTextFile(ReaderScope scope);
QCoro::Task<Opt<ClipContent>> readImageFile(ReaderScope scope, ClipboardFormat format, QString extension);
QCoro::Task<Opt<ClipContent>> readUriOrFile(ReaderScope scope);
// A local regular file, copied into the program's folder; one larger than `sizeLimit` is not
// copied (the content has its size and no file).
QCoro::Task<Opt<ClipContent>> importFileFromUri(QUrl uri, Opt<qint64> sizeLimit = std::nullopt);
// A link for the schemes isLinkScheme() takes; any other URI is kept as a text, exactly the
// text it was copied as when the source gave one.
Opt<ClipContent> convertUri(const NamedUri &uri);

// True for the URI schemes (any letter case) that are stored as links.
bool isLinkScheme(const QString &scheme);

// Captured text as it will be stored: invisible characters removed, tabs and line breaks
// kept with CR and CRLF turned into LF, and no percent-decoding, so that copied text comes
// back exactly as it went in.
QString normalizeCapturedText(const QString &text);

// (category or none, text): colour, then e-mail, then phone; the patterns match whole texts.
std::pair<Opt<TextCategory>, QString> detectTextCategory(const QString &text);

// How long an image read may take before it is tried once more without virtual files.
inline constexpr std::chrono::milliseconds kImageReadTimeout{3000};
inline constexpr std::chrono::milliseconds kImageRetryTimeout{10000};
// Texts longer than this are stored as a file.
inline constexpr qsizetype kLongTextLimit = 1024;

} // namespace conversion
} // namespace quillet
