/*
 * Runs encryption and decryption through a worker and tracks whether that worker is ready.
 * startEncryptor creates the worker and a start signal; requests first wait for that signal and
 * then test the state again, because a stop or a newer start can come during the wait. Items pass
 * through encryptText or decryptText into request, which sends the text with the current secret
 * and turns a failure message back into an exception.
 */
#include "EncryptorService.h"

#include "EncryptorWorker.h"
#include "VaultErrors.h"
#include "store/worker/RequestWorker.h"
#include "store/worker/WorkerErrors.h"
#include "store/worker/WorkerMessages.h"

namespace quillet {

namespace {

EncryptorError notRunning() { return EncryptorError(QStringLiteral("Encryptor is not running")); }

// A failure arrives from the worker as a message with a type name; the two known names are thrown
// again as their own types, others as WorkerTaskError with the whole failure.
[[noreturn]] void throwFailure(const WorkerFailure &failure) {
    if (failure.typeName == u"CipherError") throw CipherError(failure.message);
    if (failure.typeName == u"VaultSecretError") throw VaultSecretError(failure.message);
    throw WorkerTaskError(failure);
}

} // namespace

EncryptorService::EncryptorService(QObject *parent) : QObject(parent) {}

// The worker is a child: it is disposed of with the service, failing what is still waiting.
EncryptorService::~EncryptorService() {
    if (m_startSignal) m_startSignal->complete();
}

int EncryptorService::pendingCount() const { return m_worker ? m_worker->pendingCount() : 0; }

QCoro::Task<void> EncryptorService::startEncryptor(QString secret) {
    // Two settings changes in a row both find the encryptor not running: the second one joins
    // the start of the first instead of replacing its worker.
    if (m_worker && !m_running && m_startSignal && !m_startSignal->isSettled() && m_secret == secret) {
        co_await waitEncryptorStarted();
        co_return;
    }
    // The new signal is in place before the old worker goes, so callers arriving from here on wait
    // for this start.
    Completion<> started;
    m_startSignal = started;
    m_running = false;
    m_secret = std::move(secret);
    if (m_worker) {
        m_worker->dispose();
        m_worker->deleteLater();
    }
    auto *worker = new RequestWorker(this);
    m_worker = worker;
    try {
        worker->start(encryptorWorkerEntry(), kEncryptorWorkerName);
    } catch (...) {
        m_worker = nullptr;
        worker->deleteLater();
        // Without this, callers already waiting for the start would hang.
        started.complete();
        throw;
    }

    const QPointer<EncryptorService> self(this);
    // Tested by itself below: a stop clears m_worker and a deleted worker clears this pointer, so
    // comparing the two alone would find them equal.
    const QPointer<RequestWorker> starting(worker);
    auto handshake = worker->ready();
    const bool ready = co_await std::move(handshake);
    // A stop, a newer start or the end of the service may have come meanwhile.
    if (self && starting && m_worker == starting && ready) m_running = true;
    // Completes through the local variable, as the service may be gone; m_running is set first so
    // that waiters see it.
    started.complete();
}

void EncryptorService::stopEncryptor() {
    m_running = false;
    if (m_worker) {
        RequestWorker *worker = m_worker;
        // Cleared before dispose, so that code reacting to the failed requests finds no worker.
        m_worker = nullptr;
        worker->dispose();
        worker->deleteLater();
    }
    // Whoever waits for a start that will not come goes on, and finds no worker.
    if (m_startSignal) m_startSignal->complete();
}

void EncryptorService::forgetEncryptor() {
    stopEncryptor();
    m_secret.reset();
}

QCoro::Task<void> EncryptorService::waitEncryptorStarted() {
    if (!m_startSignal || m_startSignal->isSettled()) co_return;
    // Held in the coroutine's frame, since a newer start may replace the member during the wait.
    Completion<> started = *m_startSignal;
    co_await started;
}

QCoro::Task<QString> EncryptorService::request(EncDecType operation, QString data) {
    const QPointer<EncryptorService> self(this);
    auto starting = waitEncryptorStarted();
    co_await std::move(starting);
    if (!self || !m_running || !m_worker) throw notRunning();
    // The secret is set whenever m_running is true: startEncryptor stores it first, and
    // forgetEncryptor stops the worker before clearing it.
    const QVariant payload = QVariant::fromValue(EncryptorRequest{std::move(data), *m_secret, operation});
    const QPointer<RequestWorker> worker(m_worker);
    QVariant reply;
    try {
        auto pending = worker->request(payload);
        reply = co_await std::move(pending);
    } catch (const WorkerEndedError &) {
        throw notRunning();
    }
    if (isMessageOf<WorkerFailure>(reply)) throwFailure(reply.value<WorkerFailure>());
    co_return reply.toString();
}

QCoro::Task<QString> EncryptorService::encryptText(QString text) {
    if (!m_secret) throw EncryptorError(QStringLiteral("Secret is not set"));
    // Tests the worker and not m_running, so that a text arriving during a start gets through to
    // request, which waits.
    if (!m_worker) throw notRunning();
    if (!m_active) throw EncryptorError(QStringLiteral("Encryption is not active"));
    co_return co_await request(EncDecType::encrypt, std::move(text));
}

QCoro::Task<QString> EncryptorService::decryptText(QString base64) {
    if (!m_secret) throw EncryptorError(QStringLiteral("Secret is not set"));
    if (!m_worker) throw notRunning();
    co_return co_await request(EncDecType::decrypt, std::move(base64));
}

namespace {

// The text or link that the cipher covers; none for every other kind of item.
Opt<QString> cipheredField(const ClipboardItem &item) {
    if (item.type == ClipItemType::text) return item.text;
    if (item.type == ClipItemType::url) return item.url;
    return std::nullopt;
}

// Call it only for an item with a ciphered field: every type other than text is treated as a link.
ClipboardItem withCipheredField(const ClipboardItem &item, const QString &value, bool encrypted) {
    ClipboardItem copy = item.type == ClipItemType::text ? item.copyWith({.encrypted = encrypted, .text = value})
                                                         : item.copyWith({.encrypted = encrypted, .url = value});
    copy.id = item.id;
    return copy;
}

} // namespace

QCoro::Task<ClipboardItem> EncryptorService::encryptItemForUpload(ClipboardItem item) {
    if (item.encrypted || !m_active) co_return item;
    const Opt<QString> field = cipheredField(item);
    if (!field || field->trimmed().isEmpty()) co_return item;
    const QPointer<EncryptorService> self(this);
    auto starting = waitEncryptorStarted();
    co_await std::move(starting);
    if (!self || !m_running) throw notRunning();
    // Switched off meanwhile: the user has asked for texts in the clear.
    if (!m_active) co_return item;
    auto encrypting = encryptText(*field);
    const QString cipherText = co_await std::move(encrypting);
    co_return withCipheredField(item, cipherText, true);
}

QCoro::Task<ClipboardItem> EncryptorService::decryptItem(ClipboardItem item) {
    if (!item.encrypted) co_return item;
    const QPointer<EncryptorService> self(this);
    auto starting = waitEncryptorStarted();
    co_await std::move(starting);
    // The item stays marked as encrypted, so a later call can still decrypt it. m_active is not
    // asked, so items encrypted earlier can be read after encryption is switched off.
    if (!self || !m_running) co_return item;
    const Opt<QString> field = cipheredField(item);
    if (!field || field->isEmpty()) co_return item;
    auto decrypting = decryptText(*field);
    const QString plain = co_await std::move(decrypting);
    co_return withCipheredField(item, plain, false);
}

} // namespace quillet
