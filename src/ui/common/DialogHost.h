#pragma once

#include "UnsavedEdits.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace quillet {

namespace detail {
class DialogLayer;
}

struct DialogOptions {
    // A tap on the barrier and the Escape key close the dialog with an invalid result.
    bool barrierDismissible = true;
    // What Escape does instead, when set: a dialog that a tap outside must not close may still
    // close on Escape as its own close button does.
    std::function<void()> onEscape;
    // The least room between the panel and the window's edges.
    QMargins insetPadding{40, 24, 40, 24};
    // The widget of the panel that takes the keyboard focus when the dialog opens; null: the
    // panel's focus proxy, else its first widget that takes the focus by Tab.
    QWidget *initialFocus = nullptr;
};

// The dialogs of one window, drawn inside it: each open dialog lies on its own layer that
// covers the window (below its uncovered top) with a barrier (black at 54 % opacity) and
// holds the panel in its centre. Dialogs stack; the top one gets all input, and Tab stays
// within its panel. The window keeps its keyboard focus: the focus moves into the panel when
// a dialog opens and back to the widget that had it when the dialog closes.
class DialogHost : public QWidget {
    Q_OBJECT

public:
    // The host of the top-level window of `anyWidgetInWindow`, made on first use. Null for
    // a null widget.
    static DialogHost *forWindow(QWidget *anyWidgetInWindow);

    // Closes the topmost dialog whose panel is or contains `widgetInPanel`. False when the
    // widget is in no open dialog.
    static bool closeDialogOf(QWidget *widgetInPanel, QVariant result = {});

    explicit DialogHost(QWidget *window);
    // Open dialogs end with an invalid result, told from the event loop afterwards.
    ~DialogHost() override;

    // The dialogs leave the window's top `height` pixels uncovered, so what lies there (the
    // window's own strip) stays in reach while one is open; none at first.
    void setUncoveredTop(int height);

    // Opens a dialog over the others. The host takes the panel; `onClosed` gets the result
    // once the dialog has closed, just before the panel is deleted.
    void open(QWidget *panel, DialogOptions options = {}, std::function<void(QVariant)> onClosed = {});

    // Closes the dialog of `panel` with `result`. A panel that is not open is ignored.
    void close(QWidget *panel, QVariant result = {});

    // Opens the dialog and finishes with its result.
    QCoro::Task<QVariant> exec(QWidget *panel, DialogOptions options = {});

    QWidget *topPanel() const;
    QList<QWidget *> panels() const;
    bool isOpen(const QWidget *panel) const;
    // The layer (barrier) of an open panel, or null.
    QWidget *barrierOf(const QWidget *panel) const;

    static constexpr QRgb kBarrierColor = 0x8A000000;

signals:
    void dialogOpened(QWidget *panel);
    void dialogClosed(QWidget *panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class detail::DialogLayer;

    detail::DialogLayer *layerOf(const QWidget *panel) const;
    void closeLayer(detail::DialogLayer *layer, QVariant result);
    void barrierTapped(detail::DialogLayer *layer);
    bool escapePressed();
    // Closes the layer without a result, asking first while its panel holds unsaved edits
    // (UnsavedEdits).
    void dismiss(detail::DialogLayer *layer);
    // Lays the host over the window below its uncovered top.
    void cover();

    QPointer<QWidget> m_window;
    int m_uncoveredTop = 0;
    QList<detail::DialogLayer *> m_layers; // bottom first
};

} // namespace quillet
