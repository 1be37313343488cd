#pragma once

#include "model/state/Subscription.h"

#include "model/state/CollectionStates.h"
#include "model/state/PersistenceStates.h"
#include "model/state/StateHolder.h"
#include "ui/browser/actions/CardActions.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QStackedWidget;

namespace quillet {

class AppConfigHolder;
class ClipboardListView;
class CollectionClipsHolder;
class CollectionDetailListeners;
class EmptyPlaceholder;
class OfflinePersistanceHolder;
class PageAppBar;

// One collection's items: an app bar with the emoji, " • " and the title as the collection was
// when the page opened, over the home grid's cards of the collection, newest first. The grid
// shows a skeleton while a page is read, the failure's message in place of the list, and
// "No Results were found" for none. The first page is read when the page is built.
class CollectionDetailPage : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<CollectionClipsHolder> clips;
        std::shared_ptr<OfflinePersistanceHolder> offline;
        // The cloud persistence states, when there is a cloud.
        std::shared_ptr<StateHolder<CloudPersistanceState>> cloud;
        std::shared_ptr<AppConfigHolder> config;
        // The back button; none without it.
        std::function<void()> back;
    };

    static QString titleFor(const ClipCollection &collection);

    explicit CollectionDetailPage(Services services, QWidget *parent = nullptr);
    ~CollectionDetailPage() override;

    PageAppBar *appBar() const { return m_appBar; }
    ClipboardListView *listView() const { return m_view; }
    QLabel *errorLabel() const { return m_error; }
    EmptyPlaceholder *emptyPlaceholder() const { return m_empty; }
    QWidget *currentView() const;
    CollectionClipsHolder &clips() const { return *m_services.clips; }

    void setCardActions(CardActions actions);

private:
    void showState(const CollectionClipsState &state);

    Services m_services;
    PageAppBar *m_appBar;
    QStackedWidget *m_stack;
    ClipboardListView *m_view;
    QLabel *m_error;
    EmptyPlaceholder *m_empty;
    std::unique_ptr<CollectionDetailListeners> m_listeners;
    CardActions m_cardActions;
    Subscription m_clipsListener;
};

} // namespace quillet
