// What an app link asks for: its host, the drive-connect page's location, the error, the
// consent's state and the sign-in code.

#include "desktop/AppLinkRoute.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using Host = AppLinkAction::Host;

struct LinkCase {
    const char *link;
    Host host;
    const char *location; // null: none
    const char *error;
    const char *state;
    const char *authCode;
};

const LinkCase kCases[] = {
    // Two scopes with an encoded blank, in the page's query as one encoded value.
    {"clipboard://drive-connect?code=4/0AbC&scope=email%20https://www.googleapis.com/auth/drive.appdata",
     Host::driveConnect,
     "/drive-connect/4%2F0AbC?scopes=email%20https%3A%2F%2Fwww.googleapis.com%2Fauth%2Fdrive.appdata", nullptr, nullptr,
     nullptr},
    // A form-encoded blank between scopes is a blank too.
    {"clipboard://drive-connect?code=c1&scope=openid+email&state=s-1", Host::driveConnect,
     "/drive-connect/c1?scopes=openid%20email", nullptr, "s-1", nullptr},
    // No scope: the page gets an empty one.
    {"clipboard://drive-connect?code=c+2", Host::driveConnect, "/drive-connect/c%2B2?scopes=", nullptr, nullptr,
     nullptr},
    {"clipboard://drive-connect?error=access_denied&state=s-2", Host::driveConnect, nullptr, "access_denied", "s-2",
     nullptr},
    // Both at once.
    {"clipboard://drive-connect?code=c3&scope=x&error=partial", Host::driveConnect, "/drive-connect/c3?scopes=x",
     "partial", nullptr, nullptr},
    // A code that would reach into the route's path stays one segment.
    {"clipboard://drive-connect?code=..%2F..%2Fsettings%3Fx%3D1&scope=x", Host::driveConnect,
     "/drive-connect/..%2F..%2Fsettings%3Fx%3D1?scopes=x", nullptr, nullptr, nullptr},
    {"clipboard://drive-connect?code=&scope=x", Host::driveConnect, nullptr, nullptr, nullptr, nullptr},
    {"clipboard://drive-connect", Host::driveConnect, nullptr, nullptr, nullptr, nullptr},
    {"clipboard://DRIVE-CONNECT?code=c4", Host::driveConnect, "/drive-connect/c4?scopes=", nullptr, nullptr, nullptr},
    {"clipboard://auth?code=abc-123&type=recovery", Host::auth, nullptr, nullptr, nullptr, "abc-123"},
    {"clipboard://auth", Host::auth, nullptr, nullptr, nullptr, nullptr},
    {"clipboard://settings?code=1", Host::other, nullptr, nullptr, nullptr, nullptr},
    {"https://drive-connect?code=1", Host::other, nullptr, nullptr, nullptr, nullptr},
};

Opt<QString> text(const char *value) {
    if (!value) return std::nullopt;
    return QString::fromUtf8(value);
}

TEST(AppLinkRoute, ReadsWhatEachLinkAsksFor) {
    for (const LinkCase &c : kCases) {
        SCOPED_TRACE(c.link);
        const AppLinkAction action = appLinkAction(QUrl(QString::fromUtf8(c.link), QUrl::StrictMode));
        EXPECT_EQ(int(action.host), int(c.host));
        EXPECT_EQ(action.driveConnectLocation, text(c.location));
        EXPECT_EQ(action.driveError, text(c.error));
        EXPECT_EQ(action.consentState, text(c.state));
        EXPECT_EQ(action.authCode, text(c.authCode));
    }
}

TEST(AppLinkRoute, AnInvalidLinkAsksForNothing) {
    const QUrl invalid(QStringLiteral("clipboard://drive-connect?code=a b"), QUrl::StrictMode);
    ASSERT_FALSE(invalid.isValid());
    const AppLinkAction action = appLinkAction(invalid);
    EXPECT_EQ(int(action.host), int(Host::other));
    EXPECT_FALSE(action.driveConnectLocation);
}

} // namespace
} // namespace quillet
