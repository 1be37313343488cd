/*
 * Checks the enum name functions and the Failure class that the model layer relies on. One
 * template helper runs the same round trip over nine enums: name to value, value back to name, and
 * value to its qualified text. The Failure tests pin down that equality follows identity rather
 * than content, what the ready-made failures say, and how a caught exception turns into a Failure.
 * That last part goes through a helper that throws its argument and converts it inside the
 * handler.
 */
#include "model/Enums.h"
#include "model/Errors.h"
#include "model/Failure.h"

#include <gtest/gtest.h>

#include <QHash>

#include <stdexcept>
#include <unordered_set>

using namespace quillet;

// The names have to be listed in declaration order without gaps, because the running index is
// compared with each value's integer. For SortOrder, "asc" must be 0 and "desc" 1. E appears in no
// parameter, so callers name it explicitly.
template <class E> void expectNamesRoundTrip(const char *enumText, std::initializer_list<const char *> names) {
    EXPECT_EQ(enumNames<E>().size(), qsizetype(names.size()));
    int index = 0;
    for (const char *n : names) {
        const auto value = enumFromName<E>(QString::fromLatin1(n));
        // Guards the dereferences below. A failed ASSERT leaves only this helper, so the calling
        // test still goes on to its next enum.
        ASSERT_TRUE(value) << n;
        EXPECT_EQ(int(*value), index++);
        EXPECT_EQ(enumName(*value), n);
        EXPECT_EQ(valueText(*value), QString::fromLatin1(enumText) + "." + n);
        // Another letter case is not a value name.
        QString upper = QString::fromLatin1(n);
        // Changes just the first letter, so "copyCount" becomes "CopyCount", which must not be
        // found.
        upper[0] = upper[0].toUpper();
        if (upper != QLatin1String(n)) {
            EXPECT_FALSE(enumFromName<E>(upper)) << n;
        }
    }
}

TEST(Enums, NamesAndTextForms) {
    expectNamesRoundTrip<ClipItemType>("ClipItemType", {"text", "media", "file", "url"});
    expectNamesRoundTrip<TextCategory>("TextCategory", {"color", "email", "phone"});
    expectNamesRoundTrip<PlatformOS>("PlatformOS", {"android", "ios", "macos", "windows", "linux"});
    expectNamesRoundTrip<ClipboardSortKey>("ClipboardSortKey", {"modified", "created", "copyCount", "lastCopied"});
    expectNamesRoundTrip<SortOrder>("SortOrder", {"asc", "desc"});
    expectNamesRoundTrip<EncDecType>("EncDecType", {"encrypt", "decrypt", "ping"});
    expectNamesRoundTrip<MenuItemType>("MenuItemType", {"option", "divider"});
    expectNamesRoundTrip<ThemeMode>("ThemeMode", {"system", "light", "dark"});
    expectNamesRoundTrip<SchemeVariant>("SchemeVariant", {"tonalSpot", "fidelity", "monochrome", "neutral", "vibrant",
                                                          "expressive", "content", "rainbow", "fruitSalad"});
    EXPECT_FALSE(enumFromName<ClipItemType>("image"));
    // Ties this test to a Linux build; on another platform the expectation fails.
    EXPECT_EQ(currentPlatformOS(), PlatformOS::linux);
}

TEST(Failure, ComparesByIdentity) {
    const Failure a("Boom", QStringLiteral("x"));
    const Failure b("Boom", QStringLiteral("x"));
    const Failure aCopy = a;
    EXPECT_NE(a, b);
    EXPECT_EQ(a, aCopy);
    EXPECT_EQ(Failure::copyPaused(), Failure::copyPaused());
    // Three go in and two stay: aCopy is dropped as equal to a, which also requires a copy to hash
    // like its original.
    std::unordered_set<Failure> set{a, b, aCopy};
    EXPECT_EQ(set.size(), 2u);
}

TEST(Failure, TextForm) {
    EXPECT_EQ(Failure("Boom").toString(), "Failure(message: Boom, code: null)");
    EXPECT_EQ(Failure::copyPaused().toString(), "Failure(message: Copying is paused!, code: copy-paused)");
    EXPECT_EQ(Failure::frequentSyncRequest(12).message(), "Too frequent request. Try after 12 seconds");
}

TEST(Failure, ConstantsHaveTheirMessagesAndCodes) {
    struct Case {
        const Failure &failure;
        const char *message;
        const char *code;
    } cases[] = {
        {Failure::noInternet(), "No internet connection", "no_internet"},
        {Failure::notLoggedIn(), "Not logged in", "not_logged_in"},
        {Failure::syncNotEnabled(), "Sync is not enabled", "sync-not-enabled"},
        {Failure::fileSyncNotEnabled(), "File and Media Sync is not enabled", "file-sync-not-enabled"},
        {Failure::autoUploadRestriction(), "Auto upload is disabled for files over the limit.",
         "auto-upload-restriction"},
        {Failure::autoCopyRestriction(), "Auto copy is disabled for files over the limit", "auto-copy-restrictions"},
        {Failure::copyPaused(), "Copying is paused!", "copy-paused"},
        {Failure::driveNotAvailable(), "Google Drive is not available.", "gdrive_not_available"},
        {Failure::driveTimeout(), "timeout", "gd-timeout"},
        {Failure::drivePermissionNotGranted(), "Permission not granted!", "drive-perm-not-granted"},
        {Failure::driveCodeIssue(), "Failed to connect, please try again later!", "gcode-issue"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.failure.message(), c.message);
        EXPECT_TRUE(c.failure.hasCode(QString::fromLatin1(c.code))) << c.code;
    }
}

template <class E> Failure failureOf(E error) {
    try {
        // Throws a copy with the static type E. The conversion has to happen within the handler,
        // since only there is an exception current.
        throw error;
    } catch (...) {
        return Failure::fromCurrentException();
    }
}

TEST(Failure, FromError) {
    const Failure original("Kept", QStringLiteral("k"));
    // Identity survives the copies made by passing and throwing, so a Failure comes back as itself
    // and is not wrapped in a new one.
    EXPECT_EQ(failureOf(original), original);

    // Only socket errors mean no internet.
    EXPECT_EQ(failureOf(SocketError("Connection refused")), Failure::noInternet());
    // The socket error is only the cause here, so the conversion has to look inside the client
    // error. Without a cause, as with "HTTP 500" below, the client error keeps its own message and
    // code.
    EXPECT_EQ(failureOf(NetworkClientError("Failed", SocketError("Connection reset by peer"))), Failure::noInternet());

    const Failure timeout = failureOf(TimeoutError("No answer after 30 s"));
    EXPECT_NE(timeout, Failure::noInternet());
    EXPECT_EQ(timeout.message(), "No answer after 30 s");
    EXPECT_EQ(timeout.code(), "TimeoutError");

    const Failure client = failureOf(NetworkClientError("HTTP 500"));
    EXPECT_EQ(client.message(), "HTTP 500");
    EXPECT_EQ(client.code(), "NetworkClientError");

    const Failure text = failureOf(QStringLiteral("plain text"));
    EXPECT_EQ(text.message(), "plain text");
    // E is deduced as const char *, so a pointer is thrown, not an array.
    EXPECT_EQ(failureOf("c text").message(), "c text");

    const Failure stdError = failureOf(std::invalid_argument("bad"));
    EXPECT_EQ(stdError.message(), "bad");
    // A standard exception keeps its std:: prefix in the code, while the model's own errors above
    // give a bare name.
    EXPECT_EQ(stdError.code(), "std::invalid_argument");

    // No message of its own: its text form stands in.
    const Failure number = failureOf(42);
    EXPECT_EQ(number.message(), "42");
    struct Opaque {};
    // A type with no text form at all still has to yield some message; its wording is left open.
    EXPECT_FALSE(failureOf(Opaque{}).message().isEmpty());
}
