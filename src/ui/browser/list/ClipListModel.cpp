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

void ClipListModel::setItems(ClipItemList items) {
    const auto [front, back] = ClipItemList::sharedEnds(m_items, items);
    const qsizetype newEnd = items.size() - back;
    if (front == m_items.size() - back && front == newEnd) {
        // Only shared chunks: the same rows. Sharing the new list's table keeps one copy.
        m_items = std::move(items);
        return;
    }
    const QList<ClipboardItem> next = items.mid(front, newEnd - front);
    if (!applyRange(front, m_items.mid(front, m_items.size() - back - front), next)) {
        beginResetModel();
        m_items = std::move(items);
        endResetModel();
        return;
    }

    // The rows now match one to one; items that changed in place are reported in runs.
    QList<std::pair<int, int>> changed;
    for (qsizetype row = 0; row < next.size(); ++row) {
        if (m_items.at(front + row) == next[row]) continue;
        const int at = int(front + row);
        if (!changed.isEmpty() && changed.last().second == at - 1)
            changed.last().second = at;
        else
            changed.append({at, at});
    }
    m_items = std::move(items);
    for (const auto &[first, last] : changed) Q_EMIT dataChanged(index(first), index(last));
}

bool ClipListModel::applyRange(qsizetype from, const QList<ClipboardItem> &old, const QList<ClipboardItem> &next) {
    const QList<RowKey> newKeys = rowKeys(next);
    QHash<RowKey, int> newRows;
    newRows.reserve(newKeys.size());
    for (int i = 0; i < newKeys.size(); ++i) newRows.insert(newKeys[i], i);

    // 1. Rows whose item is gone, removed in runs from the end.
    QList<RowKey> keys = rowKeys(old);
    for (int row = int(keys.size()) - 1; row >= 0;) {
        if (newRows.contains(keys[row])) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !newRows.contains(keys[first - 1])) --first;
        beginRemoveRows({}, int(from) + first, int(from) + row);
        m_items.remove(from + first, row - first + 1);
        keys.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }

    // 2. The surviving rows must keep their order; a reordered list is shown afresh.
    for (int i = 1; i < keys.size(); ++i)
        if (newRows.value(keys[i - 1]) > newRows.value(keys[i])) return false;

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
        const int count = last - row + 1;
        beginInsertRows({}, int(from) + row, int(from) + last);
        m_items.insert(from + row, next.mid(row, count));
        keys = keys.mid(0, row) + newKeys.mid(row, count) + keys.mid(row);
        endInsertRows();
        row = last + 1;
    }
    return true;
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
    return row >= 0 && row < itemCount() ? &m_items.at(row) : nullptr;
}

int ClipListModel::rowOfId(qint64 id) const { return int(m_items.indexOfId(id)); }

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
