/*
 * Turns an item's creation time, byte count and id into the strings a card shows, and tells
 * whether its file still has to be fetched. The functions hold no state; the time label gets the
 * current moment from its caller.
 */
#include "ClipCardTexts.h"

#include "base/i18n/RelativeTime.h"

#include <QDateTime>

namespace quillet {

bool isToday(const DateTime &time, const DateTime &now) {
    const DateTime::Fields a = time.toLocal().fields();
    const DateTime::Fields b = now.toLocal().fields();
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

QString cardDateFormat(const QLocale &) { return QStringLiteral("d MMM yy"); }

QString cardTimeLabel(const DateTime &created, const DateTime &now, const QString &language, const QLocale &locale) {
    // The choice goes by calendar day, not elapsed hours: at 00:10, an item created at 23:50
    // already gets the date form.
    if (isToday(created, now))
        return formatRelativeTime(created, now, language + QLatin1String(RelativeTimeFormatter::shortSuffix));
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(created.millisecondsSinceEpoch(), Qt::LocalTime);
    return locale.toString(local, cardDateFormat(locale));
}

QString cardSizeText(qint64 bytes) {
    constexpr qint64 kMegabyte = 1048576;
    constexpr qint64 kGigabyte = 1073741824;
    if (bytes < 1024) return QStringLiteral("%1 b").arg(bytes);
    // Tested before the megabyte fallback, so 1610612736 bytes give "1.50 GB", not "1536.00 MB".
    if (bytes >= kGigabyte) return QStringLiteral("%1 GB").arg(double(bytes) / double(kGigabyte), 0, 'f', 2);
    return QStringLiteral("%1 MB").arg(double(bytes) / double(kMegabyte), 0, 'f', 2);
}

bool needsDownload(const ClipboardItem &item) {
    const bool fileLike = item.type == ClipItemType::file || item.type == ClipItemType::media;
    // A set local path is enough to answer false; the disk is not consulted.
    return fileLike && item.serverId.has_value() && item.driveFileId.has_value() && !item.localPath.has_value();
}

QString clipCardKey(const ClipboardItem &item) { return QStringLiteral("clipboard-item-%1").arg(item.id); }

} // namespace quillet
