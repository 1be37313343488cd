// The real program on the test's X display: first start on the sign-in page, "Use Locally",
// a copy from another program stored, a second start handing over its link, and a restart
// that opens straight in the local mode.

#include "AppProcess.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "support/AwaitTask.h"
#include "support/PrivateHome.h"
#include "support/X11TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

class AppStartEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        QUILLET_REQUIRE_X11_DISPLAY();
        ASSERT_TRUE(home.isValid());
        environment = appTestEnvironment(home.path());
    }

    QList<ClipboardItem> storedItems() { return storedItemsIn(home.filePath("data")); }

    QTemporaryDir home;
    QProcessEnvironment environment;
};

TEST_F(AppStartEndToEndTest, LocalModeRecordsCopiesAndIsRememberedAcrossStarts) {
    {
        AppProcess app(environment);
        app.start();
        ASSERT_TRUE(app.waitForLog("go /login")) << app.log().toStdString();
        const QByteArray window = visibleWindow();
        ASSERT_FALSE(window.isEmpty()) << "the sign-in window is shown";

        ASSERT_TRUE(pressUseLocally(app, window)) << app.log().toStdString();

        OwnerProcess copier;
        ASSERT_TRUE(copier.startXclip("copied while the app runs"));
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const ClipboardItem &item : storedItems())
                    if (item.text == QStringLiteral("copied while the app runs")) return true;
                return false;
            },
            std::chrono::milliseconds(20000)))
            << app.log().toStdString();

        // The new card has the focus of the grid: Enter puts it back on the clipboard, raises
        // its copy count and stores nothing new.
        copier.stop();
        bool copiedBack = false;
        for (int attempt = 0; attempt < 5 && !copiedBack; ++attempt) {
            runTool("xdotool", {"windowfocus", "--sync", QString::fromLatin1(window)});
            runTool("xdotool", {"key", "Return"});
            copiedBack = waitUntil(
                [&] {
                    const QList<ClipboardItem> items = storedItems();
                    return items.size() == 1 && items.first().copiedCount == 1;
                },
                std::chrono::milliseconds(3000));
        }
        ASSERT_TRUE(copiedBack) << app.log().toStdString();
        EXPECT_EQ(runTool("xclip", {"-o", "-selection", "clipboard"}), "copied while the app runs");
        waitUntil([] { return false; }, std::chrono::milliseconds(500)); // a capture of our own write would show
        EXPECT_EQ(storedItems().size(), 1) << app.log().toStdString();

        // A second start hands its link to this one and ends; the secret stays out of the log.
        AppProcess second(environment);
        second.start({"clipboard://auth?code=the-secret-code"});
        ASSERT_TRUE(second.process().waitForFinished(10000));
        EXPECT_EQ(second.process().exitCode(), 0);
        ASSERT_TRUE(app.waitForLog("NEW APP LINK: clipboard://auth?code=***")) << app.log().toStdString();
        ASSERT_TRUE(app.waitForLog("The app link was handled")) << app.log().toStdString();
        EXPECT_FALSE(app.log().contains("the-secret-code"));

        EXPECT_EQ(app.stop(), 0) << app.log().toStdString();
    }
    {
        AppProcess app(environment);
        app.start();
        ASSERT_TRUE(app.waitForLog("go /home")) << app.log().toStdString();
        EXPECT_FALSE(app.log().contains("go /login")) << app.log().toStdString();
        EXPECT_FALSE(visibleWindow().isEmpty()) << "without a tray the window is shown in the local mode";
        EXPECT_EQ(app.stop(), 0) << app.log().toStdString();
    }
    EXPECT_EQ(storedItems().size(), 1);
}

} // namespace
