// The collection list and the items of one collection over a real database: paging, saving,
// deleting, failures of the store and changes made elsewhere.

#include "store/CurrentUser.h"
#include "store/local/LocalStoreFixture.h"
#include "store/repository/ClipCollectionRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "ui/browser/collections/ClipCollectionHolder.h"
#include "ui/browser/collections/CollectionClipsHolder.h"

#include <QDir>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

// Runs the two holders behind the collections browser, ClipCollectionHolder and
// CollectionClipsHolder, against a real database and compares the state they publish with what the
// tables hold. Both fixtures build on LocalStoreTest; a test fills tables directly through db,
// drives the holder with run() and then reads holder->state(). Failures come from the database
// itself, through triggers, damaged rows or a renamed table. Table-driven tests rebuild the store
// or the holder between cases, because rows, loaded pages and offsets would otherwise carry over.
class SignedIn : public CurrentUser {
public:
    // Empty means nobody is signed in, and collections saved then are expected under "local_user".
    // It is read when signedInUserId() is called, so a test can change it after the holder is
    // built.
    Opt<QString> id;
    Opt<QString> signedInUserId() const override { return id; }
};

class CollectionHoldersTest : public LocalStoreTest {
protected:
    // freshStore() calls this again in the middle of a test, so it builds everything from nothing.
    // `user` becomes a new object each time, and an id set on the previous one is lost.
    void SetUp() override {
        LocalStoreTest::SetUp();
        user = std::make_shared<SignedIn>();
        newHolder();
    }
    // A holder with nothing loaded over the same store.
    void newHolder() {
        // The new holder shares `user` and `collections` with the one it replaces: stored rows
        // stay, while the loaded list and its offset start over.
        holder = std::make_unique<ClipCollectionHolder>(
            user, std::make_shared<ClipCollectionRepository>(nullptr, collections), QStringLiteral("device-7"));
    }
    // An empty store in a new folder, for the next case of a table.
    void freshStore() {
        // The order matters: the objects that use the database are released before the database
        // itself, and the folder is removed after that, when nothing here holds its files open.
        holder.reset();
        items.reset();
        collections.reset();
        db.reset();
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        SetUp();
    }
    // `count` collections created a second apart; "c0" is the oldest, listed last.
    QList<ClipCollection> storeCollections(int count) {
        QList<ClipCollection> list;
        for (int i = 0; i < count; ++i) {
            ClipCollection c;
            c.title = QStringLiteral("c%1").arg(i);
            c.emoji = QStringLiteral("📁");
            // One second (1000000 microseconds) per index rules out ties, so the order is fixed:
            // of 120 collections c119 is listed first, and index i lands at position 119 - i.
            c.created = DateTime::fromMicrosecondsSinceEpoch(1709287200000000 + qint64(i) * 1000000);
            c.modified = c.created;
            list << c;
        }
        // Storing fills in the ids on this list. Tests rely on that when they address a row
        // through the returned copies, as in corruptRow(stored[5].id).
        db->clipCollections().putAll(list);
        return list;
    }
    QStringList titles() const {
        QStringList out;
        // Needs the Loaded state, since the pointer from as<>() is dereferenced unchecked.
        for (const ClipCollection &c : holder->state().as<ClipCollectionState::Loaded>()->collections) out << c.title;
        return out;
    }
    // A real store failure: SQLite refuses the statement.
    void refuse(const QString &event) {
        // One arg() fills both %1 places, so refuse("DELETE") creates a trigger named
        // refuse_DELETE that aborts deletions from this table. It stays in force until it is
        // dropped by that name or the store is replaced.
        db->sql().exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON \"ClipCollection\" BEGIN SELECT "
                                      "RAISE(ABORT, 'refused'); END")
                           .arg(event));
    }
    void corruptRow(qint64 id) {
        // Only the content column is overwritten. The row keeps its id and is still found by a
        // page or a lookup; the failure comes when its content is read.
        db->sql().exec(QStringLiteral("UPDATE \"ClipCollection\" SET obj = x'0100' WHERE id = %1").arg(id));
    }
    QList<ClipCollection> rows() { return db->clipCollections().query().findAll(); }

    std::shared_ptr<SignedIn> user;
    std::unique_ptr<ClipCollectionHolder> holder;
};

TEST_F(CollectionHoldersTest, FirstPageOfAHundredThenFifties) {
    struct Case {
        int stored;
        QList<qsizetype> sizes; // after each load
        QList<qint64> offsets;
        QList<bool> hasMore;
    };
    // hasMore tells whether the last page came back full. With 100 stored, the first load fills
    // its page and says true, and the second adds nothing and says false. With 175 the loads bring
    // 100, 50 and 25; the short third page ends the paging, and a fourth load changes nothing.
    const Case cases[] = {
        {30, {30, 30}, {30, 30}, {false, false}},
        {100, {100, 100}, {100, 100}, {true, false}},
        {175, {100, 150, 175, 175}, {100, 150, 175, 175}, {true, true, false, false}},
    };
    for (const Case &c : cases) {
        freshStore();
        storeCollections(c.stored);
        EXPECT_TRUE(holder->state().is<ClipCollectionState::Initial>());
        for (int step = 0; step < c.sizes.size(); ++step) {
            SCOPED_TRACE(QStringLiteral("%1 stored, load %2").arg(c.stored).arg(step + 1).toStdString());
            run(holder->load());
            ASSERT_TRUE(holder->state().is<ClipCollectionState::Loaded>());
            const auto &now = *holder->state().as<ClipCollectionState::Loaded>();
            EXPECT_EQ(now.collections.size(), c.sizes[step]);
            EXPECT_EQ(now.offset, c.offsets[step]);
            EXPECT_EQ(now.hasMore, c.hasMore[step]);
            EXPECT_EQ(now.limit, 50);
            EXPECT_FALSE(now.isLoading);
        }
        EXPECT_EQ(titles().first(), QStringLiteral("c%1").arg(c.stored - 1)) << "newest first";
        EXPECT_EQ(titles().last(), "c0");
    }
}

TEST_F(CollectionHoldersTest, ALoadShowsItsStepsAndARefreshStartsAgain) {
    storeCollections(120);
    QStringList seen;
    const Subscription listening = holder->listen([&](const ClipCollectionState &, const ClipCollectionState &now) {
        if (now.is<ClipCollectionState::Loaded>())
            seen << QStringLiteral("loaded %1%2")
                        .arg(now.as<ClipCollectionState::Loaded>()->collections.size())
                        .arg(now.as<ClipCollectionState::Loaded>()->isLoading ? " loading" : "");
        else
            seen << now.toString();
    });
    run(holder->load());
    run(holder->load());
    run(holder->load(true));
    // A further page keeps the entries on show and marks them as loading. A refresh passes through
    // the initial state and comes back with 100, not 120, because the pages gathered before it are
    // dropped.
    EXPECT_EQ(seen, QStringList({"ClipCollectionState.initial()", "loaded 100", "loaded 100 loading", "loaded 120",
                                 "ClipCollectionState.initial()", "loaded 100"}));
}

TEST_F(CollectionHoldersTest, LoadFailuresBecomeTheErrorState) {
    const QList<ClipCollection> stored = storeCollections(120);
    // Newest first, c5 of 120 sits at position 114, beyond the first hundred, so the first load
    // succeeds and the second one fails.
    corruptRow(stored[5].id); // on the second page
    run(holder->load());
    ASSERT_TRUE(holder->state().is<ClipCollectionState::Loaded>());
    run(holder->load());
    EXPECT_TRUE(holder->state().is<ClipCollectionState::Error>()) << "a failed further page";
    // c110 sits at position 9, so a load that begins at the top again after the error meets this
    // row in its first page.
    corruptRow(stored[110].id);
    run(holder->load());
    EXPECT_TRUE(holder->state().is<ClipCollectionState::Error>()) << "a failed first page";
}

TEST_F(CollectionHoldersTest, SavingWritesWhetherOrNotTheListIsLoaded) {
    struct Case {
        const char *name;
        bool loadFirst;
        Opt<QString> account;
        QString expectedUser;
    };
    const Case cases[] = {
        {"not loaded, local", false, std::nullopt, "local_user"},
        {"loaded, local", true, std::nullopt, "local_user"},
        {"loaded, signed in", true, QStringLiteral("user-42"), "user-42"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshStore();
        storeCollections(3);
        // Has to follow freshStore(), whose SetUp() replaces `user`; set earlier, the account
        // would land on the discarded object.
        user->id = c.account;
        if (c.loadFirst) run(holder->load());
        ClipCollection fresh;
        fresh.title = "Work";
        fresh.emoji = "🏆";
        // The answer is an optional failure, so no value means the save succeeded.
        EXPECT_FALSE(run(holder->saveCollection(fresh)).has_value());

        const QList<ClipCollection> all = rows();
        ASSERT_EQ(all.size(), 4) << "the collection is stored";
        const ClipCollection &stored = all.last();
        EXPECT_EQ(stored.title, "Work");
        EXPECT_EQ(stored.userId, c.expectedUser);
        EXPECT_EQ(stored.deviceId, "device-7");
        if (c.loadFirst) {
            EXPECT_EQ(titles(), QStringList({"Work", "c2", "c1", "c0"})) << "a new collection goes first";
            EXPECT_EQ(holder->state().as<ClipCollectionState::Loaded>()->offset, 4)
                << "and the next page starts after it";
        } else {
            EXPECT_TRUE(holder->state().is<ClipCollectionState::Initial>()) << "an unloaded list stays unloaded";
        }
    }
}

TEST_F(CollectionHoldersTest, ANewCollectionIsNeverListedTwice) {
    storeCollections(100);
    run(holder->load());
    ClipCollection fresh;
    fresh.title = "Fresh";
    // Later than the stored ones, so the store sorts it first too. Saving pushes c0 from position
    // 99 to 100. If the offset stayed at 100, the next load would bring c0 a second time; moved to
    // 101, it finds nothing more and the list keeps its 101 entries.
    fresh.created = DateTime::fromMicrosecondsSinceEpoch(1809287200000000);
    run(holder->saveCollection(fresh));
    run(holder->load());
    const QStringList all = titles();
    EXPECT_EQ(all.size(), 101);
    EXPECT_EQ(all.count("Fresh"), 1);
    EXPECT_EQ(all.count("c0"), 1);
}

TEST_F(CollectionHoldersTest, AnEditKeepsItsPlaceAndItsId) {
    const QList<ClipCollection> stored = storeCollections(3);
    run(holder->load());
    ClipCollection edited = holder->state().as<ClipCollectionState::Loaded>()->collections[1];
    const qint64 id = edited.id;
    edited = edited.copyWith({.title = QStringLiteral("renamed")});
    // The id is put back after copyWith() because it is what ties the edit to its stored row. The
    // three rows counted below show that no new one was created.
    edited.id = id;
    EXPECT_FALSE(run(holder->saveCollection(edited)).has_value());
    EXPECT_EQ(titles(), QStringList({"c2", "renamed", "c0"}));
    EXPECT_EQ(holder->state().as<ClipCollectionState::Loaded>()->collections[1].id, id);
    EXPECT_EQ(rows().size(), 3) << "updated, not created";
    EXPECT_EQ(run(holder->getCollectionById(id))->title, "renamed");
}

TEST_F(CollectionHoldersTest, AFailedSaveIsAnsweredAndChangesNothing) {
    storeCollections(2);
    run(holder->load());
    // A copy, so that the comparison at the end covers the whole state, offset and flags included,
    // and not just the titles.
    const ClipCollectionState before = holder->state();
    refuse("INSERT");
    ClipCollection fresh;
    fresh.title = "Lost?";
    EXPECT_TRUE(run(holder->saveCollection(fresh)).has_value()) << "a failed create";
    // The INSERT trigger is still in place, so from here on neither statement gets through.
    refuse("UPDATE");
    ClipCollection edited = before.as<ClipCollectionState::Loaded>()->collections[0];
    const qint64 id = edited.id;
    edited = edited.copyWith({.title = QStringLiteral("x")});
    edited.id = id;
    EXPECT_TRUE(run(holder->saveCollection(edited)).has_value()) << "a failed update";
    EXPECT_EQ(holder->state(), before);
}

TEST_F(CollectionHoldersTest, DeletingDropsTheEntryAndAFailureKeepsIt) {
    const QList<ClipCollection> stored = storeCollections(2);
    run(holder->load());
    const ClipCollectionState before = holder->state();

    refuse("DELETE");
    EXPECT_TRUE(run(holder->deleteCollection(stored[0])).has_value());
    EXPECT_EQ(holder->state(), before) << "a failed deletion puts the list back as it was";
    // Dropped by the name that refuse() built, so that the same deletion can succeed below.
    db->sql().exec(QStringLiteral("DROP TRIGGER refuse_DELETE"));

    // The item is stored first and linked to the collection afterwards. Deleting the collection
    // has to clear that link and leave the item's row, which is read back below.
    ClipboardItem member = store({ClipboardItem::fromText("kept")}).first();
    member.collectionId = stored[0].id;
    db->clipboardItems().put(member);
    EXPECT_FALSE(run(holder->deleteCollection(stored[0])).has_value());
    EXPECT_EQ(titles(), QStringList({"c1"}));
    EXPECT_EQ(holder->state().as<ClipCollectionState::Loaded>()->offset, 1);
    EXPECT_FALSE(db->clipboardItems().get(member.id)->collectionId.has_value()) << "its items stay, detached";

    // Removing the last entry leaves a Loaded state with an empty list; the holder does not fall
    // back to Initial.
    EXPECT_FALSE(run(holder->deleteCollection(stored[1])).has_value());
    EXPECT_TRUE(titles().isEmpty());
    EXPECT_EQ(holder->state().as<ClipCollectionState::Loaded>()->offset, 0);
    EXPECT_FALSE(holder->state().as<ClipCollectionState::Loaded>()->isLoading);
}

TEST_F(CollectionHoldersTest, LookupsByIdFromTheListTheStoreOrNowhere) {
    const QList<ClipCollection> stored = storeCollections(2);
    EXPECT_EQ(run(holder->getCollectionById(stored[0].id))->title, "c0") << "from the store, nothing loaded";
    run(holder->load());
    // With the row unreadable, "c1" can come only from the loaded list, which shows that the list
    // is asked before the store.
    corruptRow(stored[1].id);
    EXPECT_EQ(run(holder->getCollectionById(stored[1].id))->title, "c1") << "from the list";
    EXPECT_FALSE(run(holder->getCollectionById(9999)).has_value());
    // A new holder has no loaded list, so the lookup has to read the damaged row. The failure is
    // answered as an empty result, just like the unknown id 9999.
    newHolder();
    corruptRow(stored[1].id);
    EXPECT_FALSE(run(holder->getCollectionById(stored[1].id)).has_value()) << "a failed read is not found";
}

class CollectionClipsHolderTest : public LocalStoreTest {
protected:
    void SetUp() override {
        LocalStoreTest::SetUp();
        ClipCollection c;
        c.title = "Work";
        db->clipCollections().put(c);
        // Copied after put(), so that the holder's collection carries its stored id, the value
        // that the members' collectionId is matched against.
        collection = c;
        ClipCollection o;
        o.title = "Other";
        db->clipCollections().put(o);
        other = o;
        holder =
            std::make_unique<CollectionClipsHolder>(std::make_shared<OfflineClipboardRepository>(items), collection);
    }
    // `inside` items of the collection among as many outside it; "in0" is the oldest.
    QList<ClipboardItem> storeMembers(int inside) {
        QList<ClipboardItem> list;
        for (int i = 0; i < inside; ++i) {
            // Members and outsiders alternate: for 3 the order is in0, out0, in1, out1, in2, out2.
            // A page that ignored the collection would therefore pick up outsiders at once.
            list << with(ClipboardItem::fromText(QStringLiteral("in%1").arg(i)),
                         [&](ClipboardItem &it) { it.collectionId = collection.id; });
            list << ClipboardItem::fromText(QStringLiteral("out%1").arg(i));
        }
        // The list is replaced by the stored items, so the members returned are the stored
        // versions, oldest first.
        list = store(list);
        QList<ClipboardItem> members;
        for (const ClipboardItem &i : list)
            if (i.collectionId) members << i;
        return members;
    }
    // Valid only in the Results state, because the pointer is dereferenced unchecked; tests reach
    // that state with a load first.
    const CollectionClipsState::Results &now() const { return *holder->state().as<CollectionClipsState::Results>(); }

    ClipCollection collection;
    ClipCollection other;
    std::unique_ptr<CollectionClipsHolder> holder;
};

TEST_F(CollectionClipsHolderTest, PagesOfFiftyOfTheCollectionOnly) {
    storeMembers(120);
    QStringList seen;
    const Subscription listening = holder->listen([&](const CollectionClipsState &, const CollectionClipsState &s) {
        seen << (s.is<CollectionClipsState::Results>()
                     ? QStringLiteral("results %1").arg(s.as<CollectionClipsState::Results>()->results.size())
                     : s.toString());
    });
    struct Step {
        qsizetype items;
        qint64 offset;
        bool hasMore;
    };
    // The pages are of fifty from the start here, unlike the opening hundred of the collection
    // list. The 120 members among 240 items arrive as 50, 50 and 20; the short page clears
    // hasMore, and the fourth load adds nothing.
    const Step steps[] = {{50, 50, true}, {100, 100, true}, {120, 120, false}, {120, 120, false}};
    for (const Step &step : steps) {
        run(holder->load());
        ASSERT_TRUE(holder->state().is<CollectionClipsState::Results>());
        EXPECT_EQ(now().results.size(), step.items);
        EXPECT_EQ(now().offset, step.offset);
        EXPECT_EQ(now().hasMore, step.hasMore);
        EXPECT_FALSE(now().isLoading);
        EXPECT_FALSE(now().query.has_value());
    }
    for (const ClipboardItem &item : now().results) EXPECT_EQ(item.collectionId, collection.id);
    EXPECT_EQ(now().results.first().text, "in119");
    EXPECT_EQ(seen.first(), "CollectionClipsState.searching(query: null)");
    // Three pages with two states each make six. The fourth load publishes nothing, not even a
    // searching state.
    EXPECT_EQ(seen.size(), 6) << "searching and results per page; nothing once no more";
}

TEST_F(CollectionClipsHolderTest, AFailedPageIsTheErrorAndTheNextLoadStartsAgain) {
    storeMembers(3);
    // A real store failure: the table is not there.
    db->sql().exec(QStringLiteral("ALTER TABLE \"ClipboardItem\" RENAME TO \"ClipboardItemAway\""));
    run(holder->load());
    EXPECT_TRUE(holder->state().is<CollectionClipsState::Error>());
    // The rows survive the renaming, so finding all three shows that the load after an error
    // starts from the beginning.
    db->sql().exec(QStringLiteral("ALTER TABLE \"ClipboardItemAway\" RENAME TO \"ClipboardItem\""));
    run(holder->load());
    ASSERT_TRUE(holder->state().is<CollectionClipsState::Results>());
    EXPECT_EQ(now().results.size(), 3);
}

TEST_F(CollectionClipsHolderTest, UpdatesKeepOrDropAnItemByItsCollection) {
    const QList<ClipboardItem> members = storeMembers(3);
    run(holder->load());
    struct Case {
        const char *name;
        Opt<qint64> collectionId;
        bool stays;
    };
    const Case cases[] = {
        {"same collection", collection.id, true},
        {"another collection", other.id, false},
        {"no collection", std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The test hands changes to the holder and does not write them to the store, so a new
        // holder reads three members again. Without it, an item dropped in one case would be
        // missing from the next.
        holder =
            std::make_unique<CollectionClipsHolder>(std::make_shared<OfflineClipboardRepository>(items), collection);
        run(holder->load());
        ClipboardItem changed = members[1];
        changed.title = QStringLiteral("edited");
        changed.collectionId = c.collectionId;
        holder->updateItem(changed);
        EXPECT_EQ(now().results.size(), c.stays ? 3 : 2);
        // The offset follows the list: a dropped item takes it from 3 to 2, so that a further page
        // would not skip a member.
        EXPECT_EQ(now().offset, c.stays ? 3 : 2);
        if (c.stays) {
            EXPECT_EQ(now().results[1].title, "edited") << "replaced in place";
        }
    }
    ClipboardItem newcomer = ClipboardItem::fromText("moved in");
    // An id that is not in the list. The last case left two entries and an offset of 2, and
    // neither the update nor the removal may change that.
    newcomer.id = 9999;
    newcomer.collectionId = collection.id;
    holder->updateItem(newcomer);
    EXPECT_EQ(now().results.indexOfId(9999), -1) << "an item moved in is not added";
    holder->removeItem(newcomer);
    EXPECT_EQ(now().offset, 2) << "removing what is not listed leaves the offset";
}

} // namespace
