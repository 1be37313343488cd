#include "WebLinks.h"

#include "UiCommonLog.h"
#include "store/DeploymentConfig.h"

#include <QProcess>
#include <QUrl>

namespace quillet {

namespace {
void openSetting(const char *key, const char *page) {
    const QString address = deploymentSetting(QString::fromLatin1(key));
    if (address.isEmpty()) {
        qCWarning(uiCommonLog).nospace() << "The address of the " << page << " is not set (" << key << ")";
        return;
    }
    if (!openUrl(address)) qCWarning(uiCommonLog).nospace() << "No program opened the " << page;
}
} // namespace

bool openUrl(const QString &address) {
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        qCWarning(uiCommonLog) << "Not an address that can be opened";
        return false;
    }
    // The desktop's opener, given the address as its one argument: no shell reads it.
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)})) {
        qCWarning(uiCommonLog) << "No program to open the address with (xdg-open was not found)";
        return false;
    }
    return true;
}

void openPrivacyPage() { openSetting("privacy_url", "privacy policy"); }
void openTermsPage() { openSetting("terms_url", "terms of service"); }
void openAccountDeleteForm() { openSetting("account_delete_url", "account deletion request form"); }

QString helpLinkAddress(HelpLink link) { return deploymentSetting(QString::fromLatin1(link.settingKey)); }
void openHelpLink(HelpLink link) { openSetting(link.settingKey, "help page"); }

} // namespace quillet
