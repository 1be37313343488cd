#pragma once

#include <QString>

namespace quillet {

// Hands an address to the desktop's default handler (the browser for web pages, the
// registered program for other schemes); answers whether it was accepted. An empty or
// malformed address is refused without asking the desktop.
bool openUrl(const QString &address);

// The web pages the program links to. Their addresses are settings of the deployment
// ("privacy_url", "terms_url", "account_delete_url"); one that is not set is logged and
// nothing opens.
void openPrivacyPage();
void openTermsPage();
void openAccountDeleteForm();

} // namespace quillet
