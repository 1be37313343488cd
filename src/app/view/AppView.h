#pragma once

#include "base/theme/ThemeSelection.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quillet {

class AppConfigHolder;
class ClipCollectionHolder;
class ClipboardRepository;
class EmojiRecents;
class CollectionClipsHolder;
struct ClipCollection;
class AppLocalization;
class AuthHolder;
class BackendClient;
class ClipboardHolder;
class DesktopWindow;
class DialogOverlayPresenter;
class OfflinePersistanceHolder;
class Router;
class RouterView;
class WindowActionHolder;
namespace theme {
class SystemColorSchemeWatcher;
}

// The content of the main window: the router with every page it can show, the snackbar
// messenger and the dialog host over it.
class AppView : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::shared_ptr<AuthHolder> auth;
        std::shared_ptr<BackendClient> backend;
        std::shared_ptr<OfflinePersistanceHolder> offline;
        std::shared_ptr<AppConfigHolder> config;
        // A new list for every visit of the home tab.
        std::function<std::shared_ptr<ClipboardHolder>()> newClipboardList;
        // The app-wide collection list, and a new item list for every visit of a collection.
        std::shared_ptr<ClipCollectionHolder> collections;
        std::function<std::shared_ptr<CollectionClipsHolder>(ClipCollection)> newCollectionClips;
        // The local item store, which "Change Collection" reads the item from again.
        std::shared_ptr<ClipboardRepository> offlineItems;
        // The emoji picker's recently chosen emojis.
        std::shared_ptr<EmojiRecents> emojiRecents;
        // The main window and its modes, for the title bar; optional.
        std::shared_ptr<DesktopWindow> window;
        std::shared_ptr<WindowActionHolder> windowActions;
    };

    // `window` is the top-level window the view is shown in (for the overlays).
    AppView(Services services, QWidget *window, QWidget *parent = nullptr);
    ~AppView() override;

    Router *router() const { return m_router; }
    RouterView *routerView() const { return m_routerView; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void registerPages();
    // The texts and the theme follow the settings: a new selection of theme mode, language and
    // the two colour schemes is applied, an unchanged one is left alone.
    void followSettings();
    void applyTheme();
    // Back to where a page was opened from, or home when it was the first page.
    void closePage();

    Services m_services;
    Router *m_router;
    RouterView *m_routerView;
    std::unique_ptr<DialogOverlayPresenter> m_presenter;
    QString m_paintedLocation;
    AppLocalization *m_localization;
    std::optional<theme::ThemeSelection> m_selection;
    theme::SystemColorSchemeWatcher *m_systemScheme = nullptr;
    int m_configListener = 0;
};

} // namespace quillet
