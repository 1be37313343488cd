#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace quillet {

// The device-time warning of the settings listener: shown once, after a wait, over the shown
// and focused window; shown again only after "Check Again" found the clock consistent and
// cleared the flag. Calls during the wait add no second dialog. Main thread only.
class ClockWarning : public QObject {
    Q_OBJECT
public:
    struct Services {
        // Shows the main window and gives it the focus.
        std::function<void()> showWindow;
        // Opens the warning; the dialog calls its argument once it found the clock consistent.
        std::function<void(std::function<void()> cleared)> showDialog;
        std::chrono::milliseconds delay = std::chrono::seconds(5);
    };

    explicit ClockWarning(Services services, QObject *parent = nullptr);

    // Waits, shows the window, sets the flag and, after the next frame, opens the dialog;
    // does nothing while the flag is set or a wait runs.
    void showClockWarningOnce();
    // Lets the next report of an inconsistent clock show the warning again.
    void clear() { m_shown = false; }
    bool isShown() const { return m_shown; }

private:
    void showNow();

    Services m_services;
    QTimer m_wait;
    bool m_shown = false;
};

} // namespace quillet
