/*
 * Converts between a microsecond count since the Unix epoch and calendar fields, and prints and
 * parses the ISO-style text forms. The count is always relative to UTC; the flag decides which
 * zone the fields and texts are shown in. fromFields turns wall-clock fields into a count and
 * fields() goes the other way, both asking the process's time zone for the offset of local values.
 * fromFields does not check its arguments, so parseIso8601 refuses bad dates before calling it.
 */
#include "DateTime.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <QTimeZone>

#include <chrono>

namespace quillet {

namespace {

constexpr qint64 kUsPerSecond = 1000000;
constexpr qint64 kUsPerDay = 86400 * kUsPerSecond;

// C++ division truncates toward zero, which would put times before 1970 in the wrong second or
// day, so this rounds down. For -1 and 1000 the quotient is 0 - 1 = -1, and floorMod gives 999.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

// Offset of the process's local zone from UTC at the given UTC second, in seconds.
int localOffsetAt(qint64 utcSeconds) {
    return QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::LocalTime).offsetFromUtc();
}

// Seconds since the epoch of a wall-clock time in the local zone. Times inside a
// daylight-saving gap move forward by the gap, as clocks do.
qint64 localWallToUtcSeconds(qint64 wallSeconds) {
    // Two rounds find the offset that applies at the resulting instant.
    qint64 guess = wallSeconds - localOffsetAt(wallSeconds);
    qint64 utc = wallSeconds - localOffsetAt(guess);
    // Reading the result back must give the wall time asked for. Take clocks that jump from 02:00
    // at +1 h to 03:00 at +2 h, and ask for 02:30: the guess is 00:30 UTC and the result 01:30
    // UTC, which reads back as 03:30. The offset three hours before the guess is then used, +1 h,
    // so 02:30 becomes 03:30.
    if (utc + localOffsetAt(utc) != wallSeconds) {
        // In a gap: the wall time does not exist; use the offset before the gap.
        utc = wallSeconds - localOffsetAt(guess - 86400 / 8);
    }
    return utc;
}

QString pad(qint64 v, int width) { return QString::number(v).rightJustified(width, QLatin1Char('0')); }

QString formatYear(int year) {
    if (year >= 0 && year <= 9999) return pad(year, 4);
    // qAbs keeps the minus sign out of the padding: -5 gives "-000005", where padding the signed
    // number would give "0000-5".
    QString digits = pad(qAbs(year), 6);
    return (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + digits;
}

QString format(const DateTime &d, QChar separator) {
    const DateTime::Fields f = d.fields();
    QString s = formatYear(f.year) + QLatin1Char('-') + pad(f.month, 2) + QLatin1Char('-') + pad(f.day, 2) + separator +
                pad(f.hour, 2) + QLatin1Char(':') + pad(f.minute, 2) + QLatin1Char(':') + pad(f.second, 2) +
                QLatin1Char('.') + pad(f.millisecond, 3);
    // The fraction has three digits, or six when there are microseconds: 5 ms prints as ".005",
    // and 5 ms with 7 us as ".005007".
    if (f.microsecond != 0) s += pad(f.microsecond, 3);
    if (d.isUtc()) s += QLatin1Char('Z');
    return s;
}

} // namespace

DateTime DateTime::now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime(std::chrono::duration_cast<std::chrono::microseconds>(since).count(), false);
}

// Rounds down, so 1 us before the epoch is -1 ms and not 0.
qint64 DateTime::millisecondsSinceEpoch() const { return floorDiv(m_us, 1000); }

DateTime DateTime::fromFields(int year, int month, int day, int hour, int minute, int second, int millisecond,
                              int microsecond, bool utc) {
    // Days from the civil date, with month overflow normalised through QDate.
    QDate date(year, 1, 1);
    // Months are added from the first of January, and days after that, so no month length can
    // clamp the date. Month 2 with day 30 in 2023 gives 2 March.
    date = date.addMonths(month - 1).addDays(day - 1);
    const qint64 days = date.toJulianDay() - QDate(1970, 1, 1).toJulianDay();
    // Time fields past their usual range simply add up, so hour 24 becomes 00:00 of the next day.
    qint64 wallSeconds = days * 86400 + qint64(hour) * 3600 + qint64(minute) * 60 + second;
    const qint64 fraction = qint64(millisecond) * 1000 + microsecond;
    const qint64 seconds = utc ? wallSeconds : localWallToUtcSeconds(wallSeconds);
    return DateTime(seconds * kUsPerSecond + fraction, utc);
}

DateTime::Fields DateTime::fields() const {
    // For -1 us in UTC this gives second -1 with fraction 999999, then day -1 and second 86399 of
    // that day: 1969-12-31 23:59:59.999999.
    const qint64 seconds = floorDiv(m_us, kUsPerSecond);
    const qint64 fraction = floorMod(m_us, kUsPerSecond);
    const int offset = m_utc ? 0 : localOffsetAt(seconds);
    // The offset goes in before the split into day and time, so the date moves along with the
    // hour.
    const qint64 wall = seconds + offset;
    const qint64 days = floorDiv(wall, 86400);
    const qint64 secOfDay = floorMod(wall, 86400);
    const QDate date = QDate::fromJulianDay(QDate(1970, 1, 1).toJulianDay() + days);
    Fields f{};
    f.year = date.year();
    f.month = date.month();
    f.day = date.day();
    f.hour = int(secOfDay / 3600);
    f.minute = int(secOfDay / 60 % 60);
    f.second = int(secOfDay % 60);
    f.millisecond = int(fraction / 1000);
    f.microsecond = int(fraction % 1000);
    f.offsetSeconds = offset;
    return f;
}

QString DateTime::toString() const { return format(*this, QLatin1Char(' ')); }
QString DateTime::toIso8601() const { return format(*this, QLatin1Char('T')); }

std::optional<DateTime> DateTime::parseIso8601(const QString &text) {
    // Groups 1 to 8 are year, month, day, hour, minute, second, fraction and zone. A group that
    // took no part captures an empty string, which the tests below rely on.
    static const QRegularExpression re(
        QStringLiteral(R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)?)"
                       R"(\s*(Z|z|[+-]\d\d(?::?\d\d)?)?$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const int year = m.captured(1).toInt();
    if (year < kMinYear || year > kMaxYear) return std::nullopt;
    const int month = m.captured(2).toInt();
    const int day = m.captured(3).toInt();
    const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 24 || minute > 59 || second > 59) return std::nullopt;
    // The range test above lets day 31 through for each month; this refuses dates such as 30
    // February, which fromFields would roll into March.
    if (!QDate::isValid(year, month, day)) return std::nullopt;
    if (hour == 24 && (minute != 0 || second != 0)) return std::nullopt;
    // Fraction: the first six digits are microseconds, the rest is dropped.
    QString fractionText = m.captured(7).left(6);
    qint64 fraction = 0;
    // Padding on the right keeps the place value: ".5" becomes 500000 us, not 5.
    if (!fractionText.isEmpty()) fraction = fractionText.leftJustified(6, QLatin1Char('0')).toLongLong();

    const QString zone = m.captured(8);
    if (zone.isEmpty()) {
        return DateTime::fromFields(year, month, day, hour, minute, second, 0, 0, false).addMicroseconds(fraction);
    }
    int offsetSeconds = 0;
    if (zone != QLatin1String("Z") && zone != QLatin1String("z")) {
        QString digits = zone.mid(1);
        digits.remove(QLatin1Char(':'));
        const int hh = digits.left(2).toInt();
        const int mm = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
        if (mm > 59) return std::nullopt;
        offsetSeconds = (hh * 3600 + mm * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    // The fields are first read as UTC and the offset is then taken off: 12:00+02:00 is 12:00Z
    // less 7200 s, so 10:00Z. The written offset itself is not kept.
    const DateTime wall = DateTime::fromFields(year, month, day, hour, minute, second, 0, 0, true);
    return wall.addSeconds(-offsetSeconds).addMicroseconds(fraction);
}

QString DateTime::parseError(const QString &text) {
    static const QRegularExpression yearFirst(QStringLiteral(R"(^([+-]?\d{4,})-?\d\d-?\d\d)"));
    const QRegularExpressionMatch m = yearFirst.match(text);
    if (m.hasMatch()) {
        bool ok = false;
        const qlonglong year = m.captured(1).toLongLong(&ok);
        // A run of digits too long for qlonglong leaves ok false, and it is reported as out of
        // range too.
        if (!ok || year < kMinYear || year > kMaxYear)
            return QStringLiteral("Date outside the years %1 to %2: %3").arg(kMinYear).arg(kMaxYear).arg(text);
    }
    return QStringLiteral("Invalid date format: ") + text;
}

std::size_t qHash(const DateTime &d, std::size_t seed) noexcept {
    // The flag is mixed in because equality compares it as well. The leading :: reaches Qt's
    // integer qHash, which the qHash of this namespace would hide.
    return ::qHash(d.microsecondsSinceEpoch(), seed) ^ (d.isUtc() ? 0x5bd1e995u : 0u);
}

} // namespace quillet
