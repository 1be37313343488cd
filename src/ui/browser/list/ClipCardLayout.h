#pragma once

#include "model/ClipboardItem.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QLocale>
#include <QPalette>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace quillet {

// What a card needs besides its item to be laid out.
struct ClipCardContext {
    DateTime now = DateTime::now();
    QString language = QStringLiteral("en"); // for the relative-time texts
    QLocale locale;
    QFont baseFont;
    QPalette palette;
    bool smartPaste = false; // Smart Paste available: the indicator shows paste
    bool signedIn = false;   // a cloud account: the sync strip may show
    bool compact = false;    // compact layout: the card has no frame
    bool focused = false;
};

// One broken line as breaking it shaped it: its glyphs, placed from the line's start (x) and
// top (y), and its extent. Painting these shapes nothing again.
struct CardTextLine {
    QList<QGlyphRun> glyphs;
    qreal x = 0; // where the line starts among its glyphs
    qreal advance = 0;
    qreal height = 0; // ascent and descent
};

// One block of text as it is painted: the lines already broken for the block's width.
struct CardTextBlock {
    QRectF rect;
    QFont font;
    QColor color;
    QStringList lines;
    QList<CardTextLine> shapedLines; // the lines as shaped, one for each of `lines`
    qreal lineHeight = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool fades = false; // more text follows than is shown: the last line fades out
};

enum class CardContentKind { encrypted, plainText, color, emailOrPhone, url, file, media };
enum class CardIndicator { none, copy, paste, download, downloadProgress };
enum class CardQuickAction { openUrl, callPhone };
enum class CardMediaSource { placeholderAsset, blurHash, localFile };
enum class CardHit { none, card, quickAction, download, syncButton };

struct CardQuickActionButton {
    CardQuickAction action;
    QRectF rect;
    QString tooltip;
};

// Where everything of one card goes and what it shows. The delegate paints exactly this, so
// the texts and colours of a card can be checked without looking at pixels.
struct ClipCardLayout {
    QRectF card;
    bool framed = true;
    bool focused = false;
    QColor focusRingColor;

    QRectF header;
    CardTextBlock timeLabel;
    QList<CardQuickActionButton> quickActions;
    CardIndicator indicator = CardIndicator::none;
    QRectF indicatorRect;
    QString indicatorTooltip;
    bool indicatorEnabled = false;
    double downloadProgress = 0;
    QColor mutedColor;

    Opt<CardTextBlock> title;

    QRectF content;
    CardContentKind kind = CardContentKind::plainText;
    Opt<QColor> contentBackground;
    Opt<CardTextBlock> contentText;
    Opt<QString> chipText;
    Opt<CardTextLine> chipLine; // the chip's text as shaped, unless it is elided
    QRectF chipRect;
    QFont chipFont;
    bool chipBordered = true;
    // Media only.
    CardMediaSource mediaSource = CardMediaSource::placeholderAsset;
    QString mediaPath;                 // the local file
    QString mediaHash;                 // the blur hash
    int decodeWidth = 0;               // the local file is decoded at most this wide
    bool mediaContain = false;         // vector images are fitted inside, everything else covers
    bool mediaPlaceholderIcon = false; // the small white icon instead of a chip

    bool hasStrip = false;
    QRectF strip;
    QColor stripColor;
    bool stripShowsLocal = false;
    QRectF stripIcon;
    QRectF stripLocalRect;
    QString stripButtonLabel;
    bool stripButtonEnabled = false;
    QRectF stripButton;

    // Every text the card paints, top to bottom ("Local" and the strip's button included).
    QStringList texts() const;
    // What lies under a point of the card.
    CardHit hitAt(const QPointF &point, int *quickActionIndex = nullptr) const;
};

// Card metrics.
struct ClipCardMetrics {
    static constexpr qreal kHeaderHeight = 42;
    static constexpr qreal kQuickActionSize = 32;
    static constexpr qreal kIndicatorWidth = 34;
    static constexpr qreal kStripHeight = 35;
    static constexpr qreal kStripInset = 8;
    static constexpr qreal kCornerRadius = 12;
    static constexpr qreal kFocusRingWidth = 2.5;
    // The card sits this far inside its cell so the focus ring drawn outside its edge stays
    // inside the cell.
    static constexpr qreal kFocusRingRoom = 3;
    static constexpr int kMaxRasterDecodeWidth = 240;
    static constexpr int kVectorDrawWidth = 480;
    static constexpr int kFileNameLength = 25;
};

// The text styles of the cards that TextStyles.h has no function for.
QFont cardBodySmall(QFont base);   // 12 px
QFont cardLabelMedium(QFont base); // 12 px medium
QFont cardLabelSmall(QFont base);  // 11 px medium
QFont cardTitleSmall(QFont base);  // 14 px bold

// The label of the sync strip's button for an item.
QString syncStripButtonLabel(const ClipboardItem &item);
// Whether the sync strip's button can be pressed.
bool syncStripButtonEnabled(const ClipboardItem &item);
// Whether a card shows the sync strip: a signed-in user and an item that is neither synced
// nor in the drive.
bool showsSyncStrip(const ClipboardItem &item, bool signedIn);

// Breaks `text` into the lines it takes at `width` in `font`, at most `maxLines` (0: as many
// as fit `maxHeight`). `truncated` tells whether text was left over; `shaped` receives the
// glyphs of the lines as breaking them shaped them (trailing white space left out, as from
// the lines).
QStringList breakCardText(const QString &text, const QFont &font, qreal width, int maxLines, qreal maxHeight,
                          qreal lineHeight, bool *truncated = nullptr, QList<CardTextLine> *shaped = nullptr);

// Lays out the card of `item` in the cell `cell`.
ClipCardLayout layoutClipCard(const ClipboardItem &item, const QRectF &cell, const ClipCardContext &context);

} // namespace quillet
