#include "DialogHost.h"

#include "ConfirmDialog.h"
#include "UiCommonLog.h"
#include "store/worker/Completion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <exception>

namespace quillet {

namespace detail {

// One open dialog: the barrier over the host and the panel in its centre.
class DialogLayer : public QWidget {
public:
    DialogLayer(DialogHost *host, QWidget *panel, DialogOptions options, std::function<void(QVariant)> onClosed)
        : QWidget(host), host(host), panel(panel), options(std::move(options)), onClosed(std::move(onClosed)) {
        setObjectName(QStringLiteral("dialogBarrier"));
        panel->setParent(this);
        panel->show();
    }

    void placePanel() {
        if (!panel) return;
        const QRect available = rect().marginsRemoved(options.insetPadding);
        const int maxWidth = std::max(1, std::min(available.width(), panel->maximumWidth()));
        const int minWidth = std::min(maxWidth, std::max(panel->minimumSizeHint().width(), panel->minimumWidth()));
        // While open the panel never gets smaller than it has been (only a smaller window makes
        // it so): a line of the panel that comes and goes must not move its buttons under the
        // pointer.
        const int width = std::clamp(std::max(panel->sizeHint().width(), m_heldSize.width()), minWidth, maxWidth);
        int height = panel->hasHeightForWidth() ? panel->heightForWidth(width) : -1;
        if (height < 0) height = panel->sizeHint().height();
        const int maxHeight = std::max(1, std::min(available.height(), panel->maximumHeight()));
        height =
            std::clamp(std::max(height, m_heldSize.height()), std::min(maxHeight, panel->minimumHeight()), maxHeight);
        m_heldSize = m_heldSize.expandedTo(QSize(width, height));
        // Centred in the room the insets leave, so uneven insets (a sheet along the bottom
        // edge) place the panel where they say.
        const QRect area(available.left() + (available.width() - width) / 2,
                         available.top() + (available.height() - height) / 2, width, height);
        if (panel->geometry() != area) panel->setGeometry(area);
    }

    // The widget of the panel that takes the focus first.
    QWidget *focusTarget() const {
        if (!panel) return nullptr;
        if (options.initialFocus && (options.initialFocus == panel || panel->isAncestorOf(options.initialFocus)))
            return options.initialFocus;
        if (panel->focusProxy()) return panel;
        const QList<QWidget *> chain = focusChain();
        if (!chain.isEmpty()) return chain.first();
        return panel->focusPolicy() != Qt::NoFocus ? panel.data() : nullptr;
    }

    // The panel's widgets that take the focus by Tab, in focus-chain order.
    QList<QWidget *> focusChain() const {
        QList<QWidget *> chain;
        if (!panel) return chain;
        QWidget *w = panel;
        do {
            if (w != panel && panel->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
                w->isVisibleTo(panel) && !w->focusProxy())
                chain.append(w);
            w = w->nextInFocusChain();
        } while (w && w != panel);
        return chain;
    }

    DialogHost *host;
    QPointer<QWidget> panel;
    DialogOptions options;
    std::function<void(QVariant)> onClosed;
    QPointer<QWidget> previousFocus;
    // The widgets around the previous focus, innermost first: where the focus goes back to
    // when the widget that had it is gone (a menu that opened the dialog, a rebuilt card).
    QList<QPointer<QWidget>> focusFallbacks;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(DialogHost::kBarrierColor));
    }

    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        placePanel();
    }

    bool event(QEvent *event) override {
        if (event->type() == QEvent::LayoutRequest) placePanel();
        return QWidget::event(event);
    }

    void mousePressEvent(QMouseEvent *event) override {
        m_pressedOnBarrier = !onPanel(event->position().toPoint());
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent *event) override {
        const bool tap =
            m_pressedOnBarrier && !onPanel(event->position().toPoint()) && event->button() == Qt::LeftButton;
        m_pressedOnBarrier = false;
        event->accept();
        if (tap) host->barrierTapped(this);
    }

    void wheelEvent(QWheelEvent *event) override { event->accept(); }

    void keyPressEvent(QKeyEvent *event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            event->accept();
            host->escapePressed();
            return;
        }
        // An Enter that no widget of the panel took (a spin box passes it on) presses the
        // panel's default button, as in a desktop dialog.
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (QPushButton *button = defaultButton()) {
                event->accept();
                if (!event->isAutoRepeat()) button->click();
                return;
            }
        }
        QWidget::keyPressEvent(event);
    }

    QPushButton *defaultButton() const {
        if (!panel) return nullptr;
        const QList<QPushButton *> buttons = panel->findChildren<QPushButton *>();
        for (QPushButton *button : buttons)
            if (button->isDefault() && button->isEnabled() && button->isVisibleTo(panel)) return button;
        return nullptr;
    }

    // Tab and Backtab go round the panel's widgets and never leave the dialog.
    bool focusNextPrevChild(bool next) override {
        const QList<QWidget *> chain = focusChain();
        if (chain.isEmpty()) return true;
        const qsizetype at = chain.indexOf(QApplication::focusWidget());
        qsizetype target = 0;
        if (at < 0)
            target = next ? 0 : chain.size() - 1;
        else
            target = (at + (next ? 1 : chain.size() - 1)) % chain.size();
        chain[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

private:
    bool onPanel(QPoint point) const { return panel && panel->geometry().contains(point); }

    bool m_pressedOnBarrier = false;
    QSize m_heldSize;
};

} // namespace detail

using detail::DialogLayer;

namespace {

void report(const std::function<void(QVariant)> &onClosed, QVariant result) {
    if (!onClosed) return;
    try {
        onClosed(std::move(result));
    } catch (const std::exception &error) {
        qCWarning(uiCommonLog) << "A dialog's close callback failed:" << error.what();
    } catch (...) {
        qCWarning(uiCommonLog) << "A dialog's close callback failed";
    }
}

// Runs the callback from the event loop, outside whatever is being torn down now.
void reportLater(std::function<void(QVariant)> onClosed) {
    if (!onClosed) return;
    if (QCoreApplication *app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app, [onClosed = std::move(onClosed)] { report(onClosed, QVariant()); }, Qt::QueuedConnection);
    } else {
        report(onClosed, QVariant());
    }
}

} // namespace

DialogHost *DialogHost::forWindow(QWidget *anyWidgetInWindow) {
    if (!anyWidgetInWindow) return nullptr;
    QWidget *window = anyWidgetInWindow->window();
    if (auto *host = window->findChild<DialogHost *>(QString(), Qt::FindDirectChildrenOnly)) return host;
    return new DialogHost(window);
}

bool DialogHost::closeDialogOf(QWidget *widgetInPanel, QVariant result) {
    if (!widgetInPanel) return false;
    DialogHost *host = widgetInPanel->window()->findChild<DialogHost *>(QString(), Qt::FindDirectChildrenOnly);
    if (!host) return false;
    for (auto it = host->m_layers.crbegin(); it != host->m_layers.crend(); ++it) {
        QWidget *panel = (*it)->panel;
        if (panel && (panel == widgetInPanel || panel->isAncestorOf(widgetInPanel))) {
            host->close(panel, std::move(result));
            return true;
        }
    }
    return false;
}

DialogHost::DialogHost(QWidget *window) : QWidget(window ? window->window() : nullptr) {
    setObjectName(QStringLiteral("dialogHost"));
    m_window = parentWidget();
    if (m_window) m_window->installEventFilter(this);
    cover();
    hide();
}

void DialogHost::setUncoveredTop(int height) {
    m_uncoveredTop = std::max(0, height);
    cover();
}

void DialogHost::cover() {
    if (m_window) setGeometry(m_window->rect().adjusted(0, m_uncoveredTop, 0, 0));
}

DialogHost::~DialogHost() {
    const QList<DialogLayer *> layers = std::exchange(m_layers, {});
    for (DialogLayer *layer : layers) {
        if (layer->panel) disconnect(layer->panel, nullptr, this, nullptr);
        reportLater(std::move(layer->onClosed));
        delete layer;
    }
}

void DialogHost::open(QWidget *panel, DialogOptions options, std::function<void(QVariant)> onClosed) {
    if (!panel) {
        qCWarning(uiCommonLog) << "A dialog without a panel was not opened";
        reportLater(std::move(onClosed));
        return;
    }
    if (layerOf(panel)) {
        qCWarning(uiCommonLog) << "A dialog that is open already was opened again";
        return;
    }
    QWidget *focusBefore = QApplication::focusWidget();
    if (!focusBefore || focusBefore->window() != window()) focusBefore = window()->focusWidget();

    auto *layer = new DialogLayer(this, panel, std::move(options), std::move(onClosed));
    layer->previousFocus = focusBefore;
    for (QWidget *w = focusBefore ? focusBefore->parentWidget() : nullptr; w && w != window(); w = w->parentWidget())
        if (w->focusPolicy() != Qt::NoFocus) layer->focusFallbacks.append(w);
    m_layers.append(layer);
    connect(panel, &QObject::destroyed, this, [this, layer] {
        // Deleted from outside while open: the dialog ends without a result.
        if (m_layers.contains(layer)) closeLayer(layer, QVariant());
    });

    cover();
    show();
    raise();
    layer->setGeometry(rect());
    layer->show();
    layer->raise();
    layer->placePanel();

    QWidget *target = layer->focusTarget();
    (target ? target : layer)->setFocus(Qt::OtherFocusReason);
    emit dialogOpened(panel);
}

void DialogHost::close(QWidget *panel, QVariant result) {
    if (DialogLayer *layer = layerOf(panel)) closeLayer(layer, std::move(result));
}

QCoro::Task<QVariant> DialogHost::exec(QWidget *panel, DialogOptions options) {
    Completion<QVariant> completion;
    open(panel, std::move(options), [completion](QVariant result) mutable { completion.complete(std::move(result)); });
    co_return co_await completion;
}

void DialogHost::closeLayer(DialogLayer *layer, QVariant result) {
    if (!m_layers.removeOne(layer)) return;
    QWidget *panel = layer->panel;
    if (panel) disconnect(panel, nullptr, this, nullptr);

    // The focus goes back when it was in the dialog, and also when it has gone from the window
    // (the panel's content was taken out before the dialog closed): a window without a
    // focused widget gets no keys at all.
    QWidget *focused = window()->focusWidget();
    if (!focused || layer->isAncestorOf(focused) || !focused->isVisibleTo(window())) {
        auto usable = [this, layer](QWidget *w) {
            return w && !layer->isAncestorOf(w) && w->window() == window() && w->isVisibleTo(window()) &&
                   w->isEnabled();
        };
        QWidget *back = usable(layer->previousFocus) ? layer->previousFocus.data() : nullptr;
        for (const QPointer<QWidget> &fallback : layer->focusFallbacks)
            if (!back && usable(fallback)) back = fallback;
        DialogLayer *top = m_layers.isEmpty() ? nullptr : m_layers.last();
        if (back && (!top || top->isAncestorOf(back))) {
            back->setFocus(Qt::OtherFocusReason);
        } else if (top) {
            QWidget *target = top->focusTarget();
            (target ? target : top)->setFocus(Qt::OtherFocusReason);
        } else if (focused) {
            focused->clearFocus();
        }
    }
    layer->hide();
    if (m_layers.isEmpty()) hide();

    const auto onClosed = std::move(layer->onClosed);
    layer->deleteLater();
    emit dialogClosed(panel);
    report(onClosed, std::move(result));
}

void DialogHost::barrierTapped(DialogLayer *layer) {
    if (m_layers.isEmpty() || m_layers.last() != layer || !layer->options.barrierDismissible) return;
    dismiss(layer);
}

bool DialogHost::escapePressed() {
    if (m_layers.isEmpty()) return false;
    DialogLayer *top = m_layers.last();
    if (top->options.onEscape) {
        // A copy: the call may close the dialog and delete its options.
        const std::function<void()> onEscape = top->options.onEscape;
        onEscape();
    } else if (top->options.barrierDismissible) {
        dismiss(top);
    }
    return true;
}

void DialogHost::dismiss(DialogLayer *layer) {
    // The question covers the dialog while it is open: no second tap reaches it.
    QPointer<DialogHost> self(this);
    QPointer<DialogLayer> guarded(layer);
    leaveDiscardingEdits(layer->panel, [self, guarded] {
        if (self && guarded) self->closeLayer(guarded, QVariant());
    });
}

DialogLayer *DialogHost::layerOf(const QWidget *panel) const {
    if (!panel) return nullptr;
    for (DialogLayer *layer : m_layers)
        if (layer->panel == panel) return layer;
    return nullptr;
}

QWidget *DialogHost::topPanel() const { return m_layers.isEmpty() ? nullptr : m_layers.last()->panel.data(); }

QList<QWidget *> DialogHost::panels() const {
    QList<QWidget *> out;
    for (DialogLayer *layer : m_layers) out.append(layer->panel.data());
    return out;
}

bool DialogHost::isOpen(const QWidget *panel) const { return layerOf(panel) != nullptr; }

QWidget *DialogHost::barrierOf(const QWidget *panel) const { return layerOf(panel); }

void DialogHost::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    for (DialogLayer *layer : m_layers) layer->setGeometry(rect());
}

bool DialogHost::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window) {
        if (event->type() == QEvent::Resize) {
            cover();
        } else if (event->type() == QEvent::KeyPress && !m_layers.isEmpty()) {
            // Escape pressed while the focus sat outside the dialog, e.g. after a tap.
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) return escapePressed();
        }
    }
    return false;
}

} // namespace quillet
