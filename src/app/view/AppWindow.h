#pragma once

#include <QWidget>

namespace quillet {

// The one main window. Its content is the app view; it is prepared hidden at start-up and
// shown by the sign-in state, a second start or later by the tray and the hotkey.
class AppWindow : public QWidget {
    Q_OBJECT
public:
    explicit AppWindow(QWidget *parent = nullptr);

    // Puts the content in; the window takes it.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    // Shows the window, raises it and gives it the keyboard focus.
    void showAndFocus();

private:
    QWidget *m_content = nullptr;
};

} // namespace quillet
