/*
 * Checks the free functions that clean, split, shorten and format text, and that take paths and
 * URIs apart. Most tests run a table of inputs and expected outputs through one or two functions.
 * The rows concentrate on the edges: control characters, empty input, broken escapes, unit limits
 * and characters of two UTF-16 code units.
 */
#include "model/text/TextUtil.h"
#include "model/Errors.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using namespace quillet;

// The link column belongs to sanitizeClipText, the captured column to sanitizeCapturedText.
// Captured text keeps tabs and line breaks and turns a no-break space into a plain one, giving
// "100 km"; the link form drops all of these, giving "100km". The row with an embedded zero passes
// its length of 6, as fromUtf16 would otherwise stop at the zero.
TEST(SanitizeClipText, RemovesInvisiblesAndControls) {
    struct Case {
        QString in;
        QString link;
        QString captured;
    } cases[] = {
        {QStringLiteral("a\tb\r\nc"), QStringLiteral("abc"), QStringLiteral("a\tb\r\nc")},
        {QStringLiteral("two words"), QStringLiteral("two words"), QStringLiteral("two words")},
        {QString(QChar(0xFEFF)) + "bom", QStringLiteral("bom"), QStringLiteral("bom")},
        {QString::fromUtf16(u"a\u00A0b\u00ADc\u200Bd\uFFFDe"), QStringLiteral("abcde"), QStringLiteral("a bcde")},
        {QString::fromUtf16(u"100\u00A0km"), QStringLiteral("100km"), QStringLiteral("100 km")},
        {QString::fromUtf16(u"x\u0000y\u0007z\u007F", 6), QStringLiteral("xyz"), QStringLiteral("xyz")},
        {QString::fromUtf16(u"caf\u00e9 \U0001F600"), QString::fromUtf16(u"caf\u00e9 \U0001F600"),
         QString::fromUtf16(u"caf\u00e9 \U0001F600")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sanitizeClipText(c.in), c.link) << c.in.toStdString();
        EXPECT_EQ(sanitizeCapturedText(c.in), c.captured) << c.in.toStdString();
    }
    // No text stays no text; it does not become an empty string.
    EXPECT_FALSE(sanitizeClipText(std::optional<QString>()));
}

TEST(NewItemId, IsAVersion4Uuid) {
    // The 4 that opens the third group is the UUID version, and 8, 9, a or b in the fourth marks
    // the variant. Upper-case digits do not match.
    static const QRegularExpression re(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString id = newItemId();
        EXPECT_TRUE(re.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200);
}

TEST(SplitWords, UnicodeWordBoundaries) {
    EXPECT_EQ(splitWords("Hello, World"), QStringList({"Hello", "World"}));
    EXPECT_EQ(splitWords(""), QStringList());
    // Dashes and punctuation only separate words, while a run of digits counts as a word.
    EXPECT_EQ(splitWords(QString::fromUtf16(u"Äpfel und Birnen — 2024!")),
              QStringList({QString::fromUtf16(u"Äpfel"), "und", "Birnen", "2024"}));
}

TEST(PathParts, BaseNameAndExtension) {
    // The extension starts at the last dot and includes it, so "archive.tar.gz" gives ".gz". A
    // leading dot starts no extension, a final dot is one by itself, and a trailing slash is
    // ignored unless the path is just "/".
    struct Case {
        const char *path;
        const char *base;
        const char *ext;
    } cases[] = {
        {"/home/u/report.pdf", "report.pdf", ".pdf"},
        {"/home/u/archive.tar.gz", "archive.tar.gz", ".gz"},
        {"/home/u/folder/", "folder", ""},
        {"/home/u/.bashrc", ".bashrc", ""},
        {"/home/u/Makefile", "Makefile", ""},
        {"name.", "name.", "."},
        {"/", "/", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pathBaseName(QString::fromLatin1(c.path)), c.base) << c.path;
        EXPECT_EQ(pathExtension(QString::fromLatin1(c.path)), c.ext) << c.path;
    }
}

TEST(DecodeUri, DecodesButKeepsDelimiters) {
    // Escapes that stand for URI delimiters stay as written, even in lower case like %2f. Decoding
    // %26 to "&" would split one query value in two. A plus sign is not turned into a space.
    struct Case {
        const char *in;
        QString out;
    } cases[] = {
        {"https://x.org/a%20b", QStringLiteral("https://x.org/a b")},
        {"https://x.org/?q=a+b", QStringLiteral("https://x.org/?q=a+b")},
        {"https://x.org/caf%C3%A9", QString::fromUtf16(u"https://x.org/café")},
        {"https://x.org/?q=a%26b%3Dc%23d%3F%2F%25", QStringLiteral("https://x.org/?q=a%26b%3Dc%23d%3F%2F%25")},
        {"https://x.org/%e2%82%ac%2f", QString::fromUtf16(u"https://x.org/€%2f")},
    };
    for (const Case &c : cases) EXPECT_EQ(decodeUriKeepingDelimiters(QString::fromLatin1(c.in)), c.out) << c.in;
    // Covers wrong hex digits, one digit, no digits, and %C3, a valid byte that opens a two-byte
    // UTF-8 sequence whose second byte never comes.
    for (const char *bad : {"https://x.org/%zz", "https://x.org/%4", "https://x.org/%", "https://x.org/%C3"})
        EXPECT_THROW(decodeUriKeepingDelimiters(QString::fromLatin1(bad)), FormatError) << bad;
}

TEST(FormatBytes, BytesMegabytesAndGigabytes) {
    struct Case {
        qint64 bytes;
        bool decimals;
        const char *text;
    };
    // The unit is chosen before rounding: 1073741823 is one byte short of a gigabyte and so prints
    // "1024.00 MB". There is no kilobyte step, so 1024 bytes print "0.00 MB". Without decimals the
    // value is rounded, and 1.5 GB becomes "2 GB".
    const Case cases[] = {
        {0, true, "0 b"},
        {512, true, "512 b"},
        {1023, true, "1023 b"},
        {1024, true, "0.00 MB"},
        {10485760, true, "10.00 MB"},
        {10485760, false, "10 MB"},
        {52428800, false, "50 MB"},
        {1073741823, true, "1024.00 MB"},
        {1073741824, true, "1.00 GB"},
        {1610612736, false, "2 GB"},
    };
    for (const Case &c : cases) EXPECT_EQ(formatBytes(c.bytes, c.decimals), c.text) << c.bytes;
}

TEST(TruncateText, CutsAtUtf16CodeUnitsAndAppendsNothing) {
    EXPECT_EQ(truncateText(QStringLiteral("hello"), 10), "hello");
    EXPECT_EQ(truncateText(QStringLiteral("hello"), 5), "hello");
    EXPECT_EQ(truncateText(QStringLiteral("hello"), 2), "he");
    EXPECT_EQ(truncateText(QStringLiteral("hello"), 0), "");
    // An emoji is two code units: cutting after one leaves the first half.
    EXPECT_EQ(truncateText(QStringLiteral("a\U0001F600"), 2).size(), 2);
}
