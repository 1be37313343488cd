/*
 * Shows the holder's collections as a grid of tiles, or a spinner, an error or an empty view in
 * its place. State changes come in through a listener to showState, which picks the stacked view
 * and passes a loaded list to showTiles. That method reuses tiles by collection id, while relayout
 * and placeTiles fit them to the window width. A refresh asks the holder to load again and leaves
 * the result to the same listener.
 */
#include "CollectionsPage.h"

#include "ClipCollectionHolder.h"
#include "CollectionGrid.h"
#include "CollectionTile.h"
#include "CollectionsRegistration.h"
#include "NoCollectionsView.h"
#include "base/router/AppRoutes.h"
#include "base/router/Router.h"
#include "cloud/auth/AuthHolder.h"
#include "ui/browser/frame/AppScaffold.h"
#include "ui/common/AppMessenger.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/ProTipCard.h"
#include "ui/common/ProgressSpinner.h"
#include "ui/common/ResponsiveCard.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace quillet {

namespace {
void goWithId(const QString &route, const QString &id) {
    if (Router *router = appRouter()) router->go(route, {{QStringLiteral("id"), id}});
}
} // namespace

QString CollectionsPage::proTipText() {
    return tr("To ensure your important clips are always available regardless of time, across all your devices, "
              "save them in a collection!");
}

CollectionsPage::CollectionsPage(Services services, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)) {
    setObjectName(QStringLiteral("CollectionsPage"));
    // A callback left unset navigates by route instead. Creating shares the edit route, with the
    // word "new" in place of a numeric id.
    if (!m_services.openCollection)
        m_services.openCollection = [](qint64 id) { goWithId(routes::collectionDetail, QString::number(id)); };
    if (!m_services.editCollection)
        m_services.editCollection = [](qint64 id) { goWithId(routes::createEditCollection, QString::number(id)); };
    if (!m_services.createCollection)
        m_services.createCollection = [] { goWithId(routes::createEditCollection, QStringLiteral("new")); };

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_proTip = new ProTipCard(proTipText());
    column->addWidget(m_proTip);

    m_stack = new QStackedWidget;
    m_spinner = new ProgressSpinner(40, 2.5);
    auto *spinnerBox = new QWidget;
    auto *spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_error = plainLabel();
    m_error->setObjectName(QStringLiteral("collectionsError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_empty = new NoCollectionsView([this] { m_services.createCollection(); });

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("collectionsGrid"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridHost = new QWidget;
    auto *gridColumn = new QVBoxLayout(m_gridHost);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    m_refreshIndicator = new ProgressSpinner(24, 2.5);
    m_refreshIndicator->setVisible(false);
    gridColumn->addSpacing(0);
    gridColumn->addWidget(m_refreshIndicator, 0, Qt::AlignHCenter);
    m_grid = new QGridLayout;
    m_grid->setSpacing(0);
    gridColumn->addLayout(m_grid);
    gridColumn->addStretch();
    m_scroll->setWidget(m_gridHost);
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_gridHost->setAutoFillBackground(false);

    // The order fixes the indices showState uses: 0 spinner, 1 error, 2 empty view, 3 grid.
    m_stack->addWidget(spinnerBox);
    m_stack->addWidget(m_error);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_scroll);
    column->addWidget(new ResponsiveCard(m_stack), 1);

    AppScaffold::Fields fields;
    fields.tab = ShellTab::collections;
    fields.body = body;
    m_scaffold = new AppScaffold(std::move(fields), m_services.frame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);

    m_tileActions.open = [this](const ClipCollection &c) { m_services.openCollection(c.id); };
    m_tileActions.edit = [this](const ClipCollection &c) { m_services.editCollection(c.id); };
    auto holder = m_services.collections;
    // Captures the holder and not the page, so a deletion under way does not depend on the page
    // still existing.
    m_tileActions.remove = [holder](const ClipCollection &c) {
        // State is passed as parameters because the coroutine frame keeps those, whereas captures
        // would die with the temporary lambda at the first suspension.
        [](std::shared_ptr<ClipCollectionHolder> holder, ClipCollection c) -> QCoro::Task<void> {
            const Opt<Failure> failure = co_await holder->deleteCollection(std::move(c));
            if (failure) showFailureSnackbar(*failure);
        }(holder, c);
    };

    m_listListener = m_services.collections->listen(
        [this](const ClipCollectionState &, const ClipCollectionState &now) { showState(now); });
    if (m_services.auth) {
        m_authListener = m_services.auth->listen([this](const AuthState &, const AuthState &) { followAccount(); });
    }
    if (m_services.sync) {
        m_syncListener = m_services.sync->listen([this](const SyncManagerState &, const SyncManagerState &now) {
            if (now.is<SyncManagerState::CollectionSynced>()) refresh();
        });
    }
    // The present states are applied once here, last, because tiles copy m_tileActions when they
    // are created.
    followAccount();
    showState(m_services.collections->state());
}

CollectionsPage::~CollectionsPage() = default;

QWidget *CollectionsPage::currentView() const { return m_stack->currentWidget(); }

void CollectionsPage::refresh() {
    m_refreshIndicator->setVisible(true);
    auto task = m_services.collections->load(true);
    Q_UNUSED(task);
}

void CollectionsPage::followAccount() {
    const bool local = m_services.auth && m_services.auth->state().is<AuthState::LocalAuthenticated>();
    m_proTip->setVisible(!local);
}

void CollectionsPage::showState(const ClipCollectionState &state) {
    if (!state.is<ClipCollectionState::Initial>()) m_refreshIndicator->setVisible(false);
    if (state.is<ClipCollectionState::Initial>()) {
        // A reload keeps the old tiles on screen. isVisible() is true only while the grid page
        // itself is showing, so from the error view a reload shows the spinner instead.
        m_stack->setCurrentIndex(m_refreshIndicator->isVisible() && !m_shown.isEmpty() ? 3 : 0);
    } else if (state.is<ClipCollectionState::Error>()) {
        m_error->setText(state.as<ClipCollectionState::Error>()->failure.message());
        m_stack->setCurrentIndex(1);
    } else if (state.as<ClipCollectionState::Loaded>()->collections.isEmpty()) {
        showTiles({});
        m_stack->setCurrentIndex(2);
    } else {
        showTiles(state.as<ClipCollectionState::Loaded>()->collections);
        m_stack->setCurrentIndex(3);
    }
}

void CollectionsPage::showTiles(const QList<ClipCollection> &collections) {
    // An unchanged list leaves the tiles alone, also when it returns after an error, since the
    // error branch keeps both m_shown and the tiles.
    if (collections == m_shown && collections.size() == m_tiles.size()) return;
    m_shown = collections;
    // The tile that has the focus and goes (a deleted collection) hands it to the tile that
    // takes its place, so the keys keep working.
    const QWidget *focused = QApplication::focusWidget();
    qsizetype focusedAt = -1;
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        if (focused && (m_tiles[i] == focused || m_tiles[i]->isAncestorOf(focused))) focusedAt = i;
    // Indexes the present tiles by id and keeps one for each; a second tile with the same id is
    // deleted.
    QHash<qint64, CollectionTile *> kept;
    for (CollectionTile *tile : std::as_const(m_tiles)) {
        if (kept.contains(tile->collection().id)) {
            m_grid->removeWidget(tile);
            delete tile;
        } else {
            kept.insert(tile->collection().id, tile);
        }
    }
    const CollectionGridLayout layout = collectionGridLayout(window()->width());
    QList<CollectionTile *> next;
    next.reserve(collections.size());
    for (const ClipCollection &c : collections) {
        // take() removes the entry, so a tile is used once and an id that occurs twice gets a new
        // tile the second time. What stays in the hash afterwards has no collection any more.
        CollectionTile *tile = kept.take(c.id);
        if (!tile) {
            tile = new CollectionTile(c, m_tileActions, layout.cornerRadius, m_gridHost);
            tile->setFixedHeight(layout.rowHeight);
        } else if (!(tile->collection() == c)) {
            tile->setCollection(c);
        }
        next << tile;
    }
    for (CollectionTile *gone : std::as_const(kept)) {
        m_grid->removeWidget(gone);
        delete gone;
    }
    // Compares pointers, so an edit within a tile places nothing again, while adding, removing or
    // reordering does.
    const bool moved = next != m_tiles;
    m_tiles = std::move(next);
    if (moved) placeTiles();
    relayout();
    // A null focus widget means the focused tile was deleted. If it was at index 2 of three,
    // min(2, 1) picks the new last tile. With none left, the empty view is shown first so that its
    // button can take the focus.
    if (focusedAt >= 0 && !QApplication::focusWidget()) {
        if (!m_tiles.isEmpty())
            m_tiles[std::min(focusedAt, m_tiles.size() - 1)]->setFocus(Qt::OtherFocusReason);
        else {
            m_stack->setCurrentWidget(m_empty);
            m_empty->createButton()->setFocus(Qt::OtherFocusReason);
        }
    }
    takeAutofocus();
}

// Called after tiles are built and when the page is shown, since either may come first. The flag
// makes it happen once, so later reloads do not pull the focus away.
void CollectionsPage::takeAutofocus() {
    // The first tile takes the focus when the grid is first built, once it is on screen.
    if (m_autofocusDone || m_tiles.isEmpty() || !isVisible()) return;
    m_autofocusDone = true;
    m_tiles.first()->setFocus();
}

void CollectionsPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    takeAutofocus();
}

void CollectionsPage::relayout() {
    const CollectionGridLayout layout = collectionGridLayout(window()->width());
    m_gridHost->layout()->setContentsMargins(layout.padding);
    for (CollectionTile *tile : m_tiles) tile->setCornerRadius(layout.cornerRadius);
    // Within the same column count a resize changes only margins and corners.
    if (layout.columns == m_columns) return;
    m_columns = layout.columns;
    // All three columns are set, so going from 3 to 1 clears the stretch of columns 1 and 2, which
    // would otherwise still take width.
    for (int column = 0; column < 3; ++column) m_grid->setColumnStretch(column, column < m_columns ? 1 : 0);
    placeTiles();
}

void CollectionsPage::placeTiles() {
    // Without a column count the divisions below would fail; relayout places the tiles once it has
    // set one. With 2 columns, the tile at index 3 lands in row 1, column 1.
    if (m_columns <= 0) return;
    for (CollectionTile *tile : std::as_const(m_tiles)) m_grid->removeWidget(tile);
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_grid->addWidget(m_tiles[i], int(i / m_columns), int(i % m_columns));
}

bool CollectionsPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::Resize) relayout();
        // Pulling down at the top of the list: the wheel or touchpad going further up.
        if (event->type() == QEvent::Wheel) {
            auto *wheel = static_cast<QWheelEvent *>(event);
            // The visible indicator blocks further wheel steps from starting another load. The
            // event is not consumed, so scrolling goes on as usual.
            if (wheel->angleDelta().y() > 0 && m_scroll->verticalScrollBar()->value() == 0 &&
                !m_refreshIndicator->isVisible() && m_services.collections->state().is<ClipCollectionState::Loaded>())
                refresh();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quillet
