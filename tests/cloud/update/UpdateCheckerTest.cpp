// The release feed from a server on 127.0.0.1: which release is told of, how often, and what
// a damaged or unreachable feed does.

#include "cloud/update/UpdateChecker.h"
#include "cloud/update/Appcast.h"
#include "store/cache/LocalCache.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTemporaryDir>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// The items go in by concatenation, not through arg(), so a percent sign in them stays as it is.
// The xmlns:sparkle declaration must be there, because every sparkle: name in the items uses that
// prefix and would be undeclared without it.
QByteArray feed(const QString &items) {
    return (QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
  <channel>
    <title>Quillet Clipboard</title>
)") + items +
            QStringLiteral("  </channel>\n</rss>\n"))
        .toUtf8();
}

// An item with its version and platform on the enclosure, as feed generators write them.
QString item(const QString &version, const QString &os, const QString &extra = {}) {
    // The three-argument arg() fills all the places in one pass, so the version lands in the
    // title, both links and the enclosure alike, and inserted text is not searched for further
    // places. An empty os still writes the attribute, as sparkle:os="", which the checker takes as
    // a release for every platform. What extra holds becomes child elements of the item, beside
    // the enclosure.
    return QStringLiteral(R"(    <item>
      <title>Version %1</title>
      <description><![CDATA[<ul><li>Faster search</li><li>Fixes &amp; more</li></ul>]]></description>
      <link>https://quillet.example.test/releases/%1</link>
      <sparkle:releaseNotesLink>https://quillet.example.test/notes/%1</sparkle:releaseNotesLink>
      %3
      <enclosure url="https://quillet.example.test/download/%1" sparkle:version="%1" sparkle:os="%2" length="0" type="application/octet-stream"/>
    </item>
)")
        .arg(version, os, extra);
}

// googletest builds a new fixture for each test, so the server, the cache directory, the request
// count and the clock start afresh. Checkers made within one test share the cache, which is how a
// restart of the program is played through.
class UpdateCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The handler reads body and status when a request arrives, so a test can change either
        // between two checks without touching the route.
        server.route("/linux/releases.xml", [this] {
            ++requests;
            return QHttpServerResponse(QByteArrayLiteral("application/xml"), body, status);
        });
        // Port 0 lets the system pick a free one, which keeps parallel test runs apart. The result
        // is the port chosen, or 0 when listening failed.
        port = server.listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(port, 0);
        cache = awaitTask(createLocalCache(dir.filePath("cache")));
    }
    // This runs even when an assertion in SetUp failed, so the cache may still be null. Otherwise
    // pending cache work has to end before the temporary directory is removed.
    void TearDown() override {
        if (cache && !cache->isClosed()) awaitTask(cache->whenIdle());
    }

    // Each call gives a checker with no memory of its own from earlier ones, on the same cache.
    // The clock is a lambda over the fixture, so moving now also moves the time of checkers that
    // already exist; they must not outlive the fixture.
    std::unique_ptr<UpdateChecker> checker(const QString &current = QStringLiteral("1.4.0")) {
        UpdateChecker::Options options;
        options.feed = QUrl(QStringLiteral("http://127.0.0.1:%1/linux/releases.xml").arg(port));
        options.currentVersion = current;
        // Lies between the minimum versions 11 and 13 used below, so one of those releases fits
        // this system and the other does not.
        options.osVersion = QStringLiteral("12");
        options.clock = [this] { return now; };
        return std::make_unique<UpdateChecker>(options, cache);
    }
    // Runs one whole check. The answer nullopt covers a feed with nothing newer, a release held
    // back by the pause, a failed download and a disabled checker, so a test that cares which one
    // it was has to look at the log or the state as well.
    Opt<QString> toldOf(UpdateChecker &c) {
        const Opt<AppcastItem> release = awaitTask(c.checkForUpdate());
        if (!release) return std::nullopt;
        return release->version;
    }

    QTemporaryDir dir;
    QHttpServer server;
    quint16 port = 0;
    QByteArray body;
    QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok;
    int requests = 0;
    // Declared after dir and therefore destroyed before it, so the fixture lets go of the cache
    // while its directory still exists.
    std::shared_ptr<LocalCache> cache;
    DateTime now = DateTime::fromFields(2026, 3, 1, 12, 0, 0);
};

// All cases run against version 1.4.0 on system 12. Releases that do not fit must drop out before
// one is chosen: 3.0.0 needs system 13, and 1.6.0, which needs 11, is told of in its place. As
// text 1.10.0 would sort below 1.9.9; compared by number it is the newer one.
TEST_F(UpdateCheckerTest, OnlyANewerReleaseForThisPlatformIsToldOf) {
    struct Case {
        const char *name;
        QString items;
        Opt<QString> told;
    } cases[] = {
        {"newer", item("1.5.0", "linux"), QStringLiteral("1.5.0")},
        {"numerically newer", item("1.10.0", "linux") + item("1.9.9", "linux"), QStringLiteral("1.10.0")},
        {"same", item("1.4.0", "linux"), std::nullopt},
        {"same with a trailing zero", item("1.4", "linux"), std::nullopt},
        {"older", item("1.3.9", "linux"), std::nullopt},
        {"another platform's", item("2.0.0", "windows") + item("1.4.1", "linux"), QStringLiteral("1.4.1")},
        {"only other platforms", item("2.0.0", "macos") + item("2.0.0", "windows"), std::nullopt},
        {"needs a newer system",
         item("3.0.0", "linux", "<sparkle:minimumSystemVersion>13</sparkle:minimumSystemVersion>") +
             item("1.6.0", "linux", "<sparkle:minimumSystemVersion>11</sparkle:minimumSystemVersion>"),
         QStringLiteral("1.6.0")},
        {"for every platform", item("1.7.0", ""), QStringLiteral("1.7.0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // With no alert time on record the three-day pause cannot decide a case, so a nullopt
        // comes from the version, the platform or the required system.
        cache->remove(UpdateChecker::lastAlertedKey);
        body = feed(c.items);
        auto updater = checker();
        EXPECT_EQ(toldOf(*updater), c.told);
    }
}

TEST_F(UpdateCheckerTest, TheItemsAttributesAreRead) {
    body = feed(item("1.5.0", "linux", "<sparkle:criticalUpdate/>"));
    const QList<AppcastItem> items = parseAppcast(body);
    // Fatal on purpose: the lines below read items[0], which an empty list does not have.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].version, "1.5.0");
    EXPECT_EQ(items[0].os, "linux");
    EXPECT_TRUE(items[0].criticalUpdate);
    EXPECT_EQ(items[0].releaseNotesLink, "https://quillet.example.test/notes/1.5.0");
    // The release page is the item's link element and not the release notes link, which differs
    // from it only in the path.
    EXPECT_EQ(items[0].releasePage(), "https://quillet.example.test/releases/1.5.0");
    EXPECT_TRUE(items[0].description.contains("Faster search"));
    // The version may also be an element of the item.
    const QList<AppcastItem> element = parseAppcast(
        feed("<item><title>t</title><sparkle:version>2.1</sparkle:version><sparkle:os>linux</sparkle:os></item>"));
    // This item has neither an enclosure nor a link and is still kept, with its version taken from
    // the child element.
    ASSERT_EQ(element.size(), 1);
    EXPECT_EQ(element[0].version, "2.1");
    EXPECT_FALSE(element[0].criticalUpdate);
}

// Missing parts count as zero, so 1.2 equals 1.2.0 and 0.0.1 is above 0. A build number after the
// plus sign is left out of the comparison: 1.2.3+45 equals 1.2.3.
TEST_F(UpdateCheckerTest, VersionsCompareNumerically) {
    struct Case {
        const char *a, *b;
        int sign;
    } cases[] = {{"1.10.0", "1.9.0", 1},   {"1.2", "1.2.0", 0},         {"2", "10", -1},
                 {"1.2.3+45", "1.2.3", 0}, {"1.2.3-beta", "1.2.4", -1}, {"0.0.1", "0", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int result = compareVersions(c.a, c.b);
        // Only the sign of the result has a meaning, so it is reduced to -1, 0 or 1 before the
        // comparison.
        EXPECT_EQ(result > 0 ? 1 : result < 0 ? -1 : 0, c.sign);
    }
}

TEST_F(UpdateCheckerTest, TheUserIsToldAtMostOnceEveryThreeDays) {
    body = feed(item("1.5.0", "linux"));
    auto updater = checker();
    ASSERT_EQ(toldOf(*updater), "1.5.0");
    // The pause counts from this call. It stores the time of the injected clock, in UTC as ISO
    // 8601 text, under the key checked next.
    updater->markAlerted();
    EXPECT_EQ(cache->value(UpdateChecker::lastAlertedKey).toString(), now.toUtc().toIso8601());

    // 3 * 24 * 3600 - 1 is 259,199 seconds, one short of the full pause.
    now = now.addSeconds(3 * 24 * 3600 - 1);
    EXPECT_EQ(toldOf(*updater), std::nullopt);
    // The rule holds across starts: it is kept in the local cache.
    auto later = checker();
    EXPECT_EQ(toldOf(*later), std::nullopt);
    // Now exactly 259,200 seconds have passed since the alert. The limit is inclusive: the release
    // is told of at this second, not after it.
    now = now.addSeconds(1);
    EXPECT_EQ(toldOf(*later), "1.5.0");

    // A critical release is told of at once.
    later->markAlerted();
    // The clock has not moved since the alert just marked, so it is the critical mark that gets
    // this release past the pause.
    body = feed(item("1.6.0", "linux", "<sparkle:criticalUpdate/>"));
    EXPECT_EQ(toldOf(*later), "1.6.0");
}

TEST_F(UpdateCheckerTest, ADamagedOrMissingFeedIsLoggedAndIgnored) {
    LogCapture log("quillet.update");
    // The item itself stays complete and newer; only the channel's end tag is gone. A release read
    // before the XML error must not be used.
    body = feed(item("1.5.0", "linux")).replace("</channel>", "");
    auto updater = checker();
    EXPECT_EQ(toldOf(*updater), std::nullopt);
    EXPECT_TRUE(log.warnings().join('\n').contains("damaged")) << log.joined().toStdString();

    // Well-formed XML this time, but without a feed in it. It counts as a failure with a warning,
    // not as a feed without news.
    body = "<html>not a feed</html>";
    EXPECT_EQ(toldOf(*updater), std::nullopt);

    body = feed(item("1.5.0", "linux"));
    // The body is a good feed again, so only the status can make the checker ignore it.
    status = QHttpServerResponse::StatusCode::InternalServerError;
    EXPECT_EQ(toldOf(*updater), std::nullopt);
    // One warning for each of the three failed checks.
    EXPECT_EQ(log.warnings().size(), 3);
    // Nothing was shown, so nothing counts as an alert.
    EXPECT_FALSE(cache->contains(UpdateChecker::lastAlertedKey));
}

TEST_F(UpdateCheckerTest, WithoutASafeFeedAddressNoCheckRuns) {
    body = feed(item("9.0.0", "linux"));
    for (const QString &address : {QString(), QStringLiteral("http://updates.example.test/linux/releases.xml"),
                                   QStringLiteral("ftp://127.0.0.1/releases.xml")}) {
        SCOPED_TRACE(address.toStdString());
        UpdateChecker::Options options;
        options.feed = QUrl(address);
        options.currentVersion = QStringLiteral("1.0.0");
        UpdateChecker updater(options, cache);
        EXPECT_FALSE(updater.isEnabled());
        // A disabled checker may still be asked; it answers with nothing instead of failing.
        EXPECT_EQ(toldOf(updater), std::nullopt);
    }
    EXPECT_EQ(requests, 0);
    // Plain http is accepted for the loopback address, while the same scheme with another host was
    // refused above. The whole fixture depends on that exception.
    EXPECT_TRUE(checker()->isEnabled());
}

} // namespace
