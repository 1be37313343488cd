// The end-to-end encryption as the program wires it: the real registrations over a fresh data
// folder, the root listeners, a signed-in account whose metadata holds enc1, and the settings
// that carry the vault key.

#include "app/support/RunningApp.h"
#include "base/i18n/AppLocalization.h"
#include "base/registry/AppRegistry.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/vault/EncryptorService.h"
#include "cloud/vault/TextCipher.h"
#include "store/repository/ClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "store/worker/WorkerRegistry.h"
#include "support/AwaitTask.h"
#include "ui/browser/actions/CardRoutes.h"
#include "ui/common/SnackbarHost.h"
#include "ui/common/SnackbarQueue.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Every line any category logs while it lives, from any thread.
class EveryLogLine {
public:
    // The pointer is set before the handler is installed, so the first line logged already finds
    // its capture. The destructor goes the other way round. The pointer is shared, so one capture
    // may live at a time.
    EveryLogLine() {
        current() = this;
        m_previous = qInstallMessageHandler(&EveryLogLine::handle);
    }
    ~EveryLogLine() {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    // Returns a copy taken under the lock, so a test can walk the lines while other threads go on
    // logging.
    QStringList lines() const {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }

private:
    // Qt's message handler is a plain function without an object, so it reaches the living capture
    // through this static pointer.
    static EveryLogLine *&current() {
        static EveryLogLine *capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (EveryLogLine *capture = current()) {
            QMutexLocker lock(&capture->m_mutex);
            // The category goes in front of the message, so a secret in either would be found. A
            // null category becomes an empty prefix.
            capture->m_lines << QString::fromLatin1(context.category ? context.category : "") + QStringLiteral(": ") +
                                    message;
            // The line is passed on as well, so the usual log output is not swallowed while a
            // capture lives.
            if (capture->m_previous) capture->m_previous(type, context, message);
        }
    }
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// Works with the services and the root listeners alone; the root itself is not started. Two
// secrets form a chain: the vault key opens enc1, enc1 holds the data secret, and the data secret
// encrypts the rows. Tests leave out or swap one link and look at what the encryptor then does.
class RootEncryptionTest : public ::testing::Test, protected RunningApp {
protected:
    void SetUp() override {
        registerServices();
        config = locator.get<AppConfigHolder>();
        offline = locator.get<OfflinePersistanceHolder>();
        // Without a delay the bulk decryption after a settings change does not hold up the tests.
        offline->setDecryptDelay(std::chrono::milliseconds(0));
        encryptor = locator.get<EncryptorService>();
        // The load is awaited before the listeners exist, so what they react to later comes from
        // the test's own changes.
        awaitTask(config->loadConfig());
        listeners = locator.get<AppRegistry>()->createRootListeners();
        // What the account's metadata would carry: the data secret in serialized form, encrypted
        // with the vault key.
        enc1 = TextCipher(vault).encryptWithVault(serializeVaultSecret(data));
    }
    // The listeners and the fixture's shared pointers go first, because they would keep the
    // services alive beyond the shutdown. The wait at the end then shows that no worker is left
    // running for the next test.
    void TearDown() override {
        listeners.clear();
        encryptor.reset();
        offline.reset();
        config.reset();
        shutDown();
        EXPECT_TRUE(waitUntil([] { return WorkerRegistry::instance().liveCount() == 0; }));
    }
    // Puts the auth holder straight into the signed-in state without a backend. Passing nullopt
    // gives an account that has no enc1.
    void signIn(Opt<QString> userEnc1) {
        AuthUser user;
        user.userId = QStringLiteral("user-1");
        user.email = QStringLiteral("ann@example.org");
        user.enc1 = std::move(userEnc1);
        locator.get<AuthHolder>()->emitAuthenticated(user, QStringLiteral("access-token"));
    }
    // A row as a pull stores it before the vault is open here: the text encrypted.
    ClipboardItem storeEncrypted(const QString &text) {
        // The text is encrypted with the data secret, not with the vault key, which protects that
        // secret alone.
        ClipboardItem item = ClipboardItem::fromText(TextCipher(data).encryptWithVault(text));
        item.encrypted = true;
        item.serverId = 99;
        // Written through the repository and not through the holder, so the row appears in the
        // store without a save by the user.
        const Result<ClipboardItem> stored = awaitTask(locator.get<ClipboardRepository>("offline")->create(item));
        return stored.value();
    }
    // Reads the row afresh, since a copy a test already holds does not follow the store. The row
    // must exist.
    ClipboardItem storedItem(qint64 id) {
        return *awaitTask(locator.get<ClipboardRepository>("offline")->get(id)).value();
    }
    // The state tells that a bulk decryption has ended, not that it opened a row: it also comes
    // while the encryptor is off.
    bool waitForDecrypted() {
        return waitUntil([&] { return offline->state().is<OfflinePersistanceState::Decrypted>(); });
    }
    // None of the secrets, in any form, nor the word enc1.
    void expectNoSecretIn(const QStringList &lines, QStringList secrets = {}) {
        // The key and the iv are searched for on their own as well as in their serialized form, so
        // a partial leak is found too.
        secrets << serializeVaultSecret(vault) << vault.key << vault.iv << serializeVaultSecret(data) << data.key
                << data.iv << enc1 << QStringLiteral("enc1");
        for (const QString &line : lines)
            for (const QString &secret : secrets) EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }

    // Both secrets are generated anew for each test and are independent of each other, so mixing
    // them up makes a decryption fail.
    const VaultSecret vault = generateVaultSecret();
    const VaultSecret data = generateVaultSecret();
    QString enc1;
    std::shared_ptr<AppConfigHolder> config;
    std::shared_ptr<OfflinePersistanceHolder> offline;
    std::shared_ptr<EncryptorService> encryptor;
    std::vector<std::unique_ptr<QObject>> listeners;
};

} // namespace

TEST_F(RootEncryptionTest, TheVaultKeyOpensTheAccountsDataSecretAndDecryptsTheStoredRows) {
    // Declared first, so that it records the whole test, from signing in to switching the
    // encryption off.
    EveryLogLine log;
    // Code that asks for the item encryption gets the very object the listeners start, so there is
    // one running state and not two.
    EXPECT_EQ(locator.get<ItemEncryption>().get(), static_cast<ItemEncryption *>(encryptor.get()));
    const ClipboardItem stored = storeEncrypted(QStringLiteral("a text from another device"));
    signIn(enc1);

    awaitTask(config->setAutoEncrypt(true));
    // Active follows the setting, running needs a secret: here the first is true while the second
    // is still false.
    EXPECT_TRUE(encryptor->isActive());
    EXPECT_FALSE(encryptor->isRunning()) << "no vault key on this device yet";

    // Sets the chain off: the listener opens enc1 with this key, starts the encryptor with the
    // data secret found in it, and the stored rows are then decrypted.
    awaitTask(config->setVaultKey(serializeVaultSecret(vault)));
    ASSERT_TRUE(waitForDecrypted());
    EXPECT_TRUE(encryptor->isRunning());
    const ClipboardItem opened = storedItem(stored.id);
    EXPECT_FALSE(opened.encrypted);
    EXPECT_EQ(opened.text, QStringLiteral("a text from another device"));

    // The running encryptor is the one pushes use, with the data secret.
    EXPECT_EQ(awaitTask(encryptor->encryptText(QStringLiteral("abc"))),
              TextCipher(data).encryptWithVault(QStringLiteral("abc")));
    awaitTask(config->setAutoEncrypt(false));
    EXPECT_FALSE(encryptor->isActive());
    expectNoSecretIn(log.lines());
}

TEST_F(RootEncryptionTest, AVaultKeyThatDoesNotOpenEnc1StartsNothingAndSaysSoWithoutTheKeys) {
    EveryLogLine log;
    const ClipboardItem stored = storeEncrypted(QStringLiteral("stays encrypted"));
    // The content is the right data secret, but it is locked with a freshly generated key, so the
    // mismatch of the keys is the one thing wrong.
    const QString foreignEnc1 = TextCipher(generateVaultSecret()).encryptWithVault(serializeVaultSecret(data));
    signIn(foreignEnc1);
    awaitTask(config->setVaultKey(serializeVaultSecret(vault)));
    // Nothing else changes when the key does not fit, so the log line is the sign that the attempt
    // is over. Checking at once that nothing runs could pass before it was made.
    ASSERT_TRUE(waitUntil([&] {
        for (const QString &line : log.lines())
            if (line.contains(QStringLiteral("does not open"))) return true;
        return false;
    }));
    EXPECT_FALSE(encryptor->isRunning());
    EXPECT_TRUE(storedItem(stored.id).encrypted);

    // A malformed vault key is told as well.
    awaitTask(config->setVaultKey(QStringLiteral("not a vault key")));
    ASSERT_TRUE(waitUntil([&] {
        for (const QString &line : log.lines())
            if (line.contains(QStringLiteral("vault key in the settings cannot be read"))) return true;
        return false;
    }));
    EXPECT_FALSE(encryptor->isRunning());
    // The foreign enc1 is handed in separately, because the helper knows only the fixture's own.
    expectNoSecretIn(log.lines(), QStringList{foreignEnc1});
}

TEST_F(RootEncryptionTest, WithoutAnAccountOrEnc1TheEncryptorIsNotStarted) {
    storeEncrypted(QStringLiteral("x"));
    // Not signed in: the encryptor stays off, the bulk decryption still runs (and changes nothing).
    awaitTask(config->setVaultKey(serializeVaultSecret(vault)));
    ASSERT_TRUE(waitForDecrypted());
    EXPECT_FALSE(encryptor->isRunning());

    signIn(std::nullopt);
    // Switching this setting makes the listener act again, now with an account but without enc1,
    // so there is still no data secret to start with.
    awaitTask(config->setAutoEncrypt(true));
    EXPECT_FALSE(encryptor->isRunning());
}

TEST_F(RootEncryptionTest, TappingAnEncryptedCardDecryptsItAndStoresItAsSynced) {
    const ClipboardItem stored = storeEncrypted(QStringLiteral("tap to open"));
    CardActions actions;
    addCardRoutes(actions, locator, nullptr);
    ASSERT_TRUE(actions.decryptItemChecked);

    // No vault key on this device: nothing changes.
    actions.decryptItemChecked(nullptr, stored);
    EXPECT_TRUE(storedItem(stored.id).encrypted);

    // The vault key arrives while the encryptor is off (signed out): the bulk decryption
    // changes nothing, and the card stays encrypted until it is tapped.
    awaitTask(config->setVaultKey(serializeVaultSecret(vault)));
    ASSERT_TRUE(waitForDecrypted());
    EXPECT_TRUE(storedItem(stored.id).encrypted);
    // Started by hand with the data secret, because no account is signed in whose enc1 could be
    // opened.
    awaitTask(encryptor->startEncryptor(serializeVaultSecret(data)));
    // The state is copied out in the callback, as the holder may have moved on to another one by
    // the time the test looks.
    std::optional<OfflinePersistanceState::Saved> saved;
    auto listening = offline->listen([&](const OfflinePersistanceState &, const OfflinePersistanceState &now) {
        if (const auto *s = now.as<OfflinePersistanceState::Saved>()) saved = *s;
    });
    actions.decryptItemChecked(nullptr, stored);
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }));
    EXPECT_TRUE(saved->synced) << "it came from the account and is not pushed back";
    EXPECT_EQ(saved->item.id, stored.id);
    const ClipboardItem opened = storedItem(stored.id);
    EXPECT_FALSE(opened.encrypted);
    EXPECT_EQ(opened.text, QStringLiteral("tap to open"));
}

// A card that stays encrypted after a tap says why, in the language of the program: the
// encryptor is not running, or the item has no text or link that could be decrypted (a file
// item marked encrypted by a peer: only texts and links are ever encrypted).
TEST_F(RootEncryptionTest, ACardThatStaysEncryptedSaysWhyInTheProgramsLanguage) {
    QWidget window;
    SnackbarHost *messenger = SnackbarHost::install(&window);
    const auto shown = [messenger] {
        return messenger->queue().current() ? messenger->queue().current()->text : QString();
    };
    CardActions actions;
    addCardRoutes(actions, locator, nullptr);
    awaitTask(config->setVaultKey(serializeVaultSecret(vault)));
    ASSERT_TRUE(waitForDecrypted());
    // Stored after the bulk decryption has ended, so that run cannot have touched it.
    const ClipboardItem text = storeEncrypted(QStringLiteral("still locked"));
    ClipboardItem fileItem =
        ClipboardItem::fromFile(QStringLiteral("/tmp/report.pdf"), QStringLiteral("pdf"),
                                QStringLiteral("application/pdf"), QStringLiteral("report.pdf"), 10);
    fileItem.encrypted = true;
    const ClipboardItem file = awaitTask(locator.get<ClipboardRepository>("offline")->create(fileItem)).value();

    struct Case {
        const char *name;
        ClipboardItem item;
        bool running;
        const char *language;
        QString text;
    };
    const QString noCipherText = QStringLiteral("This item holds no encrypted text or link to decrypt.");
    // With the encryptor off, the file still gets the message about its content. The kind of item
    // therefore decides before the state of the encryptor does.
    const Case cases[] = {
        {"a text, the encryptor off", text, false, "en", QStringLiteral("Encryptor is not running")},
        {"a file, the encryptor off", file, false, "en", noCipherText},
        {"a file, the encryptor on", file, true, "en", noCipherText},
        {"a text, the encryptor off, in German", text, false, "de",
         QString::fromUtf8("Der Verschlüsselungsdienst läuft nicht")},
        {"a file, in Spanish", file, true, "es",
         QString::fromUtf8("Este elemento no contiene ningún texto ni enlace cifrado que descifrar.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the encryptor into the state the case asks for, whatever the case before left, so
        // the rows do not depend on their order.
        if (c.running && !encryptor->isRunning()) awaitTask(encryptor->startEncryptor(serializeVaultSecret(data)));
        if (!c.running && encryptor->isRunning()) encryptor->stopEncryptor();
        AppLocalization language;
        language.apply(QString::fromLatin1(c.language));
        // The second and third case expect the same text. Without clearing, the bar of the earlier
        // tap would end the wait and pass for the answer to this one.
        messenger->queue().clear();
        actions.decryptItemChecked(nullptr, c.item);
        EXPECT_TRUE(waitUntil([&] { return !shown().isEmpty(); }));
        EXPECT_EQ(shown(), c.text);
        EXPECT_TRUE(storedItem(c.item.id).encrypted);
    }
}
