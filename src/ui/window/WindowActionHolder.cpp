/*
 * Switches the window between its compact and normal size and pins it on top, then emits the
 * matching state. The window itself is asked for the current mode before each switch, so the state
 * is only a report of it.
 */
#include "WindowActionHolder.h"

#include "desktop/DesktopWindow.h"

namespace quillet {

WindowActionHolder::WindowActionHolder(std::shared_ptr<DesktopWindow> window, int viewHeight, QObject *parent)
    : QObject(parent), StateHolder(WindowActionState(WindowActionState::Loaded{false, false, true})),
      m_window(std::move(window)), m_compactSize(kCompactWidth, viewHeight > 0 ? viewHeight : kFallbackCompactHeight) {}

QCoro::Task<void> WindowActionHolder::loadWindowActions() {
    const bool pinned = m_window->isAlwaysOnTop();
    const bool compact = isCompactSize();
    WindowActionState::Loaded loaded{pinned, compact, false};
    emitState(WindowActionState(loaded));
    co_return;
}

bool WindowActionHolder::isCompactSize() const { return m_window->size() == m_compactSize; }

QCoro::Task<void> WindowActionHolder::toggleCompactMode(bool reset) {
    // Any size but the exact compact one counts as normal, so a strip resized by hand becomes
    // compact again at the next toggle.
    const bool wasCompact = reset || isCompactSize();
    const QSize size = wasCompact ? kNormalSize : m_compactSize;
    m_window->setSize(size);
    if (wasCompact) {
        // The size is set first, as the position depends on it: (0, 0) is the centre, (1, 0) the
        // right edge.
        m_window->setPosition(m_window->alignedPosition(m_window->size(), QPointF(0.0, 0.0)), true);
    } else {
        m_window->setPosition(m_window->alignedPosition(m_compactSize, QPointF(1.0, 0.0)), true);
    }
    // Built from the state of this moment, so a pin change made meanwhile survives.
    WindowActionState::Loaded next = state().loaded();
    next.compact = !wasCompact;
    emitState(WindowActionState(next));
    co_return;
}

QCoro::Task<void> WindowActionHolder::togglePinToTop(bool reset) {
    const bool wasPinned = reset || m_window->isAlwaysOnTop();
    m_window->setAlwaysOnTop(!wasPinned);
    WindowActionState::Loaded next = state().loaded();
    next.pinned = !wasPinned;
    emitState(WindowActionState(next));
    co_return;
}

QCoro::Task<void> WindowActionHolder::resetWindowActions() {
    // QCoro tasks run as soon as they are called. Neither toggle suspends, so the pin change
    // already builds on the state the size change emitted.
    QCoro::Task<void> size = toggleCompactMode(true);
    QCoro::Task<void> pin = togglePinToTop(true);
    co_await std::move(size);
    co_await std::move(pin);
}

} // namespace quillet
