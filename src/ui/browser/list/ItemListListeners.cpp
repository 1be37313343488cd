/*
 * Subscribes an item list to up to three state holders and forwards each new state, without the
 * previous one, to a virtual handler that does nothing unless overridden.
 */
#include "ItemListListeners.h"

namespace quillet {

ItemListListeners::~ItemListListeners() = default;

void ItemListListeners::onOfflineState(const OfflinePersistanceState &) {}
void ItemListListeners::onCloudState(const CloudPersistanceState &) {}
void ItemListListeners::onSyncState(const SyncManagerState &) {}

void ItemListListeners::listen(const ItemListSources &sources) {
    // Each callback captures this, so its subscription is kept in a member that is destroyed with
    // the object.
    if (sources.offline)
        m_offlineListener = sources.offline->listen(
            [this](const OfflinePersistanceState &, const OfflinePersistanceState &now) { onOfflineState(now); });
    if (sources.cloud)
        m_cloudListener = sources.cloud->listen(
            [this](const CloudPersistanceState &, const CloudPersistanceState &now) { onCloudState(now); });
    if (sources.sync)
        m_syncListener =
            sources.sync->listen([this](const SyncManagerState &, const SyncManagerState &now) { onSyncState(now); });
}

} // namespace quillet
