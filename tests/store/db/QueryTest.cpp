/*
 * Runs queries over clipboard items and collections against the fixture's database and compares
 * the rows found, in order, with lists written out by hand. Most of the item tests go through one
 * helper that stamps creation times a second apart, build a fresh query for each case and reduce
 * the rows to short texts. The expected lists therefore rely on ids and creation times both rising
 * in the order of storing. The last test goes below the query objects to the store's own select,
 * whose row callback lets it start reads while another is halfway.
 */
#include "DatabaseFixture.h"

#include "store/db/QueryParts.h"

using namespace quillet;

namespace {

class QueryTest : public quillet::testsupport::DatabaseTest {
protected:
    // Items created one second apart, in the order given.
    QList<ClipboardItem> store(QList<ClipboardItem> items) {
        // Microseconds since the epoch, so the step of 1000000 below is one second: the third item
        // gets t + 2000000. Distinct times keep the created sorts and bounds free of ties.
        qint64 t = 1709287200000000;
        for (ClipboardItem &i : items) {
            i.created = DateTime::fromMicrosecondsSinceEpoch(t);
            // Replaces whatever time the item was made with, so a sort by modified gives the same
            // order as one by created.
            i.modified = i.created;
            t += 1000000;
        }
        // The parameter is a copy of the caller's list, so the caller has to use the returned one
        // to see the times set here.
        db->clipboardItems().putAll(items);
        return items;
    }
    QStringList texts(Query<ClipboardItem> q) {
        QStringList out;
        // An item without text is named by its url, and one with neither by "?", so a row never
        // drops out of the compared list.
        for (const ClipboardItem &i : q.findAll()) out << i.text.value_or(i.url.value_or("?"));
        return out;
    }
    // A new query for each call, because where() adds to the query it is called on and a shared
    // one would carry conditions from case to case.
    Query<ClipboardItem> q() { return db->clipboardItems().query(); }

    static ClipboardItem text(const char *t) { return ClipboardItem::fromText(QString::fromUtf8(t)); }
    // Changes its own copy and returns it, so an item can be adjusted in place inside an
    // initializer list.
    static ClipboardItem with(ClipboardItem item, const std::function<void(ClipboardItem &)> &change) {
        change(item);
        return item;
    }
};

} // namespace

TEST_F(QueryTest, EachConditionPart) {
    const DateTime deletedAt = DateTime::now();
    const QList<ClipboardItem> items = store({
        with(text("a"),
             [](auto &i) {
                 i.collectionId = 1;
                 i.serverCollectionId = 10;
                 i.serverId = 100;
             }),
        with(text("b"),
             [](auto &i) {
                 i.collectionId = 2;
                 i.encrypted = true;
             }),
        with(text("c"),
             [&](auto &i) {
                 i.deletedAt = deletedAt;
                 i.textCategory = TextCategory::email;
             }),
        with(ClipboardItem::fromUrl("https://d.org"), [](auto &i) { i.serverId = 101; }),
    });
    // The created bounds are inclusive on both sides, whatever the names suggest: from
    // items[2].created on gives c and the url, up to items[1].created gives a and b. An any-of
    // over an empty list sets no restriction, so all four items come back rather than none.
    struct Case {
        const char *name;
        Condition condition;
        QStringList expected;
    } cases[] = {
        {"collectionIdEqualTo", ItemWhere::collectionIdEqualTo(2), {"b"}},
        {"collectionIdIsNull", ItemWhere::collectionIdIsNull(), {"c", "https://d.org"}},
        {"serverCollectionIdEqualTo", ItemWhere::serverCollectionIdEqualTo(10), {"a"}},
        {"serverCollectionIdIsNotNull", ItemWhere::serverCollectionIdIsNotNull(), {"a"}},
        {"serverIdEqualTo", ItemWhere::serverIdEqualTo(101), {"https://d.org"}},
        {"encryptedEqualTo true", ItemWhere::encryptedEqualTo(true), {"b"}},
        {"encryptedEqualTo false", ItemWhere::encryptedEqualTo(false), {"a", "c", "https://d.org"}},
        {"deletedAtIsNull", ItemWhere::deletedAtIsNull(), {"a", "b", "https://d.org"}},
        {"typeEqualTo", ItemWhere::typeEqualTo(ClipItemType::url), {"https://d.org"}},
        {"textCategoryEqualTo", ItemWhere::textCategoryEqualTo(TextCategory::email), {"c"}},
        {"createdBetween same bounds", ItemWhere::createdBetween(items[1].created, items[1].created), {"b"}},
        {"createdGreaterThan includes", ItemWhere::createdGreaterThan(items[2].created), {"c", "https://d.org"}},
        {"createdLessThan includes", ItemWhere::createdLessThan(items[1].created), {"a", "b"}},
        {"any-of over nothing",
         Condition::anyOf(QList<ClipItemType>{}, ItemWhere::typeEqualTo),
         {"a", "b", "c", "https://d.org"}},
        {"any-of over one", Condition::anyOf(QList<qint64>{2}, ItemWhere::collectionIdEqualTo), {"b"}},
        {"OR group",
         Condition::anyOf({ItemWhere::encryptedEqualTo(true), ItemWhere::typeEqualTo(ClipItemType::url)}),
         {"b", "https://d.org"}},
        {"OR group of nothing", Condition::anyOf(QList<Condition>{}), {"a", "b", "c", "https://d.org"}},
    };
    for (const Case &c : cases) EXPECT_EQ(texts(q().where(c.condition)), c.expected) << c.name;
    // Conditions are joined by AND.
    EXPECT_EQ(texts(q().where(ItemWhere::deletedAtIsNull()).where(ItemWhere::collectionIdIsNull())),
              QStringList({"https://d.org"}));
    // Only a and b have a collection, which leaves c and the url item. The deleted c counts here
    // because nothing filters on deletedAt.
    EXPECT_EQ(q().where(ItemWhere::collectionIdIsNull()).count(), 2);

    // The const query is copied before where(), which would otherwise have to change it. This test
    // stores no collections, hence the count of 0.
    const Query<ClipCollection> none = db->clipCollections().query();
    EXPECT_EQ(Query<ClipCollection>(none).where(CollectionWhere::clipCollectionServerIdIsNotNull()).count(), 0);
}

TEST_F(QueryTest, LargeAnyOfGroupsWork) {
    store({text("a"), text("b"), text("c")});
    QList<qint64> ids;
    for (qint64 i = 0; i < 5000; ++i) ids << i;
    // Equal comparisons on one property collapse into a single In condition. A chain of 5000 ORs
    // would exceed SQLite's default expression depth limit of 1000.
    const Condition group = Condition::anyOf(
        ids, [](qint64 id) { return Condition::compare(Condition::Kind::Equal, QStringLiteral("serverId"), id); });
    EXPECT_EQ(group.kind, Condition::Kind::In);
    // None of the three items has a server id, so what matters is that so large a group runs at
    // all.
    EXPECT_EQ(q().where(group).count(), 0);
    EXPECT_EQ(
        q().where(Condition::anyOf(QList<ClipItemType>{ClipItemType::text, ClipItemType::url}, ItemWhere::typeEqualTo))
            .count(),
        3);
}

TEST_F(QueryTest, ContainsIgnoresLetterCaseAcrossScripts) {
    store({
        with(text("x"), [](auto &i) { i.title = QString::fromUtf16(u"GRÜNE ÄPFELSORTEN"); }),
        with(text("y"), [](auto &i) { i.title = QStringLiteral("100% sure_thing"); }),
        with(text("z"), [](auto &i) { i.title = QStringLiteral("plain title"); }),
        with(text("w"), [](auto &i) { i.title = std::nullopt; }),
        ClipboardItem::fromText(QString::fromUtf16(u"Ελληνικά ΚΕΊΜΕΝΟ")),
    });
    // The words with % and _ must match literally: as a LIKE wildcard, "_" would find x and z too.
    // The Greek and umlaut words need more than SQLite's built-in LIKE, which ignores case for
    // ASCII letters only. An empty word matches any title that exists, but not a null one, so w
    // stays out.
    struct Case {
        QString word;
        Condition (*part)(const QString &);
        QStringList expected;
    } cases[] = {
        {QString::fromUtf16(u"äpf"), ItemWhere::titleContains, {"x"}},
        {QString::fromUtf16(u"ÄpFeL"), ItemWhere::titleContains, {"x"}},
        {"TITLE", ItemWhere::titleContains, {"z"}},
        {"%", ItemWhere::titleContains, {"y"}},
        {"_", ItemWhere::titleContains, {"y"}},
        {"0% s", ItemWhere::titleContains, {"y"}},
        {"e_t", ItemWhere::titleContains, {"y"}},
        {"nothing", ItemWhere::titleContains, {}},
        {QString::fromUtf16(u"κείμενο"), ItemWhere::textContains, {QString::fromUtf16(u"Ελληνικά ΚΕΊΜΕΝΟ")}},
        {"", ItemWhere::titleContains, {"x", "y", "z"}},
    };
    for (const Case &c : cases) EXPECT_EQ(texts(q().where(c.part(c.word))), c.expected) << c.word.toStdString();
}

TEST_F(QueryTest, TypeNamesAreCaseSensitive) {
    store({ClipboardItem::fromUrl("https://a.org")});
    // A row whose stored type name is "URL".
    db->sql().exec("UPDATE \"ClipboardItem\" SET type = 'URL'");
    // The row still exists, and a comparison ignoring letter case would count 1.
    EXPECT_EQ(q().where(ItemWhere::typeEqualTo(ClipItemType::url)).count(), 0);
}

TEST_F(QueryTest, SortsWithNullsOffsetAndLimit) {
    QList<ClipboardItem> items = store({
        with(text("a"),
             [](auto &i) {
                 i.copiedCount = 3;
                 i.lastCopied = DateTime::fromMicrosecondsSinceEpoch(300);
             }),
        with(text("b"), [](auto &i) { i.copiedCount = 1; }),
        with(text("c"),
             [](auto &i) {
                 i.copiedCount = 3;
                 i.lastCopied = DateTime::fromMicrosecondsSinceEpoch(100);
             }),
        with(text("d"), [](auto &i) { i.copiedCount = 2; }),
    });
    // By copyCount descending, a and c tie at 3 and c has the higher id, giving c, a, d, b;
    // ascending is the exact reverse. By lastCopied ascending, the nulls b and d come first by id,
    // then c at 100 and a at 300.
    struct Case {
        ClipboardSortKey key;
        bool ascending;
        QStringList expected;
    } cases[] = {
        {ClipboardSortKey::created, true, {"a", "b", "c", "d"}},
        {ClipboardSortKey::created, false, {"d", "c", "b", "a"}},
        {ClipboardSortKey::modified, false, {"d", "c", "b", "a"}},
        // Ties go by id in the sort's direction.
        {ClipboardSortKey::copyCount, false, {"c", "a", "d", "b"}},
        {ClipboardSortKey::copyCount, true, {"b", "d", "a", "c"}},
        // Nulls come first ascending and last descending.
        {ClipboardSortKey::lastCopied, true, {"b", "d", "c", "a"}},
        {ClipboardSortKey::lastCopied, false, {"a", "c", "d", "b"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(texts(q().sortBy(sortProperty(c.key), c.ascending)), c.expected) << int(c.key) << c.ascending;
    EXPECT_EQ(texts(q()), QStringList({"a", "b", "c", "d"})); // no sort: ascending id

    // Pages follow each other without gaps or overlaps.
    QStringList paged;
    // Offsets 0 and 3 give pages of three and one. The tie between a and c must fall the same way
    // in each query, which the id order ensures; otherwise an item could repeat or go missing.
    for (int offset = 0; offset < 4; offset += 3)
        paged << texts(q().sortBy("copiedCount", false).offset(offset).limit(3));
    EXPECT_EQ(paged, QStringList({"c", "a", "d", "b"}));
    EXPECT_EQ(texts(q().offset(10).limit(5)), QStringList());
    // SQLite's grammar accepts OFFSET only after a LIMIT, so an offset given alone is a case of
    // its own.
    EXPECT_EQ(texts(q().offset(2)), QStringList({"c", "d"}));
    EXPECT_EQ(q().where(ItemWhere::typeEqualTo(ClipItemType::text)).limit(2).count(), 4); // count ignores paging
    EXPECT_EQ(q().sortBy("created", false).findFirst()->text, QStringLiteral("d"));

    // A property that cannot be sorted by raises an error instead of being ignored. The check
    // spans the whole chain, so it does not tell which call throws.
    EXPECT_THROW(q().sortBy("title", true).findAll(), DatabaseError);
}

TEST_F(QueryTest, CollectionsSortAndDeleteByQuery) {
    auto &collections = db->clipCollections();
    QList<ClipCollection> list;
    for (int i = 0; i < 3; ++i) {
        ClipCollection c;
        c.created = DateTime::fromMicrosecondsSinceEpoch(1000 * i);
        c.modified = c.created;
        c.title = QStringLiteral("C%1").arg(i);
        c.emoji = QStringLiteral("x");
        // C0 stays without a server id; C1 gets 51 and C2 gets 52. Deleting by non-null server id
        // below thus removes two and leaves C0.
        if (i) c.serverId = 50 + i;
        list << c;
    }
    collections.putAll(list);
    QStringList titles;
    for (const ClipCollection &c : collections.query().sortBy("created", false).findAll()) titles << c.title;
    EXPECT_EQ(titles, QStringList({"C2", "C1", "C0"}));
    EXPECT_EQ(collections.query().where(CollectionWhere::clipCollectionServerIdEqualTo(52)).findFirst()->title, "C2");
    EXPECT_EQ(collections.query().where(CollectionWhere::clipCollectionServerIdIsNotNull()).deleteAll(), 2);
    EXPECT_EQ(collections.count(), 1);
}

// Query statements are kept prepared between reads. A read of the same query inside a read
// gets a statement of its own, and the outer statement keeps stepping while the kept
// statements are replaced by many other queries.
TEST_F(QueryTest, AQueryStillReadingKeepsItsStatementWhileOthersRun) {
    QList<ClipboardItem> many;
    for (int i = 0; i < 10; ++i) many << text(QByteArray::number(i).constData());
    store(many);
    CollectionStore::Selection newestFirst;
    // True for every stored item, as ids start at 1.
    newestFirst.where = Condition::compare(Condition::Kind::Greater, Condition::idProperty(), qint64(0));
    newestFirst.sorts = {{QStringLiteral("created"), false}};
    newestFirst.limit = 10;
    // The store's select hands over rows one by one, so other reads can run between two steps of
    // the outer one; findIds returns only a finished list.
    CollectionStore &items = db->clipboardItems().store();

    QList<qint64> outer;
    QList<qint64> inner;
    QList<qint64> distinctCounts;
    db->read([&] {
        items.select(newestFirst, [&](qint64 id, QByteArrayView) {
            outer << id;
            // The nested reads run once, at the second row, with eight outer rows still to come.
            // Without this the inner list would be filled again for each row.
            if (outer.size() != 2) return;
            items.select(newestFirst, [&](qint64 innerId, QByteArrayView) { inner << innerId; });
            // More query texts than are kept: id > 0 and id > 1 and ... each a text of its own.
            for (int k = 1; k <= 100; ++k) {
                QList<Condition> parts;
                // Joined by AND, the strictest part decides: for k = 4 the parts are id > 0 to id
                // > 3, which is the same as id > 3.
                for (int j = 0; j < k; ++j)
                    parts << Condition::compare(Condition::Kind::Greater, Condition::idProperty(), qint64(j));
                distinctCounts << q().where(Condition::allOf(parts)).findIds().size();
            }
        });
        return 0;
    });
    QList<qint64> all = db->clipboardItems().query().sortBy("created", false).findIds();
    EXPECT_EQ(outer, all);
    EXPECT_EQ(inner, all);
    // Stops the test here if the size is wrong, since the loop below indexes the list up to 99.
    ASSERT_EQ(distinctCounts.size(), 100);
    // With ids 1 to 10, k = 1 finds 10 and k = 4 finds 7; from k = 11 on nothing is left and qMax
    // holds the expected value at 0.
    for (int k = 1; k <= 100; ++k) EXPECT_EQ(distinctCounts[k - 1], qMax(0, 10 - (k - 1))) << k;
}
