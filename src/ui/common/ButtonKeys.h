#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace quillet {

// Enter and the keypad's Enter press the focused button of a window, as Space does: push,
// tool and icon buttons. Switches, check boxes and radio buttons toggle by Space only. Only
// a focused button's own press is taken, so a field or a card that acts on Enter keeps it, and
// a key held down presses once.
class ButtonKeys : public QObject {
    Q_OBJECT
public:
    // Watches the keys pressed in `window` (its dialogs drawn inside it too).
    explicit ButtonKeys(QWidget *window, QObject *parent = nullptr);
    ~ButtonKeys() override;

    // The button that an Enter pressed in `receiver` presses, or null.
    static QAbstractButton *pressedByEnter(QWidget *receiver, const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};

} // namespace quillet
