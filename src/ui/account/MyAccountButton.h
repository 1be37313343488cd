#pragma once

#include <QPushButton>

namespace quillet {

// "My Account": opens the account page over the current one.
class MyAccountButton : public QPushButton {
    Q_OBJECT
public:
    explicit MyAccountButton(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
};

} // namespace quillet
