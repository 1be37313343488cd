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
    };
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
    db->clipboardItems().remove(items[1].id);
    EXPECT_EQ(found(QStringLiteral("alpha"), true), QSet<qint64>{});
    db->clipboardItems().clear();
    EXPECT_EQ(found(QStringLiteral("first"), true), QSet<qint64>{});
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
