#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quillet {

class AddressOpener;

// Told in a snackbar when no application took an address (a page, a link, a phone number).
QString noApplicationForAddressText();

// Hands an address to `opener` (the desktop's XDG opener when null): the browser for web
// pages, the registered program for other schemes. Answers whether a program took it; when
// none did, noApplicationForAddressText is shown. An empty or malformed address is refused
// without asking the desktop.
QCoro::Task<bool> openUrl(QString address, std::shared_ptr<AddressOpener> opener = nullptr);

// The web pages the program links to. Their addresses are settings of the deployment
// ("privacy_url", "terms_url", "account_delete_url"); one that is not set is logged and
// nothing opens.
void openPrivacyPage();
void openTermsPage();
// The address of the account deletion request form, empty where the deployment sets none.
QString accountDeleteFormAddress();
// Opens the account deletion request form through `opener` (the desktop's XDG opener when
// null); where no form is set this is logged and nothing opens.
void openAccountDeleteForm(std::shared_ptr<AddressOpener> opener = nullptr);

// The help and community pages of the feature tour, also settings of the deployment.
struct HelpLink {
    // The deployment setting that holds the address, e.g. "documentation_url".
    const char *settingKey;
};
inline constexpr HelpLink kDocumentationLink{"documentation_url"};
inline constexpr HelpLink kVideoTutorialsLink{"video_tutorials_url"};
inline constexpr HelpLink kFeedbackFormLink{"feedback_url"};
inline constexpr HelpLink kChatCommunityLink{"chat_community_url"};
inline constexpr HelpLink kCommunityGroupLink{"community_group_url"};

// The link's address, empty when the deployment does not set it.
QString helpLinkAddress(HelpLink link);
// Opens the link's page; a link that is not set is logged and nothing opens.
void openHelpLink(HelpLink link);

} // namespace quillet
