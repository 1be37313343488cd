// The card model turns each new list into row removals, insertions and changes matched by
// local id, so the grid keeps its focused card and scroll position.

#include "ui/browser/list/ClipListModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

using namespace quillet;

namespace {

// The default text is derived from the id, so items with different ids also differ in content:
// itemWithId(7) holds "item 7". An empty text counts as none given and gets the default too.
ClipboardItem itemWithId(qint64 id, const QString &text = {}) {
    ClipboardItem item = ClipboardItem::fromText(text.isEmpty() ? QStringLiteral("item %1").arg(id) : text);
    item.id = id;
    // Fixed times, so two lists built alike hold equal items.
    item.created = DateTime::fromFields(2024, 5, 1, 12, 0);
    item.modified = item.created;
    return item;
}

// Both ends are included, so (1, 5) gives five items in rising id order, and a first above last
// gives an empty list.
QList<ClipboardItem> itemsWithIds(qint64 first, qint64 last) {
    QList<ClipboardItem> items;
    for (qint64 id = first; id <= last; ++id) items.append(itemWithId(id));
    return items;
}

// What the model told its views, one entry per signal: "+first-last", "-first-last",
// "~first-last" or "reset".
struct ChangeLog {
    QStringList entries;
    // Records only what is emitted after construction, so a test creates the log once the starting
    // list is set. The connections have no receiver object and the lambdas capture this, so the
    // log must stay at its address and the model must not change rows after the log is gone.
    explicit ChangeLog(ClipListModel &model) {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex &, int a, int b) {
            entries << QStringLiteral("+%1-%2").arg(a).arg(b);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex &, int a, int b) {
            entries << QStringLiteral("-%1-%2").arg(a).arg(b);
        });
        // dataChanged carries indexes rather than row numbers, so the rows are read from its top
        // left and bottom right corners.
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this](const QModelIndex &a, const QModelIndex &b) {
            entries << QStringLiteral("~%1-%2").arg(a.row()).arg(b.row());
        });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { entries << QStringLiteral("reset"); });
    }
};

// Walks itemCount() and not rowCount(), which leaves out the "Load More" row that has no item
// behind it.
QList<qint64> idsOf(const ClipListModel &model) {
    QList<qint64> ids;
    for (int row = 0; row < model.itemCount(); ++row)
        ids << model.data(model.index(row), ClipListModel::LocalIdRole).toLongLong();
    return ids;
}

QList<qint64> idsOf(const QList<ClipboardItem> &items) {
    QList<qint64> ids;
    for (const ClipboardItem &item : items) ids << item.id;
    return ids;
}

// The expected entries are compared in the order of emission. The name becomes part of the
// generated test name, so it must be unique and hold only letters, digits or underscores.
struct DiffCase {
    const char *name;
    QList<ClipboardItem> before;
    QList<ClipboardItem> after;
    QStringList expectedSignals;
};

class ClipListModelDiff : public ::testing::TestWithParam<DiffCase> {};

TEST_P(ClipListModelDiff, AppliesTheChangeAsRowSignalsAndEndsWithTheNewList) {
    const DiffCase &c = GetParam();
    ClipListModel model;
    // Attached before the first setItems, so filling the empty model is checked as well. In Fatal
    // mode an inconsistent row signal ends the test program at once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setItems(c.before);

    ChangeLog log(model);
    model.setItems(c.after);

    EXPECT_EQ(log.entries, c.expectedSignals);
    EXPECT_EQ(idsOf(model), idsOf(c.after));
    // Equal ids alone would miss a row that kept outdated content, so whole items are compared
    // too.
    EXPECT_EQ(model.items(), c.after);
}

// Takes the list by value and changes the copy. The id stays, so the model has to match the row
// and report a change instead of a removal and an insertion.
QList<ClipboardItem> withReplaced(QList<ClipboardItem> items, int row, const QString &text) {
    items[row] = itemWithId(items[row].id, text);
    return items;
}

// Takes a position, not an id: row 3 of ids 1 to 5 is id 4.
QList<ClipboardItem> withoutRow(QList<ClipboardItem> items, int row) {
    items.removeAt(row);
    return items;
}

// Each signal numbers rows as they stand at that moment. In RefreshWithNewItemOnTop ids 50 to 120
// go first as rows 49 to 119, then id 200 enters at row 0. In InsertInTheMiddleAndChangeAnother
// ids 7 and 8 take rows 1 and 2, so the changed id 2 is reported at row 3, its final place.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipListModelDiff,
    ::testing::Values(
        DiffCase{"Prepend", itemsWithIds(1, 5), QList{itemWithId(9)} + itemsWithIds(1, 5), {"+0-0"}},
        DiffCase{"PrependTheSameIdAgain",
                 itemsWithIds(1, 3),
                 QList{itemWithId(1, "new copy")} + itemsWithIds(1, 3),
                 // The first row now holds the new copy, the older one follows as a new row.
                 {"+1-1", "~0-0"}},
        DiffCase{"ReplaceOne", itemsWithIds(1, 5), withReplaced(itemsWithIds(1, 5), 2, "edited"), {"~2-2"}},
        DiffCase{"RemoveOne", itemsWithIds(1, 5), withoutRow(itemsWithIds(1, 5), 3), {"-3-3"}},
        DiffCase{"AppendPage", itemsWithIds(1, 50), itemsWithIds(1, 100), {"+50-99"}},
        DiffCase{"RefreshKeepsTheFirstPage", itemsWithIds(1, 120), itemsWithIds(1, 50), {"-50-119"}},
        DiffCase{"RefreshWithNewItemOnTop",
                 itemsWithIds(1, 120),
                 QList{itemWithId(200)} + itemsWithIds(1, 49),
                 {"-49-119", "+0-0"}},
        DiffCase{"EverythingReplaced", itemsWithIds(1, 4), itemsWithIds(11, 13), {"-0-3", "+0-2"}},
        DiffCase{
            "InsertInTheMiddleAndChangeAnother",
            itemsWithIds(1, 4),
            QList{itemWithId(1), itemWithId(7), itemWithId(8), itemWithId(2, "changed"), itemWithId(3), itemWithId(4)},
            {"+1-2", "~3-3"}},
        DiffCase{
            "ReorderedIsAReset", itemsWithIds(1, 3), QList{itemWithId(3), itemWithId(1), itemWithId(2)}, {"reset"}},
        DiffCase{"Unchanged", itemsWithIds(1, 3), itemsWithIds(1, 3), {}},
        DiffCase{"FromEmpty", {}, itemsWithIds(1, 3), {"+0-2"}}, DiffCase{"ToEmpty", itemsWithIds(1, 3), {}, {"-0-2"}}),
    [](const ::testing::TestParamInfo<DiffCase> &info) { return std::string(info.param.name); });

TEST(ClipListModel, TheLoadMoreRowFollowsTheItemsAndStaysLast) {
    ClipListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setItems(itemsWithIds(1, 3));
    model.setHasMore(true);
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_TRUE(model.isLoadMoreRow(3));
    EXPECT_TRUE(model.data(model.index(3), ClipListModel::LoadMoreRole).toBool());
    EXPECT_FALSE(model.data(model.index(3), ClipListModel::ItemRole).isValid());

    // The has-more flag survives a new list: six items fill rows 0 to 5 and the extra row moves
    // from 3 to 6.
    model.setItems(itemsWithIds(1, 6));
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_TRUE(model.isLoadMoreRow(6));
    EXPECT_EQ(model.data(model.index(5), ClipListModel::LocalIdRole).toLongLong(), 6);

    ChangeLog log(model);
    model.setHasMore(false);
    EXPECT_EQ(log.entries, QStringList{"-6-6"});
    EXPECT_EQ(model.rowCount(), 6);
}

TEST(ClipListModel, AFocusedRowKeepsItsItemAcrossAPrependAndARemoval) {
    ClipListModel model;
    model.setItems(itemsWithIds(1, 10));
    // A persistent index follows its item only through row insertions and removals; a reset would
    // make it invalid.
    const QPersistentModelIndex focused = model.index(4); // id 5
    model.setItems(QList{itemWithId(20)} + itemsWithIds(1, 10));
    // The prepended id 20 moved id 5 from row 4 to row 5; dropping id 2, which sat above it,
    // brings it back to row 4.
    model.setItems(QList{itemWithId(20)} + withoutRow(itemsWithIds(1, 10), 1));
    ASSERT_TRUE(focused.isValid());
    EXPECT_EQ(focused.data(ClipListModel::LocalIdRole).toLongLong(), 5);
    EXPECT_EQ(focused.row(), 4);
}

TEST(ClipListModel, CardKeysNameTheLocalId) {
    ClipListModel model;
    model.setItems({itemWithId(42)});
    EXPECT_EQ(model.data(model.index(0), ClipListModel::CardKeyRole).toString(), "clipboard-item-42");
    EXPECT_EQ(model.rowOfId(42), 0);
    EXPECT_EQ(model.rowOfId(43), -1);
}

} // namespace
