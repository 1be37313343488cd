#pragma once

#include "model/DateTime.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>

namespace quillet {

// The texts of one language (and style) for how long ago something happened. "%n" stands for
// the rounded count of the unit; the counts shown are always 2 or more.
struct RelativeTimeMessages {
    QString moment;  // under 45 seconds
    QString minute;  // under 90 seconds
    QString minutes; // under 45 minutes
    QString hour;    // under 90 minutes
    QString hours;   // under 24 hours
    QString day;     // under 48 hours
    QString days;    // under 30 days
    QString month;   // under 60 days
    QString months;  // under 365 days
    QString year;    // under 2 years
    QString years;   // 2 years and more
};

// Formats the time between two instants as "5 minutes ago" in a language chosen by a key:
// a language code for the full texts ("en", "de") or the code and "_short" for the short
// ones ("en_short": "5 min"). English and Spanish are built in, further languages are
// registered. A time after `now` counts as now: item times ahead of this device's clock come
// from another device's clock and have still happened already.
// A key without texts takes the English texts of its style and says so in the log, once per
// key. Safe to use from any thread.
class RelativeTimeFormatter {
public:
    RelativeTimeFormatter();

    void setMessages(const QString &key, RelativeTimeMessages messages);
    bool hasMessages(const QString &key) const;

    QString format(const DateTime &then, const DateTime &now, const QString &key) const;

    static constexpr QLatin1StringView shortSuffix{"_short"};

private:
    mutable QMutex m_mutex;
    QHash<QString, RelativeTimeMessages> m_messages;
    mutable QSet<QString> m_reportedFallbacks;
};

// The process's formatter, which the views use.
RelativeTimeFormatter &relativeTimeFormatter();

// Registers the French ("fr") and German ("de") texts, full and short; the start-up calls it once.
void registerRelativeTimeLocales(RelativeTimeFormatter &formatter = relativeTimeFormatter());

// relativeTimeFormatter().format(then, now, localeKey).
QString formatRelativeTime(const DateTime &then, const DateTime &now, const QString &localeKey);

} // namespace quillet
