/*
 * Parses the byte ranges in the drive's reply headers with one strict number reader. Upload ranges
 * that cannot be used throw, while download ranges come back as none and leave the decision to the
 * caller.
 */
#include "DriveRanges.h"

#include "model/Errors.h"

#include <QList>

#include <limits>

namespace quillet {

namespace {

enum class Number { ok, unreadable, tooLarge };

// Decimal digits only: no sign, no blanks, no empty text.
Number readNumber(const QByteArray &text, qint64 &out) {
    if (text.isEmpty()) return Number::unreadable;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return Number::unreadable;
        const int digit = c - '0';
        // Tested before multiplying, so value never overflows: after 922337203685477580 a further
        // digit 7 still fits, and an 8 is refused.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) return Number::tooLarge;
        value = value * 10 + digit;
    }
    out = value;
    return Number::ok;
}

FormatError unreadableRange() { return FormatError(QStringLiteral("The drive's range is not readable")); }
FormatError rangeOutOfBounds() { return FormatError(QStringLiteral("The drive's range lies outside the file")); }

} // namespace

ConfirmedRange parseConfirmedRange(const QByteArray &header) {
    if (!header.startsWith("bytes=")) throw unreadableRange();
    const QList<QByteArray> ends = header.mid(6).split('-');
    // A minus sign counts as a separator, so "1-2-3" fails here and "-5" fails below on its empty
    // first number.
    if (ends.size() != 2) throw unreadableRange();
    ConfirmedRange range;
    const Number first = readNumber(ends[0], range.first);
    const Number last = readNumber(ends[1], range.last);
    if (first == Number::unreadable || last == Number::unreadable) throw unreadableRange();
    if (first == Number::tooLarge || last == Number::tooLarge || range.last < range.first) throw rangeOutOfBounds();
    return range;
}

qint64 confirmedEnd(const QByteArray &header, qint64 total) {
    if (header.isEmpty()) return 0;
    const ConfirmedRange range = parseConfirmedRange(header);
    if (range.first != 0) throw unreadableRange();
    // With a total of 1000, "bytes=0-499" gives 500 and "bytes=0-1000" throws. For a total of 0,
    // any range is out of bounds.
    if (range.last >= total) throw rangeOutOfBounds();
    return range.last + 1;
}

Opt<ContentRange> parseContentRange(const QByteArray &header) {
    if (!header.startsWith("bytes ")) return std::nullopt;
    const QList<QByteArray> parts = header.mid(6).split('/');
    if (parts.size() != 2) return std::nullopt;
    ContentRange range;
    if (readNumber(parts[1], range.total) != Number::ok) return std::nullopt;
    // The total is known but no bytes are named, so first stays none and last stays -1. Callers
    // must test first before using it.
    if (parts[0] == "*") return range;
    const QList<QByteArray> ends = parts[0].split('-');
    if (ends.size() != 2) return std::nullopt;
    qint64 first = 0;
    if (readNumber(ends[0], first) != Number::ok || readNumber(ends[1], range.last) != Number::ok) return std::nullopt;
    if (range.last < first || range.last >= range.total) return std::nullopt;
    range.first = first;
    return range;
}

} // namespace quillet
