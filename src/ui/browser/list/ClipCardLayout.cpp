/*
 * Works out what one clipboard card shows and where, as plain data in a ClipCardLayout that can be
 * painted and hit-tested later. layoutClipCard fills it step by step: header, title, sync strip,
 * then the content in whatever height is left between them, so each step relies on rectangles set
 * by the ones before. The time label, title, content and chip texts all pass through
 * breakCardText, which breaks and shapes them and keeps recent results in a cache shared by all
 * cards. hitAt answers from the same rectangles, so pointer handling follows the layout.
 */
#include "ClipCardLayout.h"

#include "ClipCardTexts.h"
#include "ClipColors.h"
#include "ui/common/TextStyles.h"
#include "ui/common/ThemeColors.h"

#include <QCache>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>
#include <QTextLayout>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

// Long texts are laid out from their start only: a card shows a few hundred characters at
// most, and breaking a megabyte of copied text on every paint would stall scrolling.
constexpr qsizetype kLaidOutPrefix = 1200;

// A width no one-line text of a card reaches.
constexpr qreal kUnboundedLineWidth = 100000;

QFont sized(QFont base, int pixels, QFont::Weight weight) {
    base.setPixelSize(pixels);
    base.setWeight(weight);
    return base;
}

QColor tertiaryContainer(const QPalette &palette) { return schemeColor(ColorRole::tertiaryContainer, palette); }

// Breaks `text` for `rect` and shrinks the block's rect to the height its lines really use, which
// is why callers can place the next element at the block's bottom. The line height is rounded up
// to a whole pixel after the factor is applied, so a spacing of 15 with factor 1.8 gives 27.
CardTextBlock textBlock(const QString &text, const QRectF &rect, const QFont &font, const QColor &color, int maxLines,
                        Qt::Alignment alignment, qreal lineHeightFactor = 1.0) {
    CardTextBlock block;
    block.font = font;
    block.color = color;
    block.alignment = alignment;
    block.lineHeight = std::ceil(QFontMetricsF(font).lineSpacing() * lineHeightFactor);
    bool truncated = false;
    block.lines = breakCardText(text, font, rect.width(), maxLines, rect.height(), block.lineHeight, &truncated,
                                &block.shapedLines);
    block.fades = truncated;
    const qreal used = block.lines.size() * block.lineHeight;
    block.rect = rect;
    if (alignment & Qt::AlignVCenter) {
        // Centring moves the top down by half the unused height: two lines of 15 in a rect 34 high
        // use 30, so the block starts 2 lower. The lower bound of 0 keeps text taller than its
        // rect from starting above it.
        block.rect.setTop(rect.top() + std::max<qreal>(0, (rect.height() - used) / 2));
        block.rect.setHeight(std::min(used, rect.height()));
    } else {
        block.rect.setHeight(std::min(used, rect.height()));
    }
    return block;
}

// Places a one-line chip, centred horizontally near the bottom of the content. It reads
// layout.content, which must already be set. The chip has 8 of padding on each side and keeps
// within the content's width less 16.
void layoutChip(ClipCardLayout &layout, const QString &text, const QFont &baseFont, bool bordered) {
    QFont font = baseFont;
    // Sized in points, unlike the fonts made by sized(), so its pixel size depends on the font
    // resolution; the chip's height is therefore taken from the metrics and not fixed.
    font.setPointSizeF(10);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    const qreal maxWidth = std::max<qreal>(0, layout.content.width() - 16);
    // The text is shaped once for its width and its glyphs (the card is laid out on every paint).
    QList<CardTextLine> shaped;
    breakCardText(text, font, kUnboundedLineWidth, 1, 1, 1, nullptr, &shaped);
    const qreal advance = shaped.isEmpty() ? metrics.horizontalAdvance(text) : shaped.first().advance;
    const qreal width = std::min(advance + 16, maxWidth);
    const qreal height = metrics.height() + 6;
    const qreal free = std::max<qreal>(0, layout.content.height() - height);
    const qreal room = std::max<qreal>(0, width - 16);
    // The shaped line can be used only if the whole text fits. With content 234 wide the chip is
    // at most 218: an advance of 150 gives a chip of 166 with room for exactly 150, while an
    // advance of 230 is elided to 202. In the elided case chipLine stays unset, since the shaped
    // glyphs would no longer match chipText.
    if (!shaped.isEmpty() && advance <= room) {
        layout.chipText = text;
        layout.chipLine = shaped.first();
    } else {
        layout.chipText = metrics.elidedText(text, Qt::ElideRight, room);
    }
    // The chip sits 95% of the way down the free height: content 157 high and a chip of 22 leave
    // 135 free, so it starts 128.25 below the content's top and 6.75 remains under it.
    layout.chipRect =
        QRectF(layout.content.center().x() - width / 2, layout.content.top() + free * 0.95, width, height);
    layout.chipFont = font;
    layout.chipBordered = bordered;
}

// Fills the header from right to left: the indicator, then a quick action, then the time label in
// what remains. layout.card and layout.mutedColor must be set before.
void layoutHeader(ClipCardLayout &layout, const ClipboardItem &item, const ClipCardContext &context) {
    layout.header = QRectF(layout.card.left(), layout.card.top(), layout.card.width(), ClipCardMetrics::kHeaderHeight);
    const QRectF &header = layout.header;

    // The right edge of the space still free; each element placed moves it left. In a card from x
    // 3 to 237 the indicator starts at 203 and a quick action at 171, which leaves the label 148
    // wide, from 15 to 163.
    qreal right = header.right();
    if (needsDownload(item)) {
        layout.indicator = item.downloading ? CardIndicator::downloadProgress : CardIndicator::download;
        layout.indicatorTooltip = item.downloading ? QCoreApplication::translate("ClipCard", "Downloading")
                                                   : QCoreApplication::translate("ClipCard", "Downloading for offline");
        // Enabled only for a download that has not started and while Smart Paste is unavailable.
        // The copy and paste indicators leave this false; a click on them counts as a click on the
        // card in hitAt.
        layout.indicatorEnabled = !item.downloading && !context.smartPaste;
        layout.downloadProgress = item.downloadProgress.value_or(0);
    } else if (!item.encrypted) {
        // An encrypted item that needs no download gets no indicator at all, and the time label
        // widens into its place.
        layout.indicator = context.smartPaste ? CardIndicator::paste : CardIndicator::copy;
    }
    if (layout.indicator != CardIndicator::none) {
        layout.indicatorRect = QRectF(right - ClipCardMetrics::kIndicatorWidth, header.top(),
                                      ClipCardMetrics::kIndicatorWidth, header.height());
        right = layout.indicatorRect.left();
    }

    // Narrow cards give up the quick action so that the time label keeps some room.
    if (header.width() > 100) {
        const bool phone = item.type == ClipItemType::text && item.textCategory == TextCategory::phone;
        if (item.type == ClipItemType::url || phone) {
            const qreal size = ClipCardMetrics::kQuickActionSize;
            CardQuickActionButton button;
            button.action = phone ? CardQuickAction::callPhone : CardQuickAction::openUrl;
            button.tooltip = phone ? QCoreApplication::translate("ClipCard", "Make a phone call")
                                   : QCoreApplication::translate("ClipCard", "Open in browser");
            button.rect = QRectF(right - size, header.top() + (header.height() - size) / 2, size, size);
            right = button.rect.left();
            layout.quickActions.append(button);
        }
    }

    const qreal left = header.left() + 12;
    const QRectF labelRect(left, header.top() + 4, std::max<qreal>(0, right - 8 - left), header.height() - 8);
    layout.timeLabel =
        textBlock(cardTimeLabel(item.created, context.now, context.language, context.locale), labelRect,
                  sized(context.baseFont, 12, QFont::Normal), layout.mutedColor, 2, Qt::AlignLeft | Qt::AlignVCenter);
}

// Places the strip along the card's bottom edge, or leaves hasStrip false and the strip's
// rectangles empty when it does not apply. layoutClipCard reads hasStrip and the strip's top to
// find where the content ends.
void layoutStrip(ClipCardLayout &layout, const ClipboardItem &item, const ClipCardContext &context) {
    if (!showsSyncStrip(item, context.signedIn)) return;
    constexpr qreal inset = ClipCardMetrics::kStripInset;
    layout.hasStrip = true;
    layout.strip = QRectF(layout.card.left(), layout.card.bottom() - ClipCardMetrics::kStripHeight, layout.card.width(),
                          ClipCardMetrics::kStripHeight);
    layout.stripColor = tertiaryContainer(context.palette);
    const QRectF inner = layout.strip.adjusted(inset, 0, -inset, 0);
    layout.stripIcon = QRectF(inner.left(), inner.center().y() - 9, 18, 18);
    layout.stripButtonLabel = syncStripButtonLabel(item);
    layout.stripButtonEnabled = syncStripButtonEnabled(item);
    QFont buttonFont = cardLabelSmall(context.baseFont);
    buttonFont.setBold(true);
    // The button is as wide as its current label plus 8 on each side, so it changes with the
    // upload percentage, and stripLocalRect has to be derived from the button's left edge
    // afterwards.
    const qreal buttonWidth = QFontMetricsF(buttonFont).horizontalAdvance(layout.stripButtonLabel) + 16;
    layout.stripButton = QRectF(inner.right() - buttonWidth, inner.center().y() - 12, buttonWidth, 24);
    // The "Local" label takes the space between icon and button, and is dropped on strips of 200
    // or narrower. The card of a 240 wide cell is 234 wide and shows it.
    layout.stripShowsLocal = layout.strip.width() > 200;
    if (layout.stripShowsLocal) {
        const qreal left = layout.stripIcon.right() + 6;
        layout.stripLocalRect =
            QRectF(left, inner.top(), std::max<qreal>(0, layout.stripButton.left() - left), inner.height());
    }
}

// Fills the content area according to the item's type and, for text, its category. Needs
// layout.content to be final. Text blocks are inset by 8 on each side; the chip is placed against
// the full content rectangle.
void layoutContent(ClipCardLayout &layout, const ClipboardItem &item, const ClipCardContext &context) {
    const QPalette &palette = context.palette;
    const QRectF inner = layout.content.adjusted(8, 8, -8, -8);
    const QColor textColor = palette.color(QPalette::WindowText);
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;

    if (item.encrypted) {
        // Leaves before any content text, chip or media source is set, whatever the item's type;
        // only the kind tells the painter what to show.
        layout.kind = CardContentKind::encrypted;
        return;
    }
    switch (item.type) {
    case ClipItemType::text: {
        const QString text = item.text.value_or(QString());
        if (item.textCategory == TextCategory::color) {
            layout.kind = CardContentKind::color;
            // Empty when the clip cannot be parsed as a colour; the text then falls back to the
            // normal window text colour and no background is set.
            layout.contentBackground = parseColorClip(item);
            // A translucent colour shows mixed with the card under it; the text must read on that.
            const QColor color =
                layout.contentBackground
                    ? contrastTextColor(shownOver(*layout.contentBackground, palette.color(QPalette::Base)))
                    : textColor;
            layout.contentText = textBlock(text, inner, textstyle::titleMedium(context.baseFont), color, 0, centred);
        } else if (item.textCategory == TextCategory::email || item.textCategory == TextCategory::phone) {
            layout.kind = CardContentKind::emailOrPhone;
            layout.contentBackground = schemeColor(SchemeRole::secondaryContainer, palette);
            layout.contentText = textBlock(text, inner, textstyle::titleMedium(context.baseFont),
                                           schemeColor(SchemeRole::onSecondaryContainer, palette), 2, centred);
        } else {
            layout.kind = CardContentKind::plainText;
            layout.contentText =
                textBlock(text, inner, cardBodySmall(context.baseFont), textColor, 0, Qt::AlignLeft | Qt::AlignTop);
        }
        return;
    }
    case ClipItemType::url:
        layout.kind = CardContentKind::url;
        layout.contentText = textBlock(item.url.value_or(QString()), inner, cardBodySmall(context.baseFont), textColor,
                                       0, Qt::AlignLeft | Qt::AlignTop);
        return;
    case ClipItemType::file: {
        layout.kind = CardContentKind::file;
        const QString name = item.fileName && !item.fileName->isEmpty()
                                 ? item.fileName->left(ClipCardMetrics::kFileNameLength)
                                 : QCoreApplication::translate("ClipCard", "No Name");
        layout.contentText =
            textBlock(name, inner, cardBodySmall(context.baseFont), textColor, 5, Qt::AlignHCenter | Qt::AlignTop, 1.8);
        // The chip needs both type and size; without either one the file card shows its name only.
        if (item.fileMimeType && item.fileSize)
            layoutChip(layout, *item.fileMimeType + QStringLiteral(" • ") + cardSizeText(*item.fileSize),
                       context.baseFont, true);
        return;
    }
    case ClipItemType::media: {
        layout.kind = CardContentKind::media;
        const QString mime = item.fileMimeType.value_or(QString());
        // A missing type becomes an empty string and matches none of these, so such an item gets
        // the small icon in place of a chip, just as a known type without a size does.
        const bool playable = mime.startsWith(QLatin1String("video")) || mime.startsWith(QLatin1String("image")) ||
                              mime.startsWith(QLatin1String("audio"));
        if (playable && item.fileSize)
            layoutChip(layout, mime + QStringLiteral(" • ") + cardSizeText(*item.fileSize), context.baseFont, false);
        else
            layout.mediaPlaceholderIcon = true;
        // The type is tested before the path: a video or audio item uses the placeholder asset
        // even when it has a local file. Only images go on to the blur hash (no local file yet) or
        // to the file itself.
        if (!mime.startsWith(QLatin1String("image"))) {
            layout.mediaSource = CardMediaSource::placeholderAsset;
        } else if (!item.localPath) {
            const bool hasHash = item.imgBlurHash && !item.imgBlurHash->isEmpty();
            layout.mediaSource = hasHash ? CardMediaSource::blurHash : CardMediaSource::placeholderAsset;
            if (hasHash) layout.mediaHash = *item.imgBlurHash;
        } else {
            layout.mediaSource = CardMediaSource::localFile;
            layout.mediaPath = *item.localPath;
            // A type such as "image/svg+xml" is fitted whole and given the larger width of 480;
            // every other image gets 240.
            layout.mediaContain = mime.contains(QLatin1String("svg"));
            layout.decodeWidth =
                layout.mediaContain ? ClipCardMetrics::kVectorDrawWidth : ClipCardMetrics::kMaxRasterDecodeWidth;
        }
        return;
    }
    }
}

} // namespace

QFont cardBodySmall(QFont base) { return sized(std::move(base), 12, QFont::Normal); }
QFont cardLabelMedium(QFont base) { return sized(std::move(base), 12, QFont::Medium); }
QFont cardLabelSmall(QFont base) { return sized(std::move(base), 11, QFont::Medium); }
QFont cardTitleSmall(QFont base) { return sized(std::move(base), 14, QFont::Bold); }

// An upload takes precedence over a download. Progress is a fraction: 0.5 reads "↑ 50.00%".
// Missing or zero progress gives the plain "Uploading..." text.
QString syncStripButtonLabel(const ClipboardItem &item) {
    if (item.uploading) {
        const double progress = item.uploadProgress.value_or(0);
        if (progress > 0) return QStringLiteral("↑ %1%").arg(progress * 100, 0, 'f', 2);
        return QCoreApplication::translate("ClipCard", "Uploading...");
    }
    if (item.downloading) return QCoreApplication::translate("ClipCard", "Syncing");
    return QCoreApplication::translate("ClipCard", "Sync");
}

bool syncStripButtonEnabled(const ClipboardItem &item) { return !item.uploading && !item.downloading; }

bool showsSyncStrip(const ClipboardItem &item, bool signedIn) {
    return signedIn && !item.lastSynced && !item.driveFileId;
}

namespace {

// The lines a text takes, as breaking it laid them out.
struct BrokenText {
    QStringList lines;
    QList<CardTextLine> shaped;
    bool more = false; // text was left over after the last line
};

// Breaks `prefix` into at most `limit` lines. The lines are never given a position, so each line's
// glyphs are placed from that line's own top and the painter can set them at any line height.
BrokenText breakText(const QString &prefix, const QFont &font, qreal width, int limit) {
    BrokenText broken;
    QTextLayout textLayout(prefix, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Lines start on the left, as a painter of a left-to-right widget draws a line of text.
    option.setTextDirection(Qt::LeftToRight);
    textLayout.setTextOption(option);
    textLayout.beginLayout();
    while (true) {
        QTextLine line = textLayout.createLine();
        if (!line.isValid()) break;
        // One line beyond the limit is created just to learn that text remains: with a limit of 2,
        // a valid third line sets `more` and is not stored.
        if (broken.lines.size() == limit) {
            broken.more = true;
            break;
        }
        // The width has to be set before the line's text range is read, because it decides where
        // the line ends.
        line.setLineWidth(width);
        QString part = prefix.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator)) part.chop(1);
        CardTextLine glyphs;
        // Glyphs are fetched for the trimmed text only. A blank line keeps an empty glyph list but
        // is still appended, so `shaped` and `lines` always have the same length.
        if (!part.isEmpty()) glyphs.glyphs = line.glyphRuns(line.textStart(), int(part.size()));
        glyphs.x = line.x();
        glyphs.advance = line.horizontalAdvance();
        glyphs.height = line.ascent() + line.descent();
        broken.shaped.append(std::move(glyphs));
        broken.lines.append(part);
    }
    textLayout.endLayout();
    return broken;
}

// What decides how a text breaks. The available height and the line height enter only through
// `limit`, so blocks of different heights that allow the same number of lines share an entry.
// Anything new that affects breaking or shaping must be added here and to qHash, or stale lines
// would be returned.
struct BreakKey {
    QString prefix;
    QFont font;
    qreal width = 0;
    int limit = 0;
    friend bool operator==(const BreakKey &, const BreakKey &) = default;
};

size_t qHash(const BreakKey &key, size_t seed = 0) {
    return qHashMulti(seed, key.prefix, key.font, key.width, key.limit);
}

// About what a broken text holds, in bytes.
qsizetype brokenTextBytes(const BrokenText &broken) {
    qsizetype bytes = 256;
    for (const QString &line : broken.lines) bytes += 64 + 4 * line.size();
    for (const CardTextLine &line : broken.shaped)
        for (const QGlyphRun &run : line.glyphs) bytes += 96 + 24 * run.glyphIndexes().size();
    return bytes;
}

// The texts broken lately. The cards of a grid are painted again and again (each page, a
// scroll, the pointer passing over them) with the same texts at the same width: they are
// broken and shaped once. Used on the application's thread only; emptied when the fonts
// change and when the application ends (the glyphs belong to its fonts).
constexpr qsizetype kBrokenTextCacheBytes = 2 << 20;

// Returns null without an application or on another thread; breakCardText then breaks the text
// without caching it.
QCache<BreakKey, BrokenText> *brokenTextCache() {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return nullptr;
    static QCache<BreakKey, BrokenText> cache(kBrokenTextCacheBytes);
    static QPointer<QCoreApplication> emptiedWith;
    // Registers the clean-up once per application object. The QPointer becomes null when that
    // object is destroyed, so a later application in the same process is noticed even if it lands
    // at the same address, and gets its own registration.
    if (emptiedWith != app) {
        emptiedWith = app;
        qAddPostRoutine([] { cache.clear(); });
        if (qGuiApp) QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { cache.clear(); });
    }
    return &cache;
}

} // namespace

QStringList breakCardText(const QString &text, const QFont &font, qreal width, int maxLines, qreal maxHeight,
                          qreal lineHeight, bool *truncated, QList<CardTextLine> *shaped) {
    if (truncated) *truncated = false;
    if (shaped) shaped->clear();
    if (text.isEmpty() || width <= 0) return {};
    QString prefix = text.left(kLaidOutPrefix);
    // The pair must be replaced before the single characters, or "\r\n" would become two line
    // breaks and show an empty line.
    prefix.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    prefix.replace(QLatin1Char('\n'), QChar::LineSeparator);
    prefix.replace(QLatin1Char('\r'), QChar::LineSeparator);
    // A tab takes the room of a space, as when a painter draws a line of text.
    prefix.replace(QLatin1Char('\t'), QLatin1Char(' '));

    // The stricter of the two limits wins, and 0 lines means no limit but the height. With a
    // height of 141 and lines of 15, 9 fit: maxLines 2 gives 2, and 0 gives 9. At least one line
    // is allowed even when the height is too small for it.
    int limit = maxLines;
    const int fitting = lineHeight > 0 ? std::max(1, int(std::floor(maxHeight / lineHeight))) : 1;
    if (limit <= 0 || limit > fitting) limit = fitting;

    const bool cut = prefix.size() < text.size();
    // Fills the outputs the same way for a cached and a fresh result. Texts that share the same
    // prefix share an entry, so what depends on the whole text is worked out on each call.
    auto answer = [&](const BrokenText &broken) {
        if (truncated) *truncated = broken.more || cut;
        if (shaped) *shaped = broken.shaped;
        return broken.lines;
    };
    QCache<BreakKey, BrokenText> *cache = brokenTextCache();
    if (!cache) return answer(breakText(prefix, font, width, limit));
    // `prefix` is moved from here on; read key.prefix instead.
    BreakKey key{std::move(prefix), font, width, limit};
    if (const BrokenText *known = cache->object(key)) return answer(*known);
    auto *broken = new BrokenText(breakText(key.prefix, font, width, limit));
    // The answer has to be copied out before the insert, since the cache may delete `broken` at
    // once.
    const QStringList lines = answer(*broken);
    // The cost counts the key's text too, two bytes per character, and must be taken before the
    // key is moved. One line of 40 characters in a single run of 40 glyphs costs 256 + 224 + 1056
    // + 80 = 1616 bytes, so about 1,300 such texts fit in the cache.
    const qsizetype bytes = brokenTextBytes(*broken) + 2 * key.prefix.size();
    cache->insert(std::move(key), broken, bytes); // takes it, or deletes it when it is too big
    return lines;
}

// Gives lines as broken, so a title wrapped over two lines adds two entries, and the chip's text
// appears in its elided form.
QStringList ClipCardLayout::texts() const {
    QStringList out = timeLabel.lines;
    if (title) out += title->lines;
    if (contentText) out += contentText->lines;
    if (chipText) out << *chipText;
    if (hasStrip) {
        if (stripShowsLocal) out << QCoreApplication::translate("ClipCard", "Local");
        out << stripButtonLabel;
    }
    return out;
}

// The smaller targets are tested before the card that contains them. A disabled download indicator
// or sync button falls through to `card`. `quickActionIndex` is written only when a quick action
// is hit, and the margin around the card gives `none`.
CardHit ClipCardLayout::hitAt(const QPointF &point, int *quickActionIndex) const {
    if (!card.contains(point)) return CardHit::none;
    for (int i = 0; i < quickActions.size(); ++i) {
        if (quickActions[i].rect.contains(point)) {
            if (quickActionIndex) *quickActionIndex = i;
            return CardHit::quickAction;
        }
    }
    if (indicator == CardIndicator::download && indicatorEnabled && indicatorRect.contains(point))
        return CardHit::download;
    if (hasStrip && stripButtonEnabled && stripButton.contains(point)) return CardHit::syncButton;
    return CardHit::card;
}

// The order of the steps matters: the header needs the card and muted colour, the title starts
// under the header, and the content can be sized only once both title and strip are known. A 240
// by 240 cell gives a card of 234 by 234, with the header ending at y 45 and a strip starting at
// 202.
ClipCardLayout layoutClipCard(const ClipboardItem &item, const QRectF &cell, const ClipCardContext &context) {
    ClipCardLayout layout;
    constexpr qreal room = ClipCardMetrics::kFocusRingRoom;
    layout.card = cell.adjusted(room, room, -room, -room);
    layout.framed = !context.compact;
    layout.focused = context.focused;
    layout.focusRingColor = context.palette.color(QPalette::Highlight);
    layout.mutedColor = context.palette.color(QPalette::PlaceholderText);

    layoutHeader(layout, item, context);

    qreal top = layout.header.bottom();
    QString title;
    if (item.title && !item.title->isEmpty())
        title = *item.title;
    else if (item.fileName && !item.fileName->isEmpty())
        title = *item.fileName;
    if (!title.isEmpty()) {
        // The rect gets the card's full height, so normally the two-line limit decides and not the
        // height. textBlock shrinks it again: two lines of 18 starting at y 47 end at 83, and the
        // content starts at 85.
        const QRectF rect(layout.card.left() + 8, top + 2, layout.card.width() - 16, layout.card.height());
        layout.title = textBlock(title, rect, cardTitleSmall(context.baseFont),
                                 context.palette.color(QPalette::WindowText), 2, Qt::AlignLeft | Qt::AlignTop);
        top = layout.title->rect.bottom() + 2;
    }

    layoutStrip(layout, item, context);
    const qreal bottom = layout.hasStrip ? layout.strip.top() : layout.card.bottom();
    // When header, title and strip use up the card, the content's height is held at 0 and does not
    // go negative.
    layout.content = QRectF(layout.card.left(), top, layout.card.width(), std::max<qreal>(0, bottom - top));
    layoutContent(layout, item, context);
    return layout;
}

} // namespace quillet
