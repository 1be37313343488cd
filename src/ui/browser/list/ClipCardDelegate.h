#pragma once

#include "ClipCardLayout.h"

#include <QSize>
#include <QStyledItemDelegate>

namespace quillet {

class CardImageCache;

// Paints the cards of a ClipListModel: every card is drawn from its layout (layoutClipCard),
// so a grid of thousands of items needs no widget per card. Images come from a CardImageCache
// and are never decoded while painting.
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

    CardImageCache *m_images;
    QSize m_cellSize{240, 240};
    bool m_smartPaste = false;
    bool m_signedIn = false;
    bool m_compact = false;
    mutable int m_paintedCards = 0;
};

} // namespace quillet
