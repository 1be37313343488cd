// The shared item list of the list states: every change gives the items a plain list would
// hold, copies leave each other alone, and two lists built from each other tell which rows
// lie in the chunks they share.

#include "model/state/ClipItemList.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quillet;

namespace {

// The text follows from the id and both times are fixed, so two calls with the same id give items
// that compare equal. The cases below rely on this when they build the same item once for each
// list.
ClipboardItem itemWithId(qint64 id) {
    ClipboardItem item = ClipboardItem::fromText(QStringLiteral("item %1").arg(id));
    item.id = id;
    item.created = DateTime::fromFields(2024, 5, 1, 12, 0);
    item.modified = item.created;
    return item;
}

// Both ends are included: 31 to 40 gives ten items. A first id above the last gives an empty list.
QList<ClipboardItem> itemsWithIds(qint64 first, qint64 last) {
    QList<ClipboardItem> items;
    for (qint64 id = first; id <= last; ++id) items.append(itemWithId(id));
    return items;
}

// Reduces a list to its ids in row order. With the overload for plain lists, both sides of a
// comparison have the same type, and a mismatch shows up as ids.
QList<qint64> idsOf(const ClipItemList &list) {
    QList<qint64> ids;
    for (const ClipboardItem &item : list) ids << item.id;
    return ids;
}

QList<qint64> idsOf(const QList<ClipboardItem> &items) {
    QList<qint64> ids;
    for (const ClipboardItem &item : items) ids << item.id;
    return ids;
}

// Three pages of ten: ids 1 to 30, in three chunks.
ClipItemList threePages() {
    // Row r holds id r + 1. Each append brings a chunk of its own, so the chunk borders lie before
    // rows 10 and 20.
    ClipItemList list;
    for (int page = 0; page < 3; ++page) list.append(itemsWithIds(page * 10 + 1, page * 10 + 10));
    return list;
}

// One edit written twice, for the chunked list and for a plain list that serves as the reference.
// The shared counts are rows, not chunks.
struct ChangeCase {
    const char *name;
    std::function<void(ClipItemList &)> change;
    std::function<void(QList<ClipboardItem> &)> plain;
    qsizetype sharedFront; // rows of `threePages()` still shared at the start
    qsizetype sharedBack;  // and at the end
};

class ClipItemListChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ClipItemListChange, HoldsWhatAPlainListHoldsAndSharesTheUntouchedChunks) {
    const ChangeCase &c = GetParam();
    const ClipItemList before = threePages();
    ClipItemList after = before;
    c.change(after);
    // Taken from the untouched copy, so the reference owes nothing to the change under test.
    QList<ClipboardItem> expected = before.toList();
    c.plain(expected);

    EXPECT_EQ(idsOf(after), idsOf(expected));
    // Stops the test on a size mismatch, since the loop below reads both lists by the same row.
    ASSERT_EQ(after.size(), expected.size());
    for (qsizetype row = 0; row < expected.size(); ++row) EXPECT_EQ(after.at(row), expected[row]) << row;
    EXPECT_EQ(after, ClipItemList(expected)) << "equal to the same items in other chunks";
    // Equal lists must hash alike, wherever their chunk borders lie.
    EXPECT_EQ(after.hashValue(), ClipItemList(expected).hashValue());
    EXPECT_EQ(idsOf(before), idsOf(itemsWithIds(1, 30))) << "the copy it came from is unchanged";

    // A row counts at one end only: with nothing changed, all 30 are at the front and none are
    // left for the back.
    const auto [front, back] = ClipItemList::sharedEnds(before, after);
    EXPECT_EQ(front, c.sharedFront);
    EXPECT_EQ(back, c.sharedBack);
}

// The counts follow from the chunks an edit touches. Removing rows 8 to 11 touches the first two
// chunks, so only the last 10 rows stay shared; inserting at row 20 falls on a border and splits
// nothing, which leaves 20 and 10. The names become part of the test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipItemListChange,
    ::testing::Values(ChangeCase{"AppendPage", [](ClipItemList &l) { l.append(itemsWithIds(31, 40)); },
                                 [](QList<ClipboardItem> &l) { l.append(itemsWithIds(31, 40)); }, 30, 0},
                      ChangeCase{"Prepend", [](ClipItemList &l) { l.prepend(itemWithId(99)); },
                                 [](QList<ClipboardItem> &l) { l.prepend(itemWithId(99)); }, 0, 30},
                      ChangeCase{"ReplaceInTheMiddlePage", [](ClipItemList &l) { l.replace(14, itemWithId(77)); },
                                 [](QList<ClipboardItem> &l) { l[14] = itemWithId(77); }, 10, 10},
                      ChangeCase{"RemoveOne", [](ClipItemList &l) { l.remove(25); },
                                 [](QList<ClipboardItem> &l) { l.remove(25); }, 20, 0},
                      ChangeCase{"RemoveAcrossTwoPages", [](ClipItemList &l) { l.remove(8, 4); },
                                 [](QList<ClipboardItem> &l) { l.remove(8, 4); }, 0, 10},
                      ChangeCase{"RemoveAWholePage", [](ClipItemList &l) { l.remove(10, 10); },
                                 [](QList<ClipboardItem> &l) { l.remove(10, 10); }, 10, 10},
                      ChangeCase{"InsertInsideAPage", [](ClipItemList &l) { l.insert(13, itemsWithIds(50, 52)); },
                                 [](QList<ClipboardItem> &l) {
                                     const QList<ClipboardItem> added = itemsWithIds(50, 52);
                                     // The position moves on with each item; inserting all of them
                                     // at 13 would reverse their order.
                                     for (int i = 0; i < added.size(); ++i) l.insert(13 + i, added[i]);
                                 },
                                 10, 10},
                      ChangeCase{"InsertBetweenPages", [](ClipItemList &l) { l.insert(20, {itemWithId(60)}); },
                                 [](QList<ClipboardItem> &l) { l.insert(20, itemWithId(60)); }, 20, 10},
                      ChangeCase{"Unchanged", [](ClipItemList &) {}, [](QList<ClipboardItem> &) {}, 30, 0}),
    [](const ::testing::TestParamInfo<ChangeCase> &info) { return std::string(info.param.name); });

TEST(ClipItemList, FindsIdsAndCopiesRangesAcrossChunks) {
    ClipItemList list = threePages();
    // Id 7 is now at rows 0 and 7, and the search must give the first. The shift also makes row
    // and id equal from row 1 on, so the five rows from 8 cross the border between ids 10 and 11.
    list.prepend(itemWithId(7)); // an id listed twice
    EXPECT_EQ(list.indexOfId(7), 0);
    EXPECT_EQ(list.indexOfId(30), 30);
    EXPECT_EQ(list.indexOfId(31), -1);
    EXPECT_EQ(idsOf(list.mid(8, 5)), (QList<qint64>{8, 9, 10, 11, 12}));
    EXPECT_EQ(idsOf(list.mid(28, 10)), (QList<qint64>{28, 29, 30})) << "clamped at the end";
    EXPECT_EQ(list.first().id, 7);
    EXPECT_EQ(list.last().id, 30);
}

TEST(ClipItemList, ComparesAndPrintsLikeThePlainList) {
    const QList<ClipboardItem> plain = itemsWithIds(1, 3);
    // Chunks of one and two items, so the comparison, text and hash must run across a border.
    ClipItemList chunked;
    chunked.append(itemsWithIds(1, 1));
    chunked.append(itemsWithIds(2, 3));
    EXPECT_EQ(chunked, ClipItemList(plain));
    EXPECT_EQ(chunked.toString(), valueText(plain));
    EXPECT_EQ(chunked.hashValue(), valueHash(plain));
    ClipItemList changed = chunked;
    // Row 1 is the first row of the second chunk. The sizes stay equal, so only the item can tell
    // the lists apart.
    changed.replace(1, itemWithId(9));
    EXPECT_FALSE(changed == chunked);
    EXPECT_TRUE(ClipItemList().isEmpty());
    EXPECT_EQ(ClipItemList().toString(), "[]");
}

} // namespace
