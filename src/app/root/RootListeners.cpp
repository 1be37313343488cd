/*
 * Connects the settings, the local store, the cloud store and the sync passes, so that a state
 * emitted by one holder becomes a call on another or a message to the user. Saved items travel
 * from the local store to the cloud, and items the cloud reports saved travel back to the local
 * store. Settings changes that matter run a coroutine that sets auto sync, starts the encryptor if
 * it can and then decrypts stored rows. Registration adds a factory that collects the holders from
 * the locator and leaves out the optional ones that are not registered.
 */
#include "RootListeners.h"

#include "ClockWarning.h"
#include "app/AppLogger.h"
#include "base/registry/AppRegistry.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/persistence/CloudPersistanceHolder.h"
#include "cloud/sync/SyncManagerHolder.h"
#include "cloud/vault/EncryptorService.h"
#include "cloud/vault/TextCipher.h"
#include "desktop/DesktopWindow.h"
#include "store/settings/AppConfigHolder.h"
#include "store/settings/DeviceTimeCheck.h"
#include "ui/browser/collections/ClipCollectionHolder.h"
#include "ui/common/FailureText.h"
#include "ui/common/Snackbars.h"
#include "ui/common/TimeSyncWarningDialog.h"

#include <chrono>

namespace quillet {

bool shouldSyncSavedItem(const Opt<QStringList> &updatedFields, const ClipboardItem &item) {
    if (!updatedFields) return true;
    // With copiedCount in the list, a count of 20 is sent and 23 is not. A list without that field
    // is never sent, whatever the count.
    return updatedFields->contains(QStringLiteral("copiedCount")) && item.copiedCount % 10 == 0;
}

bool configChangeNeedsAction(const AppConfigState &previous, const AppConfigState &next) {
    // Settings equal to the defaults still start the services they ask for.
    if (previous.loaded().isLoading && !next.loaded().isLoading) return true;
    // From here only the five values below count: a new toggleHotkey alone gives false, and so
    // does the start of a reload that leaves these values alone.
    const AppConfig &a = previous.config();
    const AppConfig &b = next.config();
    return a.enableSync != b.enableSync || a.autoSyncInterval != b.autoSyncInterval || a.enc2 != b.enc2 ||
           a.autoEncrypt != b.autoEncrypt || a.clockUnSynced != b.clockUnSynced;
}

void registerRootListeners(AppRegistry &registry) {
    ServiceLocator &locator = registry.locator();
    // Built on the first request. The factory holds the locator by reference, so the locator must
    // outlive the registration.
    locator.registerLazySingleton<ClockWarning>([&locator] {
        ClockWarning::Services services;
        if (locator.isRegistered<DesktopWindow>())
            services.showWindow = [window = locator.get<DesktopWindow>()] {
                window->show();
                window->focus();
            };
        // May stay null. The dialog can still open then, and its check answers with no value
        // instead of true or false.
        std::shared_ptr<DeviceTimeCheck> check;
        if (locator.isRegistered<DeviceTimeCheck>()) check = locator.get<DeviceTimeCheck>();
        services.showDialog = [check](std::function<void()> cleared) {
            showTimeSyncWarningDialog(
                nullptr,
                [check]() -> QCoro::Task<Opt<bool>> {
                    if (!check) co_return std::nullopt;
                    co_return co_await check->checkDeviceTime();
                },
                std::move(cleared));
        };
        return std::make_shared<ClockWarning>(std::move(services));
    });
    registry.addRootListener([](ServiceLocator &l) {
        RootListeners::Services services;
        // These four are fetched without asking whether they are registered; the ones after them
        // are optional.
        services.config = l.get<AppConfigHolder>();
        services.offline = l.get<OfflinePersistanceHolder>();
        services.encryptor = l.get<EncryptorService>();
        services.auth = l.get<AuthHolder>();
        if (l.isRegistered<SyncManagerHolder>()) services.sync = l.get<SyncManagerHolder>();
        if (l.isRegistered<ClipCollectionHolder>()) services.collections = l.get<ClipCollectionHolder>();
        if (l.isRegistered<CloudPersistanceHolder>()) services.cloud = l.get<CloudPersistanceHolder>();
        if (l.isRegistered<ClockWarning>())
            services.showClockWarningOnce = [warning = l.get<ClockWarning>()] { warning->showClockWarningOnce(); };
        return std::make_unique<RootListeners>(std::move(services));
    });
}

RootListeners::RootListeners(Services services, QObject *parent) : QObject(parent), m_services(std::move(services)) {
    m_configListener = m_services.config->listen([this](const AppConfigState &previous, const AppConfigState &current) {
        if (configChangeNeedsAction(previous, current)) applyConfigToServices(current);
    });
    m_offlineListener = m_services.offline->listen(
        [this](const OfflinePersistanceState &, const OfflinePersistanceState &current) { onOfflineState(current); });
    if (m_services.sync)
        m_syncListener = m_services.sync->listen(
            [this](const SyncManagerState &, const SyncManagerState &current) { onSyncState(current); });
    if (m_services.cloud)
        m_cloudListener = m_services.cloud->listen(
            [this](const CloudPersistanceState &, const CloudPersistanceState &current) { onCloudState(current); });
}

RootListeners::~RootListeners() = default;

// Takes the state by value because the work goes on after the listener has returned; the config
// reference below points into this copy and stays valid across the waits.
QCoro::Task<void> RootListeners::applyConfigToServices(AppConfigState state) {
    QPointer<RootListeners> self(this);
    const AppConfig &config = state.config();
    if (config.clockUnSynced && m_services.showClockWarningOnce) m_services.showClockWarningOnce();
    // Runs for each change that needs action, so a change of autoEncrypt alone also calls
    // startAutoSync again with the unchanged interval.
    if (m_services.sync) {
        if (config.enableSync)
            m_services.sync->startAutoSync(std::chrono::seconds(config.autoSyncInterval));
        else
            m_services.sync->stopAutoSync();
    }
    auto encryptor = m_services.encryptor;
    if (encryptor) encryptor->setActive(config.autoEncrypt);
    // An encryptor that already runs skips this block and goes straight to decryptAll. Without any
    // encryptor the block still runs, but only to require a vault key.
    if (!encryptor || !encryptor->isRunning()) {
        // The errors below name what failed, never the keys themselves.
        Opt<VaultSecret> vault;
        try {
            vault = vaultSecretFromConfig(config);
        } catch (const Error &error) {
            qCWarning(appLogger).noquote() << "The vault key in the settings cannot be read:" << error.message();
            co_return;
        }
        // Stored texts stay encrypted until a vault key is there to open them.
        if (!vault) co_return;
        Opt<QString> enc1;
        // The callback copies enc1 out of the signed-in user. In local mode signedIn is false, so
        // the encryptor is not started, yet the rows are still decrypted with a vault key present.
        const bool signedIn = encryptor && m_services.auth &&
                              m_services.auth->state().whenAuthenticated(
                                  [&enc1](const AuthUser &user, const QString &) { enc1 = user.enc1; });
        if (signedIn) {
            // An account without a data key ends here, before decryptAll.
            if (!enc1 || enc1->isEmpty()) co_return;
            QString dataSecret;
            try {
                dataSecret = TextCipher(*vault).decryptWithVault(*enc1);
                // Called only for its check: a text that opens but does not parse throws Error,
                // and so never reaches startEncryptor.
                parseVaultSecret(dataSecret);
            } catch (const Error &error) {
                qCWarning(appLogger).noquote()
                    << "The account's data key does not open with this vault key:" << error.message();
                co_return;
            }
            co_await encryptor->startEncryptor(std::move(dataSecret));
            // The wait may have outlived this object, and m_services is read again below.
            if (!self) co_return;
        }
    }
    if (!self) co_return;
    // An own reference keeps the store alive until decryptAll is done.
    auto offline = m_services.offline;
    co_await offline->decryptAll();
}

void RootListeners::onOfflineState(const OfflinePersistanceState &state) {
    if (const auto *saved = state.as<OfflinePersistanceState::Saved>()) {
        // An item that came back from the cloud is not sent again.
        if (m_services.cloud && !saved->synced && shouldSyncSavedItem(saved->updatedFields, saved->item))
            m_services.cloud->syncItem(saved->item);
    } else if (const auto *error = state.as<OfflinePersistanceState::Error>()) {
        showFailureSnackbar(error->failure);
    }
}

// The way back from the cloud: results go into the local store, while a push failure is first
// turned into the one meant for showing.
void RootListeners::onCloudState(const CloudPersistanceState &state) {
    // Not awaited: the local store tells its own outcome.
    if (const auto *saved = state.as<CloudPersistanceState::Saved>())
        m_services.offline->saveItem(saved->item, true);
    else if (const auto *deleted = state.as<CloudPersistanceState::DeletedItem>())
        m_services.offline->deleteIfNeverSynced(deleted->item);
    else if (const auto *error = state.as<CloudPersistanceState::Error>())
        showFailureSnackbar(shownPushFailure(error->failure));
}

void RootListeners::onSyncState(const SyncManagerState &state) {
    if (const auto *partly = state.as<SyncManagerState::PartlySynced>()) {
        // The list is reloaded only when the synced part included collections, not after each page
        // of items.
        if (partly->collections && m_services.collections) m_services.collections->load(true);
    } else if (const auto *failed = state.as<SyncManagerState::Failed>()) {
        // Only the last failure is remembered: A, A, B, A shows A, B and A again. This also keeps
        // a pass from repeating the message its page has already shown.
        if (m_shownSyncFailure == failed->failure) return;
        m_shownSyncFailure = failed->failure;
        showFailureSnackbar(failed->failure);
    }
}

} // namespace quillet
