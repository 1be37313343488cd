/*
 * Shows a collection's items by switching a stack between the card grid, an error text and an
 * empty placeholder. The constructor builds the widgets, subscribes to the clips holder and starts
 * the first load; from then on showState() follows the holder's states. Scrolling asks the holder
 * for more, and edits made elsewhere come in through the listeners, which change the same holder.
 */
#include "CollectionDetailPage.h"

#include "CollectionClipsHolder.h"
#include "CollectionDetailListeners.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/browser/actions/CardGridActions.h"
#include "ui/browser/dnd/DraggableClip.h"
#include "ui/browser/list/ClipboardListView.h"
#include "ui/common/AppMessenger.h"
#include "ui/common/EmptyPlaceholder.h"
#include "ui/common/PageAppBar.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/ResponsiveCard.h"
#include "ui/window/WindowFrameState.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillet {

QString CollectionDetailPage::titleFor(const ClipCollection &collection) {
    // An emoji "📚" and the title "Books" give "📚 • Books"; without an emoji the separator still
    // leads the text.
    return collection.emoji + QStringLiteral(" • ") + collection.title;
}

CollectionDetailPage::CollectionDetailPage(Services services, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)) {
    setObjectName(QStringLiteral("CollectionDetailPage"));
    // An empty set still goes through withDefaultCardActions(), so the defaults are in place
    // before the grid is connected.
    setCardActions({});
    m_appBar = new PageAppBar(titleFor(m_services.clips->collection()), m_services.back);

    m_stack = new QStackedWidget;
    m_view = new ClipboardListView;
    // The collection's cards go out to other programs as the home grid's do while "Drag &
    // Drop" is on.
    if (m_services.config) new DraggableClip(m_view, m_services.config, this);
    m_error = plainLabel();
    m_error->setObjectName(QStringLiteral("collectionClipsError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_empty = new EmptyPlaceholder(tr("No Results were found"));
    m_stack->addWidget(m_view);
    m_stack->addWidget(m_error);
    m_stack->addWidget(m_empty);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(new ResponsiveCard(m_stack, QMargins(12, 0, 12, 0)), 1);

    // The listeners share the page's clips holder, so a deletion or save comes back to the page as
    // a state through the subscription below.
    m_listeners = std::make_unique<CollectionDetailListeners>(
        m_services.clips, ItemListSources{m_services.offline, m_services.cloud, nullptr},
        [](const Failure &failure) { showFailureSnackbar(failure); });
    m_clipsListener = m_services.clips->listen(
        [this](const CollectionClipsState &, const CollectionClipsState &now) { showState(now); });
    connect(m_view, &ClipboardListView::loadMoreRequested, this, [this] { m_services.clips->load(); });
    // The grid gets a function that reads m_cardActions, not a copy, so actions set later through
    // setCardActions() apply without connecting again.
    connectCardGrid(m_view, {[this]() -> const CardActions & { return m_cardActions; }, m_services.config});

    showState(m_services.clips->state());
    // Not awaited: the outcome arrives through the subscription made above. A holder that already
    // has results reads its next page here, if there is one.
    m_services.clips->load();
}

// Defined here because the unique_ptr needs the full CollectionDetailListeners type to delete it,
// and the header just declares that class.
CollectionDetailPage::~CollectionDetailPage() = default;

QWidget *CollectionDetailPage::currentView() const { return m_stack->currentWidget(); }

void CollectionDetailPage::setCardActions(CardActions actions) {
    m_cardActions = withDefaultCardActions(std::move(actions), m_services.offline);
}

void CollectionDetailPage::showState(const CollectionClipsState &state) {
    if (state.is<CollectionClipsState::Error>()) {
        m_error->setText(state.as<CollectionClipsState::Error>()->failure.message());
        m_stack->setCurrentWidget(m_error);
    } else if (state.is<CollectionClipsState::Results>()) {
        const auto &results = *state.as<CollectionClipsState::Results>();
        if (results.results.isEmpty()) {
            m_stack->setCurrentWidget(m_empty);
        } else {
            // The same grid shows items and skeleton; the last argument is false here and true for
            // the skeleton.
            m_view->showItems(results.results, results.hasMore, false);
            m_stack->setCurrentWidget(m_view);
        }
    } else {
        // The skeleton, also while a further page is read.
        m_view->showItems({}, false, true);
        m_stack->setCurrentWidget(m_view);
    }
}

} // namespace quillet
