// The home list over a real database: paging, refreshing, changes from outside and failures.

#include "ui/browser/home/ClipboardHolder.h"
#include "store/local/LocalStoreFixture.h"
#include "store/repository/OfflineClipboardRepository.h"

#include <functional>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

class ClipboardHolderTest : public LocalStoreTest {
protected:
    void SetUp() override {
        LocalStoreTest::SetUp();
        holder = std::make_unique<ClipboardHolder>(std::make_shared<OfflineClipboardRepository>(items));
    }
    // `count` texts, the newest last ("t0" is the oldest).
    QList<ClipboardItem> storeTexts(int count) {
        QList<ClipboardItem> list;
        for (int i = 0; i < count; ++i) list << ClipboardItem::fromText(QStringLiteral("t%1").arg(i));
        return store(list);
    }
    const ClipboardState::Loaded &now() const { return holder->current(); }
    std::unique_ptr<ClipboardHolder> holder;
};

TEST_F(ClipboardHolderTest, PagesOfFiftyUntilAShortPage) {
    storeTexts(120);
    EXPECT_TRUE(now().loading) << "the first state is a load";
    struct Step {
        qsizetype items;
        qint64 offset;
        bool hasMore;
    };
    const Step steps[] = {{50, 50, true}, {100, 100, true}, {120, 120, false}, {120, 120, false}};
    for (const Step &step : steps) {
        run(holder->load());
        EXPECT_EQ(now().items.size(), step.items);
        EXPECT_EQ(now().offset, step.offset);
        EXPECT_EQ(now().hasMore, step.hasMore);
        EXPECT_FALSE(now().loading);
        EXPECT_FALSE(now().syncing);
    }
    EXPECT_EQ(now().items.first().text, "t119") << "newest first";
    EXPECT_EQ(now().items.last().text, "t0");

    run(holder->load(true));
    EXPECT_EQ(now().items.size(), 50) << "a refresh replaces the list with the first page";
    EXPECT_EQ(now().offset, 50);
    EXPECT_EQ(now().items.first().text, "t119");
}

TEST_F(ClipboardHolderTest, ANewItemAtTheTopIsNeverListedTwice) {
    storeTexts(60);
    run(holder->load());
    ASSERT_EQ(now().offset, 50);

    // A capture stores a row in front of the rows read so far and puts it first.
    QList<ClipboardItem> fresh = store({ClipboardItem::fromText("captured")}, 1809287200000000);
    holder->upsertItem(fresh.first(), true);
    EXPECT_EQ(now().items.first().text, "captured");
    EXPECT_EQ(now().offset, 51);

    run(holder->load());
    QStringList texts;
    for (const ClipboardItem &item : now().items) texts << *item.text;
    EXPECT_EQ(texts.size(), 61);
    EXPECT_EQ(texts.count("captured"), 1);
    EXPECT_EQ(texts.count("t10"), 1);
    EXPECT_EQ(texts.last(), "t0");
}

TEST_F(ClipboardHolderTest, AnOlderItemPutFirstIsNotListedAgainWhereItIsStored) {
    const QList<ClipboardItem> stored = storeTexts(120);
    run(holder->load());
    holder->upsertItem(stored[10], true); // "t10", stored on the third page
    run(holder->load());
    run(holder->load());
    QStringList texts;
    for (const ClipboardItem &item : now().items) texts << *item.text;
    EXPECT_EQ(texts.first(), "t10");
    EXPECT_EQ(texts.count("t10"), 1);
    EXPECT_EQ(texts.size(), 120);
}

TEST_F(ClipboardHolderTest, ChangesReplaceRemoveOrLeaveTheList) {
    const QList<ClipboardItem> stored = storeTexts(3);
    run(holder->load());
    const ClipItemList before = now().items;

    ClipboardItem edited = stored[1];
    edited.title = QStringLiteral("renamed");
    holder->upsertItem(edited);
    EXPECT_EQ(now().items[1].title, "renamed");
    EXPECT_EQ(now().items[0], before[0]);

    ClipboardItem unknown = ClipboardItem::fromText("elsewhere");
    unknown.id = 9999;
    holder->upsertItem(unknown);
    EXPECT_EQ(now().items.size(), 3) << "a change of an item that is not listed adds nothing";

    holder->removeItem(unknown);
    EXPECT_EQ(now().offset, 3) << "removing what is not listed leaves the offset";
    holder->removeItem(stored[0]);
    EXPECT_EQ(now().items.size(), 2);
    EXPECT_EQ(now().offset, 2);

    holder->upsertItem(before[0], true);
    holder->upsertItem(before[0], true);
    EXPECT_EQ(now().items.size(), 4) << "a new item goes first without a check for its id";
}

// The holder's states, its listeners and the card model share one copy of the items: each
// change leaves the rows it does not touch in the chunks the previous state holds.
TEST_F(ClipboardHolderTest, EveryChangeSharesTheRowsItDoesNotTouch) {
    storeTexts(120);
    run(holder->load());
    struct Step {
        const char *what;
        std::function<void()> change;
        qsizetype front; // rows shared with the state before, at the start
        qsizetype back;  // and at the end
    };
    const Step steps[] = {
        {"a page appended", [&] { run(holder->load()); }, 50, 0},
        {"a capture put first",
         [&] { holder->upsertItem(store({ClipboardItem::fromText("captured")}, 1809287200000000).first(), true); }, 0,
         100},
        {"an item of the second page edited",
         [&] {
             ClipboardItem edited = now().items[60];
             edited.title = QStringLiteral("renamed");
             holder->upsertItem(edited);
         },
         51, 0},
        {"an item of the first page removed", [&] { holder->removeItem(now().items[10]); }, 1, 50},
    };
    for (const Step &step : steps) {
        QList<std::pair<ClipItemList, ClipItemList>> emitted;
        Subscription listening = holder->listen([&](const ClipboardState &before, const ClipboardState &after) {
            emitted.append({before.loaded().items, after.loaded().items});
        });
        step.change();
        listening.reset();
        ASSERT_FALSE(emitted.isEmpty()) << step.what;
        for (int i = 0; i + 1 < emitted.size(); ++i)
            EXPECT_EQ(ClipItemList::sharedEnds(emitted[i].first, emitted[i].second).first, emitted[i].first.size())
                << step.what << ": a state on the way (the load running) shares every row";
        const auto &[before, after] = emitted.last();
        const auto [front, back] = ClipItemList::sharedEnds(before, after);
        EXPECT_EQ(front, step.front) << step.what;
        EXPECT_EQ(back, step.back) << step.what;
    }
    EXPECT_EQ(now().items.size(), 100);
    EXPECT_EQ(now().items[59].title, "renamed") << "one row above it was removed";
}

// Pages after the first start right after the last listed row: rows stored or removed in
// front of it since do not shift the page, whatever the offset says.
TEST_F(ClipboardHolderTest, TheNextPageFollowsTheLastListedRow) {
    const QList<ClipboardItem> stored = storeTexts(120);
    run(holder->load());
    ASSERT_EQ(now().items.last().text, "t70");
    // Rows the holder was not told of: one new at the top, two of the listed ones gone.
    store({ClipboardItem::fromText("unseen")}, 1809287200000000);
    db->clipboardItems().removeAll({stored[119].id, stored[100].id});
    run(holder->load());
    ASSERT_EQ(now().items.size(), 100);
    EXPECT_EQ(now().items[50].text, "t69");
    EXPECT_EQ(now().items.last().text, "t20");
    EXPECT_EQ(now().offset, 100);
}

TEST_F(ClipboardHolderTest, AFailedLoadKeepsTheListAndRecordsTheFailure) {
    storeTexts(60);
    run(holder->load());
    // An undecodable row is only left out, so the next page fails by its table being gone.
    db->sql().exec(QStringLiteral("ALTER TABLE \"ClipboardItem\" RENAME TO \"ClipboardItemAway\""));
    run(holder->load());
    EXPECT_EQ(now().items.size(), 50);
    EXPECT_EQ(now().offset, 50);
    EXPECT_FALSE(now().loading);
    ASSERT_TRUE(now().failure.has_value());

    db->sql().exec(QStringLiteral("ALTER TABLE \"ClipboardItemAway\" RENAME TO \"ClipboardItem\""));
    run(holder->load(true));
    EXPECT_TRUE(now().failure.has_value()) << "a successful load does not clear the failure";
}

} // namespace
