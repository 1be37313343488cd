// What a card shows, checked on the layout the delegate paints from, and on a few pixels of
// a painted card.

#include "ui/browser/list/ClipCardDelegate.h"
#include "ui/browser/list/ClipCardLayout.h"
#include "ui/browser/list/ClipCardTexts.h"
#include "ui/browser/list/ClipColors.h"
#include "ui/browser/list/ClipListModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>

using namespace quillet;

namespace {

// ---- colours ----

struct ColorCase {
    const char *text;
    // Empty means that the text must not be read as a colour. Otherwise it holds the expected
    // value with alpha in the top byte.
    Opt<QRgb> argb;
};

class ParseColorClip : public ::testing::TestWithParam<ColorCase> {};

// Goes through the item and not the bare text, since the category counts too. The presence of a
// result is asserted first, because the comparison after it dereferences the optional.
TEST_P(ParseColorClip, ReadsThreeSixAndEightDigitsOnly) {
    const ColorCase &c = GetParam();
    ClipboardItem item = ClipboardItem::fromText(QString::fromUtf8(c.text), TextCategory::color);
    const Opt<QColor> color = parseColorClip(item);
    ASSERT_EQ(color.has_value(), c.argb.has_value()) << c.text;
    if (c.argb) {
        EXPECT_EQ(color->rgba(), *c.argb) << c.text;
    }
}

// Three digits are doubled, so "#abc" becomes AABBCC, and eight digits carry the alpha first. Hash
// marks are dropped wherever they stand: "##1A#2B3C" leaves six digits. "-12345" has a valid
// length of six characters, so it shows that every character must be a hex digit and that a sign
// is not accepted.
INSTANTIATE_TEST_SUITE_P(Texts, ParseColorClip,
                         ::testing::Values(ColorCase{"#FFF", 0xFFFFFFFF}, ColorCase{"#abc", 0xFFAABBCC},
                                           ColorCase{"aabbcc", 0xFFAABBCC}, ColorCase{"1A2B3C", 0xFF1A2B3C},
                                           ColorCase{"80FF0000", 0x80FF0000}, ColorCase{"##1A#2B3C", 0xFF1A2B3C},
                                           ColorCase{"#abcd", std::nullopt}, ColorCase{"1234567", std::nullopt},
                                           ColorCase{"#GGG", std::nullopt}, ColorCase{"-12345", std::nullopt},
                                           ColorCase{"+1A2B3C", std::nullopt}, ColorCase{"", std::nullopt}));

// The same text that gives white for a colour item gives nothing here: the category decides before
// the text is looked at, so an ordinary note reading "#FFF" is not turned into a colour card.
TEST(ParseColorClip, OnlyColourItemsHaveAColour) {
    EXPECT_FALSE(parseColorClip(ClipboardItem::fromText(QStringLiteral("#FFF"))));
    EXPECT_FALSE(parseColorClip(ClipboardItem::fromText(QStringLiteral("#FFF"), TextCategory::email)));
}

TEST(ContrastTextColor, ReadsAtFourAndAHalfToOneKeepingTheTranslucentTextWhereItReads) {
    // The alpha 0x8A is 138 of 255, about 54 percent. These two translucent colours are preferred,
    // and the opaque black or white in the table stands where neither of them reaches 4.5:1.
    const QColor black(0, 0, 0, 0x8A);
    const QColor white(255, 255, 255, 0x8A);
    const struct {
        QColor background;
        QColor expected;
    } cases[] = {
        {QColor(QRgb(0xFFFFFFFF)), black},     {QColor(QRgb(0xFF000000)), white},
        {QColor(QRgb(0xFFFFFF00)), black},     // yellow: luminance 0.93, translucent black at 4.55:1
        {QColor(QRgb(0xFF1A2B3C)), white},     // a dark blue: translucent white at 5.3:1
        {QColor(QRgb(0xFF0000FF)), Qt::white}, // blue: translucent white at 2.9:1 only
        {QColor(QRgb(0xFFFF0000)), Qt::black}, // red: translucent white at 1.8:1 only
        {QColor(QRgb(0xFF00FF00)), Qt::black}, // green: translucent black at 4.3:1 only
        {QColor(QRgb(0xFFA0A0A0)), Qt::black}, // luminance 0.35 and a little: translucent black at 3.4:1
        {QColor(QRgb(0xFF9F9F9F)), Qt::black}, // just below 0.35: translucent white at 1.8:1
        {QColor(QRgb(0xFF7469B6)), Qt::white}, // the default seed: white reads better than black
        {QColor(QRgb(0xFF808080)), Qt::black}, // mid grey
    };
    for (const auto &c : cases) {
        const QColor text = contrastTextColor(c.background);
        EXPECT_EQ(text, c.expected) << c.background.name().toStdString();
        // Translucent text has to be blended with its background before it is measured, because
        // the ratio concerns the colour that reaches the eye. For opaque red, black text gives
        // (0.2126 + 0.05) / 0.05, about 5.25:1, while white gives only about 4:1.
        EXPECT_GE(contrastRatio(shownOver(text, c.background), c.background), 4.5) << c.background.name().toStdString();
    }
}

TEST(ContrastTextColor, EveryOpaqueColourGetsReadableText) {
    // Steps of 17 run from 0 to exactly 255 in 16 values, so both ends of each channel are
    // included and the three loops check 4096 colours.
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 17) {
                const QColor background(r, g, b);
                EXPECT_GE(contrastRatio(shownOver(contrastTextColor(background), background), background), 4.5)
                    << background.name().toStdString();
            }
}

TEST(ContrastTextColor, ATranslucentColourCardReadsOnTheColourItShowsOverTheCard) {
    // 80FF0000, red at half alpha, shows pink on a light card and dark red on a dark one.
    for (const QColor card : {QColor(0xFFFBFF), QColor(0x1C1B1F)}) {
        QPalette palette;
        // The card's own colour reaches the layout through the palette's Base role. The layout
        // needs it to judge how a translucent background will look.
        palette.setColor(QPalette::Base, card);
        ClipCardContext context;
        context.palette = palette;
        const ClipCardLayout layout = layoutClipCard(
            ClipboardItem::fromText(QStringLiteral("80FF0000"), TextCategory::color), QRectF(0, 0, 240, 240), context);
        ASSERT_TRUE(layout.contentBackground);
        ASSERT_TRUE(layout.contentText);
        // Blending takes two steps: the background over the card, then the text over that result.
        // On the light card the green channel of 80FF0000 becomes 251 * 127 / 255 = 125, which
        // gives the pink the text must be read on.
        const QColor shown = shownOver(*layout.contentBackground, card);
        EXPECT_GE(contrastRatio(shownOver(layout.contentText->color, shown), shown), 4.5) << card.name().toStdString();
    }
}

// ---- texts ----

TEST(CardTimeLabel, TodayIsRelativeAndEarlierIsADate) {
    const DateTime now = DateTime::fromFields(2024, 3, 10, 8, 30);
    const QLocale english(QLocale::English);
    EXPECT_EQ(cardTimeLabel(DateTime::fromFields(2024, 3, 10, 8, 25), now, QStringLiteral("en"), english), "5 min");
    // The difference is 8 hours and 5 minutes, and only the whole hours are shown.
    EXPECT_EQ(cardTimeLabel(DateTime::fromFields(2024, 3, 10, 0, 25), now, QStringLiteral("en"), english), "8 h");
    // Only 8 hours and 31 minutes lie between the two times, yet midnight does too. The calendar
    // day decides, not the distance, so this one gets a date.
    EXPECT_EQ(cardTimeLabel(DateTime::fromFields(2024, 3, 9, 23, 59), now, QStringLiteral("en"), english), "9 Mar 24");
    // A UTC creation time is compared and shown in local time (the tests run in Berlin).
    const DateTime lateUtc = DateTime::fromFields(2024, 3, 9, 23, 30, 0, 0, 0, true); // 00:30 on the 10th here
    EXPECT_TRUE(isToday(lateUtc, now));
    // The month's short name follows the locale, and so brings its own full stop in German: "Dez."
    // against the English "Mar".
    EXPECT_EQ(
        cardTimeLabel(DateTime::fromFields(2023, 12, 31, 12, 0), now, QStringLiteral("de"), QLocale(QLocale::German)),
        "31 Dez. 23");
}

// Covers both sides of each change of unit. 1024 bytes are 0.00098 MB and show as 0.00, and one
// byte below a gigabyte is still counted in megabytes, where 1023.999999 rounds up to 1024.00.
TEST(CardSizeText, HasTwoDecimalsAndNoKilobytes) {
    EXPECT_EQ(cardSizeText(1023), "1023 b");
    EXPECT_EQ(cardSizeText(1024), "0.00 MB");
    EXPECT_EQ(cardSizeText(5 * 1048576 + 524288), "5.50 MB");
    EXPECT_EQ(cardSizeText(1073741823), "1024.00 MB");
    EXPECT_EQ(cardSizeText(1073741824), "1.00 GB");
}

// ---- layout ----

class ClipCardLayoutTest : public ::testing::Test {
protected:
    // Tests change this context freely, for instance by switching smartPaste or signedIn on.
    // GoogleTest builds a new fixture for each test, so nothing carries over to the next one.
    ClipCardContext context;
    const QRectF cell{0, 0, 240, 240};

    // Fixing the clock and the locale makes the time labels independent of when and where the
    // tests run. Palette and font come from the application, so expected values are derived from
    // them and not written out.
    ClipCardLayoutTest() {
        context.now = DateTime::fromFields(2024, 3, 10, 8, 30);
        context.locale = QLocale(QLocale::English);
        context.palette = QApplication::palette();
        context.baseFont = QApplication::font();
    }

    // Dates the item five minutes before the fixture's clock, which is where the "5 min" label in
    // the tests comes from.
    static ClipboardItem created(ClipboardItem item) {
        item.created = DateTime::fromFields(2024, 3, 10, 8, 25);
        item.id = 7;
        return item;
    }
    static ClipboardItem file(Opt<QString> name, Opt<QString> mime, Opt<qint64> size) {
        ClipboardItem item = created(ClipboardItem::fromFile(QStringLiteral("/tmp/x.pdf"), QStringLiteral(".pdf"),
                                                             mime.value_or(QString()), name, size.value_or(0)));
        // The factory takes plain values, so a missing type or size went in as an empty string or
        // 0. Writing the optionals back restores the difference between unknown and empty, which
        // the chip depends on. The title is cleared so that only the file name can supply one.
        item.fileMimeType = mime;
        item.fileSize = size;
        item.fileName = name;
        item.title.reset();
        return item;
    }
};

TEST_F(ClipCardLayoutTest, TextCardShowsTimeAndTextWithCopyIndicator) {
    const ClipCardLayout layout =
        layoutClipCard(created(ClipboardItem::fromText(QStringLiteral("hello world"))), cell, context);
    EXPECT_EQ(layout.timeLabel.lines, QStringList{"5 min"});
    EXPECT_EQ(layout.kind, CardContentKind::plainText);
    ASSERT_TRUE(layout.contentText);
    EXPECT_EQ(layout.contentText->lines, QStringList{"hello world"});
    EXPECT_FALSE(layout.contentBackground);
    EXPECT_EQ(layout.indicator, CardIndicator::copy);
    EXPECT_TRUE(layout.quickActions.isEmpty());
    EXPECT_FALSE(layout.title);

    // The same kind of item changes its indicator from copy to paste through the context alone;
    // nothing in the item says which one is shown.
    context.smartPaste = true;
    EXPECT_EQ(layoutClipCard(created(ClipboardItem::fromText(QStringLiteral("x"))), cell, context).indicator,
              CardIndicator::paste);
}

TEST_F(ClipCardLayoutTest, LongTextIsBrokenIntoLinesThatFitAndFades) {
    QString text;
    // Four hundred words are far more than a cell of 240 by 240 can hold, so the text must be cut
    // off at the bottom and marked as fading.
    for (int i = 0; i < 400; ++i) text += QStringLiteral("word%1 ").arg(i);
    text += QStringLiteral("\nlast");
    const ClipCardLayout layout = layoutClipCard(created(ClipboardItem::fromText(text)), cell, context);
    ASSERT_TRUE(layout.contentText);
    EXPECT_GT(layout.contentText->lines.size(), 3);
    EXPECT_TRUE(layout.contentText->fades);
    EXPECT_TRUE(layout.contentText->lines.first().startsWith("word0 word1"));
    // The lines together may fill the content area less 16 units. The extra 0.5 allows for
    // rounding in the line height.
    EXPECT_LE(layout.contentText->lines.size() * layout.contentText->lineHeight, layout.content.height() - 16 + 0.5);

    // Both kinds of line ending separate lines, and "\r\n" counts as one: no carriage return stays
    // on "two" and no empty line follows it.
    const QStringList lines = breakCardText(QStringLiteral("one\ntwo\r\nthree"), context.baseFont, 200, 0, 500, 20);
    EXPECT_EQ(lines, (QStringList{"one", "two", "three"}));
}

TEST_F(ClipCardLayoutTest, LinesCarryTheGlyphsBreakingShapedAndTabsTakeTheRoomOfASpace) {
    const ClipCardLayout layout =
        layoutClipCard(created(ClipboardItem::fromText(QStringLiteral("one long line\n\tindented with a tab  \nlast"))),
                       cell, context);
    ASSERT_TRUE(layout.contentText);
    const CardTextBlock &block = *layout.contentText;
    // The tab turns into a single space at the start of its line, while the two spaces before the
    // line break disappear.
    EXPECT_EQ(block.lines, (QStringList{"one long line", " indented with a tab", "last"}));
    // Text and shaped lines are parallel lists: the same index has to mean the same line, so their
    // lengths must agree before the loop uses both.
    ASSERT_EQ(block.shapedLines.size(), block.lines.size());
    for (int i = 0; i < block.lines.size(); ++i) {
        qsizetype glyphs = 0;
        // One line may consist of several glyph runs, for example when a character comes from
        // another font, so the glyphs are added up over all of them.
        for (const QGlyphRun &run : block.shapedLines[i].glyphs) glyphs += run.glyphIndexes().size();
        EXPECT_GE(glyphs, 1) << i;
        EXPECT_LE(glyphs, block.lines[i].size()) << i; // trailing white space left out, as from the line
        EXPECT_GT(block.shapedLines[i].advance, 0) << i;
        EXPECT_GT(block.shapedLines[i].height, 0) << i;
    }
    // "last" is much shorter than "one long line", so equal advances would mean that the width of
    // the box was stored instead of that of the text.
    EXPECT_LT(block.shapedLines[2].advance, block.shapedLines[0].advance);
    EXPECT_EQ(layout.timeLabel.shapedLines.size(), 1);

    // A text laid out again is the same.
    const ClipCardLayout again =
        layoutClipCard(created(ClipboardItem::fromText(QStringLiteral("one long line\n\tindented with a tab  \nlast"))),
                       cell, context);
    EXPECT_EQ(again.contentText->lines, block.lines);
    EXPECT_EQ(again.contentText->shapedLines.size(), block.shapedLines.size());
    EXPECT_EQ(again.contentText->shapedLines[1].advance, block.shapedLines[1].advance);

    // A chip shown whole is shaped too; one elided is not.
    const ClipCardLayout pdf =
        layoutClipCard(file(QStringLiteral("a.pdf"), QStringLiteral("application/pdf"), 3 * 1048576), cell, context);
    ASSERT_TRUE(pdf.chipLine);
    // The shaped line has to fit into the chip less 16 units of its width. The tiny tolerance only
    // absorbs floating point error.
    EXPECT_LE(pdf.chipLine->advance, pdf.chipRect.width() - 16 + 1e-9);
    // The same file in a cell 90 wide instead of 240: the chip's text no longer fits and ends in
    // an ellipsis. The shaped line is then absent, so code using it must check for it.
    const ClipCardLayout narrow = layoutClipCard(
        file(QStringLiteral("a.pdf"), QStringLiteral("application/pdf"), 3 * 1048576), QRectF(0, 0, 90, 240), context);
    ASSERT_TRUE(narrow.chipText);
    EXPECT_TRUE(narrow.chipText->endsWith(QChar(0x2026))) << narrow.chipText->toStdString();
    EXPECT_FALSE(narrow.chipLine);
}

TEST_F(ClipCardLayoutTest, ColourCardIsPaintedInItsColourWithContrastingText) {
    ClipboardItem item = created(ClipboardItem::fromText(QStringLiteral("#1A2B3C"), TextCategory::color));
    const ClipCardLayout layout = layoutClipCard(item, cell, context);
    EXPECT_EQ(layout.kind, CardContentKind::color);
    ASSERT_TRUE(layout.contentBackground);
    EXPECT_EQ(layout.contentBackground->rgba(), 0xFF1A2B3Cu);
    EXPECT_EQ(layout.contentText->color, QColor(255, 255, 255, 0x8A));

    // The card is painted straight from the layout, with no view or model involved, so only the
    // layout and the palette decide what appears.
    ClipCardDelegate delegate(nullptr);
    QImage image(240, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block ends the painter's life before the image is read, since painting on the
        // image is finished only when the painter is gone.
        QPainter painter(&image);
        delegate.paintCard(&painter, layout, context.palette);
    }
    // The image has the size of the cell, so layout coordinates are pixel coordinates. The point
    // lies inside the content area, near its lower left corner, where the card's colour shows
    // without text over it.
    const QPoint inside(int(layout.content.left() + 12), int(layout.content.bottom() - 20));
    EXPECT_EQ(image.pixelColor(inside).rgb(), QColor(QRgb(0xFF1A2B3C)).rgb());

    // A colour text that names no colour: no background, the theme's text colour.
    item.text = QStringLiteral("#12345");
    const ClipCardLayout plain = layoutClipCard(item, cell, context);
    EXPECT_FALSE(plain.contentBackground);
    EXPECT_EQ(plain.contentText->color, context.palette.color(QPalette::WindowText));
}

TEST_F(ClipCardLayoutTest, EmailAndPhoneSitOnTheSecondaryContainerWithAtMostTwoLines) {
    // The property overrides one scheme colour for the whole application, so the expected value
    // does not depend on the current theme.
    qApp->setProperty("quillet.color.secondaryContainer", QColor(0xFF112233));
    // Well over 200 characters without a space, so the address has to be broken inside a word. It
    // needs more than two lines, which makes both the limit and the fade visible.
    const QString longAddress = QStringLiteral("a.very.long.name.that.goes.on.and.on.and.on@") + QString(200, 'x') +
                                QStringLiteral(".example.com");
    const ClipCardLayout email =
        layoutClipCard(created(ClipboardItem::fromText(longAddress, TextCategory::email)), cell, context);
    // Setting an invalid QVariant removes the dynamic property again. This comes directly after
    // the layout and before the checks, so the override cannot reach other tests.
    qApp->setProperty("quillet.color.secondaryContainer", QVariant());
    EXPECT_EQ(email.kind, CardContentKind::emailOrPhone);
    EXPECT_EQ(email.contentBackground, QColor(0xFF112233));
    EXPECT_EQ(email.contentText->lines.size(), 2);
    EXPECT_TRUE(email.contentText->fades);
    EXPECT_TRUE(email.quickActions.isEmpty());

    const ClipCardLayout phone = layoutClipCard(
        created(ClipboardItem::fromText(QStringLiteral("+49 30 1234"), TextCategory::phone)), cell, context);
    // A phone number brings a button for calling, whereas the email card above, drawn in the same
    // kind, has none. The kind alone therefore does not tell which actions a card offers.
    ASSERT_EQ(phone.quickActions.size(), 1);
    EXPECT_EQ(phone.quickActions[0].action, CardQuickAction::callPhone);
    EXPECT_EQ(phone.quickActions[0].tooltip, "Make a phone call");
}

TEST_F(ClipCardLayoutTest, LinkCardHasTheOpenButtonOnlyWhenTheHeaderIsWiderThan100) {
    const ClipboardItem link = created(ClipboardItem::fromUrl(QStringLiteral("https://example.com/page")));
    const ClipCardLayout wide = layoutClipCard(link, cell, context);
    EXPECT_EQ(wide.kind, CardContentKind::url);
    EXPECT_EQ(wide.contentText->lines, QStringList{"https://example.com/page"});
    ASSERT_EQ(wide.quickActions.size(), 1);
    EXPECT_EQ(wide.quickActions[0].tooltip, "Open in browser");

    // The focus ring takes its room on both sides of the cell. Adding it twice makes the header
    // itself exactly 100 or 101 wide, the two sides of the limit.
    const qreal room = 2 * ClipCardMetrics::kFocusRingRoom;
    EXPECT_EQ(layoutClipCard(link, QRectF(0, 0, 100 + room, 200), context).quickActions.size(), 0);
    EXPECT_EQ(layoutClipCard(link, QRectF(0, 0, 101 + room, 200), context).quickActions.size(), 1);
}

TEST_F(ClipCardLayoutTest, FileCardShowsItsNameAndAChipOfTypeAndSize) {
    const ClipCardLayout layout = layoutClipCard(
        file(QStringLiteral("quarterly-report-final-version-2.pdf"), QStringLiteral("application/pdf"), 3 * 1048576),
        cell, context);
    EXPECT_EQ(layout.kind, CardContentKind::file);
    ASSERT_TRUE(layout.title);
    // The long name may be broken over several lines at places that depend on the font. Joining
    // them without a separator compares the text and leaves the breaks open.
    EXPECT_EQ(layout.title->lines.join(""), "quarterly-report-final-version-2.pdf");
    EXPECT_EQ(layout.contentText->lines.join(""), "quarterly-report-final-ve"); // the first 25 characters
    EXPECT_EQ(layout.chipText, "application/pdf • 3.00 MB");
    EXPECT_TRUE(layout.content.contains(layout.chipRect));
    EXPECT_GT(layout.chipRect.center().y(), layout.content.center().y());

    // With neither name nor size the content falls back to "No Name" and no title is shown. The
    // known type alone is not enough for a chip.
    const ClipCardLayout nameless =
        layoutClipCard(file(std::nullopt, QStringLiteral("text/plain"), std::nullopt), cell, context);
    EXPECT_EQ(nameless.contentText->lines, QStringList{"No Name"});
    EXPECT_FALSE(nameless.title);
    EXPECT_FALSE(nameless.chipText); // no size, no chip
}

TEST_F(ClipCardLayoutTest, MediaCardPicksItsPictureSource) {
    // One item is stripped step by step, so the order of the blocks matters: first the local file
    // is used, then the blur hash, and at last the placeholder when both are gone.
    ClipboardItem image =
        created(ClipboardItem::fromMedia(QStringLiteral("/data/medias/cat.png"), QStringLiteral(".png"),
                                         QStringLiteral("image/png"), QStringLiteral("cat.png"), 2048));
    ClipCardLayout layout = layoutClipCard(image, cell, context);
    EXPECT_EQ(layout.mediaSource, CardMediaSource::localFile);
    EXPECT_EQ(layout.mediaPath, "/data/medias/cat.png");
    EXPECT_EQ(layout.decodeWidth, 240);
    EXPECT_FALSE(layout.mediaContain);
    EXPECT_EQ(layout.chipText, "image/png • 0.00 MB");
    EXPECT_FALSE(layout.chipBordered);

    // Only the type changes, yet a vector image is shown whole instead of filling the area, and
    // its decode width doubles from 240 to 480.
    image.fileMimeType = QStringLiteral("image/svg+xml");
    layout = layoutClipCard(image, cell, context);
    EXPECT_TRUE(layout.mediaContain);
    EXPECT_EQ(layout.decodeWidth, 480);

    // The local file wins while it is present, so it has to be removed before the hash can be seen
    // as the source.
    image.localPath.reset();
    image.imgBlurHash = QStringLiteral("LEHV6nWB2yk8pyo0adR*.7kCMdnj");
    layout = layoutClipCard(image, cell, context);
    EXPECT_EQ(layout.mediaSource, CardMediaSource::blurHash);
    EXPECT_EQ(layout.mediaHash, "LEHV6nWB2yk8pyo0adR*.7kCMdnj");

    image.imgBlurHash.reset();
    EXPECT_EQ(layoutClipCard(image, cell, context).mediaSource, CardMediaSource::placeholderAsset);

    // The copy has already lost its file and its hash, so the placeholder is expected anyway. What
    // the unknown type adds is the icon, and it takes away the chip.
    ClipboardItem other = image;
    other.fileMimeType = QStringLiteral("application/octet-stream");
    layout = layoutClipCard(other, cell, context);
    EXPECT_EQ(layout.mediaSource, CardMediaSource::placeholderAsset);
    EXPECT_TRUE(layout.mediaPlaceholderIcon);
    EXPECT_FALSE(layout.chipText);
}

TEST_F(ClipCardLayoutTest, EncryptedItemShowsTheLockAndNoIndicatorWhateverItsType) {
    // The loop variable is a copy because the items in the braces are constant and each one has to
    // be marked as encrypted. Text and link are kinds that otherwise look different.
    for (ClipboardItem item : {created(ClipboardItem::fromText(QStringLiteral("secret"))),
                               created(ClipboardItem::fromUrl(QStringLiteral("https://example.com")))}) {
        item.encrypted = true;
        const ClipCardLayout layout = layoutClipCard(item, cell, context);
        EXPECT_EQ(layout.kind, CardContentKind::encrypted);
        EXPECT_EQ(layout.indicator, CardIndicator::none);
        // The content is left out of the layout altogether, not just covered, so nothing that
        // paints from the layout can show it.
        EXPECT_FALSE(layout.contentText);
    }
}

TEST_F(ClipCardLayoutTest, ItemWaitingForDownloadShowsTheDownloadButton) {
    ClipboardItem item = file(QStringLiteral("a.zip"), QStringLiteral("application/zip"), 10);
    // An item known to the server and the drive but without a local file is what counts as
    // waiting. The assertion below confirms this before the card is examined.
    item.localPath.reset();
    item.serverId = 5;
    item.driveFileId = QStringLiteral("drive-1");
    ASSERT_TRUE(needsDownload(item));

    ClipCardLayout layout = layoutClipCard(item, cell, context);
    EXPECT_EQ(layout.indicator, CardIndicator::download);
    EXPECT_TRUE(layout.indicatorEnabled);
    EXPECT_EQ(layout.indicatorTooltip, "Downloading for offline");

    context.smartPaste = true;
    layout = layoutClipCard(item, cell, context);
    // With smart paste on, the button stays in the layout but is disabled, and a disabled button
    // no longer takes the hit at its own centre.
    EXPECT_FALSE(layout.indicatorEnabled);
    EXPECT_EQ(layout.hitAt(layout.indicatorRect.center()), CardHit::card); // a tap still reaches the card

    // Smart paste is still on here, so the running download takes the place of the button in that
    // mode as well. The fraction is passed on unchanged, 0.25 for a quarter.
    item.downloading = true;
    item.downloadProgress = 0.25;
    layout = layoutClipCard(item, cell, context);
    EXPECT_EQ(layout.indicator, CardIndicator::downloadProgress);
    EXPECT_EQ(layout.indicatorTooltip, "Downloading");
    EXPECT_DOUBLE_EQ(layout.downloadProgress, 0.25);
}

TEST_F(ClipCardLayoutTest, SyncStripLabelsFollowTheTransferState) {
    ClipboardItem item = created(ClipboardItem::fromText(QStringLiteral("local only")));
    const struct {
        bool uploading, downloading;
        Opt<double> progress;
        const char *label;
        bool enabled;
    } cases[] = {
        {false, false, {}, "Sync", true},         {false, true, {}, "Syncing", false},
        {true, false, 0.5, "↑ 50.00%", false},    {true, false, 0.12345, "↑ 12.35%", false},
        {true, false, {}, "Uploading...", false}, {true, false, 0.0, "Uploading...", false},
    };
    // Without a signed-in user there would be no strip at all, and the assertion in the loop would
    // fail on the first case.
    context.signedIn = true;
    for (const auto &c : cases) {
        // The same item serves all cases, so all three fields are written each time, and an empty
        // progress clears the value of the case before. A progress of 0.12345 is 12.345 percent
        // and shows as 12.35, while 0.0 is treated like no progress and gives the plain
        // "Uploading..." label.
        item.uploading = c.uploading;
        item.downloading = c.downloading;
        item.uploadProgress = c.progress;
        const ClipCardLayout layout = layoutClipCard(item, cell, context);
        ASSERT_TRUE(layout.hasStrip);
        EXPECT_EQ(layout.stripButtonLabel, QString::fromUtf8(c.label));
        EXPECT_EQ(layout.stripButtonEnabled, c.enabled) << c.label;
        // A disabled strip button lets the press through to the card, so a click during a transfer
        // acts as a click on the card itself.
        EXPECT_EQ(layout.hitAt(layout.stripButton.center()), c.enabled ? CardHit::syncButton : CardHit::card);
    }
}

TEST_F(ClipCardLayoutTest, SyncStripShowsOnlyForSignedInUsersAndUnsyncedItems) {
    ClipboardItem item = created(ClipboardItem::fromText(QStringLiteral("text")));
    EXPECT_FALSE(layoutClipCard(item, cell, context).hasStrip); // local mode

    context.signedIn = true;
    ClipCardLayout layout = layoutClipCard(item, cell, context);
    ASSERT_TRUE(layout.hasStrip);
    EXPECT_TRUE(layout.stripShowsLocal);
    EXPECT_TRUE(layout.texts().contains("Local"));
    EXPECT_DOUBLE_EQ(layout.strip.height(), 35);
    // The content ends exactly where the strip begins, so the 35 units of the strip are taken from
    // the content and the two never overlap.
    EXPECT_DOUBLE_EQ(layout.content.bottom(), layout.strip.top());

    const qreal room = 2 * ClipCardMetrics::kFocusRingRoom;
    // The word "Local" needs a card wider than 200 once the focus ring's room is taken off. At
    // exactly 200 the strip leaves it out.
    EXPECT_FALSE(layoutClipCard(item, QRectF(0, 0, 200 + room, 200), context).stripShowsLocal);
    EXPECT_TRUE(layoutClipCard(item, QRectF(0, 0, 201 + room, 200), context).stripShowsLocal);

    item.driveFileId = QStringLiteral("drive-1");
    EXPECT_FALSE(layoutClipCard(item, cell, context).hasStrip);
    // The drive id is taken away again so that the last check rests on the sync time alone. Either
    // of the two is enough to count as synced and to hide the strip.
    item.driveFileId.reset();
    item.lastSynced = DateTime::now();
    EXPECT_FALSE(layoutClipCard(item, cell, context).hasStrip);
}

TEST_F(ClipCardLayoutTest, TitleComesFromTitleThenFileName) {
    ClipboardItem item = created(ClipboardItem::fromText(QStringLiteral("body")));
    item.title = QStringLiteral("My note");
    item.fileName = QStringLiteral("ignored.txt");
    ClipCardLayout layout = layoutClipCard(item, cell, context);
    ASSERT_TRUE(layout.title);
    EXPECT_EQ(layout.title->lines, QStringList{"My note"});
    EXPECT_TRUE(layout.title->font.bold());
    // The title pushes the content down: the content may begin where the title ends, but not above
    // it.
    EXPECT_GE(layout.content.top(), layout.title->rect.bottom());

    // The title is set here but holds an empty string. It must count as missing, or the card would
    // show a blank line in place of the file name.
    item.title = QString();
    layout = layoutClipCard(item, cell, context);
    EXPECT_EQ(layout.title->lines, QStringList{"ignored.txt"});
}

} // namespace
