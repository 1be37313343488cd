#pragma once

#include "model/ClipboardItem.h"

#include <QAbstractListModel>
#include <QList>

namespace quillet {

// The rows of a card grid: one per item, and a last "Load More" row while more can be loaded.
// A new list is applied as the smallest set of row removals, insertions and in-place changes
// that turns the old rows into the new ones, matching items by their local id, so the focused
// card and the scroll position stay where they are. Should the surviving items change their
// order, the model is reset instead.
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

    void setItems(QList<ClipboardItem> items);
    void setHasMore(bool hasMore);

    const QList<ClipboardItem> &items() const { return m_items; }
    int itemCount() const { return int(m_items.size()); }
    bool hasMore() const { return m_hasMore; }
    bool isLoadMoreRow(int row) const { return m_hasMore && row == itemCount(); }
    const ClipboardItem *itemAt(int row) const;
    // The row of the first item with this local id, or -1.
    int rowOfId(qint64 id) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<ClipboardItem> m_items;
    bool m_hasMore = false;
};

} // namespace quillet
