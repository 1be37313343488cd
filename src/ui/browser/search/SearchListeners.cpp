#include "SearchListeners.h"

#include "SearchHolder.h"
#include "clipboard/OfflinePersistanceHolder.h"

namespace quillet {

SearchListeners::SearchListeners(std::shared_ptr<SearchHolder> search,
                                 std::shared_ptr<OfflinePersistanceHolder> offline, QObject *parent)
    : QObject(parent), m_search(std::move(search)), m_offline(std::move(offline)) {
    m_offlineListener =
        m_offline->listen([this](const OfflinePersistanceState &, const OfflinePersistanceState &state) {
            if (const auto *deleted = state.as<OfflinePersistanceState::DeletedItem>())
                m_search->removeItem(deleted->item);
            else if (const auto *saved = state.as<OfflinePersistanceState::Saved>())
                m_search->updateItem(saved->item);
        });
}

SearchListeners::~SearchListeners() = default;

void SearchListeners::listenToCloud(const std::shared_ptr<StateHolder<CloudPersistanceState>> &cloud) {
    m_cloudListener = cloud->listen(
        [this](const CloudPersistanceState &, const CloudPersistanceState &state) { onCloudState(state); });
}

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
