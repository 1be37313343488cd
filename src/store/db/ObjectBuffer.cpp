/*
 * Encodes an object into one run of bytes and reads it back slot by slot. The writer grows the
 * caller's buffer: the constructor lays down the static area, then strings and lists are appended
 * at the end and their positions, counted from the object's start, are put into their slots. The
 * reader follows those positions in place and throws FormatError when a range leaves the object.
 * Both sides share the little-endian helpers and the UTF-8 functions, so a change to one side's
 * layout needs the same change on the other.
 */
#include "ObjectBuffer.h"

#include "DatabaseError.h"
#include "model/Errors.h"

#include <QStringDecoder>

#include <cstring>

namespace quillet {

namespace objectbuffer {

void appendUtf8(QByteArray &out, QStringView text) {
    const qsizetype n = text.size();
    const char16_t *u = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0; i < n; ++i) {
        uint32_t c = u[i];
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        if (c < 0x800) {
            out.append(char(0xC0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3F)));
            continue;
        }
        // The bound on i + 1 sends a high surrogate at the very end to the U+FFFD branch instead
        // of reading past the text. A full pair such as D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600, written as F0 9F 98 80.
        if ((c & 0xFC00) == 0xD800 && i + 1 < n && (u[i + 1] & 0xFC00) == 0xDC00) {
            c = 0x10000 + (((c & 0x3FF) << 10) | (u[i + 1] & 0x3FF));
            ++i;
            out.append(char(0xF0 | (c >> 18)));
            out.append(char(0x80 | ((c >> 12) & 0x3F)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
            continue;
        }
        if ((c & 0xF800) == 0xD800) c = 0xFFFD; // an unpaired surrogate
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

// Takes the same branches as appendUtf8 and must change with it; an unpaired surrogate counts 3,
// the size of U+FFFD.
int utf8Length(QStringView text) {
    int len = 0;
    const qsizetype n = text.size();
    const char16_t *u = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x80)
            len += 1;
        else if (c < 0x800)
            len += 2;
        else if ((c & 0xFC00) == 0xD800 && i + 1 < n && (u[i + 1] & 0xFC00) == 0xDC00) {
            len += 4;
            ++i;
        } else
            len += 3;
    }
    return len;
}

QString decodeUtf8(const char *data, int length) {
    bool ascii = true;
    for (int i = 0; i < length && ascii; ++i) ascii = static_cast<unsigned char>(data[i]) < 0x80;
    // Below 0x80 Latin-1 and UTF-8 agree, so plain ASCII skips the decoder.
    if (ascii) return QString::fromLatin1(data, length);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString out = decoder.decode(QByteArrayView(data, length));
    if (decoder.hasError()) throw FormatError(QStringLiteral("Stored text is not valid UTF-8"));
    return out;
}

} // namespace objectbuffer

using namespace objectbuffer;

namespace {

void putLE(char *at, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = char((v >> (8 * i)) & 0xFF);
}

uint64_t getLE(const char *at, int bytes) {
    uint64_t v = 0;
    // Without the unsigned cast, a byte of 0x80 or more could be sign-extended and set all the
    // higher bits.
    for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<unsigned char>(at[i])) << (8 * i);
    return v;
}

} // namespace

ObjectWriter::ObjectWriter(QByteArray &buffer, int staticSize)
    : m_buffer(buffer), m_start(buffer.size()), m_staticSize(staticSize) {
    // Zeros make an unwritten string, list or bool slot read as null, but an unwritten long reads
    // as 0.
    m_buffer.resize(m_start + staticSize, '\0');
    putLE(m_buffer.data() + m_start, uint64_t(staticSize), 2);
}

int ObjectWriter::dynamicPosition() const { return length(); }

void ObjectWriter::put24(qsizetype at, int value) { putLE(m_buffer.data() + m_start + at, uint64_t(value), 3); }

// Null is stored as kNullLong, so that one value cannot be told from null when read with readLong.
void ObjectWriter::writeLong(int slot, std::optional<qint64> value) {
    putLE(m_buffer.data() + m_start + slot, uint64_t(value.value_or(kNullLong)), 8);
}

void ObjectWriter::writeBool(int slot, bool value) { m_buffer[m_start + slot] = char(value ? 2 : 1); }

void ObjectWriter::writeString(int slot, const std::optional<QString> &value) {
    if (!value) return; // the slot stays 0: null
    const int pos = dynamicPosition();
    m_buffer.resize(m_buffer.size() + 3);
    appendUtf8(m_buffer, *value);
    // The byte count is known only after encoding, so its 3 bytes are reserved first and filled
    // last. With a static size of 5, "hi" gets position 5, the length becomes 10 and the count is
    // 10 - 5 - 3 = 2.
    const int bytes = length() - pos - 3;
    if (length() > kMaxLength) throw DatabaseError(QStringLiteral("Object is larger than 16777215 bytes"));
    put24(slot, pos);
    put24(pos, bytes);
}

void ObjectWriter::writeStringList(int slot, const std::optional<QStringList> &value) {
    if (!value) return;
    const int pos = dynamicPosition();
    const int count = int(value->size());
    // Checked in 64 bits before the table of entry sizes is allocated.
    if (qint64(pos) + 3 + 3 * qint64(count) > kMaxLength)
        throw DatabaseError(QStringLiteral("Object is larger than 16777215 bytes"));
    m_buffer.resize(m_buffer.size() + 3 + 3 * qsizetype(count), '\0');
    put24(pos, count);
    for (int k = 0; k < count; ++k) {
        const int before = length();
        appendUtf8(m_buffer, value->at(k));
        if (length() > kMaxLength) throw DatabaseError(QStringLiteral("Object is larger than 16777215 bytes"));
        // Each entry holds the size plus one, keeping 0 for a null element: "a" and "" are stored
        // as 2 and 1.
        put24(pos + 3 + 3 * k, length() - before + 1);
    }
    put24(slot, pos);
}

// The bytes are not copied, so they must outlive the reader and the views rawString returns.
ObjectReader::ObjectReader(const char *data, int length) : m_data(data), m_length(length) {
    if (length < 2) throw FormatError(QStringLiteral("Stored object is truncated"));
    m_staticSize = int(getLE(data, 2));
    if (m_staticSize < 2 || m_staticSize > length) throw FormatError(QStringLiteral("Stored object is corrupt"));
}

void ObjectReader::require(qsizetype at, qsizetype n) const {
    if (at < 0 || n < 0 || at + n > m_length) throw FormatError(QStringLiteral("Stored object is corrupt"));
}

int ObjectReader::get24(qsizetype at) const {
    require(at, 3);
    return int(getLE(m_data + at, 3));
}

std::optional<qint64> ObjectReader::readRawLong(int slot) const {
    if (!has(slot, 8)) return std::nullopt;
    return qint64(getLE(m_data + slot, 8));
}

std::optional<qint64> ObjectReader::readLong(int slot) const {
    auto v = readRawLong(slot);
    if (v && *v == kNullLong) return std::nullopt;
    return v;
}

std::optional<bool> ObjectReader::readBool(int slot) const {
    if (!has(slot, 1)) return std::nullopt;
    const unsigned char b = static_cast<unsigned char>(m_data[slot]);
    if (b == 0) return std::nullopt;
    return b == 2;
}

std::optional<QByteArrayView> ObjectReader::rawString(int slot) const {
    if (!has(slot, 3)) return std::nullopt;
    const int pos = get24(slot);
    if (pos == 0) return std::nullopt;
    const int n = get24(pos);
    require(pos + 3, n);
    return QByteArrayView(m_data + pos + 3, n);
}

std::optional<QString> ObjectReader::readString(int slot) const {
    const auto raw = rawString(slot);
    if (!raw) return std::nullopt;
    return decodeUtf8(raw->data(), int(raw->size()));
}

std::optional<QStringList> ObjectReader::readStringList(int slot) const {
    if (!has(slot, 3)) return std::nullopt;
    const int pos = get24(slot);
    if (pos == 0) return std::nullopt;
    const int count = get24(pos);
    // Checking the whole table first keeps a corrupt count from reserving a huge list.
    require(pos + 3, 3 * qsizetype(count));
    QStringList out;
    out.reserve(count);
    qsizetype at = pos + 3 + 3 * qsizetype(count);
    for (int k = 0; k < count; ++k) {
        const int entry = get24(pos + 3 + 3 * k);
        if (entry == 0) {
            out << QString(); // a null element reads as the empty text
            continue;
        }
        // Texts lie back to back after the table, so `at` advances by each size; a null entry
        // takes no bytes.
        require(at, entry - 1);
        out << decodeUtf8(m_data + at, entry - 1);
        at += entry - 1;
    }
    return out;
}

} // namespace quillet
