// The log text of deep links: secrets masked, the rest as received.

#include "desktop/DeepLinkText.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

struct MaskedLink {
    const char *link;
    const char *logged;
};

// Names match without regard to case but in full: "Code" is masked while "codes" is kept, and a
// bare "code" without a value gains no mask. Whatever follows "drive-connect/" becomes a single
// ***, whether the slash inside it came as %2F or as a plain one, and the query after it stays
// readable.
const MaskedLink kMaskedLinks[] = {
    {"clipboard://drive-connect?code=4/0AbCdEf&scope=https://www.googleapis.com/auth/drive.appdata%20email",
     "clipboard://drive-connect?code=***&scope=https://www.googleapis.com/auth/drive.appdata%20email"},
    {"clipboard://auth?code=abc-123&state=xyz&type=recovery", "clipboard://auth?code=***&state=***&type=recovery"},
    {"clipboard://drive-connect/4%2F0AbCdEf", "clipboard://drive-connect/***"},
    {"clipboard://drive-connect/4/0AbCdEf?scope=email", "clipboard://drive-connect/***?scope=email"},
    {"clipboard://drive-connect?error=access_denied", "clipboard://drive-connect?error=access_denied"},
    {"clipboard://auth#access_token=t1&refresh_token=t2&type=signup",
     "clipboard://auth#access_token=***&refresh_token=***&type=signup"},
    {"clipboard://auth?Code=upper&codes=kept&code", "clipboard://auth?Code=***&codes=kept&code"},
    {"clipboard://other/path?x=1", "clipboard://other/path?x=1"},
    {"clipboard://auth", "clipboard://auth"},
};

TEST(DeepLinkText, MasksCodesStatesAndTokens) {
    for (const MaskedLink &c : kMaskedLinks) {
        SCOPED_TRACE(c.link);
        // The whole text is compared, so an escape such as %20 has to come out as it was written.
        EXPECT_EQ(deepLinkLogText(QUrl(QString::fromUtf8(c.link), QUrl::StrictMode)), QString::fromUtf8(c.logged));
    }
}

TEST(DeepLinkText, AnInvalidLinkIsNotEchoed) {
    const QUrl invalid(QStringLiteral("clipboard://auth?code=SECRET bad"), QUrl::StrictMode);
    // Without this check the test could pass on a link that parsed and was only masked.
    ASSERT_FALSE(invalid.isValid());
    EXPECT_FALSE(deepLinkLogText(invalid).contains(QStringLiteral("SECRET")));
}

} // namespace
} // namespace quillet
