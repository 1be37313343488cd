// End-to-end encryption across two devices of one account, each a real program with a data
// folder and a home of its own against the test backend. Device A sets up the vault on the
// "Encryption" tab, exports its key file through the file dialog, turns "Encrypt Clipboard" on
// and copies a text: the account's row holds only cipher text. Device B signs in, imports the
// key file, and shows the pulled text in the clear: Enter on its card puts it on the clipboard.

#include "AppProcess.h"
#include "cloud/backend/BackendClient.h"
#include "cloud/vault/TextCipher.h"
#include "cloud/vault/VaultSecret.h"
#include "model/AppConfig.h"
#include "servers/backend/TestBackend.h"
#include "servers/ntp/TestNtpServer.h"
#include "support/AwaitTask.h"
#include "support/X11TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

constexpr std::chrono::milliseconds kLimit{30000};

// Answers the file dialog the program shows with `path`, typed into its file name field. The
// field completes a path that exists with a list of its own: a Return then takes the
// completion, and the next one the path.
bool answerFileDialog(AppProcess &app, const QString &path) {
    const std::optional<ShownWidget> field = app.waitForShown(QStringLiteral("fileNameEdit"), kLimit);
    if (!field) return false;
    const QString window = QString::fromLatin1(field->window);
    runTool("xdotool", {"windowactivate", "--sync", window});
    if (!clickShown(app, QStringLiteral("fileNameEdit"), kLimit)) return false;
    runTool("xdotool", {"key", "--window", window, "ctrl+a", "BackSpace"});
    runTool("xdotool", {"type", "--window", window, "--delay", "5", path});
    const auto closed = [&](std::chrono::milliseconds limit) {
        return waitUntil(
            [&] { return !app.waitForShown(QStringLiteral("fileNameEdit"), std::chrono::milliseconds(0)); }, limit);
    };
    for (int attempt = 0; attempt < 5; ++attempt) {
        runTool("xdotool", {"key", "--window", window, "Return"});
        if (closed(std::chrono::milliseconds(3000))) return true;
    }
    return false;
}

// The stored settings of `dataFolder`; none while they cannot be read.
std::optional<AppConfig> storedConfigIn(const QString &dataFolder) {
    return storedIn(dataFolder, [](ObjectDatabase &db) -> std::optional<AppConfig> {
        const QList<AppConfig> all = db.appConfigs().query().findAll();
        if (all.isEmpty()) return std::nullopt;
        return all.first();
    });
}

// One device: a home and a data folder of its own, signed in to the account before its start.
struct Device {
    Device(testbackend::TestBackend &backend, const QString &ntpHost) {
        EXPECT_TRUE(home.isValid());
        EXPECT_TRUE(QDir().mkpath(dataFolder()));
        BackendClient client(BackendSettings{backend.url(), backend.apiKey()}, QStringLiteral("Quillet/test"),
                             QDir(dataFolder()).filePath(QStringLiteral("session.json")));
        awaitTask(client.signInWithPassword(QStringLiteral("ann@example.org"), QStringLiteral("correct horse")));
        environment = withBackend(appTestEnvironment(home.path()), backend.url(), backend.apiKey(), ntpHost);
    }
    QString dataFolder() const { return home.filePath(QStringLiteral("data")); }
    QTemporaryDir home;
    QProcessEnvironment environment;
};

// Starts `app` signed in and opens the vault dialog from the "Encryption" tab; answers the
// main window, empty when a step did not come (it is reported).
QByteArray openVault(AppProcess &app) {
    const QByteArray window = openSettings(app, "Auth State Authenticated");
    if (window.isEmpty()) return {};
    if (!clickShown(app, QStringLiteral("settingsTabs[3]"), kLimit)) return {};
    if (!clickShown(app, QStringLiteral("EncryptionVaultTile/EncryptionVaultRow"), kLimit)) return {};
    if (!app.waitForShown(QStringLiteral("VaultPage/vaultAction"), kLimit)) return {};
    return window;
}

using VaultEndToEndTest = WindowManagedAppTest;

TEST_F(VaultEndToEndTest, AKeyExportedOnOneDeviceOpensTheEncryptedTextOnTheOther) {
    testbackend::TestBackend backend;
    ASSERT_TRUE(backend.start());
    testntp::TestNtpServer ntp;
    ASSERT_TRUE(ntp.start());
    const QString userId = backend.addUser(QStringLiteral("ann@example.org"), QStringLiteral("correct horse"),
                                           QJsonObject{{"display_name", "Ann"}});
    const QString text = QStringLiteral("the secret recipe: 3 eggs");
    const QString keyFile = home.filePath(QStringLiteral("keys/ann.enc2"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(keyFile).path()));

    Device a(backend, ntp.hostSetting());
    {
        AppProcess app(a.environment);
        const QByteArray window = openVault(app);
        ASSERT_FALSE(window.isEmpty()) << app.log().toStdString();
        // Set up: the keys are made and the account's metadata gets them; the dialog shows its
        // rebuilding view until the history is read again with the new key.
        qsizetype before = app.log().size();
        ASSERT_TRUE(clickShown(app, QStringLiteral("VaultPage/vaultAction")));
        ASSERT_TRUE(waitForLogs(app, before, "The vault is set up", "The stored texts are decrypted", kLimit))
            << app.log().toStdString();
        ASSERT_TRUE(waitUntil(
            [&] {
                const std::optional<AppConfig> stored = storedConfigIn(a.dataFolder());
                return stored && stored->enc2 && !stored->enc2->isEmpty();
            },
            kLimit))
            << app.log().toStdString();
        EXPECT_TRUE(backend.userMetadata(userId).contains(QStringLiteral("enc1")));
        EXPECT_EQ(backend.userMetadata(userId).value(QStringLiteral("display_name")).toString(), "Ann");

        // Export: the save dialog gets the path, the key file is written, the dialog closes.
        ASSERT_TRUE(clickShown(app, QStringLiteral("VaultPage/vaultAction")));
        ASSERT_TRUE(answerFileDialog(app, keyFile)) << app.log().toStdString();
        ASSERT_TRUE(app.waitForLog("The vault key was exported")) << app.log().toStdString();
        EXPECT_FALSE(QFileInfo(keyFile).permissions().testAnyFlags(QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                                   QFileDevice::WriteGroup | QFileDevice::WriteOther))
            << "only the owner reads the key file";
        ASSERT_TRUE(waitUntil(
            [&] { return !app.waitForShown(QStringLiteral("VaultPage"), std::chrono::milliseconds(0)); }, kLimit));

        // "Encrypt Clipboard" on, then a copy. The changed setting has the history read again
        // first.
        before = app.log().size();
        ASSERT_TRUE(clickShown(app, QStringLiteral("EncryptClipboardTile/tileSwitch")));
        ASSERT_TRUE(waitUntil([&] { return app.log().mid(before).contains("The stored texts are decrypted"); }, kLimit))
            << app.log().toStdString();
        ASSERT_TRUE(waitUntil(
            [&] {
                const std::optional<AppConfig> stored = storedConfigIn(a.dataFolder());
                return stored && stored->autoEncrypt;
            },
            kLimit))
            << app.log().toStdString();
        OwnerProcess copier;
        ASSERT_TRUE(copier.startXclip(text.toUtf8()));
        ASSERT_TRUE(waitUntil([&] { return backend.rows(QStringLiteral("clipboard_items")).size() == 1; }, kLimit))
            << app.log().toStdString();
        copier.stop();
        EXPECT_EQ(app.stop(), 0) << app.log().toStdString();
    }

    // The account holds cipher text only, which the exported key opens.
    const QJsonObject row = backend.rows(QStringLiteral("clipboard_items"))[0].toObject();
    EXPECT_TRUE(row.value(QStringLiteral("encrypted")).toBool());
    const QString cipherText = row.value(QStringLiteral("text")).toString();
    EXPECT_FALSE(cipherText.contains(QStringLiteral("secret")));
    QFile exported(keyFile);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QJsonObject key = QJsonDocument::fromJson(exported.readAll()).object();
    const QString enc1 = backend.userMetadata(userId).value(QStringLiteral("enc1")).toString();
    const QString dataSecret =
        TextCipher(parseVaultSecret(key.value(QStringLiteral("enc2")).toString())).decryptWithVault(enc1);
    EXPECT_EQ(TextCipher(parseVaultSecret(dataSecret)).decryptWithVault(cipherText), text);

    // With device A's copier gone nothing is on the clipboard for device B to record as its own.
    Device b(backend, ntp.hostSetting());
    AppProcess app(b.environment);
    const QByteArray window = openVault(app);
    ASSERT_FALSE(window.isEmpty()) << app.log().toStdString();
    // The pull brought the row while the key was missing: it is stored as it came.
    ASSERT_TRUE(waitUntil([&] { return storedItemsIn(b.dataFolder()).size() == 1; }, kLimit))
        << app.log().toStdString();

    // Import: the open dialog gets the path, the key is checked and stored, and the history is
    // read again with it.
    const qsizetype before = app.log().size();
    ASSERT_TRUE(clickShown(app, QStringLiteral("VaultPage/vaultAction")));
    ASSERT_TRUE(answerFileDialog(app, keyFile)) << app.log().toStdString();
    ASSERT_TRUE(waitForLogs(app, before, "The vault key was imported", "The stored texts are decrypted", kLimit))
        << app.log().toStdString();
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::optional<AppConfig> stored = storedConfigIn(b.dataFolder());
            return stored && stored->enc2 == key.value(QStringLiteral("enc2")).toString();
        },
        kLimit))
        << app.log().toStdString();
    ASSERT_TRUE(waitUntil(
        [&] {
            const QList<ClipboardItem> items = storedItemsIn(b.dataFolder());
            return items.size() == 1 && items[0].text == text;
        },
        kLimit))
        << app.log().toStdString();
    ASSERT_TRUE(clickShown(app, QStringLiteral("VaultPage/vaultClose")));

    // The home page shows the text: its only card, chosen with a click, is copied with Enter.
    const qsizetype home = app.log().size();
    runTool("xdotool", {"windowactivate", "--sync", QString::fromLatin1(window)});
    runTool("xdotool", {"key", "ctrl+d"});
    ASSERT_TRUE(waitUntil([&] { return app.log().mid(home).contains("go /home"); }, kLimit)) << app.log().toStdString();
    ASSERT_TRUE(clickShown(app, QStringLiteral("clipboardListView[0]")));
    const bool copied = copyFocusedCard(window, text.toUtf8());
    EXPECT_TRUE(copied) << "the clipboard holds \"" << clipboardText().toStdString() << "\"\n"
                        << app.log().toStdString();
    EXPECT_EQ(app.stop(), 0) << app.log().toStdString();
}

} // namespace
