// The drive-connect page and the reconnect question, over a real set-up holder and the test
// backend.

#include "ui/drive/DriveConnectPage.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "cloud/drive/DriveToken.h"
#include "servers/backend/TestBackend.h"
#include "support/AwaitTask.h"
#include "support/SignedInDriveSetup.h"
#include "ui/common/ConfirmDialog.h"
#include "ui/common/DialogHost.h"
#include "ui/common/SnackbarHost.h"
#include "ui/drive/DriveReconnect.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace quillet;
using namespace quillet::testsupport;
using quillet::testbackend::BackendFault;
using quillet::testbackend::TestBackend;

namespace {

// Puts the connect page and the reconnect question in front of one set-up holder, whose state the
// page mirrors. SetUp signs in first, then builds the holder, a shown window and the snackbar host
// that receives the page's toast. The tests call the holder directly and read the result from the
// page, from the count of closes, or from the list of consent pages that were opened.
class DrivePagesTest : public ::testing::Test, protected SignedInDriveSetup {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(signIn());
        holder = std::make_shared<DriveSetupHolder>(source);
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        messenger = SnackbarHost::install(window.get());
        window->show();
    }
    // Takes the window down while the holder and the signed-in set-up still stand, so nothing
    // shown in it outlives what it reads.
    void TearDown() override { window.reset(); }

    // The close callback just counts, so a close leaves the page in place for further checks. The
    // page is sized by hand to fill the window.
    DriveConnectPage *openPage() {
        auto *page = new DriveConnectPage(
            holder, [this] { ++closes; }, window.get());
        page->resize(window->size());
        page->show();
        return page;
    }

    std::shared_ptr<DriveSetupHolder> holder;
    std::unique_ptr<QWidget> window;
    SnackbarHost *messenger = nullptr;
    int closes = 0;
};

TEST_F(DrivePagesTest, ThePageFollowsTheSetUpAndClosesWithAToastWhenDone) {
    DriveConnectPage *page = openPage();
    EXPECT_EQ(page->body(), DriveConnectPage::Body::nothing);

    // The 200 ms delay holds the token reply back. A QCoro task starts at once and runs to its
    // first wait, so the page already reads as verifying when connectDrive returns.
    backend.injectFault(
        BackendFault::delayed("POST", "/functions/v1/get_gaccess_token", std::chrono::milliseconds(200)));
    QCoro::Task<void> connecting = holder->connectDrive("code", {kDriveAppDataScope});
    EXPECT_EQ(page->body(), DriveConnectPage::Body::verifying);
    EXPECT_EQ(closes, 0);
    awaitTask(std::move(connecting));
    EXPECT_TRUE(waitUntil([&] { return closes == 1; }));
    ASSERT_NE(messenger->queue().current(), nullptr);
    EXPECT_EQ(messenger->queue().current()->text, QString::fromUtf8("Drive Setup Done 🥳"));
}

TEST_F(DrivePagesTest, AFailureShowsItsMessageAndThePageStays) {
    DriveConnectPage *page = openPage();
    // The granted scopes lack the drive's app-data scope, which turns the connection into a
    // failure.
    awaitTask(holder->connectDrive("code", {"openid"}));
    EXPECT_EQ(page->body(), DriveConnectPage::Body::failure);
    EXPECT_EQ(page->failureLabel()->text(), "Permission not granted!");
    EXPECT_EQ(page->failureLabel()->textFormat(), Qt::PlainText);
    // A zero wait still runs the pending events, so a close queued by the failure would be counted
    // by now.
    QTest::qWait(0);
    EXPECT_EQ(closes, 0);
    QTest::mouseClick(page->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

TEST_F(DrivePagesTest, AReconnectIsAskedForOnlyWhenConnected) {
    // Not connected: the consent page opens at once.
    awaitTask(confirmDriveReconnect(holder, false, window.get()));
    EXPECT_EQ(opened.size(), 1);

    // Connected: "Cancel" changes nothing, "Confirm" starts the consent.
    DialogHost *host = DialogHost::forWindow(window.get());
    // One consent came from the call above; "Cancel" adds none and "Confirm" adds one, which gives
    // the 2 checked after the loop.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        // The task stays suspended on the dialog's answer, so it is awaited after the click;
        // awaiting it first would wait for a press that cannot come.
        QCoro::Task<void> asking = confirmDriveReconnect(holder, true, window.get());
        ASSERT_TRUE(waitUntil([&] { return host->topPanel() != nullptr; }));
        auto *panel = dynamic_cast<ConfirmDialogPanel *>(host->topPanel());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->titleLabel()->text(), QString::fromUtf8("⚠️ Re-Connect Google Drive?"));
        QTest::mouseClick(confirm ? panel->confirmButton() : panel->cancelButton(), Qt::LeftButton);
        awaitTask(std::move(asking));
    }
    EXPECT_EQ(opened.size(), 2);
}

} // namespace
