#pragma once

#include "model/state/PersistenceStates.h"
#include "model/state/StateHolder.h"
#include "model/state/Subscription.h"
#include "ui/browser/actions/CardActions.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace quillet {

class AppConfigHolder;
class AppScaffold;
class AuthHolder;
class ClipboardHolder;
class ClipboardListView;
class HomeListeners;
class OfflinePersistanceHolder;
class SyncManagerHolder;

// The home tab: the history as a grid of cards in the page frame. It loads the first page
// when it is built; captures, edits and deletions reach it through its listeners. A card
// chosen by click or Enter is decrypted, downloaded, pasted or copied (onCardTap); a right
// click opens the card's menu at the pointer. Whenever its window is shown or activated again
// (summoned by the hotkey, the tray or a link) the newest card has the keyboard focus, so
// Enter picks it.
class HomePage : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<ClipboardHolder> list;
        std::shared_ptr<OfflinePersistanceHolder> offline;
        std::shared_ptr<AuthHolder> auth;
        std::shared_ptr<AppConfigHolder> config;
        // The pull sync: the sync button, pulling the list down and the list's reloads after
        // a pass. Optional.
        std::shared_ptr<SyncManagerHolder> sync;
        // The cloud persistence states (transfers, failures), when there is a cloud.
        std::shared_ptr<StateHolder<CloudPersistanceState>> cloud;
    };

    explicit HomePage(Services services, QWidget *parent = nullptr);
    ~HomePage() override;

    ClipboardListView *listView() const { return m_view; }
    AppScaffold *scaffold() const { return m_scaffold; }
    ClipboardHolder &list() const { return *m_services.list; }
    HomeListeners *listeners() const { return m_listeners.get(); }

    // Pulling the list down: a manual sync with feedback, unless one from here still runs.
    void pullToRefresh();

    // What the cards' taps and menu entries call. The offline holder and the paste into the
    // last window are filled in when not given; by default only they are there.
    void setCardActions(CardActions actions);
    const CardActions &cardActions() const { return m_cardActions; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followLayout(bool compact);
    void followAccount();

    Services m_services;
    ClipboardListView *m_view;
    AppScaffold *m_scaffold;
    std::unique_ptr<HomeListeners> m_listeners;
    CardActions m_cardActions;
    std::shared_ptr<bool> m_pulling = std::make_shared<bool>(false);
    // The window the page is shown in, watched for being shown again.
    QPointer<QWidget> m_window;
    // A dialog of the program's own (a save dialog, a message box) blocked the window: its
    // next activation is the return from it, not a summons, and the focused card stays.
    bool m_backFromDialog = false;
    Subscription m_listListener;
    Subscription m_authListener;
};

} // namespace quillet
