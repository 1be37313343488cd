#include "ClipboardListView.h"

#include "CardImageCache.h"
#include "ClipCardDelegate.h"
#include "ClipGridSkeleton.h"
#include "ClipListModel.h"
#include "LoadMoreButton.h"
#include "ui/common/CompactLayoutWatcher.h"
#include "ui/common/DialogHost.h"
#include "ui/common/EmptyPlaceholder.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/ThemeColors.h"
#include "ui/common/WarningCard.h"

#include <QLabel>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace quillet {

namespace {

// QListView puts `spacing` on every side of every cell, so two cells are twice it apart.
constexpr int kHalfGap = ClipGridGeometry::kCellGap / 2;

QString emptyText() { return QCoreApplication::translate("ClipboardListView", "Your clipboard is empty"); }

} // namespace

ClipboardListView::ClipboardListView(QWidget *parent)
    : QListView(parent), m_model(new ClipListModel(this)), m_images(new CardImageCache(this)),
      m_delegate(new ClipCardDelegate(m_images, this)), m_skeleton(new ClipGridSkeleton(this)),
      m_empty(new EmptyPlaceholder(emptyText(), this)), m_message(plainLabel({}, this)), m_emptyText(emptyText),
      m_warning(new WarningCard(schemeColor(ColorRole::error, QPalette()), QString(), std::nullopt, this)),
      m_compactWatcher(new CompactLayoutWatcher(this, [this](bool) { relayoutGrid(); })),
      m_scrollAnimation(new QPropertyAnimation(verticalScrollBar(), "value", this)) {
    setObjectName(QStringLiteral("clipboardListView"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSpacing(kHalfGap);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoScroll(false); // the focused card is scrolled to the middle, animated
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);

    m_scrollAnimation->setDuration(kFocusScrollMilliseconds);
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);

    connect(m_images, &CardImageCache::imageReady, viewport(), qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &ClipboardListView::syncLoadMoreButton);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ClipboardListView::syncLoadMoreButton);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ClipboardListView::syncLoadMoreButton);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { relayoutGrid(); });

    m_skeleton->hide();
    m_empty->hide();
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setMargin(ClipGridGeometry::kInset);
    m_message->hide();
    m_warning->setObjectName(QStringLiteral("listWarning"));
    m_warning->hide();
    relayoutGrid();
    updateOverlays();
}

ClipboardListView::~ClipboardListView() { m_images->waitForDecodes(); }

void ClipboardListView::showState(const ClipboardState::Loaded &state) {
    m_failureText = state.failure ? state.failure->message() : QString();
    showItems(state.items, state.hasMore, state.loading);
}

void ClipboardListView::setNotice(const QString &notice) {
    m_notice = notice;
    updateOverlays();
}

void ClipboardListView::showItems(ClipItemList items, bool hasMore, bool loading) {
    m_message->clear();
    m_loading = loading;
    m_model->setItems(std::move(items));
    m_model->setHasMore(hasMore && m_model->itemCount() > 0);
    updateOverlays();
    takeAutofocus();
}

void ClipboardListView::takeAutofocus() {
    // The first card takes the focus when the grid is first built, and only once the grid is
    // on screen: a page built hidden and then placed loses a focus given before.
    if (m_autofocusDone || m_model->itemCount() == 0 || !isVisible()) return;
    m_autofocusDone = true;
    // A text field that has the focus keeps it (the search field the user types into); the
    // first card is then the current one when Tab reaches the grid.
    const QWidget *focused = window()->focusWidget();
    const bool typing =
        focused && focused != this &&
        (focused->inherits("QLineEdit") || focused->inherits("QTextEdit") || focused->inherits("QPlainTextEdit"));
    // A dialog opened before the grid came up keeps the focus too.
    bool inDialog = false;
    for (const QWidget *w = focused; w && !inDialog; w = w->parentWidget())
        inDialog = qobject_cast<const DialogHost *>(w);
    if (!typing && !inDialog) setFocus(Qt::OtherFocusReason);
    setCurrentIndex(m_model->index(0));
}

void ClipboardListView::showEvent(QShowEvent *event) {
    QListView::showEvent(event);
    takeAutofocus();
}

void ClipboardListView::showMessage(const QString &message) {
    m_loading = false;
    m_model->setItems({});
    m_model->setHasMore(false);
    m_message->setText(message);
    updateOverlays();
}

void ClipboardListView::setMaxCellWidth(int width) {
    m_maxCellWidth = width;
    m_grid = {};
    relayoutGrid();
}

void ClipboardListView::setEmptyText(std::function<QString()> text) {
    m_emptyText = std::move(text);
    m_empty->messageLabel()->setText(m_emptyText());
}

void ClipboardListView::focusFirstCard() {
    if (m_model->itemCount() == 0) return;
    setCurrentIndex(m_model->index(0));
    setFocus(Qt::OtherFocusReason);
}

void ClipboardListView::setSmartPasteAvailable(bool available) {
    m_delegate->setSmartPaste(available);
    viewport()->update();
}

void ClipboardListView::setSignedIn(bool signedIn) {
    m_delegate->setSignedIn(signedIn);
    viewport()->update();
}

LoadMoreButton *ClipboardListView::loadMoreButton() const {
    if (!m_model->hasMore()) return nullptr;
    return qobject_cast<LoadMoreButton *>(indexWidget(m_model->index(m_model->itemCount())));
}

bool ClipboardListView::isCompactLayout() const { return m_compactWatcher->isCompact(); }

void ClipboardListView::setBottomRoom(int room) {
    if (room == m_bottomRoom) return;
    m_bottomRoom = room;
    updateGeometries();
}

void ClipboardListView::updateGeometries() {
    QListView::updateGeometries();
    if (m_bottomRoom <= 0) return;
    // The scroll range goes on past the last row by the room.
    const int end = contentsSize().height() + m_bottomRoom - viewport()->height();
    if (end > verticalScrollBar()->maximum()) verticalScrollBar()->setMaximum(end);
}

void ClipboardListView::relayoutGrid() {
    // Room for the scroll bar is always kept: it comes and goes with the list's length, and the
    // cells must not outgrow the row when it comes.
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    // The view lays items out in its viewport, a spacing short of the width on the right.
    const int width = contentsRect().width() - barWidth - kHalfGap * 2;
    const bool compact = isCompactLayout();
    const ClipGridGeometry grid = ClipGridGeometry::forWidth(width, compact, m_maxCellWidth);
    // The margins make up the rest of the inset; the cards start below the warning, so it never
    // covers one.
    const QMargins margins(grid.insets.left() - kHalfGap, grid.insets.top() - kHalfGap + m_warningHeight,
                           grid.insets.right() - kHalfGap, grid.insets.bottom() - kHalfGap);
    const bool changed =
        grid.cellSide != m_grid.cellSide || grid.insets != m_grid.insets || compact != m_delegate->isCompact();
    m_grid = grid;
    if (viewportMargins() != margins) setViewportMargins(margins);
    if (!changed) return;
    m_delegate->setCellSize(QSize(grid.cellSide, grid.cellSide));
    m_delegate->setCompact(compact);
    // The cached uniform cell size is dropped only when the layout is redone from scratch.
    setUniformItemSizes(false);
    setUniformItemSizes(true);
    scheduleDelayedItemsLayout();
    if (LoadMoreButton *button = loadMoreButton()) button->setFixedSize(grid.cellSide, grid.cellSide);
}

void ClipboardListView::updateOverlays() {
    const bool message = !m_message->text().isEmpty();
    const bool empty = m_model->itemCount() == 0 && !message;
    QStringList warnings;
    if (!m_notice.isEmpty()) warnings << m_notice;
    if (!m_failureText.isEmpty()) warnings << m_failureText;
    int warningHeight = 0;
    if (!warnings.isEmpty()) {
        m_warning->textLabel()->setText(warnings.join(QLatin1Char('\n')));
        const int width = qMax(0, contentsRect().width() - kHalfGap * 4);
        warningHeight = m_warning->heightForWidth(width);
        if (warningHeight < 0) warningHeight = m_warning->sizeHint().height();
        m_warning->setGeometry(contentsRect().left() + kHalfGap * 2, contentsRect().top() + kHalfGap * 2, width,
                               warningHeight);
        warningHeight += kHalfGap * 4;
    }
    if (warningHeight != m_warningHeight) {
        m_warningHeight = warningHeight;
        relayoutGrid();
    }
    m_warning->setVisible(!warnings.isEmpty());
    QRect area = contentsRect();
    area.setTop(area.top() + warningHeight);
    m_skeleton->setGeometry(area);
    m_empty->setGeometry(area);
    m_message->setGeometry(area);
    m_skeleton->setVisible(empty && m_loading);
    // A failed load is not an empty history.
    m_empty->setVisible(empty && !m_loading && m_failureText.isEmpty());
    m_message->setVisible(message);
    if (m_warning->isVisible()) m_warning->raise();
    if (m_skeleton->isVisible()) m_skeleton->raise();
    if (m_empty->isVisible()) m_empty->raise();
    if (m_message->isVisible()) m_message->raise();
}

void ClipboardListView::syncLoadMoreButton() {
    if (!m_model->hasMore() || loadMoreButton()) return;
    auto *button = new LoadMoreButton;
    button->setFixedSize(m_grid.cellSide, m_grid.cellSide);
    connect(button, &QAbstractButton::clicked, this, &ClipboardListView::loadMoreRequested);
    setIndexWidget(m_model->index(m_model->itemCount()), button);
}

void ClipboardListView::resizeEvent(QResizeEvent *event) {
    QListView::resizeEvent(event);
    relayoutGrid();
    updateOverlays();
}

void ClipboardListView::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    if (event->matches(QKeySequence::Copy)) {
        // Not the item view's own copy of the card's text: a card reaches the clipboard only
        // through its actions, and Ctrl+C belongs to the window.
        event->ignore();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        // The keyboard's right click: the focused card's menu, at the card.
        const ClipboardItem *item = currentIndex().isValid() ? m_model->itemAt(currentIndex().row()) : nullptr;
        if (item) {
            const QRect card = visualRect(currentIndex());
            Q_EMIT contextMenuRequested(*item, viewport()->mapToGlobal(card.center()));
        }
        event->accept();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentIndex().isValid()) {
        const int row = currentIndex().row();
        if (m_model->isLoadMoreRow(row))
            Q_EMIT loadMoreRequested();
        else if (const ClipboardItem *item = m_model->itemAt(row))
            Q_EMIT cardActivated(*item);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void ClipboardListView::contextMenuEvent(QContextMenuEvent *event) {
    // The Menu key's own event comes before its key press, which opens the menu.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        event->accept();
        return;
    }
    QListView::contextMenuEvent(event);
}

void ClipboardListView::mousePressEvent(QMouseEvent *event) {
    m_pressedIndex = indexAt(event->position().toPoint());
    // A press makes the card under the pointer current without moving the grid: scrolled, the
    // grid would carry another card under the pointer before the button comes up.
    const bool autoScrolls = hasAutoScroll();
    setAutoScroll(false);
    m_pointerSelecting = true;
    QListView::mousePressEvent(event);
    m_pointerSelecting = false;
    setAutoScroll(autoScrolls);
}

void ClipboardListView::mouseDoubleClickEvent(QMouseEvent *event) {
    // A double click is two clicks; the second press starts a click of its own.
    mousePressEvent(event);
}

void ClipboardListView::mouseReleaseEvent(QMouseEvent *event) {
    QListView::mouseReleaseEvent(event);
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    const bool sameCard = index.isValid() && index == QModelIndex(m_pressedIndex);
    m_pressedIndex = QPersistentModelIndex();
    if (!sameCard) return;
    const ClipboardItem *item = m_model->itemAt(index.row());
    if (!item) return;
    if (event->button() == Qt::RightButton) {
        Q_EMIT contextMenuRequested(*item, event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton) {
        handleCardClick(index, point);
    }
}

void ClipboardListView::handleCardClick(const QModelIndex &index, const QPoint &viewportPoint) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    const Opt<ClipCardLayout> layout = m_delegate->cardLayout(option, index);
    const ClipboardItem item = *m_model->itemAt(index.row());
    if (!layout) return;
    int action = -1;
    switch (layout->hitAt(QPointF(viewportPoint), &action)) {
    case CardHit::none:
        return;
    case CardHit::quickAction:
        if (layout->quickActions[action].action == CardQuickAction::callPhone)
            Q_EMIT callPhoneRequested(item);
        else
            Q_EMIT openUrlRequested(item);
        return;
    case CardHit::download:
        Q_EMIT downloadRequested(item);
        return;
    case CardHit::syncButton: {
        ClipboardItem asked = item.copyWith({.userIntent = true});
        asked.id = item.id;
        Q_EMIT syncRequested(asked);
        return;
    }
    case CardHit::card:
        Q_EMIT cardActivated(item);
        return;
    }
}

void ClipboardListView::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QListView::currentChanged(current, previous);
    if (current.isValid() && hasFocus() && !m_pointerSelecting) scrollToCentred(current);
}

void ClipboardListView::focusInEvent(QFocusEvent *event) {
    QListView::focusInEvent(event);
    if (currentIndex().isValid() && event->reason() != Qt::MouseFocusReason) scrollToCentred(currentIndex());
}

void ClipboardListView::changeEvent(QEvent *event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_empty->messageLabel()->setText(m_emptyText());
        viewport()->update();
    }
}

void ClipboardListView::scrollToCentred(const QModelIndex &index) {
    QScrollBar *bar = verticalScrollBar();
    m_scrollAnimation->stop();
    const int from = bar->value();
    scrollTo(index, QAbstractItemView::PositionAtCenter);
    const int to = bar->value();
    if (from == to) return;
    bar->setValue(from);
    m_scrollAnimation->setStartValue(from);
    m_scrollAnimation->setEndValue(to);
    m_scrollAnimation->start();
}

void ClipboardListView::wheelEvent(QWheelEvent *event) {
    if (event->angleDelta().y() > 0 && verticalScrollBar()->value() == verticalScrollBar()->minimum())
        emit refreshRequested();
    QListView::wheelEvent(event);
}

} // namespace quillet
