#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace quillet {

// The byte layout of a stored object: a 16-bit static size S, a static area of fixed-size
// positions (zeroed before writing), and a dynamic area of string and string-list payloads.
// All numbers are little-endian.
namespace objectbuffer {

inline constexpr qint64 kNullLong = INT64_MIN;
inline constexpr int kMaxLength = 0xFFFFFF; // 24-bit positions and counts

// UTF-8 of UTF-16 text; a surrogate pair becomes one 4-byte sequence and an unpaired
// surrogate becomes U+FFFD.
void appendUtf8(QByteArray &out, QStringView text);
int utf8Length(QStringView text);
// Strict decoding: throws FormatError for bytes that are not UTF-8.
QString decodeUtf8(const char *data, int length);

// The size bound of a string payload: 3 + 3 per UTF-16 unit.
inline qint64 estimateString(QStringView s) { return 3 + 3 * qint64(s.size()); }
inline qint64 estimateStringList(const QStringList &list) {
    qint64 n = 3 + 3 * qint64(list.size());
    for (const QString &s : list) n += 3 * qint64(s.size());
    return n;
}

} // namespace objectbuffer

// Writes one object into a buffer: S first, the static area zeroed, payloads appended.
class ObjectWriter {
public:
    // Starts an object at the end of `buffer`.
    ObjectWriter(QByteArray &buffer, int staticSize);

    void writeLong(int slot, std::optional<qint64> value);
    void writeBool(int slot, bool value);
    void writeString(int slot, const std::optional<QString> &value);
    void writeStringList(int slot, const std::optional<QStringList> &value);

    // The object's stored length.
    int length() const { return int(m_buffer.size() - m_start); }

private:
    void put24(qsizetype at, int value);
    int dynamicPosition() const;

    QByteArray &m_buffer;
    qsizetype m_start;
    int m_staticSize;
};

// Reads positions of one stored object; positions at or beyond the object's own S read as missing.
class ObjectReader {
public:
    ObjectReader(const char *data, int length);

    int staticSize() const { return m_staticSize; }
    bool has(int slot, int width) const { return slot >= 2 && slot + width <= m_staticSize; }

    std::optional<qint64> readLong(int slot) const;    // none when missing or the null marker
    std::optional<qint64> readRawLong(int slot) const; // none only when missing
    std::optional<bool> readBool(int slot) const;      // none when missing or 0
    std::optional<QString> readString(int slot) const;
    std::optional<QStringList> readStringList(int slot) const;
    // The UTF-8 bytes of a string property without decoding them (for fast comparisons).
    std::optional<QByteArrayView> rawString(int slot) const;

private:
    int get24(qsizetype at) const;
    void require(qsizetype at, qsizetype n) const;

    const char *m_data;
    int m_length;
    int m_staticSize;
};

} // namespace quillet
