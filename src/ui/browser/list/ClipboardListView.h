#pragma once

#include "ClipGridGeometry.h"
#include "model/ClipboardItem.h"
#include "model/state/ClipboardState.h"

#include <QListView>
#include <QPointer>

#include <functional>

class QLabel;
class QPropertyAnimation;

namespace quillet {

class CardImageCache;
class ClipCardDelegate;
class ClipGridSkeleton;
class ClipListModel;
class CompactLayoutWatcher;
class EmptyPlaceholder;
class LoadMoreButton;
class WarningCard;

// The home grid: the cards of the clipboard history in square cells at most 240 wide, as many
// columns as fit, with a "Load More" cell after the last card while more can be loaded. While
// the first page loads it shows a skeleton, and an empty history says so.
//
// The cards are painted by ClipCardDelegate from a ClipListModel (no widget per card). The
// focused card has a ring and is scrolled to the middle of the view. A click on a card or
// Enter on the focused one emits cardActivated; a right click, the Menu key and Shift+F10 ask
// for its menu; the card's small buttons emit their own requests. Ctrl+C is left to the
// window. The view keeps no state of its own beyond what it is shown.
class ClipboardListView : public QListView {
    Q_OBJECT
public:
    static constexpr int kFocusScrollMilliseconds = 250;

    explicit ClipboardListView(QWidget *parent = nullptr);
    ~ClipboardListView() override;

    // Shows the history as the holder has it: its items, whether more can be loaded, whether
    // a load is running, and a failure's message in a warning above the cards (which stay),
    // instead of the empty history's text when there are none.
    void showState(const ClipboardState::Loaded &state);
    // A lasting notice shown in the same warning (for a history that records nothing new);
    // none when empty.
    void setNotice(const QString &notice);
    // The warning above the cards; hidden while there is neither failure nor notice.
    WarningCard *warningCard() const { return m_warning; }
    void showItems(ClipItemList items, bool hasMore, bool loading);

    // In place of the grid: a message, centred (a failure's). The next showItems ends it.
    void showMessage(const QString &message);
    // The largest width of a cell (240 unless set) and the text of an empty list (the
    // history's "Your clipboard is empty" unless set), asked again on a change of language.
    void setMaxCellWidth(int width);
    void setEmptyText(std::function<QString()> text);

    // Gives the first card (the newest item) the keyboard focus, as the grid's current card;
    // nothing while the grid has no card.
    void focusFirstCard();

    // Smart Paste available: the cards show paste instead of copy.
    void setSmartPasteAvailable(bool available);
    // A signed-in user sees the sync strip on items that exist on this device only.
    void setSignedIn(bool signedIn);

    ClipListModel *clipModel() const { return m_model; }
    ClipCardDelegate *cardDelegate() const { return m_delegate; }
    CardImageCache *imageCache() const { return m_images; }
    ClipGridSkeleton *skeleton() const { return m_skeleton; }
    EmptyPlaceholder *emptyPlaceholder() const { return m_empty; }
    QLabel *messageLabel() const { return m_message; }
    // The "Load More" cell, while there is one.
    LoadMoreButton *loadMoreButton() const;
    const ClipGridGeometry &gridGeometry() const { return m_grid; }
    bool isCompactLayout() const;

    // Room kept under the last row when the list is scrolled to its end (the floating action
    // buttons' height), so nothing lies under them there.
    void setBottomRoom(int room);
    int bottomRoom() const { return m_bottomRoom; }

    // The rectangle of the card in `row`, in viewport coordinates.
    QRect cardRect(int row) const { return visualRect(model()->index(row, 0)); }

Q_SIGNALS:
    void cardActivated(const ClipboardItem &item);
    void loadMoreRequested();
    // The sync strip's "Sync": the item with userIntent set.
    void syncRequested(const ClipboardItem &item);
    void openUrlRequested(const ClipboardItem &item);
    void callPhoneRequested(const ClipboardItem &item);
    void downloadRequested(const ClipboardItem &item);
    void contextMenuRequested(const ClipboardItem &item, const QPoint &globalPosition);
    // Pulled down at the top: the wheel or touchpad going further up with the list at its top.
    void refreshRequested();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void takeAutofocus();
    void relayoutGrid();
    void updateOverlays();
    void syncLoadMoreButton();
    void scrollToCentred(const QModelIndex &index);
    // What is under a viewport point, for the card's buttons.
    void handleCardClick(const QModelIndex &index, const QPoint &viewportPoint);

    ClipListModel *m_model;
    CardImageCache *m_images;
    ClipCardDelegate *m_delegate;
    ClipGridSkeleton *m_skeleton;
    EmptyPlaceholder *m_empty;
    QLabel *m_message;
    std::function<QString()> m_emptyText;
    int m_maxCellWidth = ClipGridGeometry::kMaxCellWidth;
    WarningCard *m_warning;
    QString m_failureText;
    QString m_notice;
    int m_warningHeight = 0; // with its gaps; the cards' viewport starts below it
    int m_bottomRoom = 0;
    CompactLayoutWatcher *m_compactWatcher;
    QPropertyAnimation *m_scrollAnimation;
    ClipGridGeometry m_grid;
    bool m_loading = true;
    bool m_autofocusDone = false;
    QPersistentModelIndex m_pressedIndex;
    // A mouse press is choosing the current card: it is not scrolled into view.
    bool m_pointerSelecting = false;
};

} // namespace quillet
