#pragma once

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

// The home tab: the history as a grid of cards in the page frame. It loads the first page
// when it is built; captures, edits and deletions reach it through its listeners; a card
// chosen by click or Enter goes back to the clipboard.
class HomePage : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<ClipboardHolder> list;
        std::shared_ptr<OfflinePersistanceHolder> offline;
        std::shared_ptr<AuthHolder> auth;
        std::shared_ptr<AppConfigHolder> config;
    };

    explicit HomePage(Services services, QWidget *parent = nullptr);
    ~HomePage() override;

    ClipboardListView *listView() const { return m_view; }
    AppScaffold *scaffold() const { return m_scaffold; }
    ClipboardHolder &list() const { return *m_services.list; }

private:
    void followLayout(bool compact);
    void followAccount();
    void followSettings();

    Services m_services;
    ClipboardListView *m_view;
    AppScaffold *m_scaffold;
    std::unique_ptr<HomeListeners> m_listeners;
    int m_listListener = 0;
    int m_authListener = 0;
    int m_configListener = 0;
};

} // namespace quillet
