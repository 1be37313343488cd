#pragma once

#include "FloatingActionButton.h"

#include <functional>

namespace quillet {

// "Paste • ctrl + V": captures what the system clipboard holds now as new items.
class PasteFab : public FloatingActionButton {
    Q_OBJECT
public:
    explicit PasteFab(std::function<void()> paste, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyTexts();

    std::function<void()> m_paste;
};

} // namespace quillet
