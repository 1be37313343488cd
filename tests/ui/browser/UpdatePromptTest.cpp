// The home page's update prompt over a real checker and a feed on 127.0.0.1.

#include "ui/browser/home/UpdatePrompt.h"
#include "cloud/update/UpdateChecker.h"
#include "desktop/AddressOpener.h"
#include "store/cache/LocalCache.h"
#include "support/AwaitTask.h"
#include "ui/common/DialogHost.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/Snackbars.h"

#include <gtest/gtest.h>

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Stands in for the browser: keeps the addresses it is handed.
class RecordingOpener : public AddressOpener {
public:
    // Answers true without suspending, so the prompt goes on as if the page had opened. QUrl keeps
    // the scheme in lower case, which is why a link starting with "HTTPS:" is recorded as
    // "https:".
    QCoro::Task<bool> open(QUrl url) override {
        opened << url.toString();
        co_return true;
    }
    QStringList opened;
};

// Builds a feed with one release, 2.0.0, newer than the 1.0.0 the checker is given. The extra text
// lands inside the item, where the critical mark belongs. The link is the page the tests expect to
// be opened, not the enclosure's address.
QByteArray feedWith(const QString &extra) {
    return QStringLiteral(R"(<?xml version="1.0"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
<item><title>2.0</title><description><![CDATA[<p>New <b>tiles</b></p>]]></description>
<link>https://quillet.example.test/releases/2.0</link>%1
<enclosure url="https://quillet.example.test/download/2.0" sparkle:version="2.0.0" sparkle:os="linux"/></item>
</channel></rss>)")
        .arg(extra)
        .toUtf8();
}

class UpdatePromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The handler reads the body at the time of the request, so a test changes the feed by
        // assigning to it, without a new server.
        server.route("/feed.xml", [this] { return QHttpServerResponse(QByteArrayLiteral("application/xml"), body); });
        // Port 0 lets the system pick a free one; a result of 0 means that listening failed.
        const quint16 port = server.listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(port, 0);
        cache = awaitTask(createLocalCache(dir.filePath("cache")));
        UpdateChecker::Options options;
        options.feed = QUrl(QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(port));
        options.currentVersion = QStringLiteral("1.0.0");
        checker = std::make_shared<UpdateChecker>(options, cache);
        window.resize(900, 700);
        window.show();
    }
    void TearDown() override {
        // Lets the cache finish its work before its folder is removed. The pointer is null when
        // SetUp gave up early, because TearDown runs even then.
        if (cache && !cache->isClosed()) awaitTask(cache->whenIdle());
    }

    // Starts the prompt and returns once its panel is up, or null if none appears or the top panel
    // is of another kind. The running task goes to the caller, who answers the panel first and
    // then awaits it; the other way round the wait would have nothing to end it.
    UpdatePromptPanel *openPrompt(QCoro::Task<void> &prompting) {
        prompting = promptForUpdate(checker, "Quillet Clipboard", "1.0.0", &window, opener);
        DialogHost *host = DialogHost::forWindow(&window);
        if (!waitUntil([&] { return host->topPanel() != nullptr; })) return nullptr;
        return dynamic_cast<UpdatePromptPanel *>(host->topPanel());
    }

    // Declared first and so destroyed last: the folder outlives the cache and the checker that use
    // it.
    QTemporaryDir dir;
    QHttpServer server;
    QByteArray body = feedWith({});
    std::shared_ptr<LocalCache> cache;
    std::shared_ptr<UpdateChecker> checker;
    QWidget window;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    // A reference into the recorder, which has to be declared before it since members are
    // initialised in that order.
    QStringList &opened = opener->opened;
};

TEST_F(UpdatePromptTest, UpdateNowOpensTheReleasePageAndTheAlertIsRemembered) {
    // A task that is already finished, there for openPrompt to replace.
    QCoro::Task<void> prompting = []() -> QCoro::Task<void> { co_return; }();
    UpdatePromptPanel *panel = openPrompt(prompting);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->messageLabel()->text().contains("Version 2.0.0 is now available - you have 1.0.0"));
    ASSERT_NE(panel->notesLabel(), nullptr);
    // The feed's "<p>New <b>tiles</b></p>" loses its tags, and the plain text format keeps the
    // label from reading markup in what remains.
    EXPECT_EQ(panel->notesLabel()->text(), "New tiles");
    EXPECT_EQ(panel->notesLabel()->textFormat(), Qt::PlainText);
    // "Later" and "Update Now", no button to ignore the release.
    ASSERT_NE(panel->laterButton(), nullptr);
    EXPECT_EQ(panel->findChildren<QPushButton *>().size(), 2);
    // The alert is stored while the panel is still open, before the user has answered.
    EXPECT_TRUE(cache->contains(UpdateChecker::lastAlertedKey));

    // A click outside does not close it.
    DialogHost *host = DialogHost::forWindow(&window);
    QTest::mouseClick(host->barrierOf(panel), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(host->isOpen(panel));

    QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
    awaitTask(std::move(prompting));
    EXPECT_EQ(opened, QStringList{"https://quillet.example.test/releases/2.0"});

    // Within three days the next check shows nothing.
    EXPECT_EQ(awaitTask(checker->checkForUpdate()), std::nullopt);
}

TEST_F(UpdatePromptTest, LaterClosesWithoutOpeningAndACriticalReleaseHasNoLater) {
    QCoro::Task<void> prompting = []() -> QCoro::Task<void> { co_return; }();
    UpdatePromptPanel *panel = openPrompt(prompting);
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel->laterButton(), Qt::LeftButton);
    awaitTask(std::move(prompting));
    EXPECT_TRUE(opened.isEmpty());

    // The alert just shown would keep an ordinary release back for now; the critical mark brings
    // the prompt up again.
    body = feedWith("<sparkle:criticalUpdate/>");
    panel = openPrompt(prompting);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->laterButton(), nullptr);
    // Escape leaves a critical prompt open, so its one button has to end it before the task can be
    // awaited.
    QTest::keyClick(panel->updateButton(), Qt::Key_Escape);
    EXPECT_TRUE(DialogHost::forWindow(&window)->isOpen(panel));
    QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
    awaitTask(std::move(prompting));
    EXPECT_EQ(opened.size(), 1);
}

// "Update Now" hands the browser https pages (and http ones of this machine) only; any other
// address opens nothing and the user is told why.
TEST_F(UpdatePromptTest, UpdateNowOpensOnlySecurePages) {
    // The refusal is told in a snackbar, so this test needs a host in the window.
    SnackbarHost::install(&window);
    struct Case {
        const char *link;
        const char *opened; // none: refused
    };
    // Capitals in the scheme do not matter, and plain http passes for the loopback address but not
    // for another host. Of the https links, one is refused for having no host and one for the
    // blank in its path.
    const Case cases[] = {
        {"https://quillet.example.test/releases/2.0", "https://quillet.example.test/releases/2.0"},
        {"HTTPS://quillet.example.test/releases/2.0", "https://quillet.example.test/releases/2.0"},
        {"http://127.0.0.1:8080/releases/2.0", "http://127.0.0.1:8080/releases/2.0"},
        {"http://quillet.example.test/releases/2.0", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://quillet.example.test/releases/2.0", nullptr},
        {"smb://quillet.example.test/share", nullptr},
        {"https:///releases/2.0", nullptr},
        {"https://quillet.example.test/a b", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        opened.clear();
        // A refusal left over from the case before could otherwise be taken for this one's.
        hideCurrentSnackbar();
        // A critical release is shown whenever it is checked.
        body = feedWith("<sparkle:criticalUpdate/>");
        // Escaped so that the feed stays well-formed XML whatever the link holds. The enclosure
        // has a different path and is not touched by the replacement.
        body.replace("https://quillet.example.test/releases/2.0", QString::fromUtf8(c.link).toHtmlEscaped().toUtf8());
        QCoro::Task<void> prompting = []() -> QCoro::Task<void> { co_return; }();
        UpdatePromptPanel *panel = openPrompt(prompting);
        ASSERT_NE(panel, nullptr);
        QTest::mouseClick(panel->updateButton(), Qt::LeftButton);
        awaitTask(std::move(prompting));
        const Snackbar *bar = appMessengerKey.messenger()->queue().current();
        if (c.opened) {
            EXPECT_EQ(opened, QStringList{c.opened});
            EXPECT_EQ(bar, nullptr);
        } else {
            EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->tone, SnackbarTone::failure);
            EXPECT_EQ(bar->text, "The page of this update is not a secure (https) address, so it was not opened.");
        }
    }
}

} // namespace
