/*
 * Wraps the platform's plain focus and paste calls as coroutine tasks, so callers can await them
 * although no function here suspends on anything itself.
 */
#include "WindowFocusService.h"

namespace quillet {

// A null platform is replaced by the running one's, so the other methods use m_platform without
// checking it.
WindowFocusService::WindowFocusService(std::unique_ptr<WindowFocusPlatform> platform)
    : m_platform(platform ? std::move(platform) : createWindowFocusPlatform()) {}

QCoro::Task<void> WindowFocusService::sendPaste() {
    m_platform->sendPasteKeys();
    co_return;
}

QCoro::Task<Opt<WindowHandle>> WindowFocusService::getForegroundWindow() {
    const Opt<WindowHandle> window = m_platform->foregroundWindow();
    co_return window;
}

QCoro::Task<void> WindowFocusService::setForegroundWindow(WindowHandle window) {
    m_platform->setForegroundWindow(window);
    co_return;
}

QCoro::Task<bool> WindowFocusService::checkPastePermission() {
    const bool allowed = m_platform->canPasteIntoOtherWindows();
    co_return allowed;
}

void WindowFocusService::dispose() { m_platform->dispose(); }

} // namespace quillet
