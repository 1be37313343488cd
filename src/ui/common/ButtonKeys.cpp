/*
 * Makes Enter click the focused button of one window, through an event filter on the whole
 * application. eventFilter narrows the events to key presses in that window and pressedByEnter
 * decides whether the receiver is a button to press; everything else passes on unchanged.
 */
#include "ButtonKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>

namespace quillet {

ButtonKeys::ButtonKeys(QWidget *window, QObject *parent) : QObject(parent), m_window(window) {
    qApp->installEventFilter(this);
}

ButtonKeys::~ButtonKeys() { qApp->removeEventFilter(this); }

QAbstractButton *ButtonKeys::pressedByEnter(QWidget *receiver, const QKeyEvent &event) {
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) return nullptr;
    // The keypad's Enter carries KeypadModifier, so that bit is masked out first; Ctrl+Enter or
    // Shift+Enter ends here.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return nullptr;
    auto *button = qobject_cast<QAbstractButton *>(receiver);
    // A switch, a check box and a radio button toggle by Space only.
    if (!button || button->isCheckable() || qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
        return nullptr;
    if (!button->isEnabled() || !button->isVisible() || !button->hasFocus()) return nullptr;
    return button;
}

bool ButtonKeys::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || !m_window || !watched->isWidgetType()) return false;
    auto *receiver = static_cast<QWidget *>(watched);
    if (receiver->window() != m_window) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    QAbstractButton *button = pressedByEnter(receiver, *key);
    if (!button) return false;
    key->accept();
    // A held key presses once, as a held Space does.
    if (!key->isAutoRepeat()) button->click();
    // True for a repeat as well, so it does not travel on to the button or its parents.
    return true;
}

} // namespace quillet
