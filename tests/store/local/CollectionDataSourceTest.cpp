/*
 * Runs the collection data source against a real database and checks what it stores, in which
 * order it lists and what a removal does to items. The tests write through the data source or the
 * fixture's store and then read the rows back to judge the outcome. Removal is checked across both
 * data sources, because deleting a collection also rewrites the items that belonged to it.
 */
#include "LocalStoreFixture.h"

using namespace quillet;
using quillet::testsupport::LocalStoreTest;

namespace {

// A createdUs of 0 stands for the current time, so the epoch itself cannot be asked for.
ClipCollection named(const char *title, qint64 createdUs = 0) {
    ClipCollection c;
    c.created = createdUs ? DateTime::fromMicrosecondsSinceEpoch(createdUs) : DateTime::now();
    c.modified = c.created;
    c.title = QString::fromLatin1(title);
    c.emoji = QStringLiteral("📌");
    return c;
}

} // namespace

using CollectionDataSourceTest = LocalStoreTest;

TEST_F(CollectionDataSourceTest, CreateUpdateGet) {
    ClipCollection c = run(collections->create(named("Work")));
    EXPECT_TRUE(c.isPersisted());
    EXPECT_EQ(run(collections->get(c.id)), c);
    EXPECT_FALSE(run(collections->get(c.id + 1)));
    const ClipCollection renamed =
        run(collections->update(c.copyWith({.title = QStringLiteral("Work 2")}).copyWith({})));
    // A copy without the id is a new collection; the data source stores what it is given.
    EXPECT_NE(renamed.id, c.id);
    // copyWith does not carry the id over, so it is set by hand; with it, update rewrites the same
    // row instead of adding one.
    ClipCollection edit = c.copyWith({.title = QStringLiteral("Renamed")});
    edit.id = c.id;
    const ClipCollection updated = run(collections->update(edit));
    EXPECT_EQ(updated.id, c.id);
    EXPECT_FALSE(updated.modified.isBefore(c.modified));
    EXPECT_EQ(run(collections->get(c.id))->title, "Renamed");
}

TEST_F(CollectionDataSourceTest, PagesNewestFirst) {
    for (int i = 0; i < 3; ++i)
        run(collections->create(named(QByteArray("C").append(char('0' + i)).constData(), 1000 + i)));
    const auto first = run(collections->getCollections(3, 0));
    QStringList titles;
    for (const auto &c : first.items) titles << c.title;
    EXPECT_EQ(titles, QStringList({"C2", "C1", "C0"}));
    // A full page counts as having more: 3 rows for a limit of 3 set hasMore, although the page at
    // offset 3 turns out empty.
    EXPECT_TRUE(first.hasMore);
    const auto second = run(collections->getCollections(3, 3));
    EXPECT_TRUE(second.items.isEmpty());
    EXPECT_FALSE(second.hasMore);
}

TEST_F(CollectionDataSourceTest, DeletingDetachesItsItems) {
    const ClipCollection work = run(collections->create(named("Work")));
    const ClipCollection other = run(collections->create(named("Other")));
    QList<ClipboardItem> list = store({
        with(ClipboardItem::fromText("in work"),
             [&](auto &i) {
                 i.collectionId = work.id;
                 i.serverCollectionId = 77;
             }),
        with(ClipboardItem::fromText("in other"), [&](auto &i) { i.collectionId = other.id; }),
        ClipboardItem::fromText("loose"),
    });
    // store stamps its items with times in March 2024, so a modified time from this instant on can
    // only come from the removal.
    const DateTime before = DateTime::now();
    EXPECT_TRUE(run(collections->remove(work)));
    EXPECT_FALSE(run(collections->get(work.id)));
    const ClipboardItem detached = *run(items->get(list[0].id));
    EXPECT_FALSE(detached.collectionId);
    // Detaching clears the local link and leaves the server's id for the collection in place.
    EXPECT_EQ(detached.serverCollectionId, 77);
    EXPECT_FALSE(detached.modified.isBefore(before));
    EXPECT_EQ(run(items->get(list[1].id))->collectionId, other.id);
    // An item that was in no collection is not rewritten, so its modified time stays.
    EXPECT_EQ(run(items->get(list[2].id))->modified, list[2].modified);

    // A collection that is not stored removes nothing, says so and leaves the items alone.
    EXPECT_FALSE(run(collections->remove(other.copyWith({}))));
    EXPECT_FALSE(run(collections->remove(work)));
    EXPECT_TRUE(run(collections->get(other.id)));
    EXPECT_EQ(run(items->get(list[1].id))->collectionId, other.id);
    // A collection without items is simply deleted.
    EXPECT_TRUE(run(collections->remove(other)));
    EXPECT_EQ(db->clipCollections().count(), 0);
}
