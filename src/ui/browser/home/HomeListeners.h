#pragma once

#include "model/state/PersistenceStates.h"
#include "model/state/StateHolder.h"
#include "model/state/Subscription.h"
#include "model/state/SyncManagerState.h"

#include <QObject>

#include <memory>

namespace quillet {

class ClipboardHolder;
class OfflinePersistanceHolder;

// What the home page hears from the other holders while it lives: every item the local store
// saves or deletes reaches the list at once; the page never watches the database itself.
class HomeListeners : public QObject {
    Q_OBJECT
public:
    // `sync`, when given, hands its states to onSyncState.
    HomeListeners(std::shared_ptr<ClipboardHolder> list, std::shared_ptr<OfflinePersistanceHolder> offline,
                  std::shared_ptr<StateHolder<SyncManagerState>> sync = nullptr, QObject *parent = nullptr);
    ~HomeListeners() override;

    // What the cloud persistence and the sync manager tell the list; their holders hand every
    // state here.
    void onCloudState(const CloudPersistanceState &state);
    void onSyncState(const SyncManagerState &state);
    // Hands every state of `cloud` to onCloudState while these listeners live.
    void listenToCloud(const std::shared_ptr<StateHolder<CloudPersistanceState>> &cloud);

    // A silent pass that changed this many items reloads a list of at most this many quietly.
    static constexpr qsizetype kQuietReloadLimit = 50;

private:
    std::shared_ptr<ClipboardHolder> m_list;
    std::shared_ptr<OfflinePersistanceHolder> m_offline;
    Subscription m_offlineListener;
    Subscription m_syncListener;
    Subscription m_cloudListener;
};

} // namespace quillet
