// What a failure snackbar says: the failures a user can act on tell what to do, a push the
// server refused says the item stays, and every other failure shows its own message.

#include "ui/common/FailureText.h"
#include "cloud/backend/BackendClient.h"
#include "model/Failure.h"
#include "support/AwaitTask.h"
#include "ui/common/Snackbar.h"

#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// The failure of a sign-in on an installation that has no backend set up, as the sign-in form
// gets it.
Failure signInWithoutABackend() {
    BackendClient client(BackendSettings{}, QStringLiteral("test"), QString());
    try {
        awaitTask(client.signInWithPassword(QStringLiteral("ann@example.org"), QStringLiteral("correct horse")));
    } catch (...) {
        return Failure::fromCurrentException();
    }
    return Failure(QStringLiteral("signed in"));
}

TEST(FailureTextTest, FailuresTheUserCanActOnSayWhatToDo) {
    struct Case {
        const char *name;
        Failure failure;
        QString shown;
    };
    const Case cases[] = {
        {"no backend set up", signInWithoutABackend(),
         "No account server is set up for this installation. Choose \"Use Locally\" to keep your clipboard on this "
         "device."},
        {"no drive", Failure::driveNotAvailable(), "Google Drive is not available.\nConnect it in Settings > Syncing."},
        {"no answer in time", Failure("The backend did not answer in time", QStringLiteral("TimeoutError")),
         "The server did not answer in time. Please try again later."},
        {"any other", Failure("Too frequent request. Try after 13 seconds", QStringLiteral("frequent-sync-request")),
         "Too frequent request. Try after 13 seconds"},
        {"a refusal outside a push", Failure("The backend answered 503", QStringLiteral("BackendError")),
         "The backend answered 503"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buildFailureSnackbar(c.failure, 1000).text, c.shown);
    }
}

TEST(FailureTextTest, APushTheServerRefusedStaysOnThisDevice) {
    const Failure refused("The backend answered 503", QStringLiteral("BackendError"));
    EXPECT_EQ(buildFailureSnackbar(shownPushFailure(refused), 1000).text,
              "The server could not take the item. It stays on this device.");
    EXPECT_EQ(shownPushFailure(refused).code(), "BackendError");
    // A push without a drive still says where to connect it.
    EXPECT_EQ(buildFailureSnackbar(shownPushFailure(Failure::driveNotAvailable()), 1000).text,
              "Google Drive is not available.\nConnect it in Settings > Syncing.");
}

} // namespace
