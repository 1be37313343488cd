/*
 * Paints one collection as a single widget and turns mouse and keyboard input into the caller's
 * open, edit and remove callbacks. Geometry comes from one pure function fed with font metrics,
 * and both the painting and the text cutting go through it, so they agree on the available width.
 * The shortened texts are cached by width, with -1 marking the cache stale after a change of
 * collection, font, language or direction. A left press starts the long-press timer, and the
 * release decides whether it was a click.
 */
#include "CollectionTile.h"

#include "base/icons/AppIcon.h"
#include "ui/common/TextStyles.h"
#include "ui/common/emoji/EmojiGlyph.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace quillet {

namespace {
constexpr int kSideMargin = 16;
constexpr int kVerticalMargin = 4;
constexpr int kSpacing = 16;
constexpr int kEmojiBoxWidth = 40;
constexpr int kTextSpacing = 2;

QString chevronText(Qt::LayoutDirection direction) {
    return direction == Qt::RightToLeft ? QStringLiteral("‹") : QStringLiteral("›");
}
} // namespace

CollectionTileLayout layoutCollectionTile(QSize size, int titleHeight, int subtitleHeight, int chevronWidth,
                                          Qt::LayoutDirection direction) {
    // In a 400 x 68 tile this is left 16, top 4, 368 wide and 60 high.
    const QRect inner =
        QRect(QPoint(0, 0), size).adjusted(kSideMargin, kVerticalMargin, -kSideMargin, -kVerticalMargin);
    CollectionTileLayout layout;
    layout.emoji = QRect(inner.left(), inner.top(), kEmojiBoxWidth, inner.height());
    // QRect::right() is the last pixel inside, hence the + 1: with the right edge at 383 and a
    // chevron 10 wide, it starts at 374.
    layout.chevron = QRect(inner.right() + 1 - chevronWidth, inner.top(), chevronWidth, inner.height());
    const int textLeft = layout.emoji.right() + 1 + kSpacing;
    // Here that leaves 374 - 16 - 72 = 286 for the texts; a very narrow tile gets zero instead of
    // a negative width.
    const int textWidth = qMax(0, layout.chevron.left() - kSpacing - textLeft);
    // Title 20 and subtitle 16 high with the gap of 2 give (60 - 38) / 2 = 11, so the block starts
    // at 15.
    const int blockTop = inner.top() + (inner.height() - titleHeight - kTextSpacing - subtitleHeight) / 2;
    layout.title = QRect(textLeft, blockTop, textWidth, titleHeight);
    layout.subtitle = QRect(textLeft, blockTop + titleHeight + kTextSpacing, textWidth, subtitleHeight);
    // Mirrors each box about the tile's centre, keeping its width: the emoji at 16 moves to 400 -
    // 16 - 40 = 344.
    if (direction == Qt::RightToLeft) {
        for (QRect *r : {&layout.emoji, &layout.title, &layout.subtitle, &layout.chevron})
            r->moveLeft(size.width() - r->left() - r->width());
    }
    return layout;
}

CollectionTile::CollectionTile(ClipCollection collection, Actions actions, int cornerRadius, QWidget *parent)
    : QWidget(parent), m_collection(std::move(collection)), m_actions(std::move(actions)),
      m_cornerRadius(cornerRadius) {
    setObjectName(QStringLiteral("CollectionTile"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_collection.title);

    m_longPress = new QTimer(this);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(kLongPressMilliseconds);
    connect(m_longPress, &QTimer::timeout, this, [this] {
        // The flag tells the coming release that this press is already spent, so the tile does not
        // open as well.
        m_longPressed = true;
        showContextMenuDialog(menuEntries(), this);
    });
    updateFonts();
}

QString CollectionTile::noDescriptionText() { return tr("No description"); }

void CollectionTile::setCollection(ClipCollection collection) {
    m_collection = std::move(collection);
    setAccessibleName(m_collection.title);
    m_cutForWidth = -1;
    update();
}

void CollectionTile::setCornerRadius(int radius) {
    m_cornerRadius = radius;
    update();
}

// Derives each font from the widget's own and never sets that one, so handling FontChange here
// causes no further font change.
void CollectionTile::updateFonts() {
    m_emojiFont = font();
    m_emojiFont.setPixelSize(28);
    m_titleFont = textstyle::bodyLarge(font());
    m_titleFont.setWeight(QFont::Bold);
    m_subtitleFont = textstyle::bodyMedium(font());
    m_chevronFont = font();
    m_chevronFont.setPixelSize(24);
    m_cutForWidth = -1;
    update();
}

CollectionTileLayout CollectionTile::currentLayout() const {
    return layoutCollectionTile(size(), QFontMetrics(m_titleFont).height(), QFontMetrics(m_subtitleFont).height(),
                                QFontMetrics(m_chevronFont).horizontalAdvance(chevronText(layoutDirection())),
                                layoutDirection());
}

QString CollectionTile::shownTitle() const {
    cutTexts();
    return m_shownTitle;
}

QString CollectionTile::shownSubtitle() const {
    cutTexts();
    return m_shownSubtitle;
}

// Runs from painting and from the text getters, which is why a resize needs no handler: the width
// comparison notices it. A missing description and an empty one both give the fallback text.
void CollectionTile::cutTexts() const {
    if (m_cutForWidth == width()) return;
    m_cutForWidth = width();
    const CollectionTileLayout layout = currentLayout();
    const QString description = m_collection.description.value_or(QString());
    const QString subtitle = description.isEmpty() ? noDescriptionText() : description;
    m_shownTitle = QFontMetrics(m_titleFont).elidedText(m_collection.title, Qt::ElideRight, layout.title.width());
    m_shownSubtitle = QFontMetrics(m_subtitleFont).elidedText(subtitle, Qt::ElideRight, layout.subtitle.width());
}

void CollectionTile::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange) updateFonts();
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) {
        // The fallback text depends on the language, and the chevron, whose width limits the
        // texts, on the direction.
        m_cutForWidth = -1;
        update();
    }
    QWidget::changeEvent(event);
}

ContextMenuEntries CollectionTile::menuEntries() const {
    const QColor colour = palette().color(QPalette::WindowText);
    // The entries hold copies, so a choice acts on the collection as it was when the menu was made
    // and never reads the tile, which may be gone by then.
    const ClipCollection collection = m_collection;
    const Actions actions = m_actions;
    return makeContextMenuEntries({
        ContextMenuEntry::option(tr("Edit"), appIcon(IconId::collections, colour, kContextMenuIconSize),
                                 [actions, collection] {
                                     if (actions.edit) actions.edit(collection);
                                 }),
        ContextMenuEntry::divider(),
        ContextMenuEntry::option(tr("Delete"), appIcon(IconId::remove, colour, kContextMenuIconSize),
                                 [actions, collection] {
                                     if (actions.remove) actions.remove(collection);
                                 }),
    });
}

void CollectionTile::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (m_hovered || hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        QColor overlay = palette().color(QPalette::WindowText);
        overlay.setAlphaF(hasFocus() ? 0.12 : 0.08);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.fillPath(path, overlay);
    }
    cutTexts();
    const CollectionTileLayout layout = currentLayout();
    const int leading =
        int(Qt::AlignVCenter) | int(layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    painter.setPen(palette().color(QPalette::WindowText));
    paintEmoji(painter, layout.emoji, m_collection.emoji, m_emojiFont, palette().color(QPalette::WindowText));
    painter.setFont(m_titleFont);
    painter.drawText(layout.title, leading | Qt::TextSingleLine, m_shownTitle);
    painter.setFont(m_chevronFont);
    painter.drawText(layout.chevron, Qt::AlignCenter | Qt::TextSingleLine, chevronText(layoutDirection()));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.setFont(m_subtitleFont);
    painter.drawText(layout.subtitle, leading | Qt::TextSingleLine, m_shownSubtitle);
}

void CollectionTile::mousePressEvent(QMouseEvent *event) {
    // A new press clears the mark left by an earlier long press. The timer starts for the left
    // button alone, so a right press by itself cannot turn into a click.
    m_longPressed = false;
    if (event->button() == Qt::LeftButton) m_longPress->start();
    if (event->button() == Qt::RightButton) showContextMenu(menuEntries(), this, event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

void CollectionTile::mouseReleaseEvent(QMouseEvent *event) {
    // Read before stop(), which would make it false. The click counts only if the timer was still
    // running, so before the 500 ms are up, and if the pointer is released inside the tile.
    const bool wasPending = m_longPress->isActive();
    m_longPress->stop();
    if (event->button() == Qt::LeftButton && wasPending && !m_longPressed &&
        rect().contains(event->position().toPoint()) && m_actions.open)
        m_actions.open(m_collection);
    QWidget::mouseReleaseEvent(event);
}

void CollectionTile::keyPressEvent(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        m_actions.open) {
        m_actions.open(m_collection);
        return;
    }
    // The comparisons below are exact, so the keypad flag is dropped first; Shift+F10 passes,
    // Ctrl+Shift+F10 goes on to the base class.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        showContextMenu(menuEntries(), this, mapToGlobal(rect().center()));
        return;
    }
    QWidget::keyPressEvent(event);
}

void CollectionTile::enterEvent(QEnterEvent *event) {
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void CollectionTile::leaveEvent(QEvent *event) {
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

} // namespace quillet
