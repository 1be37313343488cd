/*
 * Decides which step of the vault set-up is shown and carries the steps out as coroutines. view()
 * derives the step from the decryption flag, the sign-in state and the settings, and the
 * subscriptions made in the constructor emit changed() when one of these moves. generate() and
 * importKey() store a vault secret through the config holder, and exportKey() writes the stored
 * one to a file. The holder may be destroyed while a coroutine waits, so they copy the shared
 * services they need later into locals and check a QPointer before using members again.
 */
#include "VaultHolder.h"

#include "VaultLog.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/vault/VaultKeys.h"
#include "model/Errors.h"
#include "model/json/JsonValue.h"
#include "store/settings/AppConfigHolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

namespace quillet {

// The parameters are taken by value because the coroutine outlives the call: references could
// dangle after the first co_await.
QCoro::Task<Opt<Failure>> saveVaultKeys(std::shared_ptr<AuthHolder> auth, QString keyId, QString enc1) {
    const auto *signedIn = auth->state().as<AuthState::Authenticated>();
    if (!signedIn) co_return Failure::notLoggedIn();
    JsonObject metadata;
    metadata.insert(QStringLiteral("enc1"), enc1);
    metadata.insert(QStringLiteral("enc2KeyId"), keyId);
    const Result<AuthUser> updated = co_await auth->repository().updateUserMetadata(std::move(metadata));
    if (updated.isFailure()) co_return updated.failure();
    // The sign-in state again with the new metadata, so that the settings listener sees enc1.
    const auto *now = auth->state().as<AuthState::Authenticated>();
    // The sign-in state may have changed during the update, so it is read again instead of reusing
    // `signedIn`. A sign-out by now is no failure, as the metadata is already stored.
    if (!now) co_return std::nullopt;
    auth->emitAuthenticated(updated.value(), now->accessToken);
    co_return std::nullopt;
}

VaultHolder::VaultHolder(Services services, QObject *parent) : QObject(parent), m_services(std::move(services)) {
    // Without an offline holder m_decrypting stays false, and view() doesn't answer `rebuilding`.
    if (m_services.offline)
        m_offlineListener =
            m_services.offline->listen([this](const OfflinePersistanceState &, const OfflinePersistanceState &current) {
                if (current.is<OfflinePersistanceState::Decrypting>()) {
                    m_decrypting = true;
                } else if (const auto *decrypted = current.as<OfflinePersistanceState::Decrypted>()) {
                    // Cleared before failed() is emitted, so a receiver that asks for the view no
                    // longer gets `rebuilding`.
                    m_decrypting = false;
                    if (decrypted->failed > 0)
                        Q_EMIT failed(Failure(
                            QCoreApplication::translate(
                                "VaultPage", "%1 of the stored texts could not be decrypted and stay encrypted.")
                                .arg(decrypted->failed),
                            QStringLiteral("decrypt-failed")));
                } else {
                    // Other states leave the flag as it was and emit nothing.
                    return;
                }
                Q_EMIT changed();
            });
    m_authListener = m_services.auth->listen([this](const AuthState &, const AuthState &) { Q_EMIT changed(); });
    // enc2 is the only setting view() reads, so changes of other settings are ignored.
    m_configListener = m_services.config->listen([this](const AppConfigState &previous, const AppConfigState &current) {
        if (previous.config().enc2 != current.config().enc2) Q_EMIT changed();
    });
}

VaultHolder::~VaultHolder() = default;

VaultHolder::View VaultHolder::view() const {
    // Comes first, so a signed-in account that holds its key still shows `rebuilding` until the
    // decryption ends.
    if (m_decrypting) return View::rebuilding;
    const auto *signedIn = m_services.auth->state().as<AuthState::Authenticated>();
    if (!signedIn) return View::nothing;
    // One of the two alone doesn't make a vault: enc1 without enc2KeyId still leads to `setUp`.
    // generate() tests the same pair, and the two have to agree.
    if (!signedIn->user.enc2KeyId || !signedIn->user.enc1) return View::setUp;
    const Opt<QString> &enc2 = m_services.config->config().enc2;
    if (!enc2 || enc2->isEmpty()) return View::import;
    return View::done;
}

void VaultHolder::setBusy(bool busy) {
    m_busy = busy;
    Q_EMIT changed();
}

QCoro::Task<void> VaultHolder::generate() {
    // A second call while the first waits for the backend would make a second pair of keys.
    if (m_busy) co_return;
    QPointer<VaultHolder> self(this);
    auto auth = m_services.auth;
    auto config = m_services.config;
    const auto *signedIn = auth->state().as<AuthState::Authenticated>();
    if (!signedIn) co_return;
    // Copied, because `signedIn` points into the sign-in state, which may be replaced during the
    // co_await.
    const QString userId = signedIn->user.userId;
    setBusy(true);
    // The user's metadata as the backend has it now: the copy of the sign-in may be older than
    // a vault another device has set up since, and a new vault would replace that one and
    // leave every text encrypted with it unreadable.
    const Result<AuthUser> current = co_await auth->repository().fetchUser();
    if (!self) co_return;
    if (current.isFailure()) {
        setBusy(false);
        qCWarning(vaultLog).noquote() << "The account's vault could not be looked up:" << current.failure().message();
        Q_EMIT failed(current.failure());
        co_return;
    }
    const AuthUser &user = current.value();
    // Another account has signed in meanwhile. The request was for the earlier one, so it ends
    // without a message.
    if (user.userId != userId) {
        setBusy(false);
        co_return;
    }
    if (user.enc1 && user.enc2KeyId) {
        qCInfo(vaultLog) << "The account has a vault already: its key is to be imported";
        // A key this device kept from a set-up whose metadata never arrived opens nothing.
        const Opt<QString> local = config->config().enc2;
        if (local && !local->isEmpty() && !vaultKeyOpens(*local, *user.enc1))
            co_await config->setVaultKey(std::nullopt);
        if (!self) co_return;
        // Clearing the key may have taken a while, so the metadata is emitted only if the same
        // user is still signed in.
        if (const auto *now = auth->state().as<AuthState::Authenticated>(); now && now->user.userId == userId)
            auth->emitAuthenticated(user, now->accessToken);
        setBusy(false);
        co_return;
    }
    GeneratedVaultKeys keys;
    try {
        keys = generateVaultKeys();
    } catch (...) {
        setBusy(false);
        Q_EMIT failed(Failure::fromCurrentException());
        co_return;
    }
    // Holds the failure, if any: an empty value means that the metadata was stored.
    const Opt<Failure> saved = co_await saveVaultKeys(auth, keys.keyId, keys.enc1);
    if (self) {
        setBusy(false);
        if (saved) {
            qCWarning(vaultLog).noquote() << "The vault's metadata could not be stored:" << saved->message();
            Q_EMIT failed(*saved);
        }
    }
    // Outside the check of `self` on purpose: the account may already carry the new enc1, and
    // closing the dialog must not lose the secret that belongs to it.
    co_await config->setVaultKey(keys.vaultSecret);
    qCInfo(vaultLog) << "The vault is set up";
}

QCoro::Task<bool> VaultHolder::exportKey() {
    QPointer<VaultHolder> self(this);
    const auto *signedIn = m_services.auth->state().as<AuthState::Authenticated>();
    // The key and its id are copied before the dialog opens, so the file gets a matching pair even
    // if the account or the settings change while the user picks a place.
    const Opt<QString> enc2 = m_services.config->config().enc2;
    if (!signedIn || !signedIn->user.enc2KeyId || !enc2) co_return false;
    const QString keyId = *signedIn->user.enc2KeyId;
    auto showWindow = m_services.showWindow;
    const Opt<QString> path = co_await m_services.saveFile(kVaultKeyFileName, kVaultKeyFileExtension);
    // Runs before the path is looked at, so the window comes back after a cancelled dialog too.
    if (showWindow) showWindow();
    if (!path || path->isEmpty()) co_return false;
    try {
        writeVaultKeyFile(*path, keyId, *enc2);
    } catch (...) {
        const Failure failure = Failure::fromCurrentException();
        qCCritical(vaultLog).noquote() << "The key file could not be exported:" << failure.message();
        // The failure is logged in either case, but the signal needs a living holder.
        if (self) Q_EMIT failed(failure);
        co_return false;
    }
    qCInfo(vaultLog) << "The vault key was exported";
    co_return true;
}

QCoro::Task<bool> VaultHolder::importKey() {
    QPointer<VaultHolder> self(this);
    auto config = m_services.config;
    auto auth = m_services.auth;
    auto showWindow = m_services.showWindow;
    const Opt<QString> path = co_await m_services.openFile(kVaultKeyFileExtension);
    if (showWindow) showWindow();
    // Cancelling leaves m_importInvalid as it was, so an earlier refusal stays visible.
    if (!path || path->isEmpty() || !self) co_return false;
    // Read after the dialog, so the file is checked against the account signed in now.
    const auto *signedIn = auth->state().as<AuthState::Authenticated>();
    QString secret;
    try {
        // Thrown so that a missing sign-in, an unreadable file and a key that doesn't fit share
        // one path: the catch below logs the reason, and the dialog sees only importInvalid.
        if (!signedIn) throw quillet::Error(QStringLiteral("Nobody is signed in"));
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly)) throw quillet::Error(QStringLiteral("The key file cannot be read"));
        // Reads at most 65536 bytes, so picking a huge file by mistake doesn't load it whole.
        secret = importedVaultSecret(file.read(64 * 1024), signedIn->user.enc2KeyId.value_or(QString()),
                                     signedIn->user.enc1.value_or(QString()));
    } catch (...) {
        qCWarning(vaultLog).noquote() << "A key file was refused:" << Failure::fromCurrentException().message();
        m_importInvalid = true;
        Q_EMIT changed();
        co_return false;
    }
    m_importInvalid = false;
    Q_EMIT changed();
    // Uses the local `config`, since a receiver of changed() or the wait itself may see the holder
    // destroyed.
    co_await config->setVaultKey(secret);
    qCInfo(vaultLog) << "The vault key was imported";
    co_return true;
}

} // namespace quillet
