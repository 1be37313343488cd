#include "CollectionDetailPage.h"

#include "CollectionClipsHolder.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "store/settings/AppConfigHolder.h"
#include "ui/browser/actions/ClipCardMenu.h"
#include "ui/browser/list/ClipboardListView.h"
#include "ui/common/AppMessenger.h"
#include "ui/common/ContextMenu.h"
#include "ui/common/EmptyPlaceholder.h"
#include "ui/common/PageAppBar.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/ResponsiveCard.h"
#include "ui/window/WindowFrameState.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillet {

CollectionDetailListeners::CollectionDetailListeners(CollectionClipsHolder &holder,
                                                     std::function<void(const Failure &)> showFailure)
    : m_holder(holder), m_showFailure(std::move(showFailure)) {}

void CollectionDetailListeners::onOfflineState(const OfflinePersistanceState &state) {
    if (const auto *deleted = state.as<OfflinePersistanceState::DeletedItem>())
        m_holder.removeItem(deleted->item);
    else if (const auto *saved = state.as<OfflinePersistanceState::Saved>())
        m_holder.updateItem(saved->item);
}

void CollectionDetailListeners::onCloudState(const CloudPersistanceState &state) {
    using S = CloudPersistanceState;
    if (const auto *s = state.as<S::UploadingFile>()) {
        m_holder.updateItem(s->item);
    } else if (const auto *s = state.as<S::DownloadingFile>()) {
        m_holder.updateItem(s->item);
    } else if (const auto *s = state.as<S::Error>()) {
        if (m_showFailure) m_showFailure(s->failure);
        if (s->item) m_holder.updateItem(*s->item);
    }
}

QString CollectionDetailPage::titleFor(const ClipCollection &collection) {
    return collection.emoji + QStringLiteral(" • ") + collection.title;
}

CollectionDetailPage::CollectionDetailPage(Services services, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)) {
    setObjectName(QStringLiteral("CollectionDetailPage"));
    setCardActions({});
    m_appBar = new PageAppBar(titleFor(m_services.clips->collection()), m_services.back);

    m_stack = new QStackedWidget;
    m_view = new ClipboardListView;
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

    m_listeners = std::make_unique<CollectionDetailListeners>(
        *m_services.clips, [](const Failure &failure) { showFailureSnackbar(failure); });
    m_clipsListener = m_services.clips->listen(
        [this](const CollectionClipsState &, const CollectionClipsState &now) { showState(now); });
    if (m_services.offline) {
        m_offlineListener =
            m_services.offline->listen([this](const OfflinePersistanceState &, const OfflinePersistanceState &now) {
                m_listeners->onOfflineState(now);
            });
    }
    if (m_services.cloud) {
        m_cloudListener =
            m_services.cloud->listen([this](const CloudPersistanceState &, const CloudPersistanceState &now) {
                m_listeners->onCloudState(now);
            });
    }
    if (m_services.config) {
        auto follow = [this] {
            const AppConfig &config = m_services.config->state().config();
            m_smartPasteAvailable = config.smartPaste && config.lastFocusedWindowId.has_value();
            m_view->setSmartPasteAvailable(m_smartPasteAvailable);
        };
        m_configListener =
            m_services.config->listen([follow](const AppConfigState &, const AppConfigState &) { follow(); });
        follow();
    }

    connect(m_view, &ClipboardListView::loadMoreRequested, this, [this] { m_services.clips->load(); });
    connect(m_view, &ClipboardListView::cardActivated, this,
            [this](const ClipboardItem &item) { onCardTap(item, m_smartPasteAvailable, m_view, m_cardActions); });
    connect(m_view, &ClipboardListView::contextMenuRequested, this, &CollectionDetailPage::openCardMenu);
    connect(m_view, &ClipboardListView::downloadRequested, this,
            [this](const ClipboardItem &item) { downloadItemFile(item, m_view, m_cardActions); });
    connect(m_view, &ClipboardListView::syncRequested, this,
            [this](const ClipboardItem &item) { syncItemToCloud(item, m_cardActions); });

    showState(m_services.clips->state());
    m_services.clips->load();
}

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
            m_view->showItems(results.results, results.hasMore, false);
            m_stack->setCurrentWidget(m_view);
        }
    } else {
        // The skeleton, also while a further page is read.
        m_view->showItems({}, false, true);
        m_stack->setCurrentWidget(m_view);
    }
}

void CollectionDetailPage::openCardMenu(const ClipboardItem &item, const QPoint &globalPosition) {
    ContextMenuEntries entries = makeContextMenuEntries(clipCardMenuEntries(item, m_view, m_cardActions));
    showContextMenu(std::move(entries), m_view, globalPosition);
}

} // namespace quillet
