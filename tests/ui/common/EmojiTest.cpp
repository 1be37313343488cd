// The emoji picker's data: the table the build made from Debian's Unicode data, the search in
// the four languages, and the recents kept in the local JSON cache across a restart.

#include "store/cache/LocalCache.h"
#include "support/AwaitTask.h"
#include "ui/common/emoji/EmojiCatalog.h"
#include "ui/common/emoji/EmojiRecents.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace quillet;
using quillet::testsupport::awaitTask;

namespace {

// Reads the installed Unicode list independently of the catalogue, then compares group names in
// file order and the total of emojis.
TEST(EmojiCatalog, HoldsEveryGroupOfTheUnicodeListWithItsFullyQualifiedEmojis) {
    QFile source(QStringLiteral("/usr/share/unicode/emoji/emoji-test.txt"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << "unicode-data is installed by ./dev";
    QStringList groups;
    qsizetype fullyQualified = 0;
    QString group;
    bool groupCounted = false;
    while (!source.atEnd()) {
        const QString line = QString::fromUtf8(source.readLine());
        if (line.startsWith(QStringLiteral("# group:"))) {
            // The prefix "# group:" is 8 characters long, so "# group: Flags" leaves "Flags" once
            // trimmed.
            group = line.mid(8).trimmed();
            groupCounted = false;
        } else if (!line.startsWith('#') && line.contains(QStringLiteral("; fully-qualified"))) {
            // Lines marked minimally-qualified or unqualified do not contain the searched text and
            // are not counted.
            ++fullyQualified;
            // A group is noted at its first fully qualified emoji and not at its heading, so a
            // group without any is left out of the expected names.
            if (!groupCounted) groups << group;
            groupCounted = true;
        }
    }
    const EmojiCatalog &catalog = EmojiCatalog::embedded();
    QStringList names;
    for (const EmojiGroup &g : catalog.groups()) names << g.name;
    EXPECT_EQ(names, groups);
    EXPECT_EQ(catalog.size(), fullyQualified);
    EXPECT_EQ(catalog.groups().first().entries.first().emoji, "😀");
}

// The German "pokal" finds the trophy in German but not in English, while the English "trophy"
// finds it in German too. Case makes no difference, and an empty query must not bring up the
// trophy.
TEST(EmojiCatalog, FindsByKeywordsOfTheLanguageAndOfEnglish) {
    const EmojiCatalog &catalog = EmojiCatalog::embedded();
    const struct {
        const char *query;
        const char *language;
        const char *expected;
        bool found;
    } cases[] = {
        {"pokal", "de", "🏆", true},   {"POKAL", "de", "🏆", true},  {"trophy", "de", "🏆", true},
        {"trophée", "fr", "🏆", true}, {"trofeo", "es", "🏆", true}, {"pokal", "en", "🏆", false},
        {"", "en", "🏆", false},
    };
    for (const auto &c : cases) {
        const QStringList found = catalog.search(QString::fromUtf8(c.query), QString::fromLatin1(c.language));
        EXPECT_EQ(found.contains(QString::fromUtf8(c.expected)), c.found) << c.query << " in " << c.language;
    }
}

TEST(EmojiCatalog, SkipsLinesItCannotRead) {
    // The first line has the same five tab-separated fields as the third, but comes before any "@"
    // heading and so belongs to no group. The last line has no tabs. Only the third line counts,
    // even with its last two keyword fields empty; "grinsen" is its second keyword field, hence
    // index 1.
    const EmojiCatalog catalog =
        EmojiCatalog::parse(QByteArray("😀\ta\tb\tc\td\n@Smileys\n😀\tgrin\tgrinsen\t\t\nbroken line\n"));
    ASSERT_EQ(catalog.groups().size(), 1);
    ASSERT_EQ(catalog.size(), 1);
    EXPECT_EQ(catalog.groups()[0].entries[0].keywords[1], QStringList{"grinsen"});
}

TEST(EmojiRecents, KeepsTheLast28NewestFirstAcrossARestart) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("cache"));
    {
        std::shared_ptr<LocalCache> cache = awaitTask(createLocalCache(folder));
        EmojiRecents recents(cache);
        EXPECT_TRUE(recents.list().isEmpty());
        const EmojiCatalog &catalog = EmojiCatalog::embedded();
        const QList<EmojiEntry> &smileys = catalog.groups().first().entries;
        // Adding 0 to 29 pushes out 0 and 1 and leaves 29 down to 2. Adding 5 again moves it to
        // the front without a second copy, so 29 comes next and the size stays 28.
        for (int i = 0; i < 30; ++i) recents.add(smileys[i].emoji);
        recents.add(smileys[5].emoji);
        const QStringList list = recents.list();
        ASSERT_EQ(list.size(), 28);
        EXPECT_EQ(list.first(), smileys[5].emoji) << "chosen again: first, once";
        EXPECT_EQ(list.count(smileys[5].emoji), 1);
        EXPECT_EQ(list[1], smileys[29].emoji);
        EXPECT_FALSE(list.contains(smileys[1].emoji)) << "the oldest went";
        // The cache must have finished its work and be closed before the same folder is opened
        // again below, which stands for the restart.
        awaitTask(cache->whenIdle());
        cache->close();
    }
    std::shared_ptr<LocalCache> reopened = awaitTask(createLocalCache(folder));
    const QStringList again = EmojiRecents(reopened).list();
    EXPECT_EQ(again.size(), 28);
    EXPECT_EQ(again.first(), EmojiCatalog::embedded().groups().first().entries[5].emoji);
}

} // namespace
