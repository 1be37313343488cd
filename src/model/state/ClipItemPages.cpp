/*
 * Joins read pages to a list without repeating recent rows, and changes or removes listed rows by
 * id.
 */
#include "ClipItemPages.h"

namespace quillet {

void ClipItemPages::appendPage(ClipItemList &list, const QList<ClipboardItem> &page,
                               const QSet<qint64> &listedElsewhere) {
    // Set from the unfiltered page, so paging moves on even if all its rows are dropped below. An
    // empty page keeps the old position.
    if (!page.isEmpty()) m_lastRead = page.last();
    QSet<qint64> listed = listedElsewhere;
    // With 120 rows listed, the ids of rows 20 to 119 are checked.
    const qsizetype tail = qMin<qsizetype>(list.size(), 2 * kItemPageSize);
    for (qsizetype row = list.size() - tail; row < list.size(); ++row) listed.insert(list.at(row).id);
    QList<ClipboardItem> added;
    added.reserve(page.size());
    for (const ClipboardItem &item : page)
        if (!listed.contains(item.id)) added.append(item);
    list.append(std::move(added));
}

bool ClipItemPages::removeById(ClipItemList &list, qint64 id) {
    bool removed = false;
    // Removal shifts the rows, so the search starts again.
    for (qsizetype row = list.indexOfId(id); row >= 0; row = list.indexOfId(id)) {
        list.remove(row);
        removed = true;
    }
    return removed;
}

bool ClipItemPages::replaceById(ClipItemList &list, const ClipboardItem &item) {
    const qsizetype row = list.indexOfId(item.id);
    if (row < 0) return false;
    list.replace(row, item);
    return true;
}

} // namespace quillet
