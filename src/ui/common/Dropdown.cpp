#include "Dropdown.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include <algorithm>

namespace quillet {

Dropdown::Dropdown(QWidget *parent) : QComboBox(parent) {}

void Dropdown::showPopup() {
    // The list's height as the combo box works it out can come short of its rows once the
    // style sheet is applied (its padding is not counted): the scroll arrows then show and
    // cover the last entry. The list is never shorter than its rows.
    QAbstractItemView *list = view();
    int rows = 0;
    const int shown = std::min(count(), maxVisibleItems());
    for (int i = 0; i < shown; ++i) rows += list->sizeHintForRow(i);
    list->setMinimumHeight(rows + 2 * list->frameWidth());
    QComboBox::showPopup();
}

void Dropdown::keyPressEvent(QKeyEvent *event) {
    // The combo box takes every key with a text for its keyboard search, Ctrl+D included.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (modifiers != Qt::NoModifier && !isEditable()) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace quillet
