/*
 * Checks the item data source on a real database: storing single items, filtering, sorting, paging
 * and the bulk decryption. Most tests fill the table through the fixture's store, which fixes the
 * creation times, and then compare the labels of a page with an expected list. The decryption
 * tests hand the data source a fake encryption that works on a text prefix, run decryptAll and
 * inspect which rows are still marked encrypted. Some tests write to the database directly, to set
 * up a state the data source itself would not produce.
 */
#include "LocalStoreFixture.h"

#include "model/Errors.h"
#include "support/LogCapture.h"

using namespace quillet;
using quillet::testsupport::LocalStoreTest;
using quillet::testsupport::LogCapture;

namespace {

class ItemDataSourceTest : public LocalStoreTest {
protected:
    // Reduces a page to its labels and drops hasMore, so tests that care about hasMore call
    // getItems themselves.
    QStringList page(ItemListQuery q) { return labels(run(items->getItems(q)).items); }
};

// Marks cipher text with a prefix: "enc:" + text. Enough to drive the bulk decryption.
class PrefixEncryption : public ItemEncryption {
public:
    // Counts attempts, including those that give the item back unchanged, so a test can tell
    // whether a row was tried twice.
    int decryptCalls = 0;
    QCoro::Task<ClipboardItem> encryptItemForUpload(ClipboardItem item) override {
        if (item.text) item.text = "enc:" + *item.text;
        item.encrypted = true;
        co_return item;
    }
    // Success shows in the encrypted flag: it is cleared together with the prefix, while an item
    // that cannot be decrypted keeps both.
    QCoro::Task<ClipboardItem> decryptItem(ClipboardItem item) override {
        ++decryptCalls;
        // Items marked "stuck" cannot be decrypted and come back unchanged.
        if (!item.text || !item.text->startsWith("enc:") || item.title == QStringLiteral("stuck")) co_return item;
        // The prefix is 4 characters long, so "enc:plain 1" becomes "plain 1".
        item.text = item.text->mid(4);
        item.encrypted = false;
        co_return item;
    }
};

// Builds an item as if it were already encrypted, in the form PrefixEncryption can undo. Passing
// "stuck" as the title makes it one that does not decrypt.
ClipboardItem encrypted(const QString &plain, const char *title = nullptr) {
    ClipboardItem i = ClipboardItem::fromText("enc:" + plain);
    i.encrypted = true;
    if (title) i.title = QString::fromLatin1(title);
    return i;
}

} // namespace

TEST_F(ItemDataSourceTest, CreateUpdateGetDelete) {
    ClipboardItem item = run(items->create(ClipboardItem::fromText("hello")));
    EXPECT_TRUE(item.isPersisted());
    EXPECT_EQ(run(items->get(item.id)), item);
    // Both an absent id and an unknown id answer with an empty optional, not with an error.
    EXPECT_FALSE(run(items->get(std::nullopt)));
    EXPECT_FALSE(run(items->get(item.id + 100)));

    item.uploading = true; // run-time values travel with the answer, never into the row
    // Taken before the update, because update stamps the modified time itself and the check needs
    // a lower bound.
    const DateTime before = DateTime::now();
    const ClipboardItem updated = run(items->update(item));
    EXPECT_EQ(updated.id, item.id);
    EXPECT_FALSE(updated.modified.isBefore(before));
    EXPECT_TRUE(updated.uploading);
    // The answer carries the same modified time as the row, so a caller can go on with it without
    // reading the item again.
    EXPECT_EQ(run(items->get(item.id))->modified, updated.modified);
    EXPECT_FALSE(run(items->get(item.id))->uploading);

    // Updating an item that has no id yet inserts it, and the answer carries the new id.
    const ClipboardItem fresh = run(items->update(ClipboardItem::fromText("never stored")));
    EXPECT_TRUE(fresh.isPersisted());
    EXPECT_EQ(run(items->get(fresh.id))->text, QStringLiteral("never stored"));

    // The first removal finds the row. The second one and the removal of an item that was never
    // stored answer false and do not throw.
    EXPECT_TRUE(run(items->remove(item)));
    EXPECT_FALSE(run(items->remove(item)));
    EXPECT_FALSE(run(items->remove(ClipboardItem::fromText("not stored"))));
}

TEST_F(ItemDataSourceTest, Filters) {
    // The order of this list matters: store spaces the items one second apart, so the last one is
    // the newest and a default listing shows them in reverse. The date cases below use
    // stored[n].created as exact bounds.
    const QList<ClipboardItem> stored = store({
        with(ClipboardItem::fromText("Alpha note"), [](auto &i) { i.collectionId = 1; }),
        with(ClipboardItem::fromText("#FF0000", TextCategory::color), [](auto &) {}),
        with(ClipboardItem::fromText("me@example.org", TextCategory::email), [](auto &) {}),
        with(ClipboardItem::fromUrl("https://example.org/alpha"), [](auto &i) { i.title = QStringLiteral("Docs"); }),
        with(ClipboardItem::fromText("secret"), [](auto &i) { i.encrypted = true; }),
        with(ClipboardItem::fromText("gone alpha"), [](auto &i) { i.deletedAt = DateTime::now(); }),
        with(ClipboardItem::fromFile("/f/a.pdf", ".pdf", "application/pdf", QStringLiteral("a.pdf"), 10),
             [](auto &i) { i.collectionId = 1; }),
    });
    // Each case runs on the same seven rows. Date bounds are inclusive: from and to both set to
    // stored[2].created still find that one item. With from alone at stored[4], "secret" and
    // "a.pdf" are listed, while "gone alpha" between them is left out because it has a deletion
    // time.
    struct Case {
        // Printed when a case fails, since the loop reports the same source line for each of them.
        const char *name;
        ItemListQuery query;
        QStringList expected;
    } cases[] = {
        {"everything, newest first, encrypted included, deleted never",
         {},
         {"a.pdf", "secret", "https://example.org/alpha", "me@example.org", "#FF0000", "Alpha note"}},
        {"collection", {.collectionId = 1}, {"a.pdf", "Alpha note"}},
        {"search skips encrypted items",
         {.searchText = QStringLiteral("e")},
         {"https://example.org/alpha", "me@example.org", "Alpha note"}},
        {"a search of separators lists every unencrypted item",
         {.searchText = QStringLiteral(" ,;- ")},
         {"a.pdf", "https://example.org/alpha", "me@example.org", "#FF0000", "Alpha note"}},
        {"word in url or text", {.searchText = QStringLiteral("ALPHA")}, {"https://example.org/alpha", "Alpha note"}},
        {"words in different fields", {.searchText = QStringLiteral("docs example")}, {"https://example.org/alpha"}},
        {"every word must match", {.searchText = QStringLiteral("alpha missing")}, {}},
        {"mime type is searched", {.searchText = QStringLiteral("PDF")}, {"a.pdf"}},
        {"search inside a collection", {.collectionId = 1, .searchText = QStringLiteral("note")}, {"Alpha note"}},
        {"types",
         {.types = QList<ClipItemType>{ClipItemType::url, ClipItemType::file}},
         {"a.pdf", "https://example.org/alpha"}},
        {"no types is no filter",
         {.types = QList<ClipItemType>{}},
         {"a.pdf", "secret", "https://example.org/alpha", "me@example.org", "#FF0000", "Alpha note"}},
        {"categories",
         {.textCategories = QList<TextCategory>{TextCategory::email, TextCategory::phone}},
         {"me@example.org"}},
        {"from and to equal", {.from = stored[2].created, .to = stored[2].created}, {"me@example.org"}},
        {"from only", {.from = stored[4].created}, {"a.pdf", "secret"}},
        {"to only", {.to = stored[1].created}, {"#FF0000", "Alpha note"}},
        {"ascending",
         {.order = SortOrder::asc, .types = QList<ClipItemType>{ClipItemType::text}},
         {"Alpha note", "#FF0000", "me@example.org", "secret"}},
    };
    for (const Case &c : cases) EXPECT_EQ(page(c.query), c.expected) << c.name;
}

// Only the first and third item have a lastCopied time, so the test also fixes where a row without
// a value goes: after the others when sorting in descending order.
TEST_F(ItemDataSourceTest, SortKeys) {
    store({
        with(ClipboardItem::fromText("a"),
             [](auto &i) {
                 i.copiedCount = 5;
                 i.lastCopied = DateTime::fromMicrosecondsSinceEpoch(10);
             }),
        with(ClipboardItem::fromText("b"), [](auto &i) { i.copiedCount = 9; }),
        with(ClipboardItem::fromText("c"),
             [](auto &i) {
                 i.copiedCount = 1;
                 i.lastCopied = DateTime::fromMicrosecondsSinceEpoch(20);
             }),
    });
    // Without an order the sort is descending, so the counts 9, 5, 1 give b, a, c.
    EXPECT_EQ(page({.sortKey = ClipboardSortKey::copyCount}), QStringList({"b", "a", "c"}));
    EXPECT_EQ(page({.sortKey = ClipboardSortKey::lastCopied}), QStringList({"c", "a", "b"}));
    EXPECT_EQ(page({.sortKey = ClipboardSortKey::created, .order = SortOrder::asc}), QStringList({"a", "b", "c"}));
    // store sets modified equal to created, so this is the reverse of the creation order.
    EXPECT_EQ(page({.sortKey = ClipboardSortKey::modified}), QStringList({"c", "b", "a"}));
}

TEST_F(ItemDataSourceTest, PagesOfFifty) {
    QList<ClipboardItem> many;
    // Exactly one default page, the edge at which hasMore is set although no row follows.
    for (int i = 0; i < 50; ++i) many << ClipboardItem::fromText(QStringLiteral("item %1").arg(i));
    store(many);
    const PagedResult<ClipboardItem> first = run(items->getItems({}));
    EXPECT_EQ(first.items.size(), 50);
    EXPECT_TRUE(first.hasMore);
    const PagedResult<ClipboardItem> second = run(items->getItems({.offset = 50}));
    EXPECT_TRUE(second.items.isEmpty());
    EXPECT_FALSE(second.hasMore);
    // This start time is about three years after the fixture's default, which makes the new item
    // the newest. It pushes the others down by one, so "item 0", the oldest, moves from offset 49
    // to offset 50.
    store({ClipboardItem::fromText("one more")}, 1809287200000000);
    const PagedResult<ClipboardItem> third = run(items->getItems({.offset = 50}));
    EXPECT_EQ(labels(third.items), QStringList({"item 0"}));
    EXPECT_FALSE(third.hasMore);
}

// A page after a listed row holds the rows the offset names, for every sort and order, also
// where many rows share a sort value; a sort that some rows have no value of reads from the
// offset.
TEST_F(ItemDataSourceTest, PagesAfterAListedRowMatchThePagesAtTheOffset) {
    QList<ClipboardItem> many;
    // 170 rows make three full pages of 50 and a last one of 20, so the loop below crosses three
    // page borders for each sort.
    for (int i = 0; i < 170; ++i) {
        ClipboardItem item = ClipboardItem::fromText(QStringLiteral("item %1").arg(i));
        item.copiedCount = i % 3; // long runs of equal values, ordered by id
        // The odd rows get one of five lastCopied times and the even rows none, so this sort has
        // both ties and missing values.
        if (i % 2) item.lastCopied = DateTime::fromMicrosecondsSinceEpoch(1709287200000000 + (i % 5) * 1000000);
        many << item;
    }
    many = store(many);
    // Half of the rows share one creation time.
    for (int i = 0; i < many.size(); i += 2) {
        // The rows are put straight into the database, so their modified times stay distinct while
        // created now has a run of 85 equal values.
        many[i].created = DateTime::fromMicrosecondsSinceEpoch(1709287200000000);
        db->clipboardItems().put(many[i]);
    }
    for (const ClipboardSortKey key : {ClipboardSortKey::created, ClipboardSortKey::modified,
                                       ClipboardSortKey::copyCount, ClipboardSortKey::lastCopied}) {
        for (const SortOrder order : {SortOrder::desc, SortOrder::asc}) {
            const QString what = QStringLiteral("%1 %2").arg(enumName(key), enumName(order));
            QStringList byOffset, byRow;
            // Empty for the first page, which therefore starts at the offset; afterwards it holds
            // the last row listed by the previous page.
            Opt<ClipboardItem> last;
            for (qint64 offset = 0; offset < 200; offset += 50) {
                byOffset << page({.sortKey = key, .order = order, .offset = offset});
                const PagedResult<ClipboardItem> next =
                    run(items->getItems({.sortKey = key, .order = order, .offset = offset, .after = last}));
                byRow << labels(next.items);
                if (!next.items.isEmpty()) last = next.items.last();
            }
            // The count guards the comparison after it: two lists that both lost rows could still
            // be equal.
            EXPECT_EQ(byOffset.size(), 170) << qPrintable(what);
            EXPECT_EQ(byRow, byOffset) << qPrintable(what);
        }
    }

    // The listed row decides where the page starts, not the offset: a row removed in front.
    const QList<ClipboardItem> first = run(items->getItems({})).items;
    const QStringList second = page({.offset = 50});
    // With a row gone from the first page, the rows behind it move up by one. The page after
    // first.last() is unchanged, but the page at offset 50 now starts with what used to be the
    // second row of that page.
    db->clipboardItems().remove(first[3].id);
    EXPECT_EQ(labels(run(items->getItems({.offset = 50, .after = first.last()})).items), second);
    // 49 labels are compared, because the last row of the shifted page was not part of the old
    // one.
    EXPECT_EQ(page({.offset = 50}).mid(0, 49), second.mid(1)) << "without one, the offset";
}

TEST_F(ItemDataSourceTest, DecryptAllEndsAndKeepsWhatCannotBeDecrypted) {
    PrefixEncryption encryption;
    items->setEncryption(&encryption);
    QList<ClipboardItem> list;
    // Every seventh item is stuck: 0, 7, 14 and so on up to 119, which makes 18 of the 120.
    for (int i = 0; i < 120; ++i) list << encrypted(QStringLiteral("plain %1").arg(i), i % 7 == 0 ? "stuck" : nullptr);
    list << ClipboardItem::fromText("already plain");
    list = store(list);
    run(items->decryptAll());
    // Every item was tried once; those that could not be decrypted stay as they were.
    EXPECT_EQ(encryption.decryptCalls, 120);
    const auto stillEncrypted = db->clipboardItems().query().where(ItemWhere::encryptedEqualTo(true)).findAll();
    EXPECT_EQ(stillEncrypted.size(), 18);
    for (const ClipboardItem &i : stillEncrypted) EXPECT_TRUE(i.text->startsWith("enc:"));
    // 120 less the 18 stuck ones gives 102 decrypted rows, plus the one that was plain from the
    // start.
    EXPECT_EQ(db->clipboardItems().query().where(ItemWhere::encryptedEqualTo(false)).count(), 103);
    EXPECT_EQ(run(items->get(list[1].id))->text, QStringLiteral("plain 1"));
    // Decrypting is not an edit, so the modified time stays as it was.
    EXPECT_EQ(run(items->get(list[1].id))->modified, list[1].modified);
}

TEST_F(ItemDataSourceTest, DecryptAllLeavesARowChangedMeanwhile) {
    // Decrypts after the row was edited elsewhere: the edit wins.
    class EditingEncryption : public PrefixEncryption {
    public:
        // Stands in for a change made elsewhere while the bulk decryption is under way.
        std::function<void()> onDecrypt;
        QCoro::Task<ClipboardItem> decryptItem(ClipboardItem item) override {
            // The function is taken out before it is called, so the edit happens during the first
            // decryption and not again for the second item.
            if (onDecrypt) std::exchange(onDecrypt, nullptr)();
            co_return co_await PrefixEncryption::decryptItem(item);
        }
    } encryption;
    QList<ClipboardItem> list = store({encrypted("one"), encrypted("two")});
    encryption.onDecrypt = [&] {
        // The copy keeps the cipher text and the encrypted flag and differs in its title; the id
        // is set again so that put replaces the stored row.
        ClipboardItem edited = list[1].copyWith({.title = QStringLiteral("edited")});
        edited.id = list[1].id;
        db->clipboardItems().put(edited);
    };
    items->setEncryption(&encryption);
    run(items->decryptAll());
    EXPECT_EQ(run(items->get(list[0].id))->text, QStringLiteral("one"));
    const ClipboardItem second = *run(items->get(list[1].id));
    EXPECT_EQ(second.title, QStringLiteral("edited"));
    // Still encrypted, because a decrypted copy of the earlier row would have overwritten the new
    // title. The edited row is left for another run.
    EXPECT_TRUE(second.encrypted);
}

// Every word is found, in any letter case and in any order; an item holding only some words is not listed.
TEST_F(ItemDataSourceTest, EveryWordOfTheSearchIsFound) {
    const QList<ClipboardItem> stored =
        store({ClipboardItem::fromText(QStringLiteral("alpha beta")), ClipboardItem::fromText(QStringLiteral("Alpha")),
               ClipboardItem::fromText(QStringLiteral("beta gamma"))});
    // The words are given in the opposite order and another case than in the text. "Alpha" lacks
    // beta and "beta gamma" lacks alpha, so one item remains.
    const PagedResult<ClipboardItem> page = run(items->getItems({.searchText = QStringLiteral("beta ALPHA")}));
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.items.first().id, stored.first().id);
    EXPECT_FALSE(page.hasMore);
}

TEST_F(ItemDataSourceTest, DecryptAllKeepsOnlyTheRowsThatFailEncryptedAndCountsThem) {
    // One row of the first batch and one of the third do not decrypt: every other row does.
    class FailingEncryption : public PrefixEncryption {
    public:
        // Unlike a stuck item, which comes back unchanged, these two end in an exception. It must
        // not stop the run or undo the rows decrypted before it.
        QCoro::Task<ClipboardItem> decryptItem(ClipboardItem item) override {
            if (item.text == QStringLiteral("enc:plain 3") || item.text == QStringLiteral("enc:plain 110"))
                throw Error(QStringLiteral("The vault key is wrong"));
            co_return co_await PrefixEncryption::decryptItem(item);
        }
    } encryption;
    QList<ClipboardItem> list;
    for (int i = 0; i < 120; ++i) list << encrypted(QStringLiteral("plain %1").arg(i));
    list = store(list);
    items->setEncryption(&encryption);
    // The answer is the number of rows that could not be decrypted, not the number that could.
    EXPECT_EQ(run(items->decryptAll()), 2);
    const auto stillEncrypted = db->clipboardItems().query().where(ItemWhere::encryptedEqualTo(true)).findAll();
    ASSERT_EQ(stillEncrypted.size(), 2);
    // The whole record is compared, so a failed row must not have changed in any compared field.
    EXPECT_EQ(stillEncrypted[0], list[3]);
    EXPECT_EQ(stillEncrypted[1], list[110]);
    EXPECT_EQ(db->clipboardItems().query().where(ItemWhere::encryptedEqualTo(false)).count(), 118);
    // The last row lies behind both failures, which shows that the run went on to the end.
    EXPECT_EQ(run(items->get(list[119].id))->text, QStringLiteral("plain 119"));
}

TEST_F(ItemDataSourceTest, AnUndecodableRowIsLeftOutOfItsPageWithOneErrorLine) {
    QList<ClipboardItem> list;
    for (int i = 0; i < 5; ++i) list << ClipboardItem::fromText(QStringLiteral("item %1").arg(i));
    list = store(list);
    // Written with plain SQL, because put would encode a valid object. Only the stored object is
    // replaced; the row itself and its id remain.
    db->sql().exec(QStringLiteral("UPDATE \"ClipboardItem\" SET obj = x'0100' WHERE id = %1").arg(list[2].id));
    // Created after the row is damaged, so it collects what the listing logs and nothing from the
    // setup.
    LogCapture log("quillet.store");
    const PagedResult<ClipboardItem> page = run(items->getItems({}));
    EXPECT_EQ(labels(page.items), (QStringList{"item 4", "item 3", "item 1", "item 0"}));
    EXPECT_FALSE(page.hasMore);
    ASSERT_EQ(log.all().size(), 1) << log.joined().toStdString();
    // The line names the table and the row id, which is what is needed to find the damaged row.
    EXPECT_TRUE(log.all().first().contains(QStringLiteral("row %1 of ClipboardItem").arg(list[2].id)))
        << log.joined().toStdString();
}
