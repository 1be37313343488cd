#pragma once

#include "TextCipher.h"
#include "model/Enums.h"
#include "store/worker/RequestWorkerEntry.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace quillet {

inline const QString kEncryptorWorkerName = QStringLiteral("Encryptor Worker");

// One request to the encryptor's worker. Every request carries the data secret; the worker
// keeps the first one it can read, with its cipher, for the rest of its life.
struct EncryptorRequest {
    QString data;
    QString secret;
    EncDecType operation = EncDecType::ping;
};

// ---- Worker side (plain, so that tests can drive it on their own thread) ----

// What one encryptor worker thread owns: the data secret and the cipher built from it.
class EncryptorWorkerState {
public:
    // The answer to one request: "PONG" for a ping, else the text encrypted (Base64) or
    // decrypted. Throws the cipher's and the secret's errors; a secret that cannot be read is
    // not kept, so a later request with a good one still works.
    QString answer(const EncryptorRequest &request);

private:
    std::optional<VaultSecret> m_secret;
    std::optional<TextCipher> m_cipher;
};

// What the worker thread runs: each request is answered with its result text, or, when it
// fails, with a WorkerFailure that the main side raises again. The worker keeps running.
RequestWorkerEntry encryptorWorkerEntry();

} // namespace quillet

Q_DECLARE_METATYPE(quillet::EncryptorRequest)
