#include "WindowRegistration.h"

#include "WindowActionHolder.h"
#include "base/registry/AppRegistry.h"
#include "desktop/DesktopWindow.h"

#include <QWidget>

namespace quillet {

void registerWindowModes(AppRegistry &registry) {
    ServiceLocator &l = registry.locator();
    if (!l.isRegistered<DesktopWindow>()) return;
    std::shared_ptr<DesktopWindow> window = l.get<DesktopWindow>();
    // A new holder at each look-up; its compact strip is as high as the window is now.
    l.registerFactory<WindowActionHolder>([window] {
        const QWidget *widget = window->widget();
        return std::make_shared<WindowActionHolder>(window, widget ? widget->height() : 0);
    });
    registry.addSignOutStep(SignOutStage::reset, QStringLiteral("window modes"), [&l]() -> QCoro::Task<void> {
        // The holder is made for each look-up: it lives until its reset has ended.
        auto holder = l.get<WindowActionHolder>();
        co_await holder->resetWindowActions();
    });
}

} // namespace quillet
