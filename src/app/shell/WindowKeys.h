#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace quillet {

class RouterView;

// The keys of the main window, taken before the focused widget sees them, so that no widget
// swallows them: the shell's shortcuts while the tab pages are shown, and the back keys
// (Escape, Alt+Left, Backspace outside a text field) that close a pushed page. A text field
// keeps its editing keys (Ctrl+C, Ctrl+X, Ctrl+V, Backspace); an open dialog and a popup menu
// keep every key. A window without a focused widget still gets its keys. A key that would leave
// a page holding unsaved edits asks "Discard changes?" first (UnsavedEdits).
class WindowKeys : public QObject {
    Q_OBJECT
public:
    // Watches the keys pressed in `window`, whose pages `view` shows.
    WindowKeys(QWidget *window, RouterView *view, QObject *parent = nullptr);
    ~WindowKeys() override;

    // True for a widget whose keys edit text: line and text edits, spin boxes, editable
    // combo boxes.
    static bool isTextField(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True when the key was taken.
    bool handle(QWidget *receiver, QKeyEvent *event);
    bool dialogOpen() const;
    // Takes the page outside the shell off the stack, asking first while it holds unsaved edits.
    void popAskingFirst();

    QPointer<QWidget> m_window;
    QPointer<RouterView> m_view;
};

} // namespace quillet
