#pragma once

#include "ui/browser/list/ItemListListeners.h"

#include <functional>
#include <memory>

namespace quillet {

class CollectionClipsHolder;

// What keeps a collection's item list current while its page is open: deletions and saves
// of the local store, and file transfers and failures of the cloud (a failure is also shown
// as a snackbar through `showFailure`).
class CollectionDetailListeners : public ItemListListeners {
public:
    CollectionDetailListeners(std::shared_ptr<CollectionClipsHolder> clips, const ItemListSources &sources,
                              std::function<void(const Failure &)> showFailure);
    ~CollectionDetailListeners() override;

    void onOfflineState(const OfflinePersistanceState &state) override;
    void onCloudState(const CloudPersistanceState &state) override;

private:
    std::shared_ptr<CollectionClipsHolder> m_clips;
    std::function<void(const Failure &)> m_showFailure;
};

} // namespace quillet
