#pragma once

#include <QComboBox>

namespace quillet {

// The drop-down of every form and tile. Its list opens tall enough for all its entries (up to
// the combo box's most visible items), none half hidden behind a scroll arrow. Keys with Ctrl
// or Alt are not its own: they go on to the page, so the window's shortcuts work while a
// drop-down has the focus.
class Dropdown : public QComboBox {
    Q_OBJECT
public:
    explicit Dropdown(QWidget *parent = nullptr);

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace quillet
