#pragma once

#include "app/shell/ConnectivityWatcher.h"

#include "base/theme/ThemeSelection.h"
#include "model/state/Subscription.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quillet {

class AppConfigHolder;
class AppLocalization;
class AppRegistry;
class DesktopWindow;
class DialogOverlayPresenter;
class OfflinePersistanceHolder;
class Router;
class RouterView;
class WindowActionHolder;
class WindowTitleBar;
namespace theme {
class SystemColorSchemeWatcher;
}

// The content of the main window: the window's title bar over the router with every page the
// features registered, the snackbar messenger and the dialog host over the pages.
class AppView : public QWidget {
    Q_OBJECT
public:
    struct Services {
        // The pages the features registered, by route name.
        std::shared_ptr<const AppRegistry> registry;
        std::shared_ptr<OfflinePersistanceHolder> offline;
        std::shared_ptr<AppConfigHolder> config;
        // The main window and its modes, for the title bar above every page; optional.
        std::shared_ptr<DesktopWindow> window;
        std::shared_ptr<WindowActionHolder> windowActions;
        // Ctrl+R: the user's sync with feedback, over the given view.
        std::function<void(QWidget *context)> manualSync;
        // The connection watcher around the tab pages.
        ConnectivityWatcher::Services connectivity;
    };

    // `window` is the top-level window the view is shown in (for the overlays).
    AppView(Services services, QWidget *window, QWidget *parent = nullptr);
    ~AppView() override;

    Router *router() const { return m_router; }
    RouterView *routerView() const { return m_routerView; }
    // The strip above every page; null without a window to move.
    WindowTitleBar *titleBar() const { return m_titleBar; }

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
    WindowTitleBar *m_titleBar = nullptr;
    RouterView *m_routerView;
    std::unique_ptr<DialogOverlayPresenter> m_presenter;
    QString m_paintedLocation;
    AppLocalization *m_localization;
    QPointer<QWidget> m_window;
    std::optional<theme::ThemeSelection> m_selection;
    theme::SystemColorSchemeWatcher *m_systemScheme = nullptr;
    Subscription m_configListener;
};

} // namespace quillet
