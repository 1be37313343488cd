#pragma once

#include "model/ClipCollection.h"
#include "ui/common/ContextMenu.h"

#include <QFont>
#include <QWidget>

#include <functional>

class QTimer;

namespace quillet {

// Where a tile of `size` places its parts, left to right (mirrored right to left): the emoji
// in a box of its own, the title above the subtitle as one block centred in the height, and
// the chevron at the end.
struct CollectionTileLayout {
    QRect emoji;
    QRect title;
    QRect subtitle;
    QRect chevron;
};
CollectionTileLayout layoutCollectionTile(QSize size, int titleHeight, int subtitleHeight, int chevronWidth,
                                          Qt::LayoutDirection direction);

// One collection on the collections tab: its emoji large, its title in bold on one line, its
// description (or "No description") cut with an ellipsis, and a forward chevron. A click
// opens the collection; a right click shows "Edit", a divider and "Delete" at the pointer,
// and a long press shows them in the dialog "Select an option". Texts are painted as plain
// text; the tile has no child widgets, so a page of many tiles is quick to build.
class CollectionTile : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const ClipCollection &)> open;
        std::function<void(const ClipCollection &)> edit;
        std::function<void(const ClipCollection &)> remove;
    };

    static constexpr int kLongPressMilliseconds = 500;

    CollectionTile(ClipCollection collection, Actions actions, int cornerRadius, QWidget *parent = nullptr);

    const ClipCollection &collection() const { return m_collection; }
    // Shows the collection as it is now (the same one, changed).
    void setCollection(ClipCollection collection);
    // The texts as painted: the title and the subtitle cut to the tile's width.
    QString shownTitle() const;
    QString shownSubtitle() const;
    void setCornerRadius(int radius);

    // The tile's entries of the context menus: "Edit", a divider, "Delete".
    ContextMenuEntries menuEntries() const;
    static QString noDescriptionText();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void updateFonts();
    // Cuts the texts again when the width, the fonts or the language changed.
    void cutTexts() const;
    CollectionTileLayout currentLayout() const;

    ClipCollection m_collection;
    Actions m_actions;
    int m_cornerRadius;
    QFont m_emojiFont;
    QFont m_titleFont;
    QFont m_subtitleFont;
    QFont m_chevronFont;
    mutable QString m_shownTitle;
    mutable QString m_shownSubtitle;
    mutable int m_cutForWidth = -1;
    QTimer *m_longPress;
    bool m_hovered = false;
    bool m_longPressed = false;
};

} // namespace quillet
