#pragma once

#include "model/ClipboardItem.h"
#include "model/DateTime.h"

#include <QLocale>
#include <QString>

namespace quillet {

// Whether `time` falls on the same local calendar day as `now`.
bool isToday(const DateTime &time, const DateTime &now = DateTime::now());

// The date pattern of the card header for a locale: "d MMM yy" (the month name comes from the
// locale when the pattern is applied).
QString cardDateFormat(const QLocale &locale);

// The card header's time: the short relative text ("5 min") for an item created today,
// otherwise its local creation date in cardDateFormat. `language` is a language code such as
// "en"; the relative-time formatter is asked for its "_short" texts.
QString cardTimeLabel(const DateTime &created, const DateTime &now, const QString &language,
                      const QLocale &locale = QLocale());

// A byte count as the cards show it, with two decimals: "512 b", "0.50 MB", "1.00 GB". There
// is no kilobyte step.
QString cardSizeText(qint64 bytes);

// A file or media item that lives in the cloud drive and has not been downloaded yet.
bool needsDownload(const ClipboardItem &item);

// The key a card is known by in the home grid: "clipboard-item-" and the local id.
QString clipCardKey(const ClipboardItem &item);

} // namespace quillet
