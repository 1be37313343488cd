#pragma once

#include "ui/browser/list/ItemListListeners.h"

#include <memory>

namespace quillet {

class SearchHolder;

// What the search results hear from the other holders while they are shown: a deleted item
// leaves the results, a saved one is replaced in place (an item not listed is not added), and
// a file transfer of a listed item shows on its card.
class SearchListeners : public ItemListListeners {
public:
    SearchListeners(std::shared_ptr<SearchHolder> search, const ItemListSources &sources);
    ~SearchListeners() override;

    void onOfflineState(const OfflinePersistanceState &state) override;
    void onCloudState(const CloudPersistanceState &state) override;

private:
    std::shared_ptr<SearchHolder> m_search;
};

} // namespace quillet
