#pragma once

#include "model/state/PersistenceStates.h"
#include "model/state/StateHolder.h"
#include "model/state/Subscription.h"
#include "model/state/SyncManagerState.h"

#include <memory>

namespace quillet {

// The holders whose states keep a shown item list current; any of them may be missing.
struct ItemListSources {
    std::shared_ptr<StateHolder<OfflinePersistanceState>> offline;
    // The cloud persistence states (transfers, failures), when there is a cloud.
    std::shared_ptr<StateHolder<CloudPersistanceState>> cloud;
    // The pull sync's passes, when the list follows them.
    std::shared_ptr<StateHolder<SyncManagerState>> sync;
};

// What an item list hears from the other holders while it is shown. The listeners of every
// list (home, search, a collection) derive from this and call `listen` last in their
// constructor: from then on each given holder hands its states to the matching handler until
// the listeners go. A handler left alone ignores its states. The handlers are public, so a
// test hands them states directly.
class ItemListListeners {
public:
    virtual ~ItemListListeners();
    ItemListListeners(const ItemListListeners &) = delete;
    ItemListListeners &operator=(const ItemListListeners &) = delete;

    virtual void onOfflineState(const OfflinePersistanceState &state);
    virtual void onCloudState(const CloudPersistanceState &state);
    virtual void onSyncState(const SyncManagerState &state);

protected:
    ItemListListeners() = default;
    void listen(const ItemListSources &sources);

private:
    Subscription m_offlineListener;
    Subscription m_cloudListener;
    Subscription m_syncListener;
};

} // namespace quillet
