/*
 * Turns an item into something the desktop can take and passes it to a DesktopOpener: a local
 * file, a web link, a phone number or a mail. Input is checked before the opener is asked, and the
 * opener's answer decides whether a snackbar follows. shareItem picks the way by type: files are
 * shown in the file manager, while texts and links become the URL built by shareMailUrl.
 */
#include "ItemFileActions.h"

#include "DesktopOpener.h"
#include "ItemActionsLog.h"
#include "ui/common/Snackbars.h"
#include "ui/common/WebLinks.h"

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
    // Only the presence of the path counts, not the file on disk; openWithSystemApp and shareItem
    // look at the disk themselves.
    return item.localPath.has_value();
}

QCoro::Task<void> openWithSystemApp(ClipboardItem item, std::shared_ptr<DesktopOpener> opener) {
    if (!item.localPath) co_return;
    const QFileInfo file(*item.localPath);
    if (!file.exists()) co_return;
    // These two texts stay English in every language.
    if (!file.isReadable()) {
        showAppSnackbar(QStringLiteral("You don't have permission to open this file."));
        co_return;
    }
    const bool opened = co_await opener->open(QUrl::fromLocalFile(file.absoluteFilePath()));
    if (!opened) showAppSnackbar(QStringLiteral("No application knows how to open this file."));
}

QCoro::Task<bool> openItemInBrowser(ClipboardItem item, std::shared_ptr<DesktopOpener> opener) {
    if (!item.url) co_return false;
    const QUrl url(*item.url, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        showAppSnackbar(QCoreApplication::translate("ItemFileActions", "Only web links can be opened in the browser."));
        co_return false;
    }
    const bool taken = co_await opener->open(url);
    if (!taken) showAppSnackbar(noApplicationForAddressText());
    co_return taken;
}

// For " +49 30#1 " the path becomes "+49%2030%231": trimmed, with the plus kept and the space and
// "#" encoded.
QUrl phoneCallUrl(const QString &number) {
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    // Everything but "+" percent-encoded: "?", "#", "%" and "/" of the text stay part of the
    // path, and a leading "//" cannot become a host.
    url.setPath(QString::fromLatin1(QUrl::toPercentEncoding(number.trimmed(), "+")), QUrl::StrictMode);
    return url;
}

QCoro::Task<bool> makePhoneCall(QString number, std::shared_ptr<DesktopOpener> opener) {
    if (number.trimmed().isEmpty()) co_return false;
    const bool taken = co_await opener->open(phoneCallUrl(number));
    if (!taken) showAppSnackbar(noApplicationForAddressText());
    co_return taken;
}

Opt<QUrl> shareMailUrl(const ClipboardItem &item) {
    QString body;
    if (item.type == ClipItemType::text) {
        // Only a missing text gives no mail; an empty one still gives a mail with an empty body.
        if (!item.text) return std::nullopt;
        body = *item.text;
    } else if (item.type == ClipItemType::url) {
        if (!item.url) return std::nullopt;
        const QUrl link(*item.url, QUrl::TolerantMode);
        if (!link.isValid() || link.scheme().isEmpty()) return std::nullopt;
        // Encoded here and once more by queryValue: a "%20" in the link travels as "%2520", so the
        // single decoding by the mail program gives back the link as it was.
        body = link.toString(QUrl::FullyEncoded);
    } else {
        return std::nullopt;
    }
    QUrlQuery query;
    // The values are encoded before they are added, because addQueryItem would leave a "+" as it
    // is and an "&" must not start another field.
    if (item.title && !item.title->isEmpty()) query.addQueryItem(QStringLiteral("subject"), queryValue(*item.title));
    query.addQueryItem(QStringLiteral("body"), queryValue(body));
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setQuery(query);
    return url;
}

QCoro::Task<bool> shareItem(ClipboardItem item, std::shared_ptr<DesktopOpener> opener) {
    if (hasLocalFile(item)) {
        if (!item.localPath) co_return true; // nothing to share here
        if (!QFileInfo::exists(*item.localPath)) co_return false;
        co_return opener->showInFileManager(*item.localPath);
    }
    const Opt<QUrl> mail = shareMailUrl(item);
    if (!mail) co_return false;
    co_return co_await opener->open(*mail);
}

QCoro::Task<void> shareItemWithFeedback(ClipboardItem item, std::shared_ptr<DesktopOpener> opener) {
    const bool shared = co_await shareItem(std::move(item), std::move(opener));
    if (!shared) showAppSnackbar(QCoreApplication::translate("ItemFileActions", "Failed"));
}

} // namespace quillet
