/*
 * Turns persistence states into edits of the collection's list. The local store's deletions and
 * saves and the cloud's transfers and errors end in removeItem() or updateItem() of the shared
 * holder, whose own state change then reaches the page.
 */
#include "CollectionDetailListeners.h"

#include "CollectionClipsHolder.h"

namespace quillet {

CollectionDetailListeners::CollectionDetailListeners(std::shared_ptr<CollectionClipsHolder> clips,
                                                     const ItemListSources &sources,
                                                     std::function<void(const Failure &)> showFailure)
    : m_clips(std::move(clips)), m_showFailure(std::move(showFailure)) {
    // Subscribes from this body, where virtual calls already reach this class's handlers; during
    // the base constructor they would not.
    listen(sources);
}

CollectionDetailListeners::~CollectionDetailListeners() = default;

void CollectionDetailListeners::onOfflineState(const OfflinePersistanceState &state) {
    if (const auto *deleted = state.as<OfflinePersistanceState::DeletedItem>())
        m_clips->removeItem(deleted->item);
    else if (const auto *saved = state.as<OfflinePersistanceState::Saved>())
        m_clips->updateItem(saved->item);
}

void CollectionDetailListeners::onCloudState(const CloudPersistanceState &state) {
    using S = CloudPersistanceState;
    if (const auto *s = state.as<S::UploadingFile>()) {
        m_clips->updateItem(s->item);
    } else if (const auto *s = state.as<S::DownloadingFile>()) {
        m_clips->updateItem(s->item);
    } else if (const auto *s = state.as<S::Error>()) {
        if (m_showFailure) m_showFailure(s->failure);
        // An error without an item is still shown, but leaves the list alone.
        if (s->item) m_clips->updateItem(*s->item);
    }
}

} // namespace quillet
