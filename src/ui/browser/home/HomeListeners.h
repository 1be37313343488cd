#pragma once

#include "ui/browser/list/ItemListListeners.h"

#include <QCoreApplication>

#include <memory>

namespace quillet {

class ClipboardHolder;

// What the home page hears from the other holders while it lives: every item the local store
// saves or deletes reaches the list at once (a deletion with "Item Deleted"), the cloud's
// transfers and failures show on their cards, and a sync pass that changed the history reloads
// the list or offers to. The page never watches the database itself.
class HomeListeners : public ItemListListeners {
    Q_DECLARE_TR_FUNCTIONS(quillet::HomeListeners)

public:
    HomeListeners(std::shared_ptr<ClipboardHolder> list, const ItemListSources &sources);
    ~HomeListeners() override;

    void onOfflineState(const OfflinePersistanceState &state) override;
    void onCloudState(const CloudPersistanceState &state) override;
    void onSyncState(const SyncManagerState &state) override;

    // A silent pass that changed this many items reloads a list of at most this many quietly.
    static constexpr qsizetype kQuietReloadLimit = 50;

private:
    std::shared_ptr<ClipboardHolder> m_list;
};

} // namespace quillet
