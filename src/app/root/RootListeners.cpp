#include "RootListeners.h"

#include "base/registry/AppRegistry.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/common/Snackbars.h"

namespace quillet {

bool shouldSyncSavedItem(const Opt<QStringList> &updatedFields, const ClipboardItem &item) {
    if (!updatedFields) return true;
    return updatedFields->contains(QStringLiteral("copiedCount")) && item.copiedCount % 10 == 0;
}

bool configChangeNeedsAction(const AppConfigState &previous, const AppConfigState &next) {
    const AppConfig &a = previous.config();
    const AppConfig &b = next.config();
    return a.autoSyncInterval != b.autoSyncInterval || a.enc2 != b.enc2 || a.autoEncrypt != b.autoEncrypt ||
           a.clockUnSynced != b.clockUnSynced;
}

void registerRootListeners(AppRegistry &registry) {
    registry.addRootListener([](ServiceLocator &l) {
        return std::make_unique<RootListeners>(l.get<AppConfigHolder>(), l.get<OfflinePersistanceHolder>());
    });
}

RootListeners::RootListeners(std::shared_ptr<AppConfigHolder> config, std::shared_ptr<OfflinePersistanceHolder> offline,
                             QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_offline(std::move(offline)) {
    m_configListener = m_config->listen([this](const AppConfigState &previous, const AppConfigState &current) {
        if (configChangeNeedsAction(previous, current)) applyConfigToServices(current);
    });
    m_offlineListener = m_offline->listen(
        [this](const OfflinePersistanceState &, const OfflinePersistanceState &current) { onOfflineState(current); });
}

RootListeners::~RootListeners() = default;

QCoro::Task<void> RootListeners::applyConfigToServices(AppConfigState state) {
    QPointer<RootListeners> self(this);
    // Stored texts stay encrypted until a vault key is there to open them.
    if (!state.config().enc2) co_return;
    if (!self) co_return;
    auto offline = m_offline;
    co_await offline->decryptAll();
}

void RootListeners::onOfflineState(const OfflinePersistanceState &state) {
    if (const auto *error = state.as<OfflinePersistanceState::Error>()) showFailureSnackbar(error->failure);
}

} // namespace quillet
