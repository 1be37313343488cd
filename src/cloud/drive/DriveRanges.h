#pragma once

#include "model/Field.h"

#include <QByteArray>

namespace quillet {

// The byte ranges the drive writes into its answers. Every number is decimal digits only; a
// number too large for 64 bits, or a range that lies outside its file, is refused, so no
// arithmetic on what the drive sent can overflow.

// "bytes=<first>-<last>", the part of an upload the drive confirms.
struct ConfirmedRange {
    qint64 first = 0;
    qint64 last = 0;
};

// The range of a "Range" header with first <= last. Throws FormatError when the text is not
// such a range or a number does not fit.
ConfirmedRange parseConfirmedRange(const QByteArray &header);

// The byte after the last one an upload of `total` bytes has confirmed ("bytes=0-<end>"); 0
// when `header` is empty (the drive holds none of it). Throws FormatError when the range is
// not readable, does not start at 0 or ends at or beyond `total`.
qint64 confirmedEnd(const QByteArray &header, qint64 total);

// "bytes <first>-<last>/<total>" or "bytes */<total>", the part of a file a download answer
// carries.
struct ContentRange {
    Opt<qint64> first; // none for "*"
    qint64 last = -1;
    qint64 total = 0;
};

// The range of a "Content-Range" header with first <= last < total; none when the text is not
// such a range or a number does not fit.
Opt<ContentRange> parseContentRange(const QByteArray &header);

} // namespace quillet
