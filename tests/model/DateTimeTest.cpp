/*
 * Checks the DateTime type: an instant counted in microseconds since the epoch plus a flag for UTC
 * or local. The tests move values between that count, the two text forms and the calendar fields,
 * and check that nothing is lost on the way back. Local results depend on the zone of the process,
 * so the expected wall-clock texts come from a table chosen by the TZ environment variable. Later
 * tests cover rejected input and the difference between unreadable dates and years out of range.
 */
#include "model/DateTime.h"
#include "model/Errors.h"
#include "model/json/IsoDateConverter.h"

#include <gtest/gtest.h>

#include <QHash>

#include <cstdlib>

using quillet::DateTime;
using quillet::FormatError;
using quillet::parseIsoDate;

namespace {

// Local wall-clock texts of fixed instants in the zone the test runs in.
struct ZoneCase {
    // Must match the value of TZ exactly, as currentZone compares the two strings as they are.
    const char *zone;
    const char *winterLocal; // 2024-03-01T10:00:00Z
    const char *summerLocal; // 2024-07-01T10:00:00Z
};
// Berlin changes between +01:00 and +02:00 over the year, while Kolkata stays at +05:30. Together
// they cover daylight saving and an offset that is not a whole hour.
const ZoneCase kZones[] = {
    {"Europe/Berlin", "2024-03-01 11:00:00.000", "2024-07-01 12:00:00.000"},
    {"Asia/Kolkata", "2024-03-01 15:30:00.000", "2024-07-01 15:30:00.000"},
};

// With TZ unset or not in the table, the failure is recorded but the function still returns the
// first row, so the caller can run on with a valid reference.
const ZoneCase &currentZone() {
    const char *tz = std::getenv("TZ");
    for (const ZoneCase &z : kZones)
        if (tz && QByteArray(tz) == z.zone) return z;
    ADD_FAILURE() << "tests must run with TZ set to one of the zones of this table";
    return kZones[0];
}

DateTime utc(const char *iso) { return *DateTime::parseIso8601(QString::fromLatin1(iso)); }

} // namespace

TEST(DateTime, LocalAndUtcTextsOfOneInstant) {
    const ZoneCase &zone = currentZone();
    const DateTime winter = utc("2024-03-01T10:00:00Z");
    EXPECT_TRUE(winter.isUtc());
    EXPECT_EQ(winter.toString(), "2024-03-01 10:00:00.000Z");
    // Local text carries no Z or offset. That missing marker is what makes the parser read it back
    // as local time.
    EXPECT_EQ(winter.toLocal().toString(), zone.winterLocal);
    EXPECT_EQ(utc("2024-07-01T10:00:00Z").toLocal().toString(), zone.summerLocal);
    // The local text parses back to the same instant, as a local time.
    const auto back = DateTime::parseIso8601(QString::fromLatin1(zone.winterLocal));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isUtc());
    EXPECT_EQ(*back, winter.toLocal());
}

// The flag is part of the value, so one instant in UTC and in local form gives two different
// values. Code that wants to compare instants must use microsecondsSinceEpoch or convert both
// sides first.
TEST(DateTime, UtcNeverEqualsLocal) {
    const DateTime d = utc("2024-03-01T10:00:00Z");
    EXPECT_NE(d, d.toLocal());
    EXPECT_EQ(d, d.toLocal().toUtc());
    EXPECT_EQ(d.microsecondsSinceEpoch(), d.toLocal().microsecondsSinceEpoch());
    QHash<DateTime, int> h;
    h.insert(d, 1);
    h.insert(d.toLocal(), 2);
    // Two entries, because the local form is a key of its own.
    EXPECT_EQ(h.size(), 2);
}

// The fraction has three digits when the microseconds below the millisecond are zero, and six
// otherwise: .789000 prints as .789, .789012 in full. Negative counts must round down to the
// earlier second, so -1 is 23:59:59.999999 on the last day of 1969, not a negative fraction.
TEST(DateTime, TextForms) {
    struct Case {
        qint64 us;
        bool isUtc;
        const char *text;
        const char *iso;
    } cases[] = {
        {0, true, "1970-01-01 00:00:00.000Z", "1970-01-01T00:00:00.000Z"},
        {1720010096789012, true, "2024-07-03 12:34:56.789012Z", "2024-07-03T12:34:56.789012Z"},
        {1720010096789000, true, "2024-07-03 12:34:56.789Z", "2024-07-03T12:34:56.789Z"},
        {-1, true, "1969-12-31 23:59:59.999999Z", "1969-12-31T23:59:59.999999Z"},
        {-86400000001, true, "1969-12-30 23:59:59.999999Z", "1969-12-30T23:59:59.999999Z"},
        {-2208988800000000, true, "1900-01-01 00:00:00.000Z", "1900-01-01T00:00:00.000Z"},
    };
    for (const Case &c : cases) {
        const DateTime d = DateTime::fromMicrosecondsSinceEpoch(c.us, c.isUtc);
        EXPECT_EQ(d.toString(), c.text) << c.us;
        EXPECT_EQ(d.toIso8601(), c.iso) << c.us;
        EXPECT_EQ(DateTime::parseIso8601(QString::fromLatin1(c.iso)), d) << c.iso;
    }
}

TEST(DateTime, MicrosecondRoundTripInLocalTime) {
    // The first and last values fall in March and July 2024, so a zone with daylight saving is
    // tested on both offsets. The middle one lies about two minutes before the epoch.
    for (qint64 us : {qint64(1709287200123456), qint64(-123456789), qint64(1719835200000001)}) {
        const DateTime local = DateTime::fromMicrosecondsSinceEpoch(us, false);
        const auto parsed = DateTime::parseIso8601(local.toIso8601());
        ASSERT_TRUE(parsed) << local.toIso8601().toStdString();
        EXPECT_EQ(*parsed, local) << local.toIso8601().toStdString();
        EXPECT_EQ(parsed->microsecondsSinceEpoch(), us);
    }
}

// Every spelling names 10:00 UTC: 12:00 at +02:00 is two hours earlier in UTC, and 04:30 at -05:30
// is five and a half hours later. A space may stand for the T, and the compact form without
// separators is accepted.
TEST(DateTime, ParsesZoneDesignators) {
    const DateTime expected = utc("2024-03-01T10:00:00Z");
    for (const char *text : {"2024-03-01T12:00:00+02:00", "2024-03-01T12:00:00+0200", "2024-03-01T12:00:00+02",
                             "2024-03-01T04:30:00-05:30", "2024-03-01 10:00:00.000Z", "20240301T100000Z"}) {
        const auto d = DateTime::parseIso8601(QString::fromLatin1(text));
        ASSERT_TRUE(d) << text;
        EXPECT_EQ(*d, expected) << text;
    }
    // Digits beyond microseconds are dropped.
    EXPECT_EQ(DateTime::parseIso8601("2024-03-01T10:00:00.1234567Z")->microsecondsSinceEpoch(),
              expected.microsecondsSinceEpoch() + 123456);
}

// Out-of-range parts must give an empty result instead of rolling over, so February 30 does not
// become March 1. Text after a complete date is refused as well.
TEST(DateTime, RejectsWhatIsNoDate) {
    for (const char *text : {"", "yesterday", "2024-13-01T00:00:00Z", "2024-02-30", "2024-03-01T10:00:00+02:99",
                             "2024-03-01T25:00:00", "2024-03-01T10:00:00Zjunk"}) {
        EXPECT_FALSE(DateTime::parseIso8601(QString::fromLatin1(text))) << text;
    }
}

// Separates a readable date outside the supported years from text that is no date. Both make
// parseIso8601 return empty; parseError then tells them apart, and parseIsoDate throws FormatError
// with the same message.
TEST(DateTime, YearsOutsideOneTo9999AreRefusedWithTheirOwnError) {
    struct Case {
        const char *text;
        bool accepted;
        const char *error;
    } cases[] = {
        {"0001-01-01T00:00:00.000Z", true, nullptr},
        {"9999-12-31T23:59:59.999999Z", true, nullptr},
        {"300000-01-01T00:00:00Z", false, "Date outside the years 1 to 9999: 300000-01-01T00:00:00Z"},
        {"10000-01-01T00:00:00Z", false, "Date outside the years 1 to 9999: 10000-01-01T00:00:00Z"},
        {"0000-12-31T00:00:00Z", false, "Date outside the years 1 to 9999: 0000-12-31T00:00:00Z"},
        {"-0001-01-01", false, "Date outside the years 1 to 9999: -0001-01-01"},
        {"yesterday", false, "Invalid date format: yesterday"},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const auto parsed = DateTime::parseIso8601(text);
        EXPECT_EQ(parsed.has_value(), c.accepted) << c.text;
        if (parsed) {
            // Works only because the accepted texts are already in the exact form that toIso8601
            // writes.
            EXPECT_EQ(parsed->toIso8601(), text) << c.text;
            // Accepted rows have a null error text, so they must not reach the comparisons below.
            continue;
        }
        EXPECT_EQ(DateTime::parseError(text), QString::fromLatin1(c.error)) << c.text;
        try {
            parseIsoDate(text);
            ADD_FAILURE() << c.text;
        } catch (const FormatError &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.error));
        }
    }
}

TEST(DateTime, NowIsLocalWithMicroseconds) {
    const DateTime a = DateTime::now();
    const DateTime b = DateTime::now();
    EXPECT_FALSE(a.isUtc());
    EXPECT_FALSE(b.isBefore(a));
    EXPECT_TRUE(DateTime::nowUtc().isUtc());
}

// fromFields makes a local time unless its last argument is true.
TEST(DateTime, FieldsFollowTheZone) {
    const DateTime d = DateTime::fromFields(2024, 7, 1, 12, 0, 0, 5, 7);
    const auto f = d.fields();
    EXPECT_EQ(f.year, 2024);
    EXPECT_EQ(f.hour, 12);
    EXPECT_EQ(f.millisecond, 5);
    EXPECT_EQ(f.microsecond, 7);
    EXPECT_EQ(d.toUtc().fields().offsetSeconds, 0);
    // Adding the offset to the UTC count must give the same wall-clock fields read as UTC. In
    // Berlin, 12:00 local is 10:00 UTC with an offset of 7200 seconds, and 10:00 plus 7200 seconds
    // is 12:00.
    EXPECT_EQ(d.toUtc().microsecondsSinceEpoch() + qint64(f.offsetSeconds) * 1000000,
              DateTime::fromFields(2024, 7, 1, 12, 0, 0, 5, 7, true).microsecondsSinceEpoch());
}
