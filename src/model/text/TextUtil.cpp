/*
 * Cleans, splits, decodes and formats text with free functions that share no state. The public
 * sanitizers are thin wrappers around one filter whose flag chooses between link and captured-text
 * rules. Path functions accept only "/" as a separator, and the extension is taken from the base
 * name so that dots in folder names don't count. URI decoding gathers escaped bytes and converts
 * them together, because one character may span several escapes.
 */
#include "TextUtil.h"

#include "../Errors.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

namespace quillet {

namespace {

bool isInvisibleJunk(char16_t c) {
    return c == 0x0000 || c == 0xFFFD || c == 0xFEFF || c == 0x00A0 || c == 0x00AD || c == 0x200B;
}

// Captured text: a no-break space becomes an ordinary one, so "100\u00A0km" keeps its two words.
QString sanitize(const QString &text, bool keepLineBreaks) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // Must come before the junk test, which also lists U+00A0 and would drop it, joining the
        // two words.
        if (keepLineBreaks && c == 0x00A0) {
            out.append(QLatin1Char(' '));
            continue;
        }
        if (isInvisibleJunk(c)) continue;
        if (c <= 0x1F || c == 0x7F) {
            if (!(keepLineBreaks && (c == u'\t' || c == u'\n' || c == u'\r'))) continue;
        }
        out.append(ch);
    }
    return out;
}

// Returns -1 for a character that is no hex digit; the URI decoder uses the same value for a digit
// missing at the end of the text.
int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

bool isUriDelimiterOrPercent(int byte) {
    static const char kept[] = ":/?#[]@!$&'()*+,;=%";
    for (const char *p = kept; *p; ++p)
        if (*p == byte) return true;
    return false;
}

bool isSeparator(QChar c) { return c == QLatin1Char('/'); }

} // namespace

std::optional<QString> sanitizeClipText(const std::optional<QString> &text) {
    if (!text) return std::nullopt;
    return sanitize(*text, false);
}

QString sanitizeClipText(const QString &text) { return sanitize(text, false); }
QString sanitizeCapturedText(const QString &text) { return sanitize(text, true); }

QString newItemId() {
    quint8 bytes[16];
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes), 4);
    // These two lines set the UUID's version and variant bits and leave the rest random: 0xA7 in
    // byte 6 becomes 0x47, and 0xFF in byte 8 becomes 0xBF.
    bytes[6] = (bytes[6] & 0x0F) | 0x40;
    bytes[8] = (bytes[8] & 0x3F) | 0x80;
    static const char hex[] = "0123456789abcdef";
    QString out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        // Dashes before these bytes give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += QLatin1Char('-');
        out += QLatin1Char(hex[bytes[i] >> 4]);
        out += QLatin1Char(hex[bytes[i] & 0xF]);
    }
    return out;
}

QStringList splitWords(const QString &text) {
    QStringList words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        // A segment between two boundaries is a word when it holds a letter or digit;
        // blanks and punctuation are separators.
        const QString segment = text.mid(start, end - start);
        // "Hi, you" splits into "Hi", ",", " " and "you", of which the first and last are kept. A
        // combining mark also makes a segment a word.
        for (const QChar c : segment) {
            if (c.isLetterOrNumber() || c.isMark()) {
                words << segment;
                break;
            }
        }
        start = end;
    }
    return words;
}

QString pathBaseName(const QString &path) {
    // For "a/b/" the end moves from 4 to 3 and the start stops at 2, which leaves "b".
    qsizetype end = path.size();
    while (end > 0 && isSeparator(path[end - 1])) --end;
    if (end == 0) return path.isEmpty() ? QString() : path.left(1); // only the root is left
    qsizetype start = end;
    while (start > 0 && !isSeparator(path[start - 1])) --start;
    return path.mid(start, end - start);
}

QString pathExtension(const QString &path) {
    const QString base = pathBaseName(path);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0) return QString(); // none, or only a leading dot
    return base.mid(dot);
}

QString decodeUriKeepingDelimiters(const QString &uri) {
    QString out;
    out.reserve(uri.size());
    QByteArray run; // bytes of consecutive escapes still to decode
    auto flush = [&]() {
        if (run.isEmpty()) return;
        // Stateless, so a sequence cut off at the end of the run is an error instead of being held
        // for a later call. The conversion to QString does the decoding, so hasError() has to be
        // asked after it.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(run);
        if (decoder.hasError()) throw FormatError(QStringLiteral("Invalid UTF-8 in percent escapes: ") + uri);
        out += decoded;
        run.clear();
    };
    for (qsizetype i = 0; i < uri.size(); ++i) {
        const QChar c = uri[i];
        if (c != QLatin1Char('%')) {
            flush();
            out += c;
            continue;
        }
        const int hi = i + 1 < uri.size() ? hexValue(uri[i + 1]) : -1;
        const int lo = i + 2 < uri.size() ? hexValue(uri[i + 2]) : -1;
        if (hi < 0 || lo < 0) throw FormatError(QStringLiteral("Illegal percent encoding in URI: ") + uri);
        // "%C3" gives 12 * 16 + 3 = 195; with a following "%A9" the run holds the two bytes of
        // "é".
        const int byte = hi * 16 + lo;
        if (isUriDelimiterOrPercent(byte)) {
            // Bytes gathered so far come earlier in the URI, so they go out first. The escape is
            // then copied as written: "%2f" keeps its lower-case letter.
            flush();
            out += uri.mid(i, 3);
        } else {
            run.append(char(byte));
        }
        i += 2;
    }
    // Escapes at the very end have no later character to trigger their decoding.
    flush();
    return out;
}

QString formatBytes(qint64 bytes, bool decimals) {
    constexpr qint64 kMegabyte = 1048576;
    constexpr qint64 kGigabyte = 1073741824;
    // The units as the language writes them ("Mo" in French); the number stays as it is.
    if (bytes < 1024) return QCoreApplication::translate("formatBytes", "%1 b").arg(bytes);
    // The unit is chosen before rounding, so one byte less than a gigabyte prints as "1024.00 MB".
    const bool giga = bytes >= kGigabyte;
    const double quotient = double(bytes) / double(giga ? kGigabyte : kMegabyte);
    const QString number = QString::number(quotient, 'f', decimals ? 2 : 0);
    return giga ? QCoreApplication::translate("formatBytes", "%1 GB").arg(number)
                : QCoreApplication::translate("formatBytes", "%1 MB").arg(number);
}

// A negative length gives the empty text; left() alone would return the whole text for it.
QString truncateText(const QString &text, qsizetype length) { return text.left(qMax<qsizetype>(0, length)); }

} // namespace quillet
