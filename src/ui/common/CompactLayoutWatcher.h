#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace quillet {

// Follows the width of the window a widget sits in and reports when it crosses the compact
// limit (see isCompactWidth). It finds the window again when the widget is shown or moved
// to another parent, so a view may be built before it is put into its window.
class CompactLayoutWatcher : public QObject {
public:
    using Callback = std::function<void(bool compact)>;

    // `onChange` runs whenever the compact state changes, not for the initial state.
    CompactLayoutWatcher(QWidget *widget, Callback onChange);

    bool isCompact() const { return m_compact; }
    QWidget *watchedWindow() const { return m_window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attachToWindow();
    void update();

    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_window;
    Callback m_onChange;
    bool m_compact = false;
};

} // namespace quillet
