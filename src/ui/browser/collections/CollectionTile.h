#pragma once

#include "model/ClipCollection.h"
#include "ui/common/ContextMenu.h"

#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

namespace quillet {

// One collection on the collections tab: its emoji large, its title in bold on one line, its
// description (or "No description") cut with an ellipsis, and a forward chevron. A click
// opens the collection; a right click shows "Edit", a divider and "Delete" at the pointer,
// and a long press shows them in the dialog "Select an option". Texts are shown as plain text.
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
    QLabel *emojiLabel() const { return m_emoji; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    void setCornerRadius(int radius);

    // The tile's entries of the context menus: "Edit", a divider, "Delete".
    ContextMenuEntries menuEntries() const;
    static QString noDescriptionText();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateSubtitle();

    ClipCollection m_collection;
    Actions m_actions;
    int m_cornerRadius;
    QLabel *m_emoji;
    QLabel *m_title;
    QLabel *m_subtitle;
    QLabel *m_chevron;
    QTimer *m_longPress;
    bool m_hovered = false;
    bool m_longPressed = false;
};

} // namespace quillet
