// The drive row of the "Syncing" tab over a real drive set-up holder and the test backend.

#include "ui/settings/DriveConnectionTile.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "servers/backend/TestBackend.h"
#include "support/AppliedTheme.h"
#include "support/AwaitTask.h"
#include "support/ProgramButton.h"
#include "support/SignedInDriveSetup.h"
#include "ui/common/ConfirmDialog.h"
#include "ui/common/DialogHost.h"
#include "ui/common/ThemeColors.h"
#include "ui/common/WarningCard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace quillet;
using namespace quillet::testsupport;
using quillet::testbackend::BackendFault;
using quillet::testbackend::TestBackend;

namespace {

// Checks the drive row of the settings: which label, button state and warning card go with each
// set-up state, and what a press on the button leads to. The tile listens to a shared holder that
// talks to the test backend, so a test changes the backend or the holder and then reads the tile.
// Presses are judged by three traces: the consent pages opened, the dialog on top of the window,
// and the credential reads in the backend's log. The text here is the card's tip, which also stays
// in front of the warning.
const QString kTips = QStringLiteral(
    "Your files and media are synced securely across devices using Google Drive to protect your privacy.");

class DriveConnectionTileTest : public ::testing::Test, protected SignedInDriveSetup {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(signIn());
        holder = std::make_shared<DriveSetupHolder>(source);
        window.resize(800, 600);
        tile = new DriveConnectionTile(holder, &window);
        tile->resize(800, 300);
        window.show();
    }

    // A load still on its way would be cut off with the backend: it ends first.
    void TearDown() override {
        EXPECT_TRUE(waitUntil([&] {
            return !holder->state().is<DriveSetupState::Fetching>() &&
                   !holder->state().is<DriveSetupState::VerifyingCode>();
        }));
    }

    // Gives the signed-in user a stored connection, so the next loadDriveCredentials succeeds and
    // ends in SetupDone instead of "Connect Now".
    void seedToken() { backend.seedDriveToken(userId, DateTime::nowUtc().toIso8601(), 3600); }
    QString label() const { return tile->connectButton()->text(); }
    bool dialogShown() { return DialogHost::forWindow(&window)->topPanel() != nullptr; }
    // Counts from the backend's request log, so a test calls clearRequests first to leave out the
    // reads made by its own preparation.
    int credentialReads() const {
        int reads = 0;
        for (const testbackend::LoggedRequest &r : backend.requests())
            if (r.method == "GET" && r.path == "/rest/v1/drive_credentials") ++reads;
        return reads;
    }

    // Members are destroyed in reverse order, so the window and the tile in it go before this
    // reference to the holder is dropped.
    std::shared_ptr<DriveSetupHolder> holder;
    QWidget window;
    DriveConnectionTile *tile = nullptr;
};

TEST_F(DriveConnectionTileTest, EveryStateHasItsLabelButtonAndLook) {
    struct Case {
        DriveSetupState state;
        const char *label;
        bool enabled;
        bool connected;
        bool errorLook;
    };
    // Unknown carries a flag that picks between the two waiting labels, both with a disabled
    // button. The last three states keep the label "Connected" and an enabled button, yet
    // connected is false for them; a press in such a state therefore skips the reconnect question.
    const Case cases[] = {
        {DriveSetupState(DriveSetupState::Unknown{true}), "Authorizing...", false, false, false},
        {DriveSetupState(DriveSetupState::Unknown{false}), "Loading...", false, false, false},
        {DriveSetupState(DriveSetupState::SetupDone{}), "Connected", true, true, false},
        {DriveSetupState(DriveSetupState::SetupError{Failure::driveNotAvailable()}), "Connect Now", true, false, true},
        {DriveSetupState(DriveSetupState::Fetching{}), "Connected", true, false, false},
        {DriveSetupState(DriveSetupState::VerifyingCode{}), "Connected", true, false, false},
        {DriveSetupState(DriveSetupState::RefreshingToken{}), "Connected", true, false, false},
    };
    for (const Case &c : cases) {
        const DriveTileLook look = driveTileLook(c.state);
        SCOPED_TRACE(c.label);
        EXPECT_EQ(QString::fromUtf8(look.label), c.label);
        EXPECT_EQ(look.buttonEnabled, c.enabled);
        EXPECT_EQ(look.connected, c.connected);
        EXPECT_EQ(look.errorLook, c.errorLook);
    }
}

TEST_F(DriveConnectionTileTest, TheRowFollowsTheSetUpWithItsCardAndButton) {
    // A fresh set-up: loading, nothing to press.
    EXPECT_EQ(label(), "Loading...");
    EXPECT_FALSE(tile->connectButton()->isEnabled());
    EXPECT_EQ(tile->titleLabel()->text(), "Google Drive");
    EXPECT_EQ(tile->warningCard()->titleLabel()->text(), QString::fromUtf8("ⓘ Tips"));
    EXPECT_EQ(tile->warningCard()->textLabel()->text(), kTips);
    // The expected colour is computed from the tile's own palette, so the check holds whichever
    // theme is in force.
    EXPECT_EQ(tile->warningCard()->color(), schemeColor(ColorRole::primary, tile->palette()));
    // The button holds the drive logo 20 high and is never smaller than 185 x 40.
    EXPECT_GE(tile->connectButton()->width(), 185);
    EXPECT_GE(tile->connectButton()->height(), 40);
    EXPECT_EQ(tile->connectButton()->iconSize().height(), 20);
    EXPECT_FALSE(tile->connectButton()->icon().isNull());

    // No stored connection: the warning look and "Connect Now".
    EXPECT_FALSE(awaitTask(holder->loadDriveCredentials()));
    EXPECT_EQ(label(), "Connect Now");
    EXPECT_TRUE(tile->connectButton()->isEnabled());
    EXPECT_EQ(tile->warningCard()->titleLabel()->text(), WarningCard::defaultTitle());
    // In the warning look the card has a fixed colour, where the tips card takes the scheme's
    // primary one.
    EXPECT_EQ(tile->warningCard()->color(), QColor(0xFF, 0x57, 0x22));
    // The warning is added below the tip after an empty line; the tip itself is not replaced.
    EXPECT_EQ(tile->warningCard()->textLabel()->text(),
              kTips + "\n\nGoogle Drive not connected, File and media syncing is disabled.");
    EXPECT_EQ(tile->warningCard()->textLabel()->textFormat(), Qt::PlainText);

    // Connected.
    seedToken();
    EXPECT_TRUE(awaitTask(holder->loadDriveCredentials()));
    EXPECT_EQ(label(), "Connected");
    EXPECT_EQ(tile->warningCard()->titleLabel()->text(), QString::fromUtf8("ⓘ Tips"));

    // A new theme restyles every widget at once; the row keeps its card and takes the new
    // primary colour.
    WarningCard *card = tile->warningCard();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(20, 20, 24));
    QApplication::setPalette(dark);
    // Setting an application style sheet makes Qt restyle the existing widgets while the dark
    // palette is already in place. The pointer taken before shows whether the tile kept its card
    // or built a new one during that pass.
    qApp->setStyleSheet(QStringLiteral("QPushButton { padding: 2px; }"));
    EXPECT_EQ(tile->warningCard(), card);
    EXPECT_EQ(card->color(), schemeColor(ColorRole::primary, tile->palette()));
    // Style sheet and palette belong to the whole application, so both are put back for the tests
    // that run after this one.
    qApp->setStyleSheet(QString());
    QApplication::setPalette(QPalette());
}

TEST_F(DriveConnectionTileTest, ConnectNowOpensTheConsentAndTheWaitCannotBePressed) {
    EXPECT_FALSE(awaitTask(holder->loadDriveCredentials()));
    QTest::mouseClick(tile->connectButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    EXPECT_FALSE(dialogShown()) << "not connected: no question first";
    // The label changes once the press has gone through to the holder, which may take some turns
    // of the event loop.
    ASSERT_TRUE(waitUntil([&] { return label() == "Authorizing..."; }));
    EXPECT_FALSE(tile->connectButton()->isEnabled());
    // Qt gives no click to a disabled button. The zero wait after it lets a second consent show up
    // before the count is checked.
    QTest::mouseClick(tile->connectButton(), Qt::LeftButton);
    QTest::qWait(0);
    EXPECT_EQ(opened.size(), 1);
}

// "Connect Now" and the disabled "Authorizing..." are the program's outlined button, in the
// scheme's disabled roles while the consent is awaited, in light and in dark.
TEST_F(DriveConnectionTileTest, TheButtonIsTheProgramsOutlinedButtonEnabledAndDisabled) {
    AppliedTheme theme;
    // The theme is applied before the button is compared, because the expected colours come from
    // the same scheme object.
    theme.apply(theme::kDefaultSeedColor, theme::Brightness::light);
    EXPECT_FALSE(awaitTask(holder->loadDriveCredentials()));
    ASSERT_TRUE(waitUntil([&] { return label() == "Connect Now"; }));
    expectProgramButton(tile->connectButton(), theme.scheme, "Connect Now");
    QTest::mouseClick(tile->connectButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return label() == "Authorizing..."; }));
    ASSERT_FALSE(tile->connectButton()->isEnabled());
    expectProgramButton(tile->connectButton(), theme.scheme, "Authorizing... in light");
    // The brightness changes while the button is disabled and waiting, which shows that its
    // disabled colours follow the new scheme too.
    theme.apply(theme::kDefaultSeedColor, theme::Brightness::dark);
    expectProgramButton(tile->connectButton(), theme.scheme, "Authorizing... in dark");
}

TEST_F(DriveConnectionTileTest, ConnectedAsksFirstAndTheSameLabelWhileLoadingDoesNot) {
    seedToken();
    ASSERT_TRUE(awaitTask(holder->loadDriveCredentials()));
    // The load above made a read of its own; with the log emptied, credentialReads counts what the
    // presses cause.
    backend.clearRequests();

    // Connected: the question; "Cancel" leaves the connection alone.
    QTest::mouseClick(tile->connectButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialogShown(); }));
    auto *panel = dynamic_cast<ConfirmDialogPanel *>(DialogHost::forWindow(&window)->topPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->titleLabel()->text(), QString::fromUtf8("⚠️ Re-Connect Google Drive?"));
    QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialogShown(); }));
    // The dialog is gone before the tile's code has necessarily gone on with the answer, so the
    // loop gets one more turn before the reads are counted.
    QTest::qWait(0);
    EXPECT_EQ(credentialReads(), 0);
    EXPECT_EQ(label(), "Connected");

    // "Confirm": the stored credentials connect again without the consent page.
    QTest::mouseClick(tile->connectButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialogShown(); }));
    panel = dynamic_cast<ConfirmDialogPanel *>(DialogHost::forWindow(&window)->topPanel());
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel->confirmButton(), Qt::LeftButton);
    // Both conditions are needed: the state is already SetupDone before the press takes effect,
    // and the read is logged before its reply has been handled.
    ASSERT_TRUE(waitUntil([&] { return credentialReads() == 1 && holder->state().is<DriveSetupState::SetupDone>(); }));
    EXPECT_TRUE(opened.isEmpty());

    // While the credentials load the label still says "Connected", and a press goes on at once.
    backend.clearRequests();
    // The delay of 400 ms keeps the holder in Fetching long enough for the label and the press to
    // be checked.
    backend.injectFault(BackendFault::delayed("GET", "/rest/v1/drive_credentials", std::chrono::milliseconds(400)));
    int loadsEnded = 0;
    // Two loads overlap from here, the one started below and the one the press starts. Their ends
    // are counted, since SetupDone alone could belong to the first while the second is still
    // running.
    QObject::connect(holder.get(), &DriveSetupHolder::settled, tile, [&loadsEnded] { ++loadsEnded; });
    QCoro::Task<bool> loading = holder->loadDriveCredentials();
    ASSERT_TRUE(holder->state().is<DriveSetupState::Fetching>());
    EXPECT_EQ(label(), "Connected");
    // The state is Fetching, so connected is false although the label says "Connected", and the
    // press goes on without the question.
    QTest::mouseClick(tile->connectButton(), Qt::LeftButton);
    EXPECT_FALSE(dialogShown());
    EXPECT_TRUE(awaitTask(std::move(loading)));
    // The press's own load ends too.
    ASSERT_TRUE(waitUntil([&] { return loadsEnded == 2 && holder->state().is<DriveSetupState::SetupDone>(); }));
    // The press made a read of its own; it did not share the one under way.
    EXPECT_EQ(credentialReads(), 2);
    EXPECT_FALSE(dialogShown());
}

} // namespace
