/*
 * Checks the pure functions behind a capture, without a clipboard or files: the choice of one
 * format among those offered, the category of a text and the cleaning of captured text. Each test
 * runs a table of inputs against exact results.
 */
#include "clipboard/ClipboardFormat.h"
#include "clipboard/ContentConverter.h"

#include <gtest/gtest.h>

using namespace quillet;
using F = ClipboardFormat;

// The position in the priority list decides and not the order of the offer. The list has 13
// entries, so index 12, plain text, is the last resort among them.
TEST(FormatChoice, SmallestPriorityIndexWins) {
    struct Case {
        QList<F> offered;
        Opt<F> chosen;
        int index;
    } cases[] = {
        {{F::plainText, F::html, F::png}, F::png, 1},
        {{F::html, F::plainText}, F::plainText, 12},
        {{F::fileUri, F::uri, F::plainText}, F::fileUri, 9},
        {{F::html, F::htmlFile}, F::htmlFile, -1}, // nothing listed: the last offered
        {{F::plainText, F::html}, F::plainText, 12},
        {{F::svg, F::svgImage}, F::svgImage, 8}, // the standard SVG is not listed
        {{F::avifImage, F::png}, F::avifImage, 0},
        {{F::bmp, F::plainText}, F::bmp, 7},
    };
    for (const Case &c : cases) {
        // No case expects 5, so the second argument coming back for a filled offer would show. It
        // is returned only when nothing is offered, as the 7 below is.
        const auto [chosen, index] = choosePreferredFormat(c.offered, 5);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(index, c.index);
    }
    EXPECT_EQ(choosePreferredFormat({}, 7), std::make_pair(Opt<F>(), 7));
    EXPECT_EQ(imageFormatPriority().size(), 13);
    EXPECT_EQ(supportedClipboardFormats().last(), F::svgImage);
}

// A colour is tried on 3, 4, 6, 7 and 8 hex digits here, with or without "#"; five digits are
// none. Digits alone can be both: "1234567" is a colour, "123456789" a phone number. The whole
// text has to match, so "cafe" with a line break after it has no category.
TEST(TextCategories, Patterns) {
    struct Case {
        const char *text;
        Opt<TextCategory> category;
    } cases[] = {
        {"cafe", TextCategory::color},
        {"bad", TextCategory::color},
        {"123456", TextCategory::color},
        {"1234567", TextCategory::color},
        {"#abcd1234", TextCategory::color},
        {"#FFF", TextCategory::color},
        {"fffff", std::nullopt},
        {"added", std::nullopt},
        {"123456789", TextCategory::phone},
        {"+49 1234567890", TextCategory::phone},
        {"1234 567890", std::nullopt},
        {"me@example.org", TextCategory::email},
        {"me@localhost", TextCategory::email},
        {"me@example.org2", std::nullopt},
        {"me @example.org", std::nullopt},
        {"cafe\n", std::nullopt},
        {"hello world", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto [category, text] = conversion::detectTextCategory(QString::fromLatin1(c.text));
        EXPECT_EQ(category, c.category) << c.text;
        // Detection hands the text back unchanged, also where it finds no category.
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
}

// "\r\n" and a lone "\r" each become one "\n", and tabs stay. The byte order mark, the zero width
// space and the bell character vanish, while a no-break space turns into a plain one. Percent
// escapes are not decoded.
TEST(CapturedText, KeepsLinesAndEscapes) {
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {"line one\r\nline two\rthree\n\tindented", "line one\nline two\nthree\n\tindented"},
        {"100%25 and %41 and a%20b", "100%25 and %41 and a%20b"},
        {"100%", "100%"},
        {QString::fromUtf16(u"\uFEFFzero\u200Bwidth\u0007"), "zerowidth"},
        {QString::fromUtf16(u"100\u00A0km"), "100 km"},
    };
    for (const Case &c : cases) EXPECT_EQ(conversion::normalizeCapturedText(c.in), c.out);
}
