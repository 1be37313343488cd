#pragma once

#include "ClipCardLayout.h"

#include <QCache>
#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QStyledItemDelegate>

namespace quillet {

class CardImageCache;

// Paints the cards of a ClipListModel: every card is drawn from its layout (layoutClipCard),
// so a grid of thousands of items needs no widget per card. Images come from a CardImageCache
// and are never decoded while painting. The rounded shapes of the cards (the frame all cards
// of a grid share, the chips) are drawn once into a picture of their size and copied after
// that.
class ClipCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ClipCardDelegate(CardImageCache *images, QObject *parent = nullptr);

    void setCellSize(QSize size) { m_cellSize = size; }
    QSize cellSize() const { return m_cellSize; }
    void setSmartPaste(bool available) { m_smartPaste = available; }
    void setSignedIn(bool signedIn) { m_signedIn = signedIn; }
    void setCompact(bool compact) { m_compact = compact; }
    bool isCompact() const { return m_compact; }

    // The context a card of `option` is laid out in; the language is that of the default locale.
    ClipCardContext context(const QStyleOptionViewItem &option) const;
    // The layout of the card at `index` (none for the "Load More" row).
    Opt<ClipCardLayout> cardLayout(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    // Paints one card as laid out.
    void paintCard(QPainter *painter, const ClipCardLayout &layout, const QPalette &palette) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Cards painted so far.
    int paintedCardCount() const { return m_paintedCards; }

private:
    void paintMedia(QPainter *painter, const ClipCardLayout &layout, const QPalette &palette) const;
    void paintChip(QPainter *painter, const ClipCardLayout &layout, const QPalette &palette) const;
    // A rounded rectangle filling `outer`, its corners of `radius` (below 0: half its height),
    // filled with `fill` and, with an `outline` colour, outlined one pixel wide inside `outer`.
    // Where the painter only moves and scales by the device's pixel ratio, `outer` is put on
    // whole device pixels and the shape copied from a picture drawn once.
    void paintShape(QPainter *painter, const QRectF &outer, qreal radius, const QColor &fill,
                    const QColor &outline) const;

    struct ShapeKey {
        QSize pixels;
        qreal pixelRatio = 1;
        qreal radius = 0;
        QRgb fill = 0;
        QRgb outline = 0;
        bool outlined = false;
        friend bool operator==(const ShapeKey &, const ShapeKey &) = default;
        friend size_t qHash(const ShapeKey &key, size_t seed = 0) {
            return qHashMulti(seed, key.pixels.width(), key.pixels.height(), key.pixelRatio, key.radius, key.fill,
                              key.outline, key.outlined);
        }
    };

    CardImageCache *m_images;
    QSize m_cellSize{240, 240};
    bool m_smartPaste = false;
    bool m_signedIn = false;
    bool m_compact = false;
    mutable int m_paintedCards = 0;
    mutable QCache<ShapeKey, QPixmap> m_shapes;
};

} // namespace quillet
