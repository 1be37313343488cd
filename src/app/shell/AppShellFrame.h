#pragma once

#include "ConnectivityWatcher.h"
#include "ShellShortcuts.h"
#include "base/router/ShellFrame.h"

#include <functional>
#include <memory>

namespace quillet {

// The frame of the four tab pages. It owns the shortcuts of the main window: each key raises
// its intent, and each intent has one action here. Keys that a focused text field takes
// (Ctrl+C, Ctrl+X, Ctrl+V) stay with the field. The window's keys (WindowKeys) reach it before
// any focused widget; a key a widget passes on comes here too.
class AppShellFrame : public ShellFrame {
    Q_OBJECT
public:
    // What the intents do beyond navigating; an empty action does nothing.
    struct Actions {
        std::function<void()> pasteClipboard;
        std::function<void()> syncNow;
        // Gives the focus back to the window that had it before this one.
        std::function<void()> refocusPreviousWindow;
        // The connection watcher around the tab pages; none without an auth holder.
        ConnectivityWatcher::Services connectivity;
    };

    explicit AppShellFrame(Actions actions, QWidget *parent = nullptr);

    void setTabPage(QWidget *page, int tabIndex) override;
    ShellTab currentTab() const;
    ConnectivityWatcher *connectivityWatcher() const { return m_watcher; }
    // Carries out an intent on the current tab; one that leaves a tab page holding unsaved
    // edits (UnsavedEdits) asks "Discard changes?" first.
    void perform(ShellIntent intent);
    // The shell cannot be popped; a back action only takes a page off the shell's own, and
    // says so in the log when there is none. It asks first as `perform` does.
    void backAction();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Keys go to the focused widget first; with none inside the shell they come here.
    void takeFocusUnlessInside();
    bool leavesTabPage(ShellIntent intent) const;
    // Runs `leave` once the tab page may be left, and only while it is still the one shown.
    void leaveTabPage(std::function<void()> leave);
    void carryOut(ShellIntent intent);

    Actions m_actions;
    ConnectivityWatcher *m_watcher = nullptr;
};

} // namespace quillet
