#include "EncryptorWorker.h"

#include "store/worker/WorkerErrors.h"
#include "store/worker/WorkerMessages.h"

namespace quillet {

QString EncryptorWorkerState::answer(const EncryptorRequest &request) {
    if (request.operation == EncDecType::ping) return QStringLiteral("PONG");
    if (!m_secret) m_secret.emplace(parseVaultSecret(request.secret));
    if (!m_cipher) m_cipher.emplace(*m_secret);
    if (request.operation == EncDecType::encrypt) return m_cipher->encryptWithVault(request.data);
    return m_cipher->decryptWithVault(request.data);
}

RequestWorkerEntry encryptorWorkerEntry() {
    return RequestWorkerEntry(WorkerEntry::fromFunction([](const QVariant &message, const WorkerEntry::Reply &reply) {
        // One state per worker thread, made in that thread: nothing of it is shared with
        // the main thread, and a new worker starts without a secret.
        thread_local EncryptorWorkerState state;
        try {
            if (!isMessageOf<EncryptorRequest>(message))
                throw ArgumentError(QStringLiteral("The encryptor takes only its own requests"));
            reply(state.answer(message.value<EncryptorRequest>()));
        } catch (...) {
            reply(QVariant::fromValue(describeFailure(std::current_exception())));
        }
    }));
}

} // namespace quillet
