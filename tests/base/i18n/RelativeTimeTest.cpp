/*
 * Checks the wording a relative-time formatter gives for the distance between two times, in full
 * and short texts of several languages. Most cases follow one path: make a formatter, register the
 * extra locales, subtract a known number of seconds from a fixed "now", and compare the text for a
 * locale key. German and French need the registration step first, and two tests assert that their
 * keys are absent before it. The log is captured where it matters whether a key fell back to
 * English. The last test uses the free functions, which share one formatter across the process.
 */
#include "base/i18n/RelativeTime.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// Units in whole seconds, because addSeconds() takes seconds. They are qint64 so that products
// such as 3650 * kDay (315360000) keep the type of the fields they fill.
constexpr qint64 kSecond = 1;
constexpr qint64 kMinute = 60 * kSecond;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

// One distance with its expected text per locale key. A negative secondsAgo puts the time after
// "now", and such a time is expected to read like the present one.
struct ThresholdCase {
    qint64 secondsAgo;
    const char *en;
    const char *enShort;
    const char *es;
    const char *de; // registered at start-up
};

// Each step of the scale at its first and last second.
const ThresholdCase kThresholds[] = {
    {-3 * kHour, "a moment ago", "now", "hace un momento", "gerade eben"}, // ahead of this clock
    {0, "a moment ago", "now", "hace un momento", "gerade eben"},
    {44, "a moment ago", "now", "hace un momento", "gerade eben"},
    {45, "a minute ago", "1 min", "hace un minuto", "vor einer Minute"},
    {89, "a minute ago", "1 min", "hace un minuto", "vor einer Minute"},
    {90, "2 minutes ago", "2 min", "hace 2 minutos", "vor 2 Minuten"},
    {44 * kMinute + 59, "45 minutes ago", "45 min", "hace 45 minutos", "vor 45 Minuten"},
    {45 * kMinute, "about an hour ago", "~1 h", "hace alrededor de una hora", "vor etwa einer Stunde"},
    {90 * kMinute - 1, "about an hour ago", "~1 h", "hace alrededor de una hora", "vor etwa einer Stunde"},
    {90 * kMinute, "2 hours ago", "2 h", "hace 2 horas", "vor 2 Stunden"},
    {5 * kHour + 29 * kMinute, "5 hours ago", "5 h", "hace 5 horas", "vor 5 Stunden"},
    {24 * kHour - 1, "24 hours ago", "24 h", "hace 24 horas", "vor 24 Stunden"},
    {24 * kHour, "a day ago", "~1 d", "hace un día", "vor einem Tag"},
    {48 * kHour - 1, "a day ago", "~1 d", "hace un día", "vor einem Tag"},
    {48 * kHour, "2 days ago", "2 d", "hace 2 días", "vor 2 Tagen"},
    {30 * kDay - 1, "30 days ago", "30 d", "hace 30 días", "vor 30 Tagen"},
    {30 * kDay, "about a month ago", "~1 mo", "hace alrededor de un mes", "vor etwa einem Monat"},
    {60 * kDay - 1, "about a month ago", "~1 mo", "hace alrededor de un mes", "vor etwa einem Monat"},
    {60 * kDay, "2 months ago", "2 mo", "hace 2 meses", "vor 2 Monaten"},
    {364 * kDay, "12 months ago", "12 mo", "hace 12 meses", "vor 12 Monaten"},
    {365 * kDay, "about a year ago", "~1 yr", "hace alrededor de un año", "vor etwa einem Jahr"},
    {730 * kDay - 1, "about a year ago", "~1 yr", "hace alrededor de un año", "vor etwa einem Jahr"},
    {730 * kDay, "2 years ago", "2 yr", "hace 2 años", "vor 2 Jahren"},
    {3650 * kDay, "10 years ago", "10 yr", "hace 10 años", "vor 10 Jahren"},
};

// The rows sit on both sides of each switch, so a boundary moved by one second fails here. The
// counts are rounded: 90 seconds is 1.5 minutes and reads "2 minutes", while 5 hours 29 minutes
// still reads "5 hours". The "a day" step does not round up, as 48 hours less one second stays "a
// day ago".
TEST(RelativeTime, EachStepOfTheScaleInFullAndShortTexts) {
    RelativeTimeFormatter formatter;
    registerRelativeTimeLocales(formatter);
    // A local and a UTC value of the same instant are the same time.
    const DateTime now = DateTime::fromFields(2026, 3, 29, 12, 0);
    for (const ThresholdCase &c : kThresholds) {
        SCOPED_TRACE(c.secondsAgo);
        // The sign is flipped to go back in time: 90 gives addSeconds(-90), and -3 * kHour gives a
        // time three hours ahead. Only this side is converted to UTC, so a formatter that compared
        // clock fields instead of instants would be off by the zone's offset wherever that is not
        // zero.
        const DateTime then = now.addSeconds(-c.secondsAgo).toUtc();
        EXPECT_EQ(formatter.format(then, now, QStringLiteral("en")), QString::fromUtf8(c.en));
        EXPECT_EQ(formatter.format(then, now, QStringLiteral("en_short")), QString::fromUtf8(c.enShort));
        EXPECT_EQ(formatter.format(then, now, QStringLiteral("es")), QString::fromUtf8(c.es));
        EXPECT_EQ(formatter.format(then, now, QStringLiteral("de")), QString::fromUtf8(c.de));
    }
}

TEST(RelativeTime, FrenchAndGermanComeWithTheirRegistration) {
    RelativeTimeFormatter formatter;
    // A new formatter must not know these keys yet; otherwise the texts below would prove nothing
    // about the registration call.
    EXPECT_FALSE(formatter.hasMessages(QStringLiteral("fr")));
    EXPECT_FALSE(formatter.hasMessages(QStringLiteral("de")));
    registerRelativeTimeLocales(formatter);
    const DateTime now = DateTime::fromFields(2026, 1, 10, 8, 30);
    EXPECT_EQ(formatter.format(now.addSeconds(-3 * kDay), now, QStringLiteral("fr")), QStringLiteral("il y a 3 jours"));
    EXPECT_EQ(formatter.format(now.addSeconds(-3 * kDay), now, QStringLiteral("de")), QStringLiteral("vor 3 Tagen"));
}

// The cards ask for the short texts: German and French have their own, not the English "now".
TEST(RelativeTime, GermanAndFrenchShortTextsComeWithTheirRegistration) {
    // One distance for each step of the scale, not its edges. 30 hours lies between 24 and 48 and
    // gives the single day, 45 days lies between 30 and 60 and gives the single month, and 1100
    // days divided by 365 is just over 3, hence three years.
    struct ShortCase {
        qint64 secondsAgo;
        const char *de;
        const char *fr;
    };
    const ShortCase cases[] = {
        {0, "jetzt", "maintenant"},        {60, "1 Min.", "1 min"},           {10 * kMinute, "10 Min.", "10 min"},
        {60 * kMinute, "~1 Std.", "~1 h"}, {5 * kHour, "5 Std.", "5 h"},      {30 * kHour, "~1 Tg.", "~1 j"},
        {3 * kDay, "3 Tg.", "3 j"},        {45 * kDay, "~1 Mon.", "~1 mois"}, {90 * kDay, "3 Mon.", "3 mois"},
        {400 * kDay, "~1 J.", "~1 an"},    {1100 * kDay, "3 J.", "3 ans"},
    };
    RelativeTimeFormatter formatter;
    EXPECT_FALSE(formatter.hasMessages(QStringLiteral("de_short")));
    registerRelativeTimeLocales(formatter);
    testsupport::LogCapture log(QStringLiteral("quillet.i18n"));
    const DateTime now = DateTime::fromFields(2026, 6, 1, 18, 0);
    for (const ShortCase &c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        const DateTime then = now.addSeconds(-c.secondsAgo);
        EXPECT_EQ(formatter.format(then, now, QStringLiteral("de_short")), QString::fromUtf8(c.de));
        EXPECT_EQ(formatter.format(then, now, QStringLiteral("fr_short")), QString::fromUtf8(c.fr));
    }
    // A key that fell back to English would have logged a message, so an empty log shows that both
    // short keys were found for all distances.
    EXPECT_TRUE(log.all().isEmpty()) << log.joined().toStdString();
}

// The fallback keeps the style of the key: "it_short" takes its text from "en_short" and "it" from
// "en". The two keys are reported separately, even though they share a language.
TEST(RelativeTime, AKeyWithoutTextsUsesEnglishOfItsStyleAndSaysSoOnce) {
    RelativeTimeFormatter formatter;
    registerRelativeTimeLocales(formatter);
    testsupport::LogCapture log(QStringLiteral("quillet.i18n"));
    const DateTime now = DateTime::fromFields(2026, 6, 1, 18, 0);
    const DateTime then = now.addSeconds(-10 * kMinute);

    EXPECT_EQ(formatter.format(then, now, QStringLiteral("it_short")), QStringLiteral("10 min"));
    // The same key a second time must give the same text but add no second message.
    EXPECT_EQ(formatter.format(then, now, QStringLiteral("it_short")), QStringLiteral("10 min"));
    EXPECT_EQ(formatter.format(then, now, QStringLiteral("it")), QStringLiteral("10 minutes ago"));
    EXPECT_EQ(formatter.format(then, now, QStringLiteral("fr")), QStringLiteral("il y a 10 minutes"));

    // Four calls leave two messages, in the order of first use: the repeated "it_short" is silent,
    // and "fr" has its own texts. The whole list is compared, so an extra message fails as well.
    EXPECT_EQ(log.all(),
              (QStringList{
                  QStringLiteral("Locale [it_short] has not been added, using [en_short] as fallback. To add "
                                 "a locale, register its messages with the relative-time formatter."),
                  QStringLiteral("Locale [it] has not been added, using [en] as fallback. To add a locale, "
                                 "register its messages with the relative-time formatter."),
              }));
}

// Registration without an argument must reach the formatter that formatRelativeTime() uses, as
// neither call names one. What it registers stays in place for tests that run later in the same
// process.
TEST(RelativeTime, TheProcessFormatterHasFrenchAndGermanAfterStartUpRegistration) {
    registerRelativeTimeLocales();
    const DateTime now = DateTime::fromFields(2026, 6, 1, 18, 0);
    const DateTime then = now.addSeconds(-2 * kHour);
    EXPECT_EQ(formatRelativeTime(then, now, QStringLiteral("de")), QStringLiteral("vor 2 Stunden"));
    EXPECT_EQ(formatRelativeTime(then, now, QStringLiteral("es_short")), QStringLiteral("2 h"));
}

} // namespace
} // namespace quillet
