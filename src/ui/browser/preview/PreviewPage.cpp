/*
 * Puts the preview together: the content with the actions bar floating over it, and the details
 * panel beside it in the wide layout or below it in the compact one. PreviewPage needs the item at
 * hand, and its ways of closing meet in closePreview(), which passes the request on once.
 * PreviewRoutePage starts from an id instead: it shows a spinner, reads the item asynchronously,
 * and builds a PreviewPage inside itself when both the item and the layout are known. Callbacks
 * that may outlive a widget hold it through a QPointer.
 */
#include "PreviewPage.h"

#include "EditDetailsPanel.h"
#include "PreviewActionsBar.h"
#include "PreviewContent.h"
#include "base/icons/AppIcon.h"
#include "base/layout/CompactLayout.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "store/repository/ClipCollectionRepository.h"
#include "ui/browser/actions/DesktopOpener.h"
#include "ui/browser/actions/ItemFileActions.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/ProgressSpinner.h"
#include "ui/common/TextStyles.h"
#include "ui/common/ThemeColors.h"
#include "ui/common/UnsavedEdits.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillet {

namespace {

constexpr int kCompactContentHeight = 400;
constexpr int kCompactPanelMaxHeight = 550;

} // namespace

// Creates the content, the bar and the panel first, without parents, and then lays them out for
// one of the two layouts. The choice between wide and compact is fixed for the page's lifetime.
PreviewPage::PreviewPage(ClipboardItem item, bool compact, PreviewServices services, QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_compact(compact), m_services(std::move(services)) {
    setObjectName(QStringLiteral("PreviewPage"));
    PreviewCallbacks callbacks;
    // The callback holds its own copy of the item and of the opener, so it does not depend on the
    // page still existing.
    const ClipboardItem shown = m_item;
    std::shared_ptr<DesktopOpener> opener = m_services.actions.opener;
    callbacks.openItem = [shown, opener] { openWithSystemApp(shown, desktopOpener(opener)); };
    m_content = previewContentFor(m_item, m_compact, callbacks);
    m_bar = new PreviewActionsBar(m_item, m_services.actions, [this] { closePreview(); });

    auto holder = m_services.actions.offline;
    const qint64 id = m_item.id;
    EditDetailsPanel::Actions panelActions;
    // Captures the holder and the id by value. The save is started before the page closes, since
    // closing may take the panel with it.
    panelActions.onSave = [this, holder, id](ItemDetailsEdit edit) {
        // Not waited for; the list follows the holder's states.
        saveItemDetails(holder, id, std::move(edit));
        closePreview();
    };
    panelActions.onCancel = [this] { closePreview(); };
    m_panel = new EditDetailsPanel(m_item, m_compact, panelActions);
    if (m_services.collectionRow) {
        // The row's callback can fire after the panel is gone, for instance from a chooser still
        // open, so it checks a guarded pointer.
        QPointer<EditDetailsPanel> panel(m_panel);
        m_panel->setCollectionRow(m_services.collectionRow(m_item, [panel](Opt<qint64> id, Opt<qint64> serverId) {
            if (panel) panel->setCollection(std::move(id), std::move(serverId));
        }));
    } else {
        // Without a row to choose a collection, the panel just shows the name of the current one.
        readCollectionName();
    }

    // The box that holds the content and lays the bar over its bottom edge.
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("previewBox"));
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(m_content);
    // The bar is deliberately kept out of boxLayout, which would put it below the content. As a
    // plain child it can overlap the content, but it must be positioned by hand in placeBar().
    m_bar->setParent(box);
    m_bar->raise();
    box->installEventFilter(this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (!m_compact) {
        setMaximumSize(kPreviewDialogSize);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // The content and the panel side have the same stretch, so they share the width evenly.
        row->addWidget(box, 1);
        auto *right = new QWidget;
        auto *rightLayout = new QVBoxLayout(right);
        rightLayout->setContentsMargins(16, 16, 16, 16);
        rightLayout->addWidget(m_panel);
        row->addWidget(right, 1);
        outer->addLayout(row);
        // The title, the close button and the scroll area that follow belong to the compact layout
        // alone.
        return;
    }

    auto *top = new QWidget;
    top->setObjectName(QStringLiteral("previewTopBar"));
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(16, 8, 12, 8);
    m_title = plainLabel(QCoreApplication::translate("PreviewPage", "Preview"), top);
    m_title->setFont(textstyle::headlineSmall(font()));
    topRow->addWidget(m_title);
    topRow->addStretch(1);
    m_closeButton = new QToolButton(top);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setIcon(appIcon(IconId::close, palette().color(QPalette::WindowText), 24));
    m_closeButton->setIconSize(QSize(24, 24));
    m_closeButton->setToolTip(QCoreApplication::translate("PreviewPage", "Close"));
    connect(m_closeButton, &QToolButton::clicked, this, [this] {
        QPointer<PreviewPage> self(this);
        // Closing goes through the check for unsaved edits, and the continuation may run later,
        // hence the guarded pointer. Save and cancel in the panel call closePreview() directly.
        leaveDiscardingEdits(m_panel, [self] {
            if (self) self->closePreview();
        });
    });
    topRow->addWidget(m_closeButton);
    outer->addWidget(top);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    // Inside a scrolling column nothing gives the box a height to fill, so it gets a fixed one;
    // longer text scrolls within its own view.
    box->setFixedHeight(kCompactContentHeight);
    columnLayout->addWidget(box);
    auto *panelBox = new QWidget;
    panelBox->setMaximumHeight(kCompactPanelMaxHeight);
    auto *panelLayout = new QVBoxLayout(panelBox);
    panelLayout->setContentsMargins(16, 16, 16, 16);
    panelLayout->addWidget(m_panel);
    columnLayout->addWidget(panelBox);
    columnLayout->addStretch(1);
    scroll->setWidget(column);
    outer->addWidget(scroll, 1);
}

// The compact page lets its layout decide, while the wide one asks for the dialog's fixed size.
QSize PreviewPage::sizeHint() const { return m_compact ? QWidget::sizeHint() : kPreviewDialogSize; }

// Installed on the box alone, so `watched` is the box. The event is passed on, because the box
// must still handle it itself.
bool PreviewPage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) placeBar(static_cast<QWidget *>(watched));
    return QWidget::eventFilter(watched, event);
}

void PreviewPage::placeBar(QWidget *box) {
    // Wide: 5 from the left, right and bottom; compact: 20 from the sides, 5 from the bottom.
    const int side = m_compact ? 20 : 5;
    const int height = m_bar->sizeHint().height();
    // The bar takes its preferred width unless the sides leave less. In a compact box 360 wide the
    // limit is 360 - 40 = 320; a bar that wants 220 gets it and starts at (360 - 220) / 2 = 70.
    const int width = std::min(box->width() - 2 * side, std::max(m_bar->sizeHint().width(), 0));
    const int left = (box->width() - width) / 2;
    // The top is counted from the bottom edge: a box 400 high and a bar 54 high give 400 - 5 - 54
    // = 341.
    m_bar->setGeometry(left, box->height() - 5 - height, width, height);
    m_bar->raise();
}

void PreviewPage::paintEvent(QPaintEvent *) {
    if (m_compact) return;
    // The wide page's corners are clipped to 12.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(shape, palette().color(QPalette::Window));
}

// Does nothing for an item outside any collection or when no repository was supplied.
void PreviewPage::readCollectionName() {
    if (!m_item.collectionId || !m_services.collections) return;
    QPointer<EditDetailsPanel> panel(m_panel);
    // Panel, repository and id are parameters, not captures, so they survive the suspension in the
    // coroutine's frame. The shared pointer keeps the repository alive until the answer arrives.
    [](QPointer<EditDetailsPanel> panel, std::shared_ptr<ClipCollectionRepository> collections,
       qint64 id) -> QCoro::Task<void> {
        const Result<Opt<ClipCollection>> found = co_await collections->getCollectionById(id);
        // The panel may have been destroyed during the wait. A failed read or an unknown id leaves
        // it as it was.
        if (!panel || found.isFailure() || !found.value()) co_return;
        panel->showCollection(found.value()->emoji, found.value()->title);
    }(panel, m_services.collections, *m_item.collectionId);
}

// Several paths can ask to close, such as the bar after a delete and the panel's cancel. The flag
// is set before the callback runs, so even a nested call does not close twice.
void PreviewPage::closePreview() {
    if (m_closed) return;
    m_closed = true;
    if (m_services.close) m_services.close();
}

// The read may finish before the first show or after it. Both ends call showItem(), and whichever
// comes last builds the page.
PreviewRoutePage::PreviewRoutePage(qint64 id, PreviewServices services, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)) {
    setObjectName(QStringLiteral("PreviewRoutePage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_spinner = new ProgressSpinner(40, 4.0, this);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);

    QPointer<PreviewRoutePage> self(this);
    auto holder = m_services.actions.offline;
    if (!holder) return;
    [](QPointer<PreviewRoutePage> self, std::shared_ptr<OfflinePersistanceHolder> holder,
       qint64 id) -> QCoro::Task<void> {
        const Opt<ClipboardItem> item = co_await holder->getItemById(id);
        // The page may have been closed while the item was being read, and then no member may be
        // touched.
        if (!self) co_return;
        self->m_read = true;
        self->m_item = item;
        self->showItem();
    }(self, holder, id);
}

QSize PreviewRoutePage::sizeHint() const {
    // Before the first show the layout is not yet known and counts as wide.
    return m_compact.value_or(false) ? QWidget::sizeHint() : kPreviewDialogSize;
}

void PreviewRoutePage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The window's real width is known from the first show on, not in the constructor. It is read
    // once, so showing the page again or resizing the window does not switch the layout.
    if (!m_compact) {
        m_compact = isCompactWidth(window()->width());
        if (!*m_compact) setMaximumSize(kPreviewDialogSize);
    }
    showItem();
}

void PreviewRoutePage::showItem() {
    // Waits until the item and the layout are both there. The check of m_page keeps a repeated
    // show from building a second page, so itemShown is emitted at most once.
    if (m_page || !m_item || !m_compact) return;
    m_spinner->hide();
    layout()->removeWidget(m_spinner);
    m_page = new PreviewPage(*m_item, *m_compact, m_services, this);
    // Added without an alignment, unlike the spinner, so the page fills the whole area.
    layout()->addWidget(m_page);
    m_page->show();
    emit itemShown();
}

} // namespace quillet
