/*
 * Page links are looked up by setting key and passed to openUrl, which checks the address, awaits
 * the opener and tells the user when nothing took it. The plain void functions start the coroutine
 * and drop its task, so they return without the outcome, which then appears only in the log and
 * the snackbar.
 */
#include "WebLinks.h"

#include "Snackbars.h"
#include "UiCommonLog.h"
#include "desktop/x11/XdgUrlOpener.h"
#include "store/DeploymentConfig.h"

#include <QCoreApplication>
#include <QUrl>

namespace quillet {

namespace {
// `key` and `page` are kept as bare pointers, and `page` is read again after the wait, so pass
// string literals or other text that outlives the call.
QCoro::Task<void> openSetting(const char *key, const char *page, std::shared_ptr<AddressOpener> opener = nullptr) {
    const QString address = deploymentSetting(QString::fromLatin1(key));
    if (address.isEmpty()) {
        qCWarning(uiCommonLog).nospace() << "The address of the " << page << " is not set (" << key << ")";
        co_return;
    }
    QCoro::Task<bool> opening = openUrl(address, std::move(opener));
    const bool opened = co_await std::move(opening);
    if (!opened) qCWarning(uiCommonLog).nospace() << "No program opened the " << page;
}
} // namespace

QString noApplicationForAddressText() {
    return QCoreApplication::translate("WebLinks", "No application could open this address.");
}

// Both parameters are taken by value: they live in the coroutine's frame, so the opener survives
// the wait even if the caller lets go of it.
QCoro::Task<bool> openUrl(QString address, std::shared_ptr<AddressOpener> opener) {
    const QUrl url(address, QUrl::StrictMode);
    // The scheme is tested separately because "example/help" is a valid relative URL yet names
    // nothing a desktop could choose a program by.
    if (address.isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        qCWarning(uiCommonLog) << "Not an address that can be opened";
        co_return false;
    }
    if (!opener) opener = std::make_shared<XdgUrlOpener>();
    const bool taken = co_await opener->open(url);
    if (!taken) showAppSnackbar(noApplicationForAddressText());
    co_return taken;
}

void openPrivacyPage() { openSetting("privacy_url", "privacy policy"); }
void openTermsPage() { openSetting("terms_url", "terms of service"); }
QString accountDeleteFormAddress() { return deploymentSetting(QStringLiteral("account_delete_url")); }
void openAccountDeleteForm(std::shared_ptr<AddressOpener> opener) {
    openSetting("account_delete_url", "account deletion request form", std::move(opener));
}

QString helpLinkAddress(HelpLink link) { return deploymentSetting(QString::fromLatin1(link.settingKey)); }
void openHelpLink(HelpLink link) { openSetting(link.settingKey, "help page"); }

} // namespace quillet
