#pragma once

#include "model/ClipboardItem.h"
#include "model/Errors.h"
#include "store/datasource/ItemEncryption.h"
#include "store/worker/Completion.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace quillet {

class RequestWorker;

// The encryptor's own errors: "Secret is not set", "Encryptor is not running", "Encryption is
// not active". Repositories turn them into failures.
QUILLET_ERROR_TYPE(EncryptorError, Error)

// The front, on the main thread, of the "Encryptor Worker": it starts and stops the worker,
// sends it the texts to encrypt or decrypt with the data secret and hands back the answers.
// It is the program's ItemEncryption: pushed texts and links are encrypted when encryption is
// active, encrypted items that come in are decrypted while the worker runs. One per process;
// main thread only.
class EncryptorService : public QObject, public ItemEncryption {
    Q_OBJECT

public:
    explicit EncryptorService(QObject *parent = nullptr);
    ~EncryptorService() override;

    // Starts a new worker for the serialised data secret (a running one is stopped first, its
    // requests failed) and completes once the worker has answered its handshake; from then on
    // isRunning() is true. A worker that ends before its handshake leaves it false. A second
    // call with the same secret while the start is in progress waits for that start.
    QCoro::Task<void> startEncryptor(QString secret);
    // Stops the worker; every request still waiting fails with "Encryptor is not running". The
    // secret is kept.
    void stopEncryptor();
    // For the logout: stops the worker as stopEncryptor does and forgets the data secret, so
    // that nothing is encrypted or decrypted until the next start.
    void forgetEncryptor();
    // Completes when a start in progress is done (at once when none is).
    QCoro::Task<void> waitEncryptorStarted();

    // The Base64 cipher text of `text`. Waits for a start in progress, then throws
    // EncryptorError: "Secret is not set" before the first start, "Encryptor is not running"
    // without a running worker (also when it stops before answering), "Encryption is not
    // active" while encryption is off. The cipher's errors come back as CipherError,
    // VaultSecretError for a data secret the worker cannot read.
    QCoro::Task<QString> encryptText(QString text);
    // The text of a Base64 cipher text; the same errors as encryptText, without the check of
    // the active flag.
    QCoro::Task<QString> decryptText(QString base64);

    // With encryption active, a text or link item that is not encrypted yet and whose text or
    // link is not blank comes back with it encrypted and `encrypted` true. Such an item never
    // leaves in the clear: a start in progress is waited for, and without a running worker
    // this throws "Encryptor is not running". Every other item comes back unchanged.
    QCoro::Task<ClipboardItem> encryptItemForUpload(ClipboardItem item) override;
    // An encrypted text or link item comes back decrypted with `encrypted` false, once a start
    // in progress is done; without a running worker, or without a text or link to decrypt, the
    // item comes back unchanged. Decryption errors are thrown.
    QCoro::Task<ClipboardItem> decryptItem(ClipboardItem item) override;

    bool isRunning() const { return m_running; }
    // Whether pushed items are encrypted: the settings' "Encrypt Clipboard".
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    // Requests sent to the worker and not answered yet.
    int pendingCount() const;

private:
    QCoro::Task<QString> request(EncDecType operation, QString data);

    std::optional<Completion<>> m_startSignal;
    bool m_running = false;
    bool m_active = false;
    std::optional<QString> m_secret;
    QPointer<RequestWorker> m_worker; // a child of this service
};

} // namespace quillet
