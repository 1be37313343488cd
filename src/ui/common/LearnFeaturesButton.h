#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace quillet {

// A filled icon button that opens the feature tour, with a small "Learn" chip overlapping
// its lower edge. It never takes the keyboard focus (it stands on the navigation rail).
class LearnFeaturesButton : public QWidget {
public:
    explicit LearnFeaturesButton(QWidget *parent = nullptr);

    QToolButton *button() const { return m_button; }
    QLabel *chip() const { return m_chip; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void restyle();

    QToolButton *m_button;
    QLabel *m_chip;
};

} // namespace quillet
