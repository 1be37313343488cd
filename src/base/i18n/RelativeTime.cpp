/*
 * Turns the time between two instants into a phrase such as "5 minutes ago". Each language and
 * style has a set of eleven texts, held in a hash under a key such as "de" or "de_short".
 * RelativeTimeFormatter::format() copies the set for the key while it holds the mutex, taking the
 * English set when there is none, and then pick() chooses the text by the elapsed time and fills
 * in the rounded count. English and Spanish are there from construction; French and German have to
 * be registered before they are asked for.
 */
#include "RelativeTime.h"

#include "I18nLog.h"

#include <QMutexLocker>

#include <algorithm>

namespace quillet {

namespace {

// The texts for a single unit hold no "%n", because pick() returns them as they are; the plural
// ones go through withCount().
RelativeTimeMessages englishMessages() {
    return {
        .moment = QStringLiteral("a moment ago"),
        .minute = QStringLiteral("a minute ago"),
        .minutes = QStringLiteral("%n minutes ago"),
        .hour = QStringLiteral("about an hour ago"),
        .hours = QStringLiteral("%n hours ago"),
        .day = QStringLiteral("a day ago"),
        .days = QStringLiteral("%n days ago"),
        .month = QStringLiteral("about a month ago"),
        .months = QStringLiteral("%n months ago"),
        .year = QStringLiteral("about a year ago"),
        .years = QStringLiteral("%n years ago"),
    };
}

// The "~" marks single units that cover a wide range: "~1 h" stands for 45 to 90 minutes, "~1 d"
// for 24 to 48 hours.
RelativeTimeMessages englishShortMessages() {
    return {
        .moment = QStringLiteral("now"),
        .minute = QStringLiteral("1 min"),
        .minutes = QStringLiteral("%n min"),
        .hour = QStringLiteral("~1 h"),
        .hours = QStringLiteral("%n h"),
        .day = QStringLiteral("~1 d"),
        .days = QStringLiteral("%n d"),
        .month = QStringLiteral("~1 mo"),
        .months = QStringLiteral("%n mo"),
        .year = QStringLiteral("~1 yr"),
        .years = QStringLiteral("%n yr"),
    };
}

// The count sits in the middle of these phrases, which is why each text is a whole phrase with a
// placeholder and not a unit with a common suffix.
RelativeTimeMessages spanishMessages() {
    return {
        .moment = QStringLiteral("hace un momento"),
        .minute = QStringLiteral("hace un minuto"),
        .minutes = QStringLiteral("hace %n minutos"),
        .hour = QStringLiteral("hace alrededor de una hora"),
        .hours = QStringLiteral("hace %n horas"),
        .day = QStringLiteral("hace un día"),
        .days = QStringLiteral("hace %n días"),
        .month = QStringLiteral("hace alrededor de un mes"),
        .months = QStringLiteral("hace %n meses"),
        .year = QStringLiteral("hace alrededor de un año"),
        .years = QStringLiteral("hace %n años"),
    };
}

// Here the month has a plural form, "meses"; it fits every count because the counts start at 2.
RelativeTimeMessages spanishShortMessages() {
    return {
        .moment = QStringLiteral("ahora"),
        .minute = QStringLiteral("1 min"),
        .minutes = QStringLiteral("%n min"),
        .hour = QStringLiteral("~1 h"),
        .hours = QStringLiteral("%n h"),
        .day = QStringLiteral("~1 d"),
        .days = QStringLiteral("%n d"),
        .month = QStringLiteral("~1 mes"),
        .months = QStringLiteral("%n meses"),
        .year = QStringLiteral("~1 a"),
        .years = QStringLiteral("%n a"),
    };
}

// Not built in: these texts reach a formatter through registerRelativeTimeLocales().
RelativeTimeMessages frenchMessages() {
    return {
        .moment = QStringLiteral("il y a un instant"),
        .minute = QStringLiteral("il y a une minute"),
        .minutes = QStringLiteral("il y a %n minutes"),
        .hour = QStringLiteral("il y a environ une heure"),
        .hours = QStringLiteral("il y a %n heures"),
        .day = QStringLiteral("il y a un jour"),
        .days = QStringLiteral("il y a %n jours"),
        .month = QStringLiteral("il y a environ un mois"),
        .months = QStringLiteral("il y a %n mois"),
        .year = QStringLiteral("il y a environ un an"),
        .years = QStringLiteral("il y a %n ans"),
    };
}

// "vor" takes the dative, hence "Tagen", "Monaten" and "Jahren" rather than the plain plurals.
RelativeTimeMessages germanMessages() {
    return {
        .moment = QStringLiteral("gerade eben"),
        .minute = QStringLiteral("vor einer Minute"),
        .minutes = QStringLiteral("vor %n Minuten"),
        .hour = QStringLiteral("vor etwa einer Stunde"),
        .hours = QStringLiteral("vor %n Stunden"),
        .day = QStringLiteral("vor einem Tag"),
        .days = QStringLiteral("vor %n Tagen"),
        .month = QStringLiteral("vor etwa einem Monat"),
        .months = QStringLiteral("vor %n Monaten"),
        .year = QStringLiteral("vor etwa einem Jahr"),
        .years = QStringLiteral("vor %n Jahren"),
    };
}

// The cards' short form: abbreviations as the languages write them in narrow places.
RelativeTimeMessages frenchShortMessages() {
    // "mois" is the same in singular and plural, while "an" becomes "ans" from 2 on.
    return {
        .moment = QStringLiteral("maintenant"),
        .minute = QStringLiteral("1 min"),
        .minutes = QStringLiteral("%n min"),
        .hour = QStringLiteral("~1 h"),
        .hours = QStringLiteral("%n h"),
        .day = QStringLiteral("~1 j"),
        .days = QStringLiteral("%n j"),
        .month = QStringLiteral("~1 mois"),
        .months = QStringLiteral("%n mois"),
        .year = QStringLiteral("~1 an"),
        .years = QStringLiteral("%n ans"),
    };
}

// The abbreviations do not change with the count, so the single and the counted texts share them.
RelativeTimeMessages germanShortMessages() {
    return {
        .moment = QStringLiteral("jetzt"),
        .minute = QStringLiteral("1 Min."),
        .minutes = QStringLiteral("%n Min."),
        .hour = QStringLiteral("~1 Std."),
        .hours = QStringLiteral("%n Std."),
        .day = QStringLiteral("~1 Tg."),
        .days = QStringLiteral("%n Tg."),
        .month = QStringLiteral("~1 Mon."),
        .months = QStringLiteral("%n Mon."),
        .year = QStringLiteral("~1 J."),
        .years = QStringLiteral("%n J."),
    };
}

// a / b to the nearest whole number, halves up; both positive.
qint64 roundedQuotient(qint64 a, qint64 b) { return (a + b / 2) / b; }

// Works on a copy, since QString::replace() changes the string it is called on. The number is
// written in plain digits, without the grouping of a locale.
QString withCount(const QString &text, qint64 count) {
    QString result = text;
    return result.replace(QLatin1String("%n"), QString::number(count));
}

// The limits rise and the first match wins, so each test relies on the ones before it for its
// lower bound; the order must stay.
QString pick(const RelativeTimeMessages &m, qint64 elapsedMicroseconds) {
    constexpr qint64 second = 1000000;
    constexpr qint64 minute = 60 * second;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    // A time ahead of `now` gives a negative span, which becomes 0 and so "a moment ago".
    const qint64 t = std::max<qint64>(elapsedMicroseconds, 0);
    if (t < 45 * second) return m.moment;
    if (t < 90 * second) return m.minute;
    // Counts here run from 2 to 45: 90 seconds give (90 + 30) / 60 = 2, and 44 min 59 s give (2699
    // + 30) / 60 = 45.
    if (t < 45 * minute) return withCount(m.minutes, roundedQuotient(t, minute));
    if (t < 90 * minute) return m.hour;
    // From 90 minutes, which round up to 2 hours, to just under a day: 23 h 40 min give (1420 +
    // 30) / 60 = 24, so "24 hours ago" can appear.
    if (t < 24 * hour) return withCount(m.hours, roundedQuotient(t, hour));
    if (t < 48 * hour) return m.day;
    if (t < 30 * day) return withCount(m.days, roundedQuotient(t, day));
    if (t < 60 * day) return m.month;
    // A month counts as 30 days: 60 days give 2, and 364 days give (364 + 15) / 30 = 12, the
    // highest count here.
    if (t < 365 * day) return withCount(m.months, roundedQuotient(t, 30 * day));
    if (t < 2 * 365 * day) return m.year;
    // A year counts as 365 days, leap days ignored. 730 days give 2, and 3 begins at about 912.5
    // days.
    return withCount(m.years, roundedQuotient(t, 365 * day));
}

} // namespace

// The two English sets must be present, because format() falls back on them without checking that
// they were found.
RelativeTimeFormatter::RelativeTimeFormatter() {
    m_messages.insert(QStringLiteral("en"), englishMessages());
    m_messages.insert(QStringLiteral("en") + shortSuffix, englishShortMessages());
    m_messages.insert(QStringLiteral("es"), spanishMessages());
    m_messages.insert(QStringLiteral("es") + shortSuffix, spanishShortMessages());
}

// A set already stored under the key is replaced, so built-in texts can be overridden too.
void RelativeTimeFormatter::setMessages(const QString &key, RelativeTimeMessages messages) {
    QMutexLocker lock(&m_mutex);
    m_messages.insert(key, std::move(messages));
}

// Looks for the exact key, without the fallback of format(): "de_AT" is not found just because
// "de" is.
bool RelativeTimeFormatter::hasMessages(const QString &key) const {
    QMutexLocker lock(&m_mutex);
    return m_messages.contains(key);
}

QString RelativeTimeFormatter::format(const DateTime &then, const DateTime &now, const QString &key) const {
    RelativeTimeMessages messages;
    QString fallback;
    bool report = false;
    {
        // Held for the lookup and the copy only. The mutex is not recursive, so logging waits
        // until it is released; a log handler that used this formatter would otherwise block
        // itself.
        QMutexLocker lock(&m_mutex);
        auto found = m_messages.constFind(key);
        if (found == m_messages.constEnd()) {
            // The style is kept: "it_short" falls back to "en_short", "it" to "en".
            fallback = key.endsWith(shortSuffix) ? QStringLiteral("en") + shortSuffix : QStringLiteral("en");
            // Asked before the insert below, so it is true only the first time a key is missing.
            report = !m_reportedFallbacks.contains(key);
            m_reportedFallbacks.insert(key);
            found = m_messages.constFind(fallback);
        }
        // A copy, because setMessages() on another thread may change the hash once the lock is
        // gone.
        messages = *found;
    }
    if (report) {
        qCInfo(i18nLog).noquote()
            << QStringLiteral("Locale [%1] has not been added, using [%2] as fallback. To add a locale, register "
                              "its messages with the relative-time formatter.")
                   .arg(key, fallback);
    }
    return pick(messages, now.microsecondsSinceEpoch() - then.microsecondsSinceEpoch());
}

// Created on first use, which C++ makes safe when several threads arrive together.
RelativeTimeFormatter &relativeTimeFormatter() {
    static RelativeTimeFormatter formatter;
    return formatter;
}

// Until this has run, "fr" and "de" keys get English texts. Running it again just stores the same
// texts anew.
void registerRelativeTimeLocales(RelativeTimeFormatter &formatter) {
    formatter.setMessages(QStringLiteral("fr"), frenchMessages());
    formatter.setMessages(QStringLiteral("fr") + RelativeTimeFormatter::shortSuffix, frenchShortMessages());
    formatter.setMessages(QStringLiteral("de"), germanMessages());
    formatter.setMessages(QStringLiteral("de") + RelativeTimeFormatter::shortSuffix, germanShortMessages());
}

QString formatRelativeTime(const DateTime &then, const DateTime &now, const QString &localeKey) {
    return relativeTimeFormatter().format(then, now, localeKey);
}

} // namespace quillet
