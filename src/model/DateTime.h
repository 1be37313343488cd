#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <cstddef>
#include <optional>

namespace quillet {

// An instant with microsecond precision and a UTC-or-local flag.
// Two values are equal only when they denote the same instant *and* carry the
// same flag: a UTC time never equals a local time.
class DateTime {
public:
    DateTime() = default;

    static DateTime fromMicrosecondsSinceEpoch(qint64 us, bool utc = false) { return DateTime(us, utc); }
    static DateTime fromMillisecondsSinceEpoch(qint64 ms, bool utc = false) { return DateTime(ms * 1000, utc); }
    // Builds a local (or UTC) time from calendar fields.
    static DateTime fromFields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                               int millisecond = 0, int microsecond = 0, bool utc = false);
    static DateTime now();
    static DateTime nowUtc() { return now().toUtc(); }

    qint64 microsecondsSinceEpoch() const { return m_us; }
    qint64 millisecondsSinceEpoch() const;
    bool isUtc() const { return m_utc; }

    DateTime toUtc() const { return DateTime(m_us, true); }
    DateTime toLocal() const { return DateTime(m_us, false); }

    DateTime addMicroseconds(qint64 us) const { return DateTime(m_us + us, m_utc); }
    DateTime addSeconds(qint64 s) const { return DateTime(m_us + s * 1000000, m_utc); }

    bool isBefore(const DateTime &o) const { return m_us < o.m_us; }
    bool isAfter(const DateTime &o) const { return m_us > o.m_us; }

    // Calendar fields in the value's own zone (UTC, or the process's local zone).
    struct Fields {
        int year, month, day, hour, minute, second, millisecond, microsecond;
        int offsetSeconds; // offset from UTC at this instant; 0 for UTC values
    };
    Fields fields() const;

    // "YYYY-MM-DD HH:MM:SS.mmm[uuu][Z]"
    QString toString() const;
    // "YYYY-MM-DDTHH:MM:SS.mmm[uuu][Z]"; local values carry no zone designator.
    QString toIso8601() const;

    // Accepts "YYYY-MM-DD", optional "T" or " " and "HH:MM[:SS[.fraction]]", and an optional
    // zone designator ("Z", "+hh:mm", "+hhmm", "+hh"). With a designator the result is UTC,
    // without one it is local. Returns none for text that is not such a date, and for a
    // year outside 1 to 9999 (larger years do not fit the microsecond count).
    static std::optional<DateTime> parseIso8601(const QString &text);
    // The error to tell for a text that parseIso8601 refused: names the year range when the
    // text is shaped like a date whose year is outside it.
    static QString parseError(const QString &text);
    static constexpr int kMinYear = 1;
    static constexpr int kMaxYear = 9999;

    friend bool operator==(const DateTime &a, const DateTime &b) { return a.m_us == b.m_us && a.m_utc == b.m_utc; }

private:
    DateTime(qint64 us, bool utc) : m_us(us), m_utc(utc) {}
    qint64 m_us = 0;
    bool m_utc = false;
};

std::size_t qHash(const DateTime &d, std::size_t seed = 0) noexcept;

} // namespace quillet
