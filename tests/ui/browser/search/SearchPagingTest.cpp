// Search pages over a real store while listed cards change: "Load More" after a card was copied
// back or edited, for every sort key and order, against the order the store had when the first
// page was read.

#include "clipboard/OfflinePersistanceHolder.h"
#include "ui/browser/OfflineStoreTest.h"
#include "ui/browser/search/SearchHolder.h"
#include "ui/browser/search/SearchListeners.h"

#include <QSet>

using namespace quillet;
using namespace quillet::testsupport;

namespace {

constexpr int kItems = 130;

class SearchPagingTest : public OfflineStoreTest {
protected:
    void SetUp() override {
        OfflineStoreTest::SetUp();
        QList<ClipboardItem> list;
        for (int i = 0; i < kItems; ++i) list << ClipboardItem::fromText(QStringLiteral("word %1").arg(i));
        list = store(list);
        // Every sort key orders the rows differently, with long runs of equal copy counts. Half
        // the rows were never copied back and have no "Last Copied": more than a page of them,
        // so pages start after such a row and run from them into the others in both orders.
        for (int i = 0; i < kItems; ++i) {
            list[i].modified = list[i].created.addSeconds(qint64((i * 37) % kItems) * 60);
            list[i].copiedCount = i % 4;
            if (i % 2 == 1) list[i].lastCopied = list[i].created.addSeconds(qint64((i * 53) % kItems) * 90);
        }
        db->clipboardItems().putAll(list);
    }

    // The ids of every found row in the store's order now, read page by page at offsets.
    QList<qint64> storeOrder(ClipboardSortKey key, SortOrder order) {
        QList<qint64> ids;
        for (qint64 offset = 0; offset < kItems + kItemPageSize; offset += kItemPageSize) {
            const PagedResult<ClipboardItem> page = run(items->getItems(
                {.searchText = QStringLiteral("word"), .sortKey = key, .order = order, .offset = offset}));
            for (const ClipboardItem &item : page.items) ids << item.id;
        }
        return ids;
    }

    static QList<qint64> idsOf(const ClipItemList &list) {
        QList<qint64> ids;
        for (const ClipboardItem &item : list) ids << item.id;
        return ids;
    }
};

TEST_F(SearchPagingTest, LoadMoreAfterACardChangedGoesOnWhereThePageEnded) {
    const struct {
        const char *what;
        std::function<void(const ClipboardItem &)> change;
    } changes[] = {
        {"copied back",
         [this](const ClipboardItem &item) {
             const int before = saved;
             ASSERT_TRUE(run(offline->copyToClipboard(item)));
             ASSERT_TRUE(waitUntil([&] { return saved > before; }));
         }},
        {"edited",
         [this](const ClipboardItem &item) {
             const int before = saved;
             ClipboardItem edited = item;
             edited.title = QStringLiteral("renamed");
             run(offline->saveItem(edited));
             ASSERT_TRUE(waitUntil([&] { return saved > before; }));
         }},
    };
    for (const auto &change : changes) {
        for (const ClipboardSortKey key : {ClipboardSortKey::created, ClipboardSortKey::modified,
                                           ClipboardSortKey::copyCount, ClipboardSortKey::lastCopied}) {
            for (const SortOrder order : {SortOrder::desc, SortOrder::asc}) {
                const std::string what =
                    std::string(change.what) + ", " + enumName(key).toStdString() + " " + enumName(order).toStdString();
                auto search =
                    std::make_shared<SearchHolder>(std::make_shared<OfflineClipboardRepository>(items), nullptr);
                SearchListeners listeners(search, {offline, nullptr, nullptr});
                const QList<qint64> before = storeOrder(key, order);
                ASSERT_EQ(before.size(), kItems) << what;

                run(search->search(QStringLiteral("word"), {.sortBy = key, .order = order}));
                ASSERT_TRUE(search->state().is<SearchState::Results>()) << what;
                const ClipItemList firstPage = search->state().as<SearchState::Results>()->results;
                ASSERT_EQ(idsOf(firstPage), before.mid(0, kItemPageSize)) << what;

                change.change(firstPage.last());
                run(search->search(QStringLiteral("word"))); // "Load More"
                const QList<qint64> added =
                    idsOf(search->state().as<SearchState::Results>()->results).mid(kItemPageSize);
                // The next rows as they were ordered when the page was read; the changed card
                // is listed already and is not listed again when it moved among them.
                EXPECT_EQ(added, before.mid(kItemPageSize, added.size())) << what << ": the page starts elsewhere";
                EXPECT_GE(added.size(), kItemPageSize - 1) << what << ": the page is short";

                for (int more = 0; more < 5 && search->state().as<SearchState::Results>()->hasMore; ++more)
                    run(search->search(QStringLiteral("word")));
                const QList<qint64> listed = idsOf(search->state().as<SearchState::Results>()->results);
                EXPECT_EQ(listed.mid(0, kItemPageSize), before.mid(0, kItemPageSize)) << what;
                EXPECT_EQ(QSet<qint64>(listed.begin(), listed.end()), QSet<qint64>(before.begin(), before.end()))
                    << what << ": rows are missing";
                EXPECT_EQ(listed.size(), kItems) << what << ": rows are listed twice";
            }
        }
    }
}

} // namespace
