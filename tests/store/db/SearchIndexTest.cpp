#include "DatabaseFixture.h"

#include "model/text/TextUtil.h"
#include "store/db/QueryParts.h"
#include "support/LogCapture.h"

#include <QSet>

using namespace quillet;

namespace {

const QStringList &searched() { return ClipboardItemSchema().searchTexts; }

class SearchIndexTest : public quillet::testsupport::DatabaseTest {
protected:
    // The ids the query finds with every word of `words` found, by the index or by reading every object.
    QSet<qint64> found(const QString &words, bool indexed) {
        auto q = db->clipboardItems().query();
        for (const QString &word : splitWords(words))
            q.where(indexed ? Condition::search(searched(), word) : Condition::containsAny(searched(), word));
        const QList<qint64> ids = q.findIds();
        return QSet<qint64>(ids.begin(), ids.end());
    }

    // The ids of one page of the newest items holding every word of `words`, in order.
    QList<qint64> page(const QString &words, bool indexed, qint64 offset = 0) {
        auto q = db->clipboardItems().query();
        for (const QString &word : splitWords(words))
            q.where(indexed ? Condition::search(searched(), word) : Condition::containsAny(searched(), word));
        return q.where(ItemWhere::deletedAtIsNull())
            .sortBy(QStringLiteral("created"), false)
            .offset(offset)
            .limit(50)
            .findIds();
    }

    // The ids the trigram index itself holds for `word`, so stale entries show.
    QSet<qint64> indexed(const QString &word) {
        SqlStatement st = db->sql().prepare(
            QStringLiteral("SELECT rowid FROM \"ClipboardItem_search\" WHERE \"ClipboardItem_search\" MATCH ?"));
        st.bind(1, QLatin1Char('"') + word + QLatin1Char('"'));
        QSet<qint64> ids;
        while (st.step()) ids.insert(st.int64(0));
        return ids;
    }

    qint64 foldedRows() {
        SqlStatement st = db->sql().prepare(QStringLiteral("SELECT COUNT(*) FROM \"ClipboardItem_folded\""));
        st.step();
        return st.int64(0);
    }

    static ClipboardItem item(const char *title, const char *description, const char *url, const char *text,
                              const char *mime = nullptr) {
        ClipboardItem i = ClipboardItem::fromText(QString::fromUtf8(text ? text : ""));
        if (!text) i.text = std::nullopt;
        if (title) i.title = QString::fromUtf8(title);
        if (description) i.description = QString::fromUtf8(description);
        if (url) i.url = QString::fromUtf8(url);
        if (mime) i.fileMimeType = QString::fromUtf8(mime);
        return i;
    }

    // Texts where letter case, long words and short words are easy to get wrong.
    QList<ClipboardItem> trickyItems() {
        return {
            item("Grüße aus Köln", nullptr, nullptr, "STRASSE und Straße"),
            item(nullptr, "ΣΟΦΙΑ σοφία ς", nullptr, "МОСКВА москва Ёлка"),
            item(nullptr, nullptr, "https://Example.ORG/Path?q=AbC", "İstanbul ǅemal ﬁle"),
            item("Emoji 😀 party 🎉🎉", nullptr, nullptr, "a😀b 👍🏽 ok"),
            item("split", "across", "fields", "words"),
            item(nullptr, nullptr, nullptr, "ab ba a b x y z Ab"),
            item(nullptr, nullptr, nullptr, nullptr, "application/PDF"),
            item("Quote \"marks\" and 'apostrophes'", nullptr, nullptr, "NEAR OR AND * ^ -col:x"),
            item(nullptr, nullptr, nullptr, "line one\nline two\ttab"),
            item("Kelvin \u212A sign", "Ångström", nullptr, "ﬀ ligature and ǈ titlecase"),
        };
    }

    // Texts where a word fills a whole text, sits at the end of one text and the start of the
    // next, or is found only in the MIME type.
    static QList<ClipboardItem> boundaryItems() {
        return {
            item("whole", "whole", "whole", "whole", "whole"),
            item("end", "start", nullptr, "middle"),
            item(nullptr, nullptr, nullptr, nullptr, "text/x-vcard"),
            item("wh", nullptr, nullptr, "ole"),
        };
    }

    // Many items holding the same words, so that these words are common and a search walks
    // the sort order; "alpha" and "beta" are each common and together in one item only.
    static QList<ClipboardItem> commonItems() {
        QList<ClipboardItem> items;
        for (int i = 0; i < 4500; ++i) {
            ClipboardItem it =
                item(nullptr, nullptr, nullptr,
                     QStringLiteral("common %1 filler %2").arg(i % 2 ? "beta" : "alpha").arg(i).toUtf8().constData());
            it.created = DateTime::fromMicrosecondsSinceEpoch(1700000000000000LL + (i % 7) * 1000000LL);
            it.modified = it.created;
            if (i % 3 == 0) it.fileMimeType = QStringLiteral("image/png");
            items << it;
        }
        items << item(nullptr, nullptr, nullptr, "alpha and beta");
        return items;
    }
};

} // namespace

// The index answers every word exactly as reading every object does: letter case ignored with
// Unicode case folding, in any of the searched texts, words of any length.
TEST_F(SearchIndexTest, IndexFindsExactlyWhatTheObjectsHold) {
    QList<ClipboardItem> items = trickyItems();
    db->clipboardItems().putAll(items);
    const char *queries[] = {
        "straße",
        "STRASSE",
        "strasse",
        "GRÜSSE",
        "grüße",
        "köln",
        "KÖLN",
        "σοφια",
        "ΣΟΦΊΑ",
        "σοφίας",
        "ς",
        "Σ",
        "москва",
        "МОСКВА",
        "ёлка",
        "ЁЛКА",
        "example.org",
        "EXAMPLE",
        "abc",
        "ABC",
        "istanbul",
        "İSTANBUL",
        "ǆemal",
        "ǅEMAL",
        "file",
        "ﬁle",
        "😀",
        "🎉🎉",
        "a😀b",
        "😀b",
        "👍🏽",
        "split across",
        "fields words",
        "splitacross",
        "ab",
        "AB",
        "a",
        "b",
        "x y z",
        "xy",
        "pdf",
        "PDF",
        "application",
        "\"marks\"",
        "marks",
        "NEAR",
        "OR",
        "AND",
        "col",
        "line two",
        "one\nline",
        "k",
        "kelvin",
        "ångström",
        "ÅNGSTRÖM",
        "ff",
        "ǉ",
        "missing",
        "zz",
        "ﬀ",
        "ß",
        "ss",
        "q",
        "😀😀",
        "é",
        "ö",
        "whole",
        "WHOLE whole",
        "end",
        "start",
        "endstart",
        "dst",
        "ds",
        "middle",
        "vcard",
        "x-vcard",
        "text/x-vcard",
        "wh",
        "whole ole",
        "whole",
        "split",
        "across",
        "fields",
        "words",
        "tacr",
        "sw",
        "ldswo",
    };
    QList<ClipboardItem> boundary = boundaryItems();
    db->clipboardItems().putAll(boundary);
    for (const char *words : queries) {
        const QString text = QString::fromUtf8(words);
        SCOPED_TRACE(words);
        EXPECT_EQ(found(text, true), found(text, false));
    }
    // The table finds something at all: a few words that must match.
    EXPECT_EQ(found(QStringLiteral("MOSKVA москва"), true).size(), 0);
    EXPECT_EQ(found(QStringLiteral("straße"), true), QSet<qint64>{items[0].id});
    EXPECT_EQ(found(QStringLiteral("ЁЛКА example"), true), QSet<qint64>{});
    EXPECT_EQ(found(QStringLiteral("x y z"), true), QSet<qint64>{items[5].id});
}

// Words held by thousands of items, short or long, and common words found together in one item
// only: the search finds exactly what reading every object finds, and the same pages.
TEST_F(SearchIndexTest, CommonWordsFindExactlyWhatTheObjectsHold) {
    QList<ClipboardItem> items = commonItems();
    items += trickyItems();
    items += boundaryItems();
    db->clipboardItems().putAll(items);
    const char *queries[] = {
        "common",  "COMMON",     "filler", "alpha", "beta", "alpha beta", "beta alpha", "common alpha beta",
        "alpha b", "co",         "c",      "o",     "e",    "a b",        "co ж",       "common zz",
        "ж",       "zz",         "4499",   "123",   "12",   "1",          "png",        "pn",
        "image",   "common png", "whole",
    };
    for (const char *words : queries) {
        const QString text = QString::fromUtf8(words);
        SCOPED_TRACE(words);
        EXPECT_EQ(found(text, true), found(text, false));
        EXPECT_EQ(page(text, true), page(text, false));
        EXPECT_EQ(page(text, true, 50), page(text, false, 50));
    }
    EXPECT_EQ(found(QStringLiteral("alpha beta"), true), QSet<qint64>{items[4500].id});
    EXPECT_EQ(found(QStringLiteral("common"), true).size(), 4500);
    EXPECT_EQ(page(QStringLiteral("co"), true).size(), 50);
}

// Changed and removed objects leave the index as the objects are.
TEST_F(SearchIndexTest, IndexFollowsPutsAndRemovals) {
    QList<ClipboardItem> items = {item(nullptr, nullptr, nullptr, "first alpha"),
                                  item(nullptr, nullptr, nullptr, "second alpha")};
    db->clipboardItems().putAll(items);
    ClipboardItem changed = items[0];
    changed.text = QStringLiteral("first omega");
    db->clipboardItems().put(changed);
    EXPECT_EQ(found(QStringLiteral("alpha"), true), QSet<qint64>{items[1].id});
    EXPECT_EQ(found(QStringLiteral("omega"), true), QSet<qint64>{items[0].id});
    EXPECT_EQ(indexed(QStringLiteral("alpha")), QSet<qint64>{items[1].id});
    EXPECT_EQ(indexed(QStringLiteral("omega")), QSet<qint64>{items[0].id});
    db->clipboardItems().put(changed);
    EXPECT_EQ(indexed(QStringLiteral("omega")), QSet<qint64>{items[0].id});
    db->clipboardItems().remove(items[1].id);
    EXPECT_EQ(found(QStringLiteral("alpha"), true), QSet<qint64>{});
    EXPECT_EQ(indexed(QStringLiteral("alpha")), QSet<qint64>{});
    EXPECT_EQ(found(QStringLiteral("al"), true), QSet<qint64>{});
    EXPECT_EQ(foldedRows(), 1);
    db->clipboardItems().clear();
    EXPECT_EQ(found(QStringLiteral("first"), true), QSet<qint64>{});
    EXPECT_EQ(indexed(QStringLiteral("first")), QSet<qint64>{});
    EXPECT_EQ(foldedRows(), 0);
    db->clipboardItems().putAll(items);
    EXPECT_EQ(found(QStringLiteral("alpha"), true).size(), 2);
    EXPECT_EQ(indexed(QStringLiteral("alpha")).size(), 2);
}

// A database written before the index existed gets it built once when opened, and says so.
TEST_F(SearchIndexTest, AnExistingDatabaseGetsItsIndexAtOpen) {
    QList<ClipboardItem> items = trickyItems();
    db->clipboardItems().putAll(items);
    db->sql().exec(QStringLiteral("DROP TABLE \"ClipboardItem_search\""));
    {
        testsupport::LogCapture log(QStringLiteral("quillet.store"));
        reopen();
        EXPECT_TRUE(log.joined().contains(QStringLiteral("Building the search index of ClipboardItem for 10")))
            << log.joined().toStdString();
        EXPECT_TRUE(log.joined().contains(QStringLiteral("is built")));
    }
    EXPECT_EQ(found(QStringLiteral("KÖLN"), true), QSet<qint64>{items[0].id});
    EXPECT_EQ(found(QStringLiteral("москва"), true), QSet<qint64>{items[1].id});
    {
        testsupport::LogCapture log(QStringLiteral("quillet.store"));
        reopen();
        EXPECT_FALSE(log.joined().contains(QStringLiteral("Building")));
    }
}

// A database whose trigram index kept its own copy of the texts, and one with no search
// tables at all, get the folded texts and the index over them at open, and say so.
TEST_F(SearchIndexTest, EarlierSearchTablesAreReplacedAtOpen) {
    QList<ClipboardItem> items = trickyItems();
    db->clipboardItems().putAll(items);
    db->sql().exec(QStringLiteral("DROP TABLE \"ClipboardItem_search\""));
    db->sql().exec(QStringLiteral("DROP TABLE \"ClipboardItem_folded\""));
    db->sql().exec(QStringLiteral("CREATE VIRTUAL TABLE \"ClipboardItem_search\" USING fts5(folded, tokenize = "
                                  "'trigram case_sensitive 1')"));
    db->sql().exec(QStringLiteral("INSERT INTO \"ClipboardItem_search\" (rowid, folded) VALUES (1, 'stale text')"));
    {
        testsupport::LogCapture log(QStringLiteral("quillet.store"));
        reopen();
        EXPECT_TRUE(log.joined().contains(QStringLiteral("Building the search index of ClipboardItem for 10")))
            << log.joined().toStdString();
        EXPECT_TRUE(log.joined().contains(QStringLiteral("is built")));
    }
    EXPECT_EQ(foldedRows(), 10);
    EXPECT_EQ(indexed(QStringLiteral("stale")), QSet<qint64>{});
    EXPECT_EQ(indexed(QStringLiteral("köln")), QSet<qint64>{items[0].id});
    EXPECT_EQ(found(QStringLiteral("KÖLN"), true), QSet<qint64>{items[0].id});
    EXPECT_EQ(found(QStringLiteral("ab"), true), found(QStringLiteral("ab"), false));

    db->sql().exec(QStringLiteral("DROP TABLE \"ClipboardItem_search\""));
    db->sql().exec(QStringLiteral("DROP TABLE \"ClipboardItem_folded\""));
    {
        testsupport::LogCapture log(QStringLiteral("quillet.store"));
        reopen();
        EXPECT_TRUE(log.joined().contains(QStringLiteral("Building the search index of ClipboardItem for 10")));
    }
    EXPECT_EQ(foldedRows(), 10);
    EXPECT_EQ(found(QStringLiteral("москва"), true), QSet<qint64>{items[1].id});
    {
        testsupport::LogCapture log(QStringLiteral("quillet.store"));
        reopen();
        EXPECT_FALSE(log.joined().contains(QStringLiteral("Building")));
    }
}

namespace {

// The folded texts kept for `id` and whether they are all of them.
std::pair<QString, bool> keptFolded(ObjectDatabase &db, qint64 id) {
    SqlStatement st =
        db.sql().prepare(QStringLiteral("SELECT folded, complete FROM \"ClipboardItem_folded\" WHERE id = ?"));
    st.bind(1, id);
    if (!st.step()) return {QString(), false};
    return {st.text(0), st.int64(1) != 0};
}

} // namespace

// A huge text keeps and indexes a bounded prefix of its folded texts; words beyond it, short
// words and words across the cut are still found, by reading the object itself.
TEST_F(SearchIndexTest, HugeTextsKeepABoundedPrefixAndAreStillFoundWhole) {
    // Where an item's text starts in its folded texts, so the cut can be placed on an emoji.
    ClipboardItem probe = textItem(QStringLiteral("probe"));
    db->clipboardItems().put(probe);
    const qsizetype textStart = keptFolded(*db, probe.id).first.indexOf(QStringLiteral("probe"));
    ASSERT_GE(textStart, 0);
    db->clipboardItems().remove(probe.id);

    QString huge = QStringLiteral("Opening words ");
    while (huge.size() < 16383 - textStart) huge += QLatin1Char('a');
    // The emoji's high surrogate is the last unit the prefix could keep.
    huge = huge.left(16383 - textStart) + QStringLiteral("😀 cutacross ");
    for (int i = 0; huge.size() < 60000; ++i) huge += QStringLiteral("filler%1 ").arg(i % 97);
    huge += QStringLiteral("FarAwayWord zq 😀 ende");
    QList<ClipboardItem> items = {textItem(huge), textItem(QStringLiteral("a small note with zq")),
                                  textItem(QStringLiteral("opening words of a small note"))};
    db->clipboardItems().putAll(items);

    const auto [prefix, complete] = keptFolded(*db, items[0].id);
    EXPECT_FALSE(complete);
    EXPECT_LE(prefix.size(), 16384);
    EXPECT_EQ(prefix.indexOf(QStringLiteral("opening words")), textStart);
    ASSERT_EQ(prefix.size(), 16383) << "the pair at the cut is left out whole";
    EXPECT_FALSE(prefix.back().isHighSurrogate());
    EXPECT_TRUE(keptFolded(*db, items[1].id).second);

    for (const char *words :
         {"farawayword", "FARAWAY ende", "zq", "cutacross", "a😀 cut", "opening words", "filler42", "nowhere"}) {
        SCOPED_TRACE(words);
        EXPECT_EQ(found(QString::fromUtf8(words), true), found(QString::fromUtf8(words), false));
        EXPECT_EQ(page(QString::fromUtf8(words), true), page(QString::fromUtf8(words), false));
    }
    EXPECT_EQ(found(QStringLiteral("farawayword"), true), QSet<qint64>{items[0].id});

    // Cut to a small text, it is kept whole again and found by its new words alone.
    ClipboardItem shorter = items[0];
    shorter.text = QStringLiteral("now short and plain");
    db->clipboardItems().put(shorter);
    EXPECT_TRUE(keptFolded(*db, items[0].id).second);
    EXPECT_EQ(found(QStringLiteral("farawayword"), true), QSet<qint64>{});
    EXPECT_EQ(found(QStringLiteral("plain"), true), QSet<qint64>{items[0].id});
    EXPECT_EQ(indexed(QStringLiteral("opening")), QSet<qint64>{items[2].id});
}

// A file of the earlier kind keeps every folded text whole and has no mark of it: opened
// writable it gets the mark, opened read-only it is searched as it is.
TEST_F(SearchIndexTest, FoldedTextsOfTheEarlierKindAreReadAsComplete) {
    QList<ClipboardItem> items = trickyItems();
    db->clipboardItems().putAll(items);
    db->sql().exec(QStringLiteral("DROP INDEX \"ClipboardItem_folded_partial\""));
    db->sql().exec(QStringLiteral("ALTER TABLE \"ClipboardItem_folded\" DROP COLUMN complete"));
    const QSet<qint64> expected = found(QStringLiteral("köln"), false);
    ASSERT_EQ(expected, QSet<qint64>{items[0].id});

    db.reset();
    DatabaseOptions readOnly;
    readOnly.readOnly = true;
    db = ObjectDatabase::open(allSchemas(), dir.path(), kDatabaseInstanceName, readOnly);
    EXPECT_EQ(found(QStringLiteral("KÖLN"), true), expected);
    EXPECT_EQ(found(QStringLiteral("ab"), true), found(QStringLiteral("ab"), false));

    {
        testsupport::LogCapture log(QStringLiteral("quillet.store"));
        reopen();
        EXPECT_FALSE(log.joined().contains(QStringLiteral("Building"))) << "the texts are not folded again";
    }
    EXPECT_TRUE(keptFolded(*db, items[0].id).second);
    EXPECT_EQ(found(QStringLiteral("KÖLN"), true), expected);
    QString huge(40000, QLatin1Char('x'));
    huge += QStringLiteral(" tailword");
    ClipboardItem big = textItem(huge);
    db->clipboardItems().put(big);
    EXPECT_FALSE(keptFolded(*db, big.id).second);
    EXPECT_EQ(found(QStringLiteral("tailword"), true), QSet<qint64>{big.id});
}
