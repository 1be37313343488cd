#pragma once

#include "model/state/Subscription.h"

#include "CollectionTile.h"
#include "model/state/CollectionStates.h"
#include "model/state/SyncManagerState.h"
#include "ui/browser/frame/FrameActions.h"

#include <QWidget>

#include <memory>

class QGridLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;

namespace quillet {

class AppScaffold;
class AuthHolder;
class ClipCollectionHolder;
class NoCollectionsView;
class ProTipCard;
class ProgressSpinner;

// The collections tab: the pro tip (not in the local mode) over the user's collections as
// tiles in 1, 2 or 3 columns by width, a spinner while the first page loads, the failure's
// message in place of the list, and "No collection found" for none. The page keeps nothing
// of its own: it shows the app-wide holder. Scrolling up past the top, or a collection sync,
// reads the list afresh.
class CollectionsPage : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<ClipCollectionHolder> collections;
        std::shared_ptr<AuthHolder> auth;
        // The sync manager's state, when there is one.
        std::shared_ptr<StateHolder<SyncManagerState>> sync;
        // What the page frame's buttons do.
        FrameActions frame;
        // Where a tile and its "Edit" go; by default through the app's router.
        std::function<void(qint64 id)> openCollection;
        std::function<void(qint64 id)> editCollection;
        std::function<void()> createCollection;
    };

    static QString proTipText();

    explicit CollectionsPage(Services services, QWidget *parent = nullptr);
    ~CollectionsPage() override;

    AppScaffold *scaffold() const { return m_scaffold; }
    ProTipCard *proTip() const { return m_proTip; }
    QList<CollectionTile *> tiles() const { return m_tiles; }
    int columnCount() const { return m_columns; }
    // The widget shown for the current state: spinner, error label, empty view or grid.
    QWidget *currentView() const;
    QLabel *errorLabel() const { return m_error; }
    NoCollectionsView *emptyView() const { return m_empty; }

    // Reads the list afresh, as pulling down does.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showState(const ClipCollectionState &state);
    // Brings the tiles to `collections`: a tile per collection id is kept and shown changed,
    // made for a new one and removed for one that went; the grid is laid out again only when
    // the order changed.
    void showTiles(const QList<ClipCollection> &collections);
    void relayout();
    void placeTiles();
    void followAccount();
    void takeAutofocus();

    Services m_services;
    AppScaffold *m_scaffold;
    ProTipCard *m_proTip;
    QStackedWidget *m_stack;
    ProgressSpinner *m_spinner;
    QLabel *m_error;
    NoCollectionsView *m_empty;
    QScrollArea *m_scroll;
    QWidget *m_gridHost;
    QGridLayout *m_grid;
    ProgressSpinner *m_refreshIndicator;
    QList<CollectionTile *> m_tiles;
    CollectionTile::Actions m_tileActions;
    QList<ClipCollection> m_shown;
    int m_columns = 0;
    int m_width = -1;
    Subscription m_listListener;
    Subscription m_authListener;
    Subscription m_syncListener;
    bool m_autofocusDone = false;
};

} // namespace quillet
