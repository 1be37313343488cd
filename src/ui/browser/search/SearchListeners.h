#pragma once

#include "model/state/Subscription.h"

#include "model/state/PersistenceStates.h"
#include "model/state/StateHolder.h"

#include <QObject>

#include <memory>

namespace quillet {

class OfflinePersistanceHolder;
class SearchHolder;

// What the search results hear from the other holders while they are shown: a deleted item
// leaves the results, a saved one is replaced in place (an item not listed is not added), and
// a file transfer of a listed item shows on its card.
class SearchListeners : public QObject {
    Q_OBJECT
public:
    SearchListeners(std::shared_ptr<SearchHolder> search, std::shared_ptr<OfflinePersistanceHolder> offline,
                    QObject *parent = nullptr);
    ~SearchListeners() override;

    // What the cloud persistence tells the results; its holder hands every state here.
    void onCloudState(const CloudPersistanceState &state);
    // Hands every state of `cloud` to onCloudState while these listeners live.
    void listenToCloud(const std::shared_ptr<StateHolder<CloudPersistanceState>> &cloud);

private:
    std::shared_ptr<SearchHolder> m_search;
    std::shared_ptr<OfflinePersistanceHolder> m_offline;
    Subscription m_offlineListener;
    Subscription m_cloudListener;
};

} // namespace quillet
