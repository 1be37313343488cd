#include "ClipListModel.h"

#include "ClipCardTexts.h"

#include <QHash>

#include <utility>

namespace quillet {

namespace {

// An item's identity in a list: its local id and how many earlier items share that id, so a
// list that holds an id twice (an item put first again) still matches row by row.
using RowKey = std::pair<qint64, int>;

QList<RowKey> rowKeys(const QList<ClipboardItem> &items) {
    QList<RowKey> keys;
    keys.reserve(items.size());
    QHash<qint64, int> seen;
    for (const ClipboardItem &item : items) keys.append({item.id, seen[item.id]++});
    return keys;
}

} // namespace

ClipListModel::ClipListModel(QObject *parent) : QAbstractListModel(parent) {}

void ClipListModel::setItems(QList<ClipboardItem> items) {
    const QList<RowKey> newKeys = rowKeys(items);
    QHash<RowKey, int> newRows;
    newRows.reserve(newKeys.size());
    for (int i = 0; i < newKeys.size(); ++i) newRows.insert(newKeys[i], i);

    // 1. Rows whose item is gone, removed in runs from the end.
    QList<RowKey> keys = rowKeys(m_items);
    for (int row = int(keys.size()) - 1; row >= 0;) {
        if (newRows.contains(keys[row])) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !newRows.contains(keys[first - 1])) --first;
        beginRemoveRows({}, first, row);
        m_items.remove(first, row - first + 1);
        keys.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }

    // 2. The surviving rows must keep their order; a reordered list is shown afresh.
    for (int i = 1; i < keys.size(); ++i) {
        if (newRows.value(keys[i - 1]) > newRows.value(keys[i])) {
            beginResetModel();
            m_items = std::move(items);
            endResetModel();
            return;
        }
    }

    // 3. New items inserted in runs where they belong.
    for (int row = 0; row < newKeys.size();) {
        if (row < keys.size() && keys[row] == newKeys[row]) {
            ++row;
            continue;
        }
        // newKeys[row] is new: the surviving rows are an ordered part of the new list and all
        // rows before this one match. The run lasts until the next surviving row.
        int last = row;
        const bool appending = row >= keys.size();
        while (last + 1 < newKeys.size() && (appending || newKeys[last + 1] != keys[row])) ++last;
        beginInsertRows({}, row, last);
        const int count = last - row + 1;
        if (count <= 8) {
            // A few new items (a capture put first): shift the rows in place.
            for (int i = row; i <= last; ++i) {
                m_items.insert(i, items[i]);
                keys.insert(i, newKeys[i]);
            }
        } else {
            m_items = m_items.mid(0, row) + items.mid(row, count) + m_items.mid(row);
            keys = keys.mid(0, row) + newKeys.mid(row, count) + keys.mid(row);
        }
        endInsertRows();
        row = last + 1;
    }

    // 4. Items that changed in place, reported in runs.
    for (int row = 0; row < m_items.size();) {
        if (m_items[row] == items[row]) {
            ++row;
            continue;
        }
        int last = row;
        while (last + 1 < m_items.size() && !(m_items[last + 1] == items[last + 1])) ++last;
        for (int i = row; i <= last; ++i) m_items[i] = items[i];
        Q_EMIT dataChanged(index(row), index(last));
        row = last + 1;
    }
}

void ClipListModel::setHasMore(bool hasMore) {
    if (hasMore == m_hasMore) return;
    const int row = itemCount();
    if (hasMore) {
        beginInsertRows({}, row, row);
        m_hasMore = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, row, row);
        m_hasMore = false;
        endRemoveRows();
    }
}

const ClipboardItem *ClipListModel::itemAt(int row) const {
    return row >= 0 && row < itemCount() ? &m_items[row] : nullptr;
}

int ClipListModel::rowOfId(qint64 id) const {
    for (int i = 0; i < itemCount(); ++i)
        if (m_items[i].id == id) return i;
    return -1;
}

int ClipListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : itemCount() + (m_hasMore ? 1 : 0);
}

QVariant ClipListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == LoadMoreRole) return isLoadMoreRow(index.row());
    const ClipboardItem *item = itemAt(index.row());
    if (!item) return {};
    switch (role) {
    case ItemRole:
        return QVariant::fromValue(*item);
    case LocalIdRole:
        return item->id;
    case CardKeyRole:
        return clipCardKey(*item);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (item->title && !item->title->isEmpty()) return *item->title;
        if (item->text) return item->text->left(200);
        if (item->url) return *item->url;
        return item->fileName.value_or(QString());
    default:
        return {};
    }
}

Qt::ItemFlags ClipListModel::flags(const QModelIndex &index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QHash<int, QByteArray> ClipListModel::roleNames() const {
    auto names = QAbstractListModel::roleNames();
    names.insert(ItemRole, "item");
    names.insert(LocalIdRole, "localId");
    names.insert(LoadMoreRole, "loadMore");
    names.insert(CardKeyRole, "cardKey");
    return names;
}

} // namespace quillet
