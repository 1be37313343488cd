/*
 * Exercises the service that encrypts and decrypts texts on a worker thread, through its life from
 * start to stop, forget and restart. A request is handed to the worker and stays pending until the
 * event loop delivers the reply, so calls made without awaiting pile up in a known state, which
 * many tests use. Three things decide an answer: whether a secret is set, whether a worker runs or
 * is starting, and whether encryption is active. The fixture's service begins with none of them.
 * The last test drives the worker's own state directly, without a thread.
 */
#include "cloud/vault/EncryptorService.h"
#include "cloud/vault/EncryptorWorker.h"
#include "cloud/vault/TextCipher.h"
#include "cloud/vault/VaultErrors.h"
#include "store/worker/WorkerRegistry.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QThread>

#include <vector>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

const QString kDataSecret = QStringLiteral("Zy0(aB1)cD2_eF3=gH4?iJ5:kL6;mN7~-+-//79/Pv6+fj39vX08/Lx8A==");
// Well formed like the first but different, for the tests of a wrong or replaced secret.
const QString kOtherSecret = QStringLiteral("Qx7#mK2$vL9@pR4&tW8*zN1!bH5^cJ3%-+-AAECAwQFBgcICQoLDA0ODw==");

// The message of the EncryptorError (or other Error) the task ends with; empty when it succeeds.
template <typename T> QString errorOf(QCoro::Task<T> task) {
    try {
        awaitTask(std::move(task));
    } catch (const Error &error) {
        // The type name tells a refusal by the service (EncryptorError) from a failure while a
        // text or secret was processed (CipherError, VaultSecretError). Exceptions that are not an
        // Error pass through and fail the test.
        return error.typeName() + QStringLiteral(": ") + error.message();
    }
    return {};
}

ClipboardItem textItem(const QString &text) {
    ClipboardItem item = ClipboardItem::fromText(text);
    // The ids 7 here and 8 for links are checked after encrypting, to show that the other fields
    // of an item survive.
    item.id = 7;
    return item;
}

ClipboardItem urlItem(const QString &url) {
    ClipboardItem item = ClipboardItem::fromUrl(url);
    item.id = 8;
    return item;
}

class EncryptorServiceTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Destroying the service ends its worker, but the thread finishes in its own time. The
        // registry is one instance for the whole process, so a leftover worker would show up in
        // the names and counts of the next test.
        service.reset();
        // Every worker thread a test started is gone before the next test.
        EXPECT_TRUE(waitUntil([] { return WorkerRegistry::instance().liveCount() == 0; }))
            << WorkerRegistry::instance().liveNames().join(", ").toStdString();
    }
    void start(const QString &secret = kDataSecret) {
        awaitTask(service->startEncryptor(secret));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(service->isRunning());
    }
    std::unique_ptr<EncryptorService> service = std::make_unique<EncryptorService>();
};

} // namespace

TEST_F(EncryptorServiceTest, StartsItsNamedWorkerAndAnswersInTheSharedFormat) {
    EXPECT_FALSE(service->isRunning());
    start();
    // The whole list is compared, so a second worker would be noticed too.
    EXPECT_EQ(WorkerRegistry::instance().liveNames(), QStringList({"Worker: Encryptor Worker"}));
    service->setActive(true);
    // Fixed cipher texts pin the format, so data encrypted elsewhere stays readable. The three
    // letters are padded to one 8-byte segment, which makes twelve Base64 characters.
    EXPECT_EQ(awaitTask(service->encryptText(QStringLiteral("abc"))), QStringLiteral("YMrLlQB0NFc="));
    EXPECT_EQ(awaitTask(service->decryptText(QStringLiteral("RtprLMbuVHJp+h7s0MeCnw=="))), QStringLiteral("Grüße ✓"));
    // Only the round trip is checked here; the text adds a character outside the basic plane and a
    // length of several segments.
    const QString text = QStringLiteral("a longer text with ümlauts, 😀 and more than one segment");
    EXPECT_EQ(awaitTask(service->decryptText(awaitTask(service->encryptText(text)))), text);
}

TEST_F(EncryptorServiceTest, RefusesRequestsBeforeItsStartWhileInactiveAndAfterItsStop) {
    struct Step {
        const char *when;
        QString encrypt;
        QString decrypt;
    };
    const QString noSecret = QStringLiteral("EncryptorError: Secret is not set");
    const QString notRunning = QStringLiteral("EncryptorError: Encryptor is not running");
    const QString inactive = QStringLiteral("EncryptorError: Encryption is not active");

    service->setActive(true);
    // Encryption is already active, so the missing secret is the one reported, ahead of the
    // missing worker.
    EXPECT_EQ(errorOf(service->encryptText(QStringLiteral("abc"))), noSecret) << "before the start";
    EXPECT_EQ(errorOf(service->decryptText(QStringLiteral("YMrLlQB0NFc="))), noSecret) << "before the start";

    start();
    // Secret and worker are both there now, leaving the inactive state as the only reason to
    // refuse. It stops encryption alone: texts encrypted earlier must stay readable after the
    // setting is turned off.
    service->setActive(false);
    EXPECT_EQ(errorOf(service->encryptText(QStringLiteral("abc"))), inactive) << "inactive";
    EXPECT_EQ(awaitTask(service->decryptText(QStringLiteral("YMrLlQB0NFc="))), QStringLiteral("abc")) << "inactive";

    service->setActive(true);
    service->stopEncryptor();
    EXPECT_FALSE(service->isRunning());
    // The message is no longer the one about the secret: a stop ends the worker but keeps the
    // secret, unlike forgetEncryptor.
    EXPECT_EQ(errorOf(service->encryptText(QStringLiteral("abc"))), notRunning) << "after the stop";
    EXPECT_EQ(errorOf(service->decryptText(QStringLiteral("YMrLlQB0NFc="))), notRunning) << "after the stop";
    service->stopEncryptor(); // a second stop changes nothing
    EXPECT_FALSE(service->isRunning());
}

TEST_F(EncryptorServiceTest, ParallelRequestsEachGetTheirOwnAnswer) {
    start();
    service->setActive(true);
    // Works out the expected answers in the test's own thread, independently of the service and
    // its worker.
    TextCipher reference(parseVaultSecret(kDataSecret));
    std::vector<QCoro::Task<QString>> running;
    QStringList texts;
    for (int i = 0; i < 200; ++i) {
        // The number makes each text unique and the repetition varies its length, so a swapped
        // answer cannot go unnoticed. For i = 9 the text is repeated 9 % 7 + 1 = 3 times and, 9
        // being odd, gets encrypted.
        texts << QStringLiteral("text number %1 ").arg(i).repeated(i % 7 + 1);
        // Encryptions and decryptions interleaved, all in flight together.
        running.push_back(i % 2 ? service->encryptText(texts.last())
                                : service->decryptText(reference.encryptWithVault(texts.last())));
    }
    // No reply can have been delivered yet, as the event loop has not run since the first request.
    EXPECT_EQ(service->pendingCount(), 200);
    for (int i = 0; i < 200; ++i) {
        // A task can be moved but not copied, and is awaited once. Its answer is matched by its
        // place in the list, whatever the order in which the replies came in.
        const QString answer = awaitTask(std::move(running[std::size_t(i)]));
        EXPECT_EQ(answer, i % 2 ? reference.encryptWithVault(texts[i]) : texts[i]) << i;
    }
    EXPECT_EQ(service->pendingCount(), 0);
}

TEST_F(EncryptorServiceTest, AFailingRequestIsAnsweredWithItsErrorAndTheWorkerGoesOn) {
    start();
    struct Case {
        const char *name;
        QString input;
        QString error;
    };
    // Each input fails at a later stage: the decoding, the segment length, and last the padding.
    // The third is valid Base64 in whole segments, made with kOtherSecret, so only the padding
    // gives the wrong secret away. An empty input is an error as well and not an empty text.
    const Case cases[] = {
        {"not Base64", QStringLiteral("not Base64!"), QStringLiteral("CipherError: The cipher text is not Base64")},
        {"empty", QString(), QStringLiteral("CipherError: The cipher text is not a whole number of 8-byte segments")},
        {"another secret's text",
         QStringLiteral("UP8vvLU9sOIpbs8Zqse1lNiT4HKNQAl0m1FRIcz/lOVLjC29od3hqWoZbE/J1vXuEvPyGlBveFbWG51B/uy6Lw=="),
         QStringLiteral("CipherError: The cipher text's padding is wrong")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(errorOf(service->decryptText(c.input)), c.error) << c.name;
        // A good request straight after each bad one shows that the same worker survived the
        // error.
        EXPECT_EQ(awaitTask(service->decryptText(QStringLiteral("YMrLlQB0NFc="))), QStringLiteral("abc")) << c.name;
    }
    EXPECT_TRUE(service->isRunning());
}

TEST_F(EncryptorServiceTest, ADataSecretTheWorkerCannotReadFailsEveryRequest) {
    // The start itself succeeds, since start() asserts that the service runs. The secret is parsed
    // only when a request needs it, so that is where the error comes out.
    start(QStringLiteral("no separator here"));
    service->setActive(true);
    // The second round makes sure that the first failure left neither a dead worker nor a
    // half-read secret behind.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(errorOf(service->encryptText(QStringLiteral("abc"))),
                  QStringLiteral("VaultSecretError: Invalid serialized secret"));
}

TEST_F(EncryptorServiceTest, AStopFailsEveryRequestStillWaiting) {
    start();
    service->setActive(true);
    std::vector<QCoro::Task<QString>> running;
    for (int i = 0; i < 20; ++i) running.push_back(service->encryptText(QStringLiteral("waiting %1").arg(i)));
    ASSERT_EQ(service->pendingCount(), 20);
    // Stopped before the event loop could hand over any reply.
    service->stopEncryptor();
    // The stop has to end these requests itself: with the worker gone no reply would come, and
    // awaiting them would not finish.
    for (auto &task : running)
        EXPECT_EQ(errorOf(std::move(task)), QStringLiteral("EncryptorError: Encryptor is not running"));
    EXPECT_EQ(service->pendingCount(), 0);
}

TEST_F(EncryptorServiceTest, ForgettingEndsTheWorkerItsRequestsAndTheSecret) {
    start();
    service->setActive(true);
    QCoro::Task<QString> waiting = service->encryptText(QStringLiteral("waiting"));
    // Called with a request still open, which must end with the same error as after a plain stop.
    service->forgetEncryptor();
    EXPECT_FALSE(service->isRunning());
    EXPECT_EQ(errorOf(std::move(waiting)), QStringLiteral("EncryptorError: Encryptor is not running"));
    // isRunning() is false at once, while the thread needs the event loop and some time to end.
    EXPECT_TRUE(waitUntil([] { return WorkerRegistry::instance().liveCount() == 0; }));
    const QString noSecret = QStringLiteral("EncryptorError: Secret is not set");
    // This is where forgetting differs from stopping: the secret is gone too, so the message is
    // the one from before the first start.
    EXPECT_EQ(errorOf(service->encryptText(QStringLiteral("abc"))), noSecret);
    EXPECT_EQ(errorOf(service->decryptText(QStringLiteral("YMrLlQB0NFc="))), noSecret);
    // Still active: a text is refused rather than sent in the clear.
    EXPECT_EQ(errorOf(service->encryptItemForUpload(textItem(QStringLiteral("abc")))),
              QStringLiteral("EncryptorError: Encryptor is not running"));
}

TEST_F(EncryptorServiceTest, ANewStartAfterAStopUsesTheNewSecret) {
    start(kOtherSecret);
    service->setActive(true);
    // The other secret must give another cipher text, or the comparison after the restart would
    // prove nothing.
    EXPECT_NE(awaitTask(service->encryptText(QStringLiteral("abc"))), QStringLiteral("YMrLlQB0NFc="));
    service->stopEncryptor();
    // A worker holds on to the first secret it could read, so a new secret takes effect only with
    // a new worker.
    start(kDataSecret);
    EXPECT_EQ(awaitTask(service->encryptText(QStringLiteral("abc"))), QStringLiteral("YMrLlQB0NFc="));
    // A start while running replaces the worker as well.
    start(kOtherSecret);
    EXPECT_EQ(
        awaitTask(service->encryptText(kDataSecret)),
        QStringLiteral("UP8vvLU9sOIpbs8Zqse1lNiT4HKNQAl0m1FRIcz/lOVLjC29od3hqWoZbE/J1vXuEvPyGlBveFbWG51B/uy6Lw=="));
    // The replaced worker may still be winding down beside the new one, so the count is waited for
    // and not read once.
    EXPECT_TRUE(waitUntil([] { return WorkerRegistry::instance().liveCount() == 1; }));
}

TEST_F(EncryptorServiceTest, ItemsAreEncryptedOnlyWhenActiveAndOnlyInTheirTextOrLink) {
    start();
    ClipboardItem spaces = textItem(QStringLiteral("   "));
    // Carries cipher text along with its flag. Without a look at the flag it would be encrypted a
    // second time, and one decryption would no longer bring the text back.
    ClipboardItem already = textItem(QStringLiteral("YMrLlQB0NFc="));
    already.encrypted = true;
    ClipboardItem file =
        ClipboardItem::fromFile(QStringLiteral("/tmp/a.txt"), QStringLiteral("txt"), QStringLiteral("text/plain"),
                                QStringLiteral("a.txt"), 3, QStringLiteral("abc"));
    // Gives the file item a readable title, so the comparison of the whole item below shows that
    // titles stay unencrypted.
    file.title = QStringLiteral("abc");

    // Off: the item is sent as it is.
    const ClipboardItem abc = textItem(QStringLiteral("abc"));
    // A running worker alone changes nothing; encryption also has to be active.
    EXPECT_EQ(awaitTask(service->encryptItemForUpload(abc)), abc);

    service->setActive(true);
    const ClipboardItem text = awaitTask(service->encryptItemForUpload(textItem(QStringLiteral("abc"))));
    EXPECT_TRUE(text.encrypted);
    EXPECT_EQ(text.text, QStringLiteral("YMrLlQB0NFc="));
    EXPECT_EQ(text.id, 7);
    const ClipboardItem link =
        awaitTask(service->encryptItemForUpload(urlItem(QStringLiteral("https://example.org/a?b=c"))));
    EXPECT_TRUE(link.encrypted);
    EXPECT_EQ(link.url, QStringLiteral("adzc4HZLHn3Vag5P7UuxOY47wSrbt+LSEF5wk+vqWOQ="));
    EXPECT_EQ(link.id, 8);

    EXPECT_EQ(awaitTask(service->encryptItemForUpload(spaces)), spaces);
    // A blank text must not get the flag either, or a reader would try to decrypt spaces.
    EXPECT_FALSE(awaitTask(service->encryptItemForUpload(spaces)).encrypted);
    EXPECT_EQ(awaitTask(service->encryptItemForUpload(already)), already);
    EXPECT_EQ(awaitTask(service->encryptItemForUpload(file)), file);

    // Decrypting gives the items back as they were.
    const ClipboardItem plain = awaitTask(service->decryptItem(text));
    EXPECT_FALSE(plain.encrypted);
    EXPECT_EQ(plain.text, QStringLiteral("abc"));
    EXPECT_EQ(plain.id, 7);
    EXPECT_EQ(awaitTask(service->decryptItem(link)).url, QStringLiteral("https://example.org/a?b=c"));
}

TEST_F(EncryptorServiceTest, WithEncryptionActiveATextNeverLeavesInTheClear) {
    service->setActive(true);
    // Never started: the push fails instead of sending the text as it is.
    EXPECT_EQ(errorOf(service->encryptItemForUpload(textItem(QStringLiteral("abc")))),
              QStringLiteral("EncryptorError: Encryptor is not running"));
    // A start in progress is waited for.
    auto starting = service->startEncryptor(kDataSecret);
    // Makes sure the next upload is asked for while the start is still open. Awaiting that upload
    // runs the event loop, which carries the start forward as well.
    EXPECT_FALSE(service->isRunning());
    const ClipboardItem pushed = awaitTask(service->encryptItemForUpload(textItem(QStringLiteral("abc"))));
    EXPECT_EQ(pushed.text, QStringLiteral("YMrLlQB0NFc="));
    EXPECT_TRUE(pushed.encrypted);
    awaitTask(std::move(starting));
    // Stopped: refused again.
    service->stopEncryptor();
    // The wait applies to a start in progress only. With none under way the upload fails at once
    // instead of hanging.
    EXPECT_EQ(errorOf(service->encryptItemForUpload(textItem(QStringLiteral("abc")))),
              QStringLiteral("EncryptorError: Encryptor is not running"));
    // Nothing to hide: a blank text passes either way.
    const ClipboardItem blank = textItem(QStringLiteral(" "));
    // Whether there is anything to encrypt is decided before the worker is looked for, so this
    // passes with encryption active and the service stopped.
    EXPECT_EQ(awaitTask(service->encryptItemForUpload(blank)), blank);
}

TEST_F(EncryptorServiceTest, DecryptingWaitsForAStartInProgressAndLeavesItemsAloneWithoutAWorker) {
    ClipboardItem encrypted = textItem(QStringLiteral("YMrLlQB0NFc="));
    encrypted.encrypted = true;
    // Unlike decryptText, decryptItem does not fail without a worker. The item comes back with its
    // cipher text and its flag, so it can still be decrypted later.
    EXPECT_EQ(awaitTask(service->decryptItem(encrypted)), encrypted) << "never started";

    auto starting = service->startEncryptor(kDataSecret);
    auto decrypting = service->decryptItem(encrypted);
    EXPECT_FALSE(service->isRunning());
    const ClipboardItem plain = awaitTask(std::move(decrypting));
    EXPECT_EQ(plain.text, QStringLiteral("abc"));
    EXPECT_FALSE(plain.encrypted);
    awaitTask(std::move(starting));

    ClipboardItem emptyText = textItem(QString());
    emptyText.encrypted = true;
    // The worker would answer an empty cipher text with an error, so such an item is handed back
    // untouched, flag included.
    EXPECT_EQ(awaitTask(service->decryptItem(emptyText)), emptyText);
    ClipboardItem damaged = encrypted.copyWith({.text = QStringLiteral("not Base64!")});
    // With a worker running, a text that cannot be decrypted is an error and is not passed on as
    // if it were still waiting for a secret.
    EXPECT_EQ(errorOf(service->decryptItem(damaged)), QStringLiteral("CipherError: The cipher text is not Base64"));

    service->stopEncryptor();
    EXPECT_EQ(awaitTask(service->decryptItem(encrypted)), encrypted) << "stopped";
}

TEST_F(EncryptorServiceTest, AStopDuringTheStartReleasesWhoeverWaitsForIt) {
    auto starting = service->startEncryptor(kDataSecret);
    auto decrypting = service->decryptItem(textItem(QStringLiteral("YMrLlQB0NFc=")).copyWith({.encrypted = true}));
    // Comes before the event loop has run, so both the start and the item waiting for it are still
    // open.
    service->stopEncryptor();
    awaitTask(std::move(starting));
    EXPECT_FALSE(service->isRunning());
    // The released request behaves as it does without a worker: no error, and the item is still
    // encrypted.
    EXPECT_TRUE(awaitTask(std::move(decrypting)).encrypted);
    // After an abandoned start this has to return, since no later event would release it.
    awaitTask(service->waitEncryptorStarted());
}

TEST_F(EncryptorServiceTest, ASecondStartWithTheSameSecretJoinsTheFirst) {
    auto first = service->startEncryptor(kDataSecret);
    // Same secret, so this call waits for the worker already on its way. A different secret would
    // have replaced it.
    auto second = service->startEncryptor(kDataSecret);
    service->setActive(true);
    // The secret counts as set from the moment the start is called, so this request is accepted
    // and held until the worker can take it. A second start that began anew would lose it.
    auto pushed = service->encryptText(QStringLiteral("abc"));
    awaitTask(std::move(second));
    awaitTask(std::move(first));
    EXPECT_TRUE(service->isRunning());
    EXPECT_EQ(awaitTask(std::move(pushed)), QStringLiteral("YMrLlQB0NFc="))
        << "the request made in between is answered";
    // Read directly, without waiting for the count to drop: no surplus worker was created at all.
    EXPECT_EQ(WorkerRegistry::instance().liveNames(), QStringList({"Worker: Encryptor Worker"}));
}

TEST(EncryptorWorkerState, PingsNeedNoSecretAndAnUnreadableSecretIsNotKept) {
    EncryptorWorkerState state;
    // The second field is the secret, and PING is not a readable one. The answer shows that a ping
    // does not parse it.
    EXPECT_EQ(state.answer({QStringLiteral("PING"), QStringLiteral("PING"), EncDecType::ping}), QStringLiteral("PONG"));
    // The failed parse must leave the state without a secret, or the valid one in the next request
    // would be ignored.
    EXPECT_THROW(state.answer({QStringLiteral("abc"), QStringLiteral("bad"), EncDecType::encrypt}), VaultSecretError);
    EXPECT_EQ(state.answer({QStringLiteral("abc"), kDataSecret, EncDecType::encrypt}), QStringLiteral("YMrLlQB0NFc="));
    // The first secret it could read stays.
    EXPECT_EQ(state.answer({QStringLiteral("YMrLlQB0NFc="), kOtherSecret, EncDecType::decrypt}), QStringLiteral("abc"));
}
