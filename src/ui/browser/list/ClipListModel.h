#pragma once

#include "model/ClipboardItem.h"
#include "model/state/ClipItemList.h"

#include <QAbstractListModel>
#include <QList>

namespace quillet {

// The rows of a card grid: one per item, and a last "Load More" row while more can be loaded.
// It serves any holder whose state holds a ClipItemList (the history, search results, the
// items of a collection): a new list is applied as the smallest set of row removals,
// insertions and in-place changes that turns the old rows into the new ones, matching items
// by their local id, so the focused card and the scroll position stay where they are. Should
// the surviving items change their order, the model is reset instead.
//
// Only the rows between the chunks the old and the new list share are looked at, so a page
// appended, an item put first, replaced or removed costs the rows it touches, not the rows
// shown. The model keeps the list it was given, sharing its items with the holder's state.
class ClipListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        ItemRole = Qt::UserRole + 1, // QVariant holding the ClipboardItem
        LocalIdRole,                 // the item's local id
        LoadMoreRole,                // true for the "Load More" row
        CardKeyRole,                 // "clipboard-item-" and the local id
    };

    explicit ClipListModel(QObject *parent = nullptr);

    void setItems(ClipItemList items);
    void setHasMore(bool hasMore);

    const ClipItemList &items() const { return m_items; }
    int itemCount() const { return int(m_items.size()); }
    bool hasMore() const { return m_hasMore; }
    bool isLoadMoreRow(int row) const { return m_hasMore && row == itemCount(); }
    const ClipboardItem *itemAt(int row) const;
    // The row of the first item with this local id, or -1.
    int rowOfId(qint64 id) const;

    // As QAbstractListModel's, without its two virtual calls: the grid's layout asks for the
    // index of every row each time it runs.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override {
        return row >= 0 && column == 0 && !parent.isValid() && row < itemCount() + (m_hasMore ? 1 : 0)
                   ? createIndex(row, 0)
                   : QModelIndex();
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    // Removes and inserts rows so that rows [from, from + old.size()), which hold `old`, come to
    // hold the ids of `next`; false when the surviving rows would change their order.
    bool applyRange(qsizetype from, const QList<ClipboardItem> &old, const QList<ClipboardItem> &next);

    ClipItemList m_items;
    bool m_hasMore = false;
};

} // namespace quillet
