// The vault against the test backend: the set-up stores its metadata and the local key, and
// never over a vault another device has made; the key file goes out and comes back in on a
// second device of the same account, a wrong file is refused; the stored texts are decrypted
// row by row; and the dialog shows the view of each state.

#include "base/i18n/AppFonts.h"
#include "base/i18n/AppLocalization.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthTestFixture.h"
#include "cloud/vault/EncryptorService.h"
#include "cloud/vault/TextCipher.h"
#include "cloud/vault/VaultErrors.h"
#include "cloud/vault/VaultKeys.h"
#include "cloud/vault/VaultSecret.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/db/QueryParts.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/AppConfigRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "support/AppliedTheme.h"
#include "support/FakeClipboardPort.h"
#include "support/ProgramButton.h"
#include "ui/common/DialogHost.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/SnackbarQueue.h"
#include "ui/vault/VaultHolder.h"
#include "ui/vault/VaultPage.h"
#include "ui/vault/VaultRegistration.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <vector>

using namespace quillet;
using namespace quillet::authtest;
using quillet::testsupport::awaitTask;
using quillet::testsupport::expectProgramButton;
using quillet::testsupport::waitUntil;

namespace {

// One device of the account: its own data folder, session, settings and vault.
struct Device {
    // Declared first so it is destroyed last: the session file, cache and database of the device
    // lie in this folder. The order below matters too: the auth repository holds a reference to
    // the client, and the offline part reaches the encryptor through a raw pointer, so each user
    // goes before what it uses.
    QTemporaryDir dir;
    std::unique_ptr<BackendClient> client;
    std::shared_ptr<LocalCache> cache;
    std::shared_ptr<AuthHolder> auth;
    std::shared_ptr<ObjectDatabase> db;
    std::shared_ptr<AppConfigHolder> config;
    std::shared_ptr<EncryptorService> encryptor;
    std::shared_ptr<OfflinePersistanceHolder> offline;
    std::shared_ptr<VaultHolder> vault;
    // What the faked save dialog answers; no value stands for a cancelled dialog. The path is read
    // when the dialog is asked for, so a test sets it before the export starts.
    Opt<QString> savePath;
    Opt<QString> openPath;
    // Counts the calls of the showWindow service.
    int windowShown = 0;
    // Collects what the vault reports through its failed signal, in order; a test that expects a
    // failure on the way clears it before its last checks.
    QList<Failure> failures;
    QMetaObject::Connection failed;
};

class VaultTest : public AuthFixture {
protected:
    // A test may set up one device or none, so a device's pointers can be null here. The cache is
    // left to finish its pending work before the encryptor stops and before the base fixture is
    // torn down.
    void TearDown() override {
        for (Device *device : {&a, &b}) {
            if (device->cache && !device->cache->isClosed()) awaitTask(device->cache->whenIdle());
            if (device->encryptor) device->encryptor->stopEncryptor();
        }
        AuthFixture::TearDown();
    }

    // Builds the device from the bottom up and wires it into a vault whose file dialogs are
    // answered by the Device fields. With signIn false the device stays signed out. It returns
    // void because the ASSERT macros need that.
    void setUpDevice(Device &device, bool signIn = true) {
        ASSERT_TRUE(device.dir.isValid());
        device.client =
            std::make_unique<BackendClient>(BackendSettings{backend.url(), backend.apiKey()},
                                            QStringLiteral("Quillet/test"), device.dir.filePath("session.json"));
        device.cache = awaitTask(createLocalCache(device.dir.filePath("cache")));
        device.auth = std::make_shared<AuthHolder>(std::make_shared<AuthRepository>(*device.client), device.cache,
                                                   std::make_shared<EventHook>());
        // One thread opens each database name once: each device has its own.
        const QString name = &device == &a ? QStringLiteral("device-a") : QStringLiteral("device-b");
        device.db = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), device.dir.path(), name));
        device.config =
            std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(device.db), nullptr);
        // The settings are loaded before the vault is made, so its first view already rests on the
        // stored configuration.
        awaitTask(device.config->loadConfig());
        device.encryptor = std::make_shared<EncryptorService>();
        // The data source gets the encryptor as a plain pointer; the Device owns it and keeps it
        // longer than this holder.
        device.offline = std::make_shared<OfflinePersistanceHolder>(
            nullptr,
            std::make_shared<OfflineClipboardRepository>(
                std::make_shared<ClipboardItemLocalDataSource>(device.db, device.encryptor.get())),
            std::make_shared<ClipboardMonitorService>(std::make_shared<testsupport::FakeClipboardPort>()),
            device.config, name);
        // No pause in the decryption, so a test that awaits decryptAll does not sit through one.
        device.offline->setDecryptDelay(std::chrono::milliseconds(0));
        VaultHolder::Services services;
        services.auth = device.auth;
        services.config = device.config;
        services.offline = device.offline;
        // Stands in for the save dialog and checks the name and extension that the vault proposes.
        // The parameters are taken by value because a coroutine keeps its own copies of those,
        // while a reference could outlast its argument. The device is a fixture member and
        // outlives the vault's calls.
        services.saveFile = [&device](QString name, QString extension) -> QCoro::Task<Opt<QString>> {
            EXPECT_EQ(name, "quillet-e2ee-vault-key.enc2");
            EXPECT_EQ(extension, "enc2");
            // A copy: the task's promise moves from what it is given.
            const Opt<QString> path = device.savePath;
            co_return path;
        };
        services.openFile = [&device](QString extension) -> QCoro::Task<Opt<QString>> {
            EXPECT_EQ(extension, "enc2");
            const Opt<QString> path = device.openPath;
            co_return path;
        };
        services.showWindow = [&device] { ++device.windowShown; };
        device.vault = std::make_shared<VaultHolder>(std::move(services));
        device.failed = QObject::connect(device.vault.get(), &VaultHolder::failed,
                                         [&device](const Failure &f) { device.failures << f; });
        if (!signIn) return;
        // The sign-in goes to the client directly, past the AuthHolder, which learns of the new
        // session through checkSession.
        awaitTask(device.client->signInWithPassword(kAnnEmail, kAnnPassword));
        device.auth->checkSession();
        ASSERT_TRUE(device.auth->state().is<AuthState::Authenticated>());
    }
    // For a signed-in device only: the state is read as Authenticated without a check. The
    // reference points into the holder's state, so ask again after a step that may change it.
    static const AuthUser &userOf(const Device &device) {
        return device.auth->state().as<AuthState::Authenticated>()->user;
    }
    // The body of the newest metadata update: each match replaces the one before it. An empty
    // result means that no PUT was logged since the last clearRequests, which is how tests prove
    // that nothing was sent.
    QByteArray lastMetadataBody() const {
        QByteArray body;
        for (const testbackend::LoggedRequest &r : backend.requests())
            if (r.method == "PUT" && r.path == "/auth/v1/user") body = r.body;
        return body;
    }
    // The file is closed when the function returns, so the bytes are in place before an import
    // opens the path.
    void writeFile(const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Setting up a device compares its address with this one to choose the database name, so a
    // Device made elsewhere would share the name of b.
    Device a;
    Device b;
};

TEST_F(VaultTest, TheSetUpStoresItsMetadataInOrderKeepsTheNameAndTheKeyOnThisDevice) {
    setUpDevice(a);
    EXPECT_EQ(a.vault->view(), VaultHolder::View::setUp);
    // Drops the requests of the sign-in, so the log holds just what the set-up sends.
    backend.clearRequests();
    // The busy flag as it stands at each change signal, to show the state in the middle of the
    // set-up and not just after it.
    QList<bool> busy;
    QObject::connect(a.vault.get(), &VaultHolder::changed, [&] { busy << a.vault->busy(); });

    awaitTask(a.vault->generate());

    const QByteArray body = lastMetadataBody();
    // Matched against the raw bytes because a parsed QJsonObject does not keep the order of its
    // keys. The pattern allows exactly two fields, enc1 and then enc2KeyId, so a display name sent
    // along would fail. The id must be a version 4 UUID: its third group begins with 4, its fourth
    // with 8, 9, a or b.
    const QRegularExpression order(QStringLiteral(
        R"(^\{"data":\{"enc1":"[A-Za-z0-9+/=]+","enc2KeyId":"[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"\}\}$)"));
    EXPECT_TRUE(order.match(QString::fromUtf8(body)).hasMatch()) << body.toStdString();
    // The name was not in the request, so finding it here shows that the update was merged into
    // the metadata and did not replace it.
    const QJsonObject stored = backend.userMetadata(annId);
    EXPECT_EQ(stored.value("display_name").toString(), "Ann");
    // The signed-in user already carries the new fields, with no second checkSession in this test.
    const AuthUser &user = userOf(a);
    EXPECT_EQ(user.enc1, stored.value("enc1").toString());
    EXPECT_EQ(user.enc2KeyId, stored.value("enc2KeyId").toString());
    EXPECT_EQ(user.displayName, "Ann");
    ASSERT_TRUE(a.config->config().enc2);
    // The key kept on this device decrypts enc1, and what comes out is itself a vault secret. So
    // enc1 is a second secret wrapped with the local one, and the two must come from the same
    // set-up.
    TextCipher cipher(parseVaultSecret(*a.config->config().enc2));
    EXPECT_NO_THROW(parseVaultSecret(cipher.decryptWithVault(*user.enc1))) << "enc1 opens with the stored key";
    EXPECT_EQ(a.vault->view(), VaultHolder::View::done);
    // At least two signals: one that shows the vault busy and one after it.
    ASSERT_GE(busy.size(), 2);
    EXPECT_TRUE(busy.front()) << "busy while the metadata is sent";
    EXPECT_FALSE(a.vault->busy());
    EXPECT_TRUE(a.failures.isEmpty());
    expectNotLogged({*a.config->config().enc2});
}

// A 500 to the PUT leaves the outcome open, so the key must survive it. The view follows the
// user's metadata here and not the key: with a key stored but no enc1 it remains setUp.
TEST_F(VaultTest, AFailedMetadataUpdateIsShownAndTheKeyIsStoredAllTheSame) {
    setUpDevice(a);
    backend.injectFault(testbackend::BackendFault::respond("PUT", "/auth/v1/user", 500, R"({"message":"down"})"));
    awaitTask(a.vault->generate());
    EXPECT_EQ(a.failures.size(), 1);
    EXPECT_TRUE(a.config->config().enc2) << "the update may have reached the backend";
    EXPECT_EQ(a.vault->view(), VaultHolder::View::setUp) << "no enc1 yet: a new pair can be made";
    EXPECT_FALSE(a.vault->busy());
}

// Device a makes the vault and exports its key. Device b then refuses three spoiled copies of that
// file and takes the real one, all with the same VaultHolder, so a refusal must leave nothing
// behind that hinders the next try.
TEST_F(VaultTest, TheExportedFileImportsOnAnotherDeviceAndAChangedOneIsRefused) {
    setUpDevice(a);
    awaitTask(a.vault->generate());
    const QString keyId = *userOf(a).enc2KeyId;
    const QString enc2 = *a.config->config().enc2;

    // A cancelled save writes nothing.
    EXPECT_FALSE(awaitTask(a.vault->exportKey()));
    EXPECT_EQ(a.windowShown, 1) << "the window comes back after the dialog";
    a.savePath = a.dir.filePath("backup.enc2");
    ASSERT_TRUE(awaitTask(a.vault->exportKey()));
    QFile exported(*a.savePath);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QByteArray bytes = exported.readAll();
    // The whole file is compared, so the field order and the lack of spaces are fixed. The id goes
    // with the key so that an import can tell whether the file belongs to this account's vault.
    EXPECT_EQ(bytes, QStringLiteral(R"({"enc2Id":"%1","enc2":"%2"})").arg(keyId, enc2).toUtf8());
    // Qt reports owner, user, group and other rights in one hex digit each. The mask 0x0777 drops
    // the owner digit, which may be set beside the user's, and leaves 0x0600: the current user
    // reads and writes, group and others get nothing.
    EXPECT_EQ(exported.permissions() & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);

    // This device signs in after the set-up, so its metadata has the vault while its settings have
    // no key, and that leads to the import view.
    setUpDevice(b);
    EXPECT_EQ(b.vault->view(), VaultHolder::View::import);
    EXPECT_FALSE(b.vault->importInvalid());

    struct Refused {
        const char *name;
        QByteArray file;
    };
    QString changedKey = enc2;
    // The replacement differs from the first character whatever that is: an x becomes y, anything
    // else becomes x. The length stays, and so do the file's JSON and its id, so the key itself is
    // what must be found wrong.
    changedKey[0] = changedKey[0] == QLatin1Char('x') ? QLatin1Char('y') : QLatin1Char('x');
    // Each case spoils one thing. The bytes are copied first because replace changes the array it
    // is called on.
    const Refused refused[] = {
        {"another id", QByteArray(bytes).replace(keyId.toUtf8(), "11111111-2222-4333-8444-555555555555")},
        {"a changed key", QByteArray(bytes).replace(enc2.toUtf8(), changedKey.toUtf8())},
        {"not JSON", QByteArray("not json")},
    };
    for (const Refused &r : refused) {
        const QString path = b.dir.filePath(QString::fromLatin1(r.name) + ".enc2");
        writeFile(path, r.file);
        b.openPath = path;
        EXPECT_FALSE(awaitTask(b.vault->importKey())) << r.name;
        EXPECT_TRUE(b.vault->importInvalid()) << r.name;
        // A refused file must leave no key behind; a wrong one would open nothing and would still
        // count as a key on this device.
        EXPECT_EQ(b.config->config().enc2, std::nullopt) << r.name;
        EXPECT_EQ(b.vault->view(), VaultHolder::View::import);
    }

    b.openPath = a.savePath;
    // The good file clears the mark of the three refusals before it.
    ASSERT_TRUE(awaitTask(b.vault->importKey()));
    EXPECT_FALSE(b.vault->importInvalid());
    EXPECT_EQ(b.config->config().enc2, enc2);
    EXPECT_EQ(b.vault->view(), VaultHolder::View::done);
    // What one device encrypts the other reads.
    TextCipher onA(parseVaultSecret(enc2));
    TextCipher onB(parseVaultSecret(*b.config->config().enc2));
    EXPECT_EQ(onB.decryptWithVault(onA.encryptWithVault(QStringLiteral("from device A"))), "from device A");
    expectNotLogged({enc2});
}

// One page lives through all the states, and its texts are checked after each change. The page is
// never opened anew, so this also proves that it follows the vault by itself.
TEST_F(VaultTest, TheDialogShowsTheViewOfEachState) {
    setUpDevice(a, false);
    QWidget window;
    window.resize(900, 700);
    SnackbarHost *messenger = SnackbarHost::install(&window);
    int closed = 0;
    // The window owns the page. The close callback just counts, so the page stays usable after it
    // asks to be closed.
    auto *page = new VaultPage(
        a.vault, [&] { ++closed; }, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(page->shownView(), VaultHolder::View::nothing);
    EXPECT_EQ(page->actionButton(), nullptr);

    a.auth->continueWithoutAccount();
    EXPECT_EQ(page->shownView(), VaultHolder::View::nothing) << "the local mode has no vault";
    // Leaves the local mode again before the real sign-in.
    a.auth->setLocalSignedIn(false);
    awaitTask(a.client->signInWithPassword(kAnnEmail, kAnnPassword));
    a.auth->checkSession();
    // Checked without waiting: the page has already switched when checkSession returns.
    ASSERT_EQ(page->shownView(), VaultHolder::View::setUp);
    EXPECT_EQ(page->titleLabel()->text(), "Setting Up E2EE Vault");
    EXPECT_EQ(page->bannerLabel()->text(),
              "If you lose your E2EE key and do not have a backup, your encrypted data will be permanently "
              "inaccessible. Keep your key safe and backed up.");
    EXPECT_EQ(page->textLabel()->text(),
              "Generate your E2EE Vault key and save it in a secure location. You will need this key to set up "
              "other devices to access your encrypted information.");
    EXPECT_EQ(page->actionButton()->text(), "Generate E2EE Vault Key");
    EXPECT_LE(page->textLabel()->maximumWidth(), VaultPage::kContentWidth);

    // While the keys are made: "Generating...", disabled, and no close button.
    backend.injectFault(testbackend::BackendFault::delayed("PUT", "/auth/v1/user", std::chrono::milliseconds(300)));
    // The click returns while the update is still under way, and the delay of 300 ms on the PUT
    // holds the busy state long enough to be looked at.
    page->actionButton()->click();
    ASSERT_TRUE(waitUntil([&] { return a.vault->busy(); }));
    EXPECT_EQ(page->actionButton()->text(), "Generating...");
    EXPECT_FALSE(page->actionButton()->isEnabled());
    EXPECT_TRUE(page->closeButton()->isHidden());
    ASSERT_TRUE(waitUntil([&] { return page->shownView() == VaultHolder::View::done; }));
    EXPECT_EQ(page->titleLabel()->text(), "E2EE Vault");
    EXPECT_EQ(page->bannerLabel()->text(),
              "Congratulations, you have successfully configured the end-to-end encryption.");
    EXPECT_EQ(page->actionButton()->text(), "Export E2EE Vault Key");
    EXPECT_FALSE(page->closeButton()->isHidden());

    a.savePath = a.dir.filePath("key.enc2");
    page->actionButton()->click();
    ASSERT_TRUE(waitUntil([&] { return closed == 1; })) << "an export closes the dialog";
    // No snackbar may be showing, in which case the current entry is null; the comparison then
    // fails with an empty text in place of a crash.
    EXPECT_EQ(messenger->queue().current() ? messenger->queue().current()->text : QString(), "✅ Successfully exported");

    // The key gone from this device (as after a logout): the import view, its banner only after a refusal.
    awaitTask(a.config->setVaultKey(std::nullopt));
    ASSERT_EQ(page->shownView(), VaultHolder::View::import);
    EXPECT_EQ(page->titleLabel()->text(), "Import E2EE Vault Key");
    EXPECT_EQ(page->bannerLabel(), nullptr);
    EXPECT_EQ(page->actionButton()->text(), "Import E2EE Vault Key");
    // Valid JSON with neither an id nor a key, so it is refused for what it lacks.
    writeFile(a.dir.filePath("wrong.enc2"), "{}");
    a.openPath = a.dir.filePath("wrong.enc2");
    page->actionButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page->bannerLabel() != nullptr; }));
    EXPECT_EQ(page->bannerLabel()->text(), "⚠️ The imported key is invalid!");
    page->closeButton()->click();
    EXPECT_EQ(closed, 2);
}

// Every opening of the dialog in a window of one size has the same width, whatever the view
// and its texts: the content's 420 and the margins where the window has room, the window's
// room in a narrow one. Its close button is the program's icon button.
TEST_F(VaultTest, TheDialogKeepsOneWidthForOneWindowSize) {
    // Text widths depend on the font, so the program's own fonts are loaded before anything is
    // measured.
    loadAppFonts(appFontsFolder());
    setUpDevice(a);
    testsupport::AppliedTheme theme;
    theme.apply(theme::kDefaultSeedColor, theme::Brightness::light);
    std::vector<std::unique_ptr<QWidget>> windows;
    // One window with room for the full width and one too narrow for it.
    for (const int windowWidth : {1000, 400}) {
        windows.push_back(std::make_unique<QWidget>());
        windows.back()->resize(windowWidth, 720);
        windows.back()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.back().get()));
    }
    // Opens the dialog in `window`, waits until it shows `view` laid out and answers its width.
    const auto openedWidth = [&](QWidget &window, VaultHolder::View view) {
        DialogHost *host = DialogHost::forWindow(&window);
        openVaultDialog(&window, a.vault);
        auto *page = qobject_cast<VaultPage *>(host->topPanel());
        EXPECT_NE(page, nullptr);
        // An ASSERT cannot be used in a lambda that returns a value, so the failure is noted above
        // and a width that no dialog can have is returned.
        if (!page) return -1;
        EXPECT_TRUE(waitUntil([&] { return page->isVisible() && page->shownView() == view; }));
        // Handles the layout events still waiting, so the width read next is the settled one.
        QApplication::processEvents();
        const int width = page->width();
        expectProgramButton(page->closeButton(), theme.scheme, "the vault dialog's close button");
        page->closeButton()->click();
        // The next opening starts when this panel is gone; otherwise topPanel could still answer
        // the old page.
        EXPECT_TRUE(waitUntil([&] { return host->topPanel() == nullptr; }));
        return width;
    };
    // One list for each window, in the order they were made: the wide one first.
    QList<int> widths[2];
    const auto openEverywhere = [&](VaultHolder::View view) {
        for (int i = 0; i < 2; ++i) widths[i] << openedWidth(*windows[size_t(i)], view);
    };
    openEverywhere(VaultHolder::View::setUp);
    // The same view a second time: a reopened dialog must not differ in width from the first
    // opening.
    openEverywhere(VaultHolder::View::setUp);
    awaitTask(a.vault->generate());
    ASSERT_EQ(a.vault->view(), VaultHolder::View::done);
    openEverywhere(VaultHolder::View::done);
    awaitTask(a.config->setVaultKey(std::nullopt));
    openEverywhere(VaultHolder::View::import);
    openEverywhere(VaultHolder::View::import);
    // The content is 420 wide and the margins add 48, so the dialog measures 468. That fits a
    // window of 1000 but not one of 400, where the checks ask for one common width no larger than
    // the window.
    for (const int width : widths[0]) EXPECT_EQ(width, VaultPage::kContentWidth + 48) << "in the wide window";
    for (const int width : widths[1]) EXPECT_EQ(width, widths[1].front()) << "in the narrow window";
    EXPECT_LE(widths[1].front(), 400);
}

// In narrow windows each view of the dialog still shows its title, its text and its button
// whole, in the program's font: the title wraps, and a button too wide for one line shows its
// text on two.
TEST_F(VaultTest, EveryViewFitsANarrowWindow) {
    loadAppFonts(appFontsFolder());
    setUpDevice(a);
    // The pages belong to these windows, so the windows are kept for the whole test.
    std::vector<std::unique_ptr<QWidget>> windows;
    std::vector<VaultPage *> pages;
    for (const int width : {400, 340}) {
        windows.push_back(std::make_unique<QWidget>());
        windows.back()->resize(width, 720);
        windows.back()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.back().get()));
        openVaultDialog(windows.back().get(), a.vault);
        pages.push_back(windows.back()->findChild<VaultPage *>());
        ASSERT_NE(pages.back(), nullptr);
    }
    // Tells whether a widget is shown uncut. Its rectangle, in the page's coordinates, must lie
    // inside the page. A wrapping label must also be as high as its text needs at its present
    // width; any other widget must be at least as wide as its size hint. A button that wants 300
    // and gets 280 fails.
    const auto whole = [](VaultPage *page, QWidget *widget) {
        const QRect area(widget->mapTo(page, QPoint(0, 0)), widget->size());
        if (!page->rect().contains(area)) return false;
        // A wrapping label may be narrower than its hint and still show everything on more lines,
        // so its height decides.
        if (auto *label = qobject_cast<QLabel *>(widget); label && label->wordWrap())
            return label->heightForWidth(label->width()) <= area.height();
        return widget->sizeHint().width() <= area.width();
    };
    const auto expectWhole = [&](VaultHolder::View view, const QString &button) {
        for (VaultPage *page : pages) {
            // Names the window width in a failure message, since the same checks run for both
            // pages.
            SCOPED_TRACE(page->window()->width());
            ASSERT_TRUE(waitUntil([&] { return page->isVisible() && page->shownView() == view; }));
            // The widgets are asked for at each call and not held, so one that the page has
            // replaced in the meantime is not measured.
            const auto parts = [&] {
                return std::vector<QWidget *>{page->titleLabel(), page->textLabel(), page->actionButton()};
            };
            // The dialog is placed again once the new view is laid out.
            waitUntil([&] {
                // The wait may end without success and its result is not used: the checks after it
                // go through the parts again and name the text that is cut.
                for (QWidget *part : parts())
                    if (!whole(page, part)) return false;
                return true;
            });
            for (QWidget *part : parts()) {
                const QString text = qobject_cast<QLabel *>(part) ? qobject_cast<QLabel *>(part)->text()
                                                                  : qobject_cast<QPushButton *>(part)->text();
                EXPECT_TRUE(whole(page, part)) << text.toStdString();
            }
            // A button whose text was broken over two lines carries a newline; turned back into a
            // space, it compares equal to the one-line text.
            EXPECT_EQ(page->actionButton()->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), button);
        }
    };
    expectWhole(VaultHolder::View::setUp, QStringLiteral("Generate E2EE Vault Key"));
    // Just the first page is clicked, but both share one vault, so the second must reach the new
    // view as well.
    pages.front()->actionButton()->click();
    expectWhole(VaultHolder::View::done, QStringLiteral("Export E2EE Vault Key"));
    awaitTask(a.config->setVaultKey(std::nullopt));
    expectWhole(VaultHolder::View::import, QStringLiteral("Import E2EE Vault Key"));
}

// The stale device signed in before the other set up the vault: its copy of the metadata has
// none. Generating there reads the backend first, writes nothing over the vault, clears the key
// it kept from a set-up whose metadata never arrived, and leads to the import of the vault's key.
TEST_F(VaultTest, GeneratingOnADeviceWithAStaleCopyOfTheMetadataKeepsTheOtherDevicesVault) {
    // Both devices sign in before any vault exists, so each holds a copy of the metadata without
    // enc1.
    setUpDevice(a);
    setUpDevice(b);
    // B's own set-up fails at the metadata: B keeps a key of its own, the backend has no vault.
    backend.injectFault(testbackend::BackendFault::failTimes("PUT", "/auth/v1/user", 1, 500, R"({"message":"down"})"));
    awaitTask(b.vault->generate());
    ASSERT_EQ(b.failures.size(), 1);
    ASSERT_TRUE(b.config->config().enc2);
    // The failure of the first attempt is done with; the check at the end then speaks for the
    // second one alone.
    b.failures.clear();

    awaitTask(a.vault->generate());
    const QJsonObject vault = backend.userMetadata(annId);
    ASSERT_TRUE(vault.contains("enc1") && vault.contains("enc2KeyId"));
    ASSERT_EQ(b.vault->view(), VaultHolder::View::setUp) << "B's copy of the metadata has no vault";

    // Both earlier updates, the failed one of b and the good one of a, leave the log, so an empty
    // body below means that b's second attempt sent none.
    backend.clearRequests();
    awaitTask(b.vault->generate());
    EXPECT_EQ(lastMetadataBody(), QByteArray()) << "nothing is written over the vault";
    // The metadata is compared as a whole, so a change to any field would show.
    EXPECT_EQ(backend.userMetadata(annId), vault);
    EXPECT_EQ(b.vault->view(), VaultHolder::View::import);
    EXPECT_EQ(b.config->config().enc2, std::nullopt) << "B's own key opens nothing of the vault";
    // The refused set-up also brought b's copy of the user up to date; the import view depends on
    // that.
    EXPECT_EQ(userOf(b).enc2KeyId, vault.value("enc2KeyId").toString());
    EXPECT_FALSE(b.vault->busy());
    EXPECT_TRUE(b.failures.isEmpty());
    // The session keeps what the backend said, so a restart of B shows the import too.
    BackendClient restarted(BackendSettings{backend.url(), backend.apiKey()}, QStringLiteral("Quillet/test"),
                            b.dir.filePath("session.json"));
    // A new client on the same session file stands for the restarted program: it has the session
    // without signing in.
    ASSERT_TRUE(restarted.session());
    EXPECT_EQ(restarted.session()->user.value("user_metadata").toObject().value("enc1"), vault.value("enc1"));

    // A's key file opens the vault on B.
    a.savePath = a.dir.filePath("key.enc2");
    ASSERT_TRUE(awaitTask(a.vault->exportKey()));
    b.openPath = a.savePath;
    ASSERT_TRUE(awaitTask(b.vault->importKey()));
    EXPECT_EQ(b.config->config().enc2, a.config->config().enc2);
    EXPECT_EQ(b.vault->view(), VaultHolder::View::done);
}

// The GET that looks for an existing vault fails, so the set-up stops before it makes anything: no
// PUT and no stored key. This differs from a failed PUT, after which the key is kept because the
// vault may exist by then.
TEST_F(VaultTest, WhenTheBackendCannotSayWhetherAVaultExistsNoneIsMade) {
    setUpDevice(a);
    backend.clearRequests();
    backend.injectFault(testbackend::BackendFault::respond("GET", "/auth/v1/user", 500, R"({"message":"down"})"));
    awaitTask(a.vault->generate());
    EXPECT_EQ(lastMetadataBody(), QByteArray());
    EXPECT_FALSE(backend.userMetadata(annId).contains("enc1"));
    EXPECT_EQ(a.config->config().enc2, std::nullopt);
    EXPECT_EQ(a.failures.size(), 1);
    EXPECT_EQ(a.vault->view(), VaultHolder::View::setUp);
    EXPECT_FALSE(a.vault->busy());
}

// Rows pulled before the vault was open here: most open with the account's data secret, one
// was encrypted with another secret and one is damaged. Each row is decrypted on its own, the
// two stay as they were, and the log and the vault dialog say how many did not decrypt.
TEST_F(VaultTest, RowsThatDoNotDecryptStayEncryptedAndTheDialogSaysHowMany) {
    setUpDevice(a);
    // Fixed secrets: with the wrong one, this text's padding is always wrong.
    const VaultSecret data =
        parseVaultSecret(QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%-+-AAECAwQFBgcICQoLDA0ODw=="));
    const VaultSecret other =
        parseVaultSecret(QStringLiteral("Zr4!pL8@vK2#mQ6$tW9%xN3&bH7*cJ5^-+-DwsHAwEFCQ0RFRkdISUpLQ=="));
    TextCipher cipher(data);
    // Marks a row as encrypted without touching its text; the caller supplies the ciphertext. The
    // item is taken by value, so the caller's own is unchanged.
    const auto encryptedRow = [](ClipboardItem item) {
        item.encrypted = true;
        return item;
    };
    // Without its padding: no writer produces it.
    const QString damaged = cipher.encryptWithVault(QStringLiteral("damaged text")).chopped(2);
    // Checks what the test builds on: a text of the other secret must raise an error and not come
    // out as garbage, or row 1 would count as decrypted.
    ASSERT_THROW(
        TextCipher(data).decryptWithVault(TextCipher(other).encryptWithVault(QStringLiteral("another secret's text"))),
        CipherError);
    // Rows 0, 2 and 4 open with the account's secret, row 1 belongs to the other secret and row 3
    // is damaged. The failures stand between good rows, so a run that stopped at the first one
    // would leave rows 2 and 4 encrypted.
    QList<ClipboardItem> rows{
        encryptedRow(ClipboardItem::fromText(cipher.encryptWithVault(QStringLiteral("first text")))),
        encryptedRow(
            ClipboardItem::fromText(TextCipher(other).encryptWithVault(QStringLiteral("another secret's text")))),
        encryptedRow(ClipboardItem::fromUrl(QStringLiteral("https://example.org/"))),
        encryptedRow(ClipboardItem::fromText(damaged)),
        encryptedRow(ClipboardItem::fromText(cipher.encryptWithVault(QStringLiteral("last text")))),
    };
    // Row 2 was made from a plain address; its url field now gets the ciphertext, so the
    // decryption has to cover urls as well as texts.
    rows[2].url = cipher.encryptWithVault(QStringLiteral("https://example.org/a"));
    // Written straight to the database, past the data source that knows the encryptor, so the rows
    // are stored exactly as built. Keeping the id lets a row be found again and compared as a
    // whole.
    for (ClipboardItem &row : rows) row.id = a.db->clipboardItems().put(row);
    // The encryptor must be running with the account's secret before decryptAll can open anything.
    awaitTask(a.encryptor->startEncryptor(serializeVaultSecret(data)));

    QWidget window;
    window.resize(900, 700);
    SnackbarHost *messenger = SnackbarHost::install(&window);
    // Created before the decryption, so the page is there to hear its result.
    auto *page = new VaultPage(
        a.vault, [] {}, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto shownSnackbar = [&] {
        return messenger->queue().current() ? messenger->queue().current()->text : QString();
    };
    QList<OfflinePersistanceState> states;
    // Keeps each new state; the last one carries the number of failures.
    const Subscription listening =
        a.offline->listen([&](const OfflinePersistanceState &, const OfflinePersistanceState &now) { states << now; });

    awaitTask(a.offline->decryptAll());
    // Reads the row anew from the database at each call, so the checks see what was stored and not
    // the list above.
    const auto stored = [&](int i) { return *a.db->clipboardItems().get(rows[i].id); };
    EXPECT_EQ(stored(0).text, QStringLiteral("first text"));
    EXPECT_EQ(stored(2).url, QStringLiteral("https://example.org/a"));
    EXPECT_EQ(stored(4).text, QStringLiteral("last text"));
    for (const int i : {0, 2, 4}) EXPECT_FALSE(stored(i).encrypted) << i;
    // The whole row is compared: the ciphertext is the same and the row is still marked as
    // encrypted, so a later run can try it again.
    for (const int i : {1, 3}) EXPECT_EQ(stored(i), rows[i]) << i << ": left as it was";
    ASSERT_FALSE(states.isEmpty());
    ASSERT_TRUE(states.back().is<OfflinePersistanceState::Decrypted>());
    EXPECT_EQ(states.back().as<OfflinePersistanceState::Decrypted>()->failed, 2);
    EXPECT_TRUE(logged("2 of the stored texts could not be decrypted and stay encrypted"));
    // The message of a full success must not appear beside the one that counts failures.
    EXPECT_FALSE(logged("The stored texts are decrypted"));
    EXPECT_NE(page->shownView(), VaultHolder::View::rebuilding);
    EXPECT_EQ(shownSnackbar(), "2 of the stored texts could not be decrypted and stay encrypted.");

    // The text is shown in the language of the program.
    messenger->queue().clear();
    AppLocalization german;
    german.apply(QStringLiteral("de"));
    // The second run meets the same two rows, still encrypted, so the count is 2 again and the
    // language is all that differs. The queue was cleared before it, so the text read next comes
    // from this run.
    awaitTask(a.offline->decryptAll());
    EXPECT_EQ(
        shownSnackbar(),
        QString::fromUtf8("2 der gespeicherten Texte konnten nicht entschlüsselt werden und bleiben verschlüsselt."));
    expectNotLogged({serializeVaultSecret(data)});
}

// The key file's save dialog adds ".enc2" to a name typed without it before it asks about an
// existing file, so a file of that name is never replaced without the question.
TEST_F(VaultTest, TheSaveDialogAsksAboutAnExistingKeyFileTypedWithoutItsExtension) {
    // Qt's own dialogs are needed here: the test finds the file dialog, its name field and the
    // question box as widgets, which a native dialog does not offer.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeFile(folder.filePath("backup.enc2"), "an older key file");

    // The question the dialog asks is answered "Yes" once it shows (it runs a loop of its own).
    QString asked;
    // While the question runs its own loop, the test's code stands still inside it. A timer still
    // fires there, so it looks for the box every 20 ms and answers it.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                // The text is taken before the click, which closes the box.
                asked = box->text();
                box->button(QMessageBox::Yes)->click();
                answer.stop();
            }
    });
    answer.start();

    // The task starts at once and waits for the dialog's answer; it is kept here while the test
    // works the dialog.
    QCoro::Task<Opt<QString>> saving = saveKeyFile(QStringLiteral("quillet-e2ee-vault-key.enc2"), "enc2");
    QFileDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "vaultKeySaveDialog" && widget->isVisible())
                dialog = qobject_cast<QFileDialog *>(widget);
        return dialog != nullptr;
    }));
    // The name Qt gives to the line edit in its own file dialog.
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "quillet-e2ee-vault-key.enc2");
    // Leads to the folder with the older backup.enc2, so the name typed next meets an existing
    // file once the extension is added.
    dialog->setDirectory(folder.path());
    name->setText(QStringLiteral("backup"));
    // Queued: the dialog's question runs a loop of its own, inside the accept.
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    // Waiting here runs the event loop, in which the queued accept, the question and the timer's
    // answer take place. The task can be moved but not copied.
    const Opt<QString> path = awaitTask(std::move(saving));
    // The question names the file with its extension, which shows that ".enc2" was added before
    // the check for an existing file.
    EXPECT_TRUE(asked.contains("backup.enc2")) << asked.toStdString();
    EXPECT_EQ(path, folder.filePath("backup.enc2"));
}

} // namespace
