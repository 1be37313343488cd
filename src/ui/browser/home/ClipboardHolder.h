#pragma once

#include "model/state/ClipItemPages.h"
#include "model/state/ClipboardState.h"
#include "model/state/StateHolder.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>

#include <memory>

namespace quillet {

class ClipboardRepository;

// The history the home grid shows: loaded from the local store 50 items a page, newest first,
// and changed one item at a time as captures, edits and deletions happen elsewhere. Every
// change emits a new list; items are matched by their local id.
class ClipboardHolder : public QObject, public StateHolder<ClipboardState> {
    Q_OBJECT
public:
    explicit ClipboardHolder(std::shared_ptr<ClipboardRepository> repository, QObject *parent = nullptr);

    const ClipboardState::Loaded &current() const { return state().loaded(); }

    // Reads the next page (or the first one again, replacing the list, with `refresh`). A load
    // does not wait for one already running: each page is applied to the list as it is then.
    QCoro::Task<void> load(bool refresh = false);
    // A new item goes first; a changed one replaces the item with its id, if listed.
    void upsertItem(const ClipboardItem &item, bool created = false);
    // Every entry with the item's id leaves the list.
    void removeItem(const ClipboardItem &item);

private:
    void emitLoaded(ClipboardState::Loaded next);

    std::shared_ptr<ClipboardRepository> m_repository;
    ClipItemPages m_pages;
    // The ids put first since the list was last read afresh: a page may hold one of them again
    // when its place in the history is further down.
    QSet<qint64> m_putFirst;
};

} // namespace quillet
