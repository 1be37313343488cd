#pragma once

#include "model/state/ClipItemPages.h"
#include "model/state/CollectionStates.h"
#include "model/state/StateHolder.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace quillet {

class ClipboardRepository;

// The items of one collection for its detail page, newest first, 50 a page from the local
// store, kept in step with edits and deletions made elsewhere. Items are matched by their
// local id; an item moved into the collection meanwhile is not added.
class CollectionClipsHolder : public QObject, public StateHolder<CollectionClipsState> {
    Q_OBJECT
public:
    CollectionClipsHolder(std::shared_ptr<ClipboardRepository> offline, ClipCollection collection,
                          QObject *parent = nullptr);

    const ClipCollection &collection() const { return m_collection; }

    // The first page from `initial` or `error`; the next page when the results have more;
    // nothing while a page is read or when there is no more.
    QCoro::Task<void> load();
    // Drops the item from the results.
    void removeItem(const ClipboardItem &item);
    // Replaces the listed item while it belongs to this collection; drops it once it belongs
    // to another one or to none.
    void updateItem(const ClipboardItem &item);

private:
    QCoro::Task<void> readPage(CollectionClipsState::Results listed);

    std::shared_ptr<ClipboardRepository> m_offline;
    ClipCollection m_collection;
    ClipItemPages m_pages;
};

} // namespace quillet
