#pragma once

#include "model/state/PersistenceStates.h"
#include "model/state/StateHolder.h"
#include "model/state/Subscription.h"

#include "ui/browser/actions/CardActions.h"

#include <QWidget>

#include <memory>

namespace quillet {

class AppConfigHolder;
class AppScaffold;
class AuthHolder;
class ClipSearchBar;
class OfflinePersistanceHolder;
class SearchHolder;
class SearchResultsView;

// The search tab: the page frame with the search bar in a header 62 high over the results.
// Each visit has a search holder of its own, so it starts with an empty bar and a new listing.
// Cards do what the home grid's cards do.
class SearchPage : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<SearchHolder> search;
        std::shared_ptr<OfflinePersistanceHolder> offline;
        std::shared_ptr<AuthHolder> auth;
        std::shared_ptr<AppConfigHolder> config;
        // The cloud persistence states (transfers, failures), when there is a cloud.
        std::shared_ptr<StateHolder<CloudPersistanceState>> cloud;
    };
    static constexpr int kHeaderHeight = 62;

    explicit SearchPage(Services services, QWidget *parent = nullptr);
    ~SearchPage() override;

    SearchHolder &search() const { return *m_services.search; }
    ClipSearchBar *searchBar() const { return m_bar; }
    SearchResultsView *results() const { return m_results; }
    AppScaffold *scaffold() const { return m_scaffold; }
    // What the result cards' taps and menus do; copying and pasting are always there.
    void setCardActions(CardActions actions);

private:
    Services m_services;
    ClipSearchBar *m_bar;
    SearchResultsView *m_results;
    AppScaffold *m_scaffold;
    CardActions m_cardActions;
    Subscription m_authListener;
};

} // namespace quillet
