#include "ItemFileActions.h"

#include "DesktopOpener.h"
#include "ItemActionsLog.h"
#include "ui/common/Snackbars.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>

namespace quillet {

namespace {

bool hasLocalFile(const ClipboardItem &item) {
    return item.type == ClipItemType::file || item.type == ClipItemType::media;
}

// A query value with every character that is not unreserved percent-encoded, so that
// "&", "=", "#", "+" and "%" in the text stay part of the value.
QString queryValue(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

} // namespace

bool isAvailableLocally(const ClipboardItem &item) {
    if (!hasLocalFile(item)) return true;
    return item.localPath.has_value();
}

void openWithSystemApp(const ClipboardItem &item, DesktopOpener &opener) {
    if (!item.localPath) return;
    const QFileInfo file(*item.localPath);
    if (!file.exists()) return;
    // These two texts stay English in every language.
    if (!file.isReadable()) {
        showAppSnackbar(QStringLiteral("You don't have permission to open this file."));
        return;
    }
    if (!opener.openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
        showAppSnackbar(QStringLiteral("No application knows how to open this file."));
}

bool openItemInBrowser(const ClipboardItem &item, DesktopOpener &opener) {
    if (!item.url) return false;
    const QUrl url(*item.url, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        showAppSnackbar(QCoreApplication::translate("ItemFileActions", "Only web links can be opened in the browser."));
        return false;
    }
    return opener.openUrl(url);
}

QUrl phoneCallUrl(const QString &number) {
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    // Everything but "+" percent-encoded: "?", "#", "%" and "/" of the text stay part of the
    // path, and a leading "//" cannot become a host.
    url.setPath(QString::fromLatin1(QUrl::toPercentEncoding(number.trimmed(), "+")), QUrl::StrictMode);
    return url;
}

bool makePhoneCall(const QString &number, DesktopOpener &opener) {
    if (number.trimmed().isEmpty()) return false;
    return opener.openUrl(phoneCallUrl(number));
}

Opt<QUrl> shareMailUrl(const ClipboardItem &item) {
    QString body;
    if (item.type == ClipItemType::text) {
        if (!item.text) return std::nullopt;
        body = *item.text;
    } else if (item.type == ClipItemType::url) {
        if (!item.url) return std::nullopt;
        const QUrl link(*item.url, QUrl::TolerantMode);
        if (!link.isValid() || link.scheme().isEmpty()) return std::nullopt;
        body = link.toString(QUrl::FullyEncoded);
    } else {
        return std::nullopt;
    }
    QUrlQuery query;
    if (item.title && !item.title->isEmpty()) query.addQueryItem(QStringLiteral("subject"), queryValue(*item.title));
    query.addQueryItem(QStringLiteral("body"), queryValue(body));
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setQuery(query);
    return url;
}

bool shareItem(const ClipboardItem &item, DesktopOpener &opener) {
    if (hasLocalFile(item)) {
        if (!item.localPath) return true; // nothing to share here
        if (!QFileInfo::exists(*item.localPath)) return false;
        return opener.showInFileManager(*item.localPath);
    }
    const Opt<QUrl> mail = shareMailUrl(item);
    if (!mail) return false;
    return opener.openUrl(*mail);
}

void shareItemWithFeedback(const ClipboardItem &item, DesktopOpener &opener) {
    if (!shareItem(item, opener)) showAppSnackbar(QCoreApplication::translate("ItemFileActions", "Failed"));
}

} // namespace quillet
