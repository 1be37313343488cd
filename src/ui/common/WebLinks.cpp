#include "WebLinks.h"

#include "UiCommonLog.h"
#include "store/DeploymentConfig.h"

#include <QDesktopServices>
#include <QUrl>

namespace quillet {

namespace {
void openSetting(const char *key, const char *page) {
    const QString address = deploymentSetting(QString::fromLatin1(key));
    if (address.isEmpty()) {
        qCWarning(uiCommonLog).nospace() << "The address of the " << page << " is not set (" << key << ")";
        return;
    }
    openUrl(address);
}
} // namespace

bool openUrl(const QString &address) {
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        qCWarning(uiCommonLog) << "Not an address that can be opened";
        return false;
    }
    return QDesktopServices::openUrl(url);
}

void openPrivacyPage() { openSetting("privacy_url", "privacy policy"); }
void openTermsPage() { openSetting("terms_url", "terms of service"); }
void openAccountDeleteForm() { openSetting("account_delete_url", "account deletion request form"); }

QString helpLinkAddress(HelpLink link) { return deploymentSetting(QString::fromLatin1(link.settingKey)); }
void openHelpLink(HelpLink link) { openSetting(link.settingKey, "help page"); }

} // namespace quillet
