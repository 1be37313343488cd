#pragma once

#include "ClipItemList.h"

#include <QList>
#include <QSet>

namespace quillet {

// Every item list (home, search, a collection) is read in pages of this many rows.
inline constexpr qint64 kItemPageSize = 50;

// The paging of a listed item list, the same for every list: where the next page starts, how a
// page joins the list and how a listed row is replaced or removed.
//
// The next page is read after the last row as it was read, not as it is listed now: a listed
// row is replaced by its saved copy when it is copied back or edited, with a new `modified`,
// `copiedCount` or `lastCopied`, and paging after those values would start the next page at
// the wrong place in any list sorted by them.
class ClipItemPages {
public:
    // The next page is the first one.
    void restart() { m_lastRead.reset(); }

    // The row the next page is read after (as `ItemListQuery::after`), or none for the first
    // page.
    const Opt<ClipboardItem> &after() const { return m_lastRead; }

    // Appends the rows of a page read after `after()` to `list` and remembers the page's last
    // row. A row listed already is not listed twice: one of the last two pages' rows, or one
    // of `listedElsewhere` (rows put first since the list was read), read again when another
    // load of the same rows ran meanwhile or when a row put first moved the offset by one.
    void appendPage(ClipItemList &list, const QList<ClipboardItem> &page, const QSet<qint64> &listedElsewhere = {});

    // Every entry with the id leaves the list; false when none had it.
    static bool removeById(ClipItemList &list, qint64 id);
    // The entry with the item's id is replaced by it; false when none has it.
    static bool replaceById(ClipItemList &list, const ClipboardItem &item);

private:
    Opt<ClipboardItem> m_lastRead;
};

} // namespace quillet
