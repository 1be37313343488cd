/*
 * Paints clipboard cards in an item view and answers their tooltips. For each call, cardLayout()
 * turns the row's item and the style option into a ClipCardLayout, and the painting code follows
 * its rectangles, texts and colours; tooltips test the mouse against the same layout, so they
 * match what is drawn. Frames and chips go through paintShape(), which keeps their pictures in a
 * cache, and media pictures come from CardImageCache, which may still be decoding them. The
 * painter's state is saved around the parts that change it.
 */
#include "ClipCardDelegate.h"

#include "CardImageCache.h"
#include "ClipListModel.h"
#include "base/i18n/AppLocalization.h"
#include "base/icons/AppIcon.h"
#include "ui/common/ThemeColors.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace quillet {

namespace {

constexpr qreal kRadius = ClipCardMetrics::kCornerRadius;

// The pictures of the cards' shapes kept: a frame and a few dozen chips.
constexpr qsizetype kShapeCacheBytes = 2 << 20;
// Rows of a shape's picture copied at once: Qt 6 hands a copy of 96 rows or more to its
// thread pool in parts of 64, which costs more than it saves at the size of a card (and all
// of it when the program has one core).
constexpr int kShapeBandRows = 64;

QColor outlineColor(const QPalette &palette) { return schemeColor(ColorRole::outlineVariant, palette); }

// A rectangle whose bottom corners are rounded.
QPainterPath bottomRounded(const QRectF &rect, qreal radius) {
    QPainterPath path;
    // The radius may not exceed half of either side, or the two corners would overlap: a strip 200
    // wide and 10 high gets at most 5.
    const qreal r = std::min({radius, rect.width() / 2, rect.height() / 2});
    path.moveTo(rect.topLeft());
    path.lineTo(rect.topRight());
    path.lineTo(rect.right(), rect.bottom() - r);
    // The square corner serves as the control point, so the curve leaves each edge without a kink.
    path.quadTo(rect.bottomRight(), QPointF(rect.right() - r, rect.bottom()));
    path.lineTo(rect.left() + r, rect.bottom());
    path.quadTo(rect.bottomLeft(), QPointF(rect.left(), rect.bottom() - r));
    path.closeSubpath();
    return path;
}

// The glyphs of a line as breaking its text shaped them, placed as drawText places one line
// of text in `rect`: centred in its height, on the left, in the middle or on the right.
void paintShapedLine(QPainter *painter, const CardTextLine &line, const QRectF &rect, Qt::Alignment horizontal) {
    qreal left = rect.left();
    if (horizontal & Qt::AlignHCenter)
        left += (rect.width() - line.advance) / 2;
    else if (horizontal & Qt::AlignRight)
        left = rect.right() - line.advance;
    const QPointF origin(left - line.x, rect.top() + (rect.height() - line.height) / 2);
    for (const QGlyphRun &run : line.glyphs) painter->drawGlyphRun(origin, run);
}

void paintTextBlock(QPainter *painter, const CardTextBlock &block) {
    painter->save();
    painter->setFont(block.font);
    // The extra pixel leaves room for glyph edges that reach slightly past the block. Intersecting
    // keeps the clip the painter came with, so a partly visible card does not paint outside it.
    painter->setClipRect(block.rect.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    const Qt::Alignment horizontal = block.alignment & Qt::AlignHorizontal_Mask;
    for (int i = 0; i < block.lines.size(); ++i) {
        // Lines are stacked at a fixed pitch: with a line height of 20 and a top of 100, the third
        // line (i = 2) starts at 140.
        const QRectF lineRect(block.rect.left(), block.rect.top() + i * block.lineHeight, block.rect.width(),
                              block.lineHeight);
        const bool last = i == block.lines.size() - 1;
        if (block.fades && last) {
            // The same colour at zero alpha, so the last line fades in opacity down its height and
            // keeps its hue.
            QColor clear = block.color;
            clear.setAlpha(0);
            QLinearGradient fade(lineRect.topLeft(), lineRect.bottomLeft());
            fade.setColorAt(0, block.color);
            fade.setColorAt(1, clear);
            painter->setPen(QPen(QBrush(fade), 1));
        } else {
            painter->setPen(block.color);
        }
        // The shaped lines may be fewer than the texts, or none; a line without ready glyphs is
        // drawn from its string, which shapes it again.
        if (i < block.shapedLines.size())
            paintShapedLine(painter, block.shapedLines[i], lineRect, horizontal);
        else
            painter->drawText(lineRect, int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine, block.lines[i]);
    }
    painter->restore();
}

// Draws `image` into `area` covering it (or fitted inside it), centred, clipped to `clip`.
void paintImage(QPainter *painter, const QImage &image, const QRectF &area, const QPainterPath &clip, bool contain) {
    // Also keeps the divisions below from meeting an image of zero width or height.
    if (image.isNull() || area.isEmpty()) return;
    const QSizeF size = image.size();
    const qreal sx = area.width() / size.width();
    const qreal sy = area.height() / size.height();
    // The larger factor covers the area, the smaller one fits inside it. A 400 x 200 image in a
    // 100 x 100 area has factors 0.25 and 0.5: covering draws it 200 x 100 and the clip cuts 50
    // from each side, while fitting draws it 100 x 50.
    const qreal scale = contain ? std::min(sx, sy) : std::max(sx, sy);
    const QSizeF shown = size * scale;
    const QRectF target(area.center().x() - shown.width() / 2, area.center().y() - shown.height() / 2, shown.width(),
                        shown.height());
    painter->save();
    painter->setClipPath(clip, Qt::IntersectClip);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image);
    painter->restore();
}

// The stand-in for media that has no picture of its own: a soft wash of the theme's colours.
void paintBlurredStandIn(QPainter *painter, const QRectF &area, const QPainterPath &clip, const QPalette &palette) {
    // Loaded at the first call and then shared by all delegates for the life of the program. If
    // the resource can't be loaded, the image is null and the gradient below takes its place.
    static const QImage asset(QStringLiteral(":/assets/images/blurred.png"));
    if (!asset.isNull()) {
        paintImage(painter, asset, area, clip, false);
        return;
    }
    QLinearGradient wash(area.topLeft(), area.bottomRight());
    wash.setColorAt(0, schemeColor(SchemeRole::secondaryContainer, palette));
    wash.setColorAt(1, palette.color(QPalette::Highlight).lighter(150));
    painter->fillPath(clip, wash);
}

} // namespace

ClipCardDelegate::ClipCardDelegate(CardImageCache *images, QObject *parent)
    : QStyledItemDelegate(parent), m_images(images), m_shapes(kShapeCacheBytes) {}

// Gathers what a card's layout depends on besides the item. The time and the locale are read at
// each call, so a repaint picks up a change without any stored state to reset.
ClipCardContext ClipCardDelegate::context(const QStyleOptionViewItem &option) const {
    ClipCardContext context;
    context.now = DateTime::now();
    context.language = canonicalLanguageCode(QLocale().name());
    context.locale = QLocale();
    context.baseFont = option.font;
    context.palette = option.palette;
    context.smartPaste = m_smartPaste;
    context.signedIn = m_signedIn;
    context.compact = m_compact;
    context.focused = option.state.testFlag(QStyle::State_HasFocus);
    return context;
}

Opt<ClipCardLayout> ClipCardDelegate::cardLayout(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    // Without a ClipListModel directly behind the index, for instance with a proxy model in
    // between, the cast gives null and the row is treated as having no card.
    const auto *model = qobject_cast<const ClipListModel *>(index.model());
    const ClipboardItem *item = model ? model->itemAt(index.row()) : nullptr;
    if (!item) return std::nullopt;
    return layoutClipCard(*item, QRectF(option.rect), context(option));
}

void ClipCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const Opt<ClipCardLayout> layout = cardLayout(option, index);
    if (!layout) return; // the "Load More" row shows its button widget
    paintCard(painter, *layout, option.palette);
}

// Paints from back to front: frame, focus ring and tint, header, title, content, chip and sync
// strip. Later parts cover earlier ones, so the order is part of the look.
void ClipCardDelegate::paintCard(QPainter *painter, const ClipCardLayout &layout, const QPalette &palette) const {
    ++m_paintedCards;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    if (layout.framed) paintShape(painter, layout.card, kRadius, palette.color(QPalette::Base), outlineColor(palette));
    if (layout.focused) {
        // A stroke lies half on each side of its path. Moving the path out by half the ring's
        // width puts the ring's inner edge on the card's edge, and the radius grows by the same
        // amount to keep the corners parallel. A ring 2 wide around a radius of 12 would follow a
        // path 1 further out with radius 13.
        constexpr qreal half = ClipCardMetrics::kFocusRingWidth / 2;
        painter->setPen(QPen(layout.focusRingColor, ClipCardMetrics::kFocusRingWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(layout.card.adjusted(-half, -half, half, half), kRadius + half, kRadius + half);
        QColor tint = layout.focusRingColor;
        // 20 of 255 is about 8 percent. The tint goes on before the texts and icons, so it doesn't
        // colour them.
        tint.setAlpha(20);
        QPainterPath cardShape;
        cardShape.addRoundedRect(layout.card, kRadius, kRadius);
        painter->fillPath(cardShape, tint);
    }

    // Header.
    paintTextBlock(painter, layout.timeLabel);
    for (const CardQuickActionButton &button : layout.quickActions) {
        // Any action other than a phone call gets the browser icon; a new action needs its own
        // case here.
        const IconId icon = button.action == CardQuickAction::callPhone ? IconId::phone : IconId::openInBrowser;
        paintAppIcon(*painter, icon, button.rect.adjusted(7, 7, -7, -7), palette.color(QPalette::WindowText));
    }
    const QRectF indicatorIcon(layout.indicatorRect.center().x() - 9, layout.indicatorRect.center().y() - 9, 18, 18);
    switch (layout.indicator) {
    case CardIndicator::none:
        break;
    case CardIndicator::copy:
        paintAppIcon(*painter, IconId::copy, indicatorIcon, layout.mutedColor);
        break;
    case CardIndicator::paste:
        paintAppIcon(*painter, IconId::pasted, indicatorIcon, layout.mutedColor);
        break;
    case CardIndicator::download: {
        QColor color = palette.color(QPalette::WindowText);
        if (!layout.indicatorEnabled) color = layout.mutedColor;
        paintAppIcon(*painter, IconId::download, indicatorIcon, color);
        break;
    }
    case CardIndicator::downloadProgress: {
        const QRectF ring(layout.indicatorRect.center().x() - 10, layout.indicatorRect.center().y() - 10, 20, 20);
        // Pulled in by half of the pen's width of 2, so the stroke stays inside the 20 x 20 ring.
        const QRectF inner = ring.adjusted(1, 1, -1, -1);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(outlineColor(palette), 2));
        painter->drawEllipse(inner);
        painter->setPen(QPen(palette.color(QPalette::Highlight), 2, Qt::SolidLine, Qt::RoundCap));
        // Starts at twelve o'clock, and the negative span runs clockwise: a progress of 0.25 gives
        // -1440 sixteenths, a quarter turn. The clamp keeps values outside 0 to 1 from drawing
        // backwards or past a full circle.
        painter->drawArc(inner, 90 * 16, -int(360 * 16 * std::clamp(layout.downloadProgress, 0.0, 1.0)));
        break;
    }
    }

    if (layout.title) paintTextBlock(painter, *layout.title);

    // Content.
    const QPainterPath contentShape = bottomRounded(layout.content, kRadius);
    if (layout.contentBackground) painter->fillPath(contentShape, *layout.contentBackground);
    switch (layout.kind) {
    case CardContentKind::encrypted: {
        // At most 40, less when the content is small: in a content area 24 high the icon shrinks
        // to 24.
        const qreal side = std::min<qreal>(40, std::min(layout.content.width(), layout.content.height()));
        const QRectF icon(layout.content.center().x() - side / 2, layout.content.center().y() - side / 2, side, side);
        paintAppIcon(*painter, IconId::locked, icon, layout.mutedColor);
        break;
    }
    case CardContentKind::media:
        paintMedia(painter, layout, palette);
        break;
    default:
        break;
    }
    if (layout.contentText) paintTextBlock(painter, *layout.contentText);
    // paintMedia() has already painted the chip over its picture. Painting it twice would make the
    // translucent fill denser.
    if (layout.kind != CardContentKind::media) paintChip(painter, layout, palette);

    // Sync strip.
    if (layout.hasStrip) {
        painter->fillPath(bottomRounded(layout.strip, kRadius), layout.stripColor);
        paintAppIcon(*painter, IconId::localOnly, layout.stripIcon, palette.color(QPalette::WindowText));
        if (layout.stripShowsLocal) {
            // paintTextBlock() and paintChip() restore the painter, so their fonts do not carry
            // over into this one.
            painter->setFont(cardLabelMedium(painter->font()));
            painter->setPen(palette.color(QPalette::WindowText));
            painter->drawText(layout.stripLocalRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              QCoreApplication::translate("ClipCard", "Local"));
        }
        QFont buttonFont = cardLabelSmall(painter->font());
        buttonFont.setBold(true);
        painter->setFont(buttonFont);
        painter->setPen(layout.stripButtonEnabled ? palette.color(QPalette::Highlight) : layout.mutedColor);
        painter->drawText(layout.stripButton, Qt::AlignCenter | Qt::TextSingleLine, layout.stripButtonLabel);
    }
    painter->restore();
}

void ClipCardDelegate::paintChip(QPainter *painter, const ClipCardLayout &layout, const QPalette &palette) const {
    if (!layout.chipText) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF &rect = layout.chipRect;
    QColor fill = palette.color(QPalette::Window);
    // A bordered chip is opaque; one without a border, at 220 of 255, lets about 14 percent of
    // what lies beneath show through.
    fill.setAlpha(layout.chipBordered ? 255 : 220);
    // The outline is drawn on the chip's edge, half of it outside.
    paintShape(painter, rect.adjusted(-0.5, -0.5, 0.5, 0.5), -1, fill,
               layout.chipBordered ? outlineColor(palette) : QColor());
    painter->setFont(layout.chipFont);
    painter->setPen(palette.color(QPalette::WindowText));
    if (layout.chipLine)
        paintShapedLine(painter, *layout.chipLine, rect, Qt::AlignHCenter);
    else
        painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, *layout.chipText);
    painter->restore();
}

// Draws a rounded rectangle by copying a cached picture of it, which spares rasterising the same
// curves for each card. It draws directly when the painter's scale does not match the device or
// the picture is too big to keep.
void ClipCardDelegate::paintShape(QPainter *painter, const QRectF &outer, qreal radius, const QColor &fill,
                                  const QColor &outline) const {
    auto draw = [&](QPainter *on, const QRectF &area) {
        // A one pixel outline on the edge of the path lies inside `area`.
        const QRectF path = area.adjusted(0.5, 0.5, -0.5, -0.5);
        // A negative radius asks for fully round ends: a path 20 high gets a radius of 10.
        const qreal r = radius < 0 ? path.height() / 2 : radius;
        on->setPen(outline.isValid() ? QPen(outline, 1) : QPen(Qt::NoPen));
        on->setBrush(fill);
        on->drawRoundedRect(path, r, r);
    };
    const QTransform &transform = painter->deviceTransform();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    // A cached picture fits only if one of its pixels lands on one device pixel. Rotation,
    // mirroring, shearing or any zoom besides the device's own pixel ratio would resample it and
    // blur the edges, so those cases are drawn as paths.
    if (transform.type() > QTransform::TxScale || transform.m11() != ratio || transform.m22() != ratio) {
        draw(painter, outer);
        return;
    }
    const QRectF onDevice = transform.mapRect(outer);
    // Both edges are rounded to whole device pixels, and the -1 is there because QRect includes
    // its bottom-right point. Edges at 10.4 and 110.4 become 10 and 110, thus 100 pixels; a right
    // edge at 110.6 gives 101.
    const QRect pixels(QPoint(qRound(onDevice.left()), qRound(onDevice.top())),
                       QPoint(qRound(onDevice.right()) - 1, qRound(onDevice.bottom()) - 1));
    if (pixels.isEmpty()) return;
    // Holds whatever changes the picture's look, but not its position, so equal cards share one
    // entry. `outlined` tells a missing outline from a fully transparent one, as both have the
    // value 0. Anything new that `draw` depends on must be added to the key.
    const ShapeKey key{.pixels = pixels.size(),
                       .pixelRatio = ratio,
                       .radius = radius,
                       .fill = fill.rgba(),
                       .outline = outline.isValid() ? outline.rgba() : 0,
                       .outlined = outline.isValid()};
    const QPixmap *picture = m_shapes.object(key);
    if (!picture) {
        auto *made = new QPixmap(pixels.size());
        made->setDevicePixelRatio(ratio);
        made->fill(Qt::transparent);
        QPainter on(made);
        on.setRenderHint(QPainter::Antialiasing);
        // The pixmap carries the pixel ratio, so drawing happens in logical units: 200 x 100
        // pixels at a ratio of 2 are an area of 100 x 50.
        draw(&on, QRectF(QPointF(0, 0), QSizeF(pixels.size()) / ratio));
        on.end();
        // Four bytes a pixel: a frame of 300 x 200 pixels costs 240,000 bytes, and eight of those
        // fit in the cache.
        const qsizetype bytes = qsizetype(pixels.width()) * pixels.height() * 4;
        // insert() takes ownership even when it refuses: QCache deletes an object that costs more
        // than the whole cache. `made` must not be touched after that, so the shape is drawn
        // directly.
        if (!m_shapes.insert(key, made, bytes)) { // too big to keep
            draw(painter, outer);
            return;
        }
        picture = m_shapes.object(key);
    }
    // Copied a band of rows at a time (see kShapeBandRows).
    const QPointF topLeft = transform.inverted().map(QPointF(pixels.topLeft()));
    for (int row = 0; row < pixels.height(); row += kShapeBandRows) {
        const int rows = std::min(kShapeBandRows, pixels.height() - row);
        // The target is in logical units and the source in the pixmap's own pixels, hence the
        // division on one side only. A picture 150 rows high is copied as 64, 64 and 22 rows; at a
        // ratio of 2 the second band starts 32 units down.
        painter->drawPixmap(QRectF(topLeft + QPointF(0, row / ratio), QSizeF(pixels.width(), rows) / ratio), *picture,
                            QRectF(0, row, pixels.width(), rows));
    }
}

// Painting never waits for a picture: asking the cache starts a decode if needed, and a plain fill
// stands in until a later repaint finds the image ready.
void ClipCardDelegate::paintMedia(QPainter *painter, const ClipCardLayout &layout, const QPalette &palette) const {
    const QPainterPath clip = bottomRounded(layout.content, kRadius);
    switch (layout.mediaSource) {
    case CardMediaSource::placeholderAsset:
        paintBlurredStandIn(painter, layout.content, clip, palette);
        break;
    case CardMediaSource::blurHash:
    case CardMediaSource::localFile: {
        if (!m_images) {
            paintBlurredStandIn(painter, layout.content, clip, palette);
            break;
        }
        // The lookup holds its own QImage, so the picture stays valid even if the cache drops the
        // entry. The width is part of a file's key, so a new decode width means a new decode.
        const CardImageCache::Lookup lookup = layout.mediaSource == CardMediaSource::blurHash
                                                  ? m_images->blurHashImage(layout.mediaHash)
                                                  : m_images->fileImage(layout.mediaPath, layout.decodeWidth);
        switch (lookup.status) {
        case CardImageCache::Status::pending:
            painter->fillPath(clip, schemeColor(SchemeRole::surfaceContainerHigh, palette));
            break;
        case CardImageCache::Status::ready:
            paintImage(painter, lookup.image, layout.content, clip, layout.mediaContain);
            break;
        case CardImageCache::Status::failed:
            if (layout.mediaSource == CardMediaSource::blurHash) {
                painter->setPen(palette.color(QPalette::WindowText));
                painter->drawText(layout.content, Qt::AlignCenter | Qt::TextWordWrap,
                                  QCoreApplication::translate("ClipCard", "Something went wrong"));
            } else {
                paintBlurredStandIn(painter, layout.content, clip, palette);
            }
            break;
        }
        break;
    }
    }
    if (layout.mediaPlaceholderIcon) {
        // The icon sits near the lower edge: in content 120 high its top is 95 down, which leaves
        // 5 below it.
        const QRectF icon(layout.content.center().x() - 10,
                          layout.content.top() + (layout.content.height() - 20) * 0.95, 20, 20);
        paintAppIcon(*painter, IconId::media, icon, Qt::white);
    }
    paintChip(painter, layout, palette);
}

// All rows share one size, so the view can place them without laying out a card.
QSize ClipCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const { return m_cellSize; }

bool ClipCardDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) {
    if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
    const Opt<ClipCardLayout> layout = cardLayout(option, index);
    QString tip;
    if (layout) {
        // The event's position and option.rect, from which the layout is made, are both in the
        // viewport's coordinates, so no mapping is needed.
        const QPointF point = event->pos();
        for (const CardQuickActionButton &button : layout->quickActions)
            if (button.rect.contains(point)) tip = button.tooltip;
        if (tip.isEmpty() && layout->indicatorRect.contains(point)) tip = layout->indicatorTooltip;
    }
    // Returning true here keeps the base class from showing a tooltip of its own, and hiding
    // removes a tip left over from the button the mouse has just left.
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

} // namespace quillet
