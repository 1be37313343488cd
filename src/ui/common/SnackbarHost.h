#pragma once

#include "SnackbarQueue.h"
#include "SnackbarView.h"

#include <QPointer>
#include <QWidget>

namespace quillet {

// The application's snackbar messenger: shows the head of its queue at the bottom of its
// window (a fixed bar across the whole width, or a floating bar centred 10 above the bottom
// edge) and follows the window's size. Its own geometry is the bar's, so it takes no input
// from the rest of the window.
class SnackbarHost : public QWidget {
    Q_OBJECT

public:
    // The host lives as a child of `window` (the top-level window of the widget given).
    explicit SnackbarHost(QWidget *window);
    // Stops being the app's messenger and removes every bar.
    ~SnackbarHost() override;

    // The window's host, made on first use, and made the app's messenger. Null for no window.
    static SnackbarHost *install(QWidget *window);

    // Makes this host the one appMessengerKey reaches.
    void setAppMessenger();

    SnackbarQueue &queue() { return m_queue; }
    const SnackbarQueue &queue() const { return m_queue; }

    // The logical width of the window the bars are shown in.
    int windowWidth() const;

    // The bar on screen, or null.
    SnackbarView *currentView() const { return m_view; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCurrent();
    void placeBar();

    QPointer<QWidget> m_window;
    SnackbarQueue m_queue;
    QPointer<SnackbarView> m_view;
};

} // namespace quillet
