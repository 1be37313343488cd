/*
 * Turns one chosen clipboard format into a text, link, media or file content, or none when there
 * is nothing usable. convertFormat() is the entry and hands the format to the reader for plain
 * text, text files, URIs or images. The URI road prefers a file, then a link, and turns to plain
 * text when no URI can be read. Texts are normalized before they are tested or stored; files go
 * through storeContentFile(), whose answer mediaOrFile() wraps. No state is kept between calls:
 * the scope carries the reader and the size limit.
 */
#include "ContentConverter.h"

#include "ClipboardLog.h"
#include "ContentFileStore.h"
#include "model/Errors.h"
#include "model/text/TextUtil.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <filesystem>

namespace quillet::conversion {

using namespace contentfiles;

namespace {

// Entries must be lower case, because isLinkScheme() lowers the scheme before it searches here.
const QStringList kAllowedSchemes{"http", "https", "ftp", "file", "mailto", "tel", "data", "ws",
                                  "wss",  "ldap",  "urn", "git",  "ssh",    "irc", "news"};

// convertFormat() also uses this as its test for images, so a new image format needs a case here
// to be read at all.
Opt<QString> extensionOfFormat(ClipboardFormat f) {
    switch (f) {
    case ClipboardFormat::avifImage:
        return QStringLiteral("avif");
    case ClipboardFormat::png:
        return QStringLiteral("png");
    case ClipboardFormat::jpeg:
        return QStringLiteral("jpeg");
    case ClipboardFormat::gif:
        return QStringLiteral("gif");
    case ClipboardFormat::tiff:
        return QStringLiteral("tiff");
    case ClipboardFormat::webp:
        return QStringLiteral("webp");
    case ClipboardFormat::heic:
        return QStringLiteral("heic");
    case ClipboardFormat::svgImage:
        return QStringLiteral("svg");
    default:
        return std::nullopt;
    }
}

bool isBlank(const QString &s) {
    for (const QChar c : s)
        if (!c.isSpace()) return false;
    return true;
}

// `text` reaches only file contents; media drops it. A MIME type that could not be found becomes
// application/octet-stream.
ClipContent mediaOrFile(ClipItemType type, const Stored &stored, const Opt<QString> &baseName,
                        const Opt<QString> &text = std::nullopt) {
    const QString mime = stored.mimeType.value_or(QStringLiteral("application/octet-stream"));
    const QString name = baseName.value_or(QString());
    // Over the size limit there is no file; the size alone lets the caller refuse the content.
    const QString file = stored.file.value_or(QString());
    return type == ClipItemType::media ? ClipContent::media(file, name, stored.size, mime)
                                       : ClipContent::file(file, name, stored.size, mime, text);
}

} // namespace

QString normalizeCapturedText(const QString &text) {
    QString out = sanitizeCapturedText(text);
    // CRLF goes first, so "a\r\nb" becomes "a\nb". With the lone CR replaced first, the pair would
    // end as two line breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

std::pair<Opt<TextCategory>, QString> detectTextCategory(const QString &text) {
    static const QRegularExpression colorHex(QStringLiteral("^#?(?:[0-9a-fA-F]{3}){1,2}$"));
    static const QRegularExpression colorHexAlpha(QStringLiteral("^#?(?:[0-9a-fA-F]{3,4}){1,2}$"));
    static const QRegularExpression email(
        QStringLiteral("^([a-zA-Z0-9.a-zA-Z0-9.!#$%&'*+-/=?^_`{|}~]+@[a-zA-Z0-9\\-\\_]+(\\.[a-zA-Z]+)*)$"));
    static const QRegularExpression phone(QStringLiteral("^\\+?\\d{0,2}\\s?\\d{7,15}$"));
    // $ must not match before a final line break: the patterns are meant for whole texts.
    auto whole = [&](const QRegularExpression &re) {
        // For "#fff" followed by a line break the match covers 4 of 5 characters, so the text is
        // no colour.
        const QRegularExpressionMatch m = re.match(text);
        return m.hasMatch() && m.capturedLength(0) == text.size();
    };
    // Colours are tried first, and letters alone can be one: "decade" is six hexadecimal digits.
    // "123456789" has nine, more than the eight a colour can have, and goes on to be a phone
    // number.
    if (whole(colorHex) || whole(colorHexAlpha)) return {TextCategory::color, text};
    if (whole(email)) return {TextCategory::email, text};
    if (whole(phone)) return {TextCategory::phone, text};
    return {std::nullopt, text};
}

QCoro::Task<Opt<ClipContent>> readPlainText(ReaderScope scope) {
    Opt<QString> text;
    // A flag, since C++ does not allow co_await inside a catch handler: the second attempt has to
    // start after the handler has ended.
    bool fallBack = false;
    try {
        text = co_await ClipboardReadHelper::readText(scope, ClipboardFormat::plainText);
    } catch (const TimeoutError &) {
        text = std::nullopt; // the owner does not answer; asking it again would only wait again
    } catch (...) {
        qCWarning(clipboardLog) << "Reading text failed; trying the toolkit's text";
        fallBack = true;
    }
    if (fallBack) {
        try {
            // The reader is not null here: with a null reader, readText() answers none instead of
            // throwing.
            text = co_await scope.reader->toolkitText();
        } catch (...) {
            text = std::nullopt;
        }
    }
    if (!text) {
        qCWarning(clipboardLog) << "Text is null";
        co_return std::nullopt;
    }
    const QString normalized = normalizeCapturedText(*text);
    if (normalized.isEmpty() || isBlank(normalized)) co_return std::nullopt;
    const auto [category, value] = detectTextCategory(normalized);
    co_return ClipContent::text(value, category);
}

QCoro::Task<Opt<ClipContent>> readPlainTextFile(ReaderScope scope) {
    const ClipboardReadHelper::File file =
        co_await ClipboardReadHelper::readFile(scope, ClipboardFormat::plainTextFile, true, kImageRetryTimeout);
    if (!file.bytes || file.bytes->isEmpty()) {
        qCWarning(clipboardLog) << "Text file is null or empty.";
        co_return std::nullopt;
    }
    const QString text = normalizeCapturedText(QString::fromUtf8(*file.bytes));
    if (text.isEmpty()) {
        qCWarning(clipboardLog) << "Text file is null or empty.";
        co_return std::nullopt;
    }
    // Counted in UTF-16 units after normalizing: 1024 stay a text, 1025 go to a file. Neither gets
    // a category, as detectTextCategory() is not called on this road.
    if (text.size() <= kLongTextLimit) co_return ClipContent::text(text);
    const Source source = text;
    const Stored stored = co_await storeContentFile(QStringLiteral("txt"), file.baseName, kFiles, source);
    if (!stored.file) co_return std::nullopt;
    co_return mediaOrFile(ClipItemType::file, stored, file.baseName, text);
}

// Makes at most two reads. Only a timeout leads to the second, which runs outside the handler
// because it has to co_await; any other std::exception ends the conversion with none.
QCoro::Task<Opt<ClipContent>> readImageFile(ReaderScope scope, ClipboardFormat format, QString extension) {
    ClipboardReadHelper::File file;
    bool timedOut = false;
    try {
        file = co_await ClipboardReadHelper::readFile(scope, format, true, kImageReadTimeout);
    } catch (const TimeoutError &e) {
        qCCritical(clipboardLog) << "Reading the image timed out:" << e.message();
        timedOut = true;
    } catch (const std::exception &e) {
        qCCritical(clipboardLog) << "Reading the image failed:" << e.what();
        co_return std::nullopt;
    }
    if (timedOut) {
        try {
            file = co_await ClipboardReadHelper::readFile(scope, format, false, kImageRetryTimeout);
        } catch (const std::exception &again) {
            qCCritical(clipboardLog) << "Reading the image failed again:" << again.what();
            co_return std::nullopt;
        }
    }
    if (!file.bytes || file.bytes->isEmpty()) {
        qCWarning(clipboardLog).noquote() << "Couldn't read content of image file with format " + formatName(format);
        co_return std::nullopt;
    }
    // An error while storing becomes none here, whereas readPlainTextFile() and
    // importFileFromUri() let it reach the caller.
    try {
        const Source source = *file.bytes;
        const Stored stored = co_await storeContentFile(extension, file.baseName, kMedias, source, scope.fileSizeLimit);
        // A missing file has two meanings. Over the limit the content is still made, with its size
        // and an empty path; otherwise storing failed and there is no content.
        if (!stored.file && !stored.overLimit) co_return std::nullopt;
        co_return mediaOrFile(ClipItemType::media, stored, file.baseName);
    } catch (...) {
        co_return std::nullopt;
    }
}

bool isLinkScheme(const QString &scheme) { return kAllowedSchemes.contains(scheme.toLower()); }

Opt<ClipContent> convertUri(const NamedUri &named) {
    const QString scheme = named.uri.scheme();
    // "file" is among the link schemes, so a file URI that arrives here becomes a link and is not
    // imported. A URI without a scheme is kept as text.
    if (isLinkScheme(scheme)) return ClipContent::url(named.uri);
    qCWarning(clipboardLog).noquote() << "Unsupported uri schema: " + scheme + ". Converting to text.";
    // QUrl's text of it lower-cases the scheme and decodes escapes: "ID:12345" would come back
    // as "id:12345". The copied text is what the user expects to get back.
    const QString text = normalizeCapturedText(named.text.isEmpty() ? named.uri.toString() : named.text);
    if (text.isEmpty() || isBlank(text)) return std::nullopt;
    const auto [category, value] = detectTextCategory(text);
    return ClipContent::text(value, category);
}

QCoro::Task<Opt<ClipContent>> importFileFromUri(QUrl uri, Opt<qint64> sizeLimit) {
    if (!uri.isLocalFile()) {
        qCCritical(clipboardLog) << "Not a local file:" << uri.toString();
        co_return std::nullopt;
    }
    const QString path = uri.toLocalFile();
    // Passing the error code keeps the test from throwing: a path that is missing or cannot be
    // examined counts as no regular file. Symbolic links are followed, so a link to a regular file
    // is imported.
    std::error_code error;
    // Only a regular file is imported: a device, a pipe or a folder is not a file to copy.
    if (!std::filesystem::is_regular_file(std::filesystem::path(path.toStdString()), error)) {
        qCWarning(clipboardLog).noquote() << "Couldn't find file at " + uri.toString();
        co_return std::nullopt;
    }
    QString base = pathBaseName(path);
    // For "report.pdf" this is ".pdf": the base shrinks to "report", and mid(1) drops the dot that
    // storedFileName() puts back.
    const QString dotted = pathExtension(base);
    base.chop(dotted.size());
    const QString extension = dotted.mid(1);
    // Named before the co_await: see "GCC 12 and co_await" in ARCHITECTURE.md.
    const Source source = ExistingFile{path};
    const Stored stored = co_await storeContentFile(extension, base, kFiles, source, sizeLimit);
    if (!stored.file && !stored.overLimit) co_return std::nullopt;
    co_return mediaOrFile(ClipItemType::file, stored, base);
}

QCoro::Task<Opt<ClipContent>> readUriOrFile(ReaderScope scope) {
    // Both reads start at once.
    QCoro::Task<Opt<NamedUri>> fileUri = ClipboardReadHelper::readUri(scope, ClipboardFormat::fileUri);
    QCoro::Task<Opt<NamedUri>> uri = ClipboardReadHelper::readUri(scope, ClipboardFormat::uri);
    // An error of this read reaches the caller, while one of the plain URI read below leads to the
    // text instead.
    const Opt<NamedUri> file = co_await std::move(fileUri);
    if (file) {
        // A file URI settles the matter: when its import gives none, neither the other URI nor the
        // text is tried.
        co_return co_await importFileFromUri(file->uri, scope.fileSizeLimit);
    }
    Opt<NamedUri> value;
    bool failed = false;
    try {
        value = co_await std::move(uri);
    } catch (...) {
        failed = true;
    }
    if (failed) co_return co_await readPlainText(scope);
    if (!value) {
        qCInfo(clipboardLog) << "Uri couldn't be parsed, trying with text.";
        co_return co_await readPlainText(scope);
    }
    co_return convertUri(*value);
}

QCoro::Task<Opt<ClipContent>> convertFormat(ReaderScope scope, ClipboardFormat format) {
    switch (format) {
    case ClipboardFormat::plainText:
        co_return co_await readPlainText(scope);
    case ClipboardFormat::plainTextFile:
        co_return co_await readPlainTextFile(scope);
    // Both formats take the same road, so a file URI in scope wins even when `uri` was the chosen
    // format.
    case ClipboardFormat::fileUri:
    case ClipboardFormat::uri:
        co_return co_await readUriOrFile(scope);
    default:
        break;
    }
    if (const Opt<QString> extension = extensionOfFormat(format))
        co_return co_await readImageFile(scope, format, *extension);
    co_return std::nullopt;
}

} // namespace quillet::conversion
