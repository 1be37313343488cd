/*
 * Forwards item changes from the persistence states to the search holder, which decides whether
 * they touch the shown list or wait for a running query. States other than those tested here are
 * ignored.
 */
#include "SearchListeners.h"

#include "SearchHolder.h"

namespace quillet {

SearchListeners::SearchListeners(std::shared_ptr<SearchHolder> search, const ItemListSources &sources)
    : m_search(std::move(search)) {
    // Subscribes only after m_search is set, since both handlers use it without a null check.
    listen(sources);
}

SearchListeners::~SearchListeners() = default;

void SearchListeners::onOfflineState(const OfflinePersistanceState &state) {
    if (const auto *deleted = state.as<OfflinePersistanceState::DeletedItem>())
        m_search->removeItem(deleted->item);
    else if (const auto *saved = state.as<OfflinePersistanceState::Saved>())
        m_search->updateItem(saved->item);
}

// Both transfer directions replace the whole item, so the card shows what the state's copy
// carries.
void SearchListeners::onCloudState(const CloudPersistanceState &state) {
    if (const auto *s = state.as<CloudPersistanceState::UploadingFile>())
        m_search->updateItem(s->item);
    else if (const auto *s = state.as<CloudPersistanceState::DownloadingFile>())
        m_search->updateItem(s->item);
    else if (const auto *s = state.as<CloudPersistanceState::Error>();
             s && s->item) // a failed transfer's card stops showing it
        m_search->updateItem(*s->item);
}

} // namespace quillet
