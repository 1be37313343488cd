/*
 * Builds the running program from the service locator: the root listeners, the window's frame,
 * tray and hotkeys, the sign-in redirect, the main view and finally the app links. The order
 * matters, as later parts use what earlier ones found out, such as whether a tray icon is shown,
 * and links need the router that comes with the view. Services that may be absent are asked for
 * only when registered, and the parts that depend on them are left out or get an empty pointer.
 * Callbacks that may outlive the window hold it through a guarded pointer.
 */
#include "AppRoot.h"

#include "AppLinkListener.h"
#include "AuthRedirect.h"
#include "HotkeyListener.h"
#include "TrayHost.h"
#include "app/AppShutdown.h"
#include "app/view/AppView.h"
#include "app/view/AppWindow.h"
#include "base/registry/AppRegistry.h"
#include "clipboard/OfflinePersistanceHolder.h"
#include "cloud/auth/AuthHolder.h"
#include "cloud/drive/DriveSetupHolder.h"
#include "cloud/sync/Reachability.h"
#include "cloud/sync/SyncManagerHolder.h"
#include "desktop/DesktopWindow.h"
#include "desktop/GlobalHotkeyRegistry.h"
#include "desktop/SystemTray.h"
#include "desktop/WindowFocusService.h"
#include "desktop/WindowOptions.h"
#include "store/settings/AppConfigHolder.h"
#include "store/settings/DeviceTimeCheck.h"
#include "ui/browser/actions/CopyBack.h"
#include "ui/browser/collections/ClipCollectionHolder.h"
#include "ui/browser/frame/ManualSync.h"
#include "ui/window/WindowActionHolder.h"
#include "ui/window/WindowFrameState.h"

#include <QPointer>

namespace quillet {

namespace {
// The connection back: the drive's stored credentials are loaded again.
QCoro::Task<void> reloadDrive(std::shared_ptr<DriveSetupHolder> driveSetup) {
    // A free function with the pointer as a by-value parameter: the coroutine's frame then owns it
    // for the whole load. Were the lambda that calls it a coroutine itself, its captures would be
    // gone once the lambda object was destroyed.
    co_await driveSetup->loadDriveCredentials();
}
} // namespace

AppRoot::AppRoot(ServiceLocator &locator, AppWindow *window, AppLinkChannel *links, QObject *parent)
    : QObject(parent), m_window(window) {
    auto auth = locator.get<AuthHolder>();
    auto config = locator.get<AppConfigHolder>();
    auto offline = locator.get<OfflinePersistanceHolder>();

    auto registry = locator.get<AppRegistry>();
    m_listeners = registry->createRootListeners();

    std::shared_ptr<DesktopWindow> desktopWindow;
    bool trayShown = false;
    // Without a registered window this whole block is skipped: the desktop window stays null, no
    // tray or hotkeys exist, and trayShown stays false, so the sign-in redirect is told to show
    // the window.
    if (locator.isRegistered<DesktopWindow>()) {
        desktopWindow = locator.get<DesktopWindow>();
        m_windowActions = locator.get<WindowActionHolder>();
        m_windowActions->loadWindowActions();

        WindowFrameState::Services frame;
        frame.config = config;
        frame.focus = locator.get<WindowFocusService>();
        frame.window = desktopWindow;
        QPointer<AppWindow> guardedWindow(window);
        frame.copySilently = [offline, guardedWindow](ClipboardItem item) {
            CopyFeedbackOptions options;
            options.silent = true;
            return copyItemWithFeedback(offline, std::move(item), QPointer<QWidget>(guardedWindow.data()), options);
        };
        auto systemTray = std::make_shared<SystemTray>();
        // The frame's callback must not keep the tray alive, so it holds a weak pointer and
        // answers false once the tray is gone.
        std::weak_ptr<SystemTray> weakTray = systemTray;
        frame.trayIconShown = [weakTray] {
            const std::shared_ptr<SystemTray> tray = weakTray.lock();
            return tray && tray->isShown();
        };
        m_frame = new WindowFrameState(std::move(frame), window);

        TrayHost::Services tray;
        tray.tray = systemTray;
        tray.window = desktopWindow;
        // The quit callback keeps the locator's address, so the locator has to outlive the tray.
        ServiceLocator *services = &locator;
        tray.quit = [services] { shutDownInOrder(services, 0); };
        m_tray = std::make_unique<TrayHost>(std::move(tray));
        m_tray->initTray();
        // Read only after initTray, since before it there is no icon to report. The value decides
        // further down whether a signed-in start shows the window.
        trayShown = m_tray->tray().isShown();
        followTrayForTaskbar(window, m_tray->tray());

        // Created before the listener, which takes it as an argument.
        m_hotkeyRegistry = createGlobalHotkeyRegistry();
        m_hotkeys = std::make_unique<HotkeyListener>(config, m_hotkeyRegistry, window);
    }

    QPointer<AppWindow> guardedWindow(window);
    AuthRedirect::Services redirect;
    redirect.auth = auth;
    redirect.config = config;
    redirect.offline = offline;
    redirect.collections = locator.get<ClipCollectionHolder>();
    if (locator.isRegistered<SyncManagerHolder>()) redirect.sync = locator.get<SyncManagerHolder>();
    std::shared_ptr<DriveSetupHolder> driveSetup;
    if (locator.isRegistered<DriveSetupHolder>()) driveSetup = locator.get<DriveSetupHolder>();
    redirect.driveSetup = driveSetup;
    redirect.showWindow = [guardedWindow] {
        if (guardedWindow) guardedWindow->showAndFocus();
    };
    // Signed in, the window waits hidden for the tray or the hotkey; without a tray icon to
    // bring it back it is shown.
    redirect.showWindowWhenSignedIn = !trayShown;
    m_authRedirect = std::make_unique<AuthRedirect>(std::move(redirect));

    AppView::Services services;
    services.registry = registry;
    services.offline = offline;
    services.config = config;
    services.window = desktopWindow;
    services.windowActions = m_windowActions;
    if (locator.isRegistered<SyncManagerHolder>()) {
        auto sync = locator.get<SyncManagerHolder>();
        // The callback shares ownership of the sync holder, so it stays usable for as long as the
        // view keeps the callback.
        services.manualSync = [sync](QWidget *context) { manualSync(sync, context); };
    }
    services.connectivity.auth = auth;
    if (locator.isRegistered<DeviceTimeCheck>()) services.connectivity.timeCheck = locator.get<DeviceTimeCheck>();
    if (locator.isRegistered<ReachabilitySource>())
        services.connectivity.reachability = locator.get<ReachabilitySource>();
    if (driveSetup) services.connectivity.reconnectTasks << [driveSetup] { return reloadDrive(driveSetup); };
    // The window is the parent of the view and deletes it, so the destructor below leaves the view
    // alone.
    m_view = new AppView(std::move(services), window);
    window->setContent(m_view);

    // Last: the links that waited for the router reach it now.
    AppLinkListener::Services linkServices;
    linkServices.auth = auth;
    linkServices.driveSetup = driveSetup;
    linkServices.showWindow = [guardedWindow] {
        if (guardedWindow) guardedWindow->showAndFocus();
    };
    // The callback for showing the window is guarded, because a link may still be waiting out its
    // settle time when the window goes.
    m_appLinks = std::make_unique<AppLinkListener>(std::move(linkServices), links);
}

AppRoot::~AppRoot() {
    // The hotkey and the tray go first: neither may reach a frame that is gone.
    m_hotkeys.reset();
    m_tray.reset();
    // The frame is a child of the window, so it is told to stop here and not deleted. It may
    // already be gone if the window went first, hence the check.
    if (m_frame) m_frame->dispose();
}

} // namespace quillet
