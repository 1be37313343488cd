#pragma once

#include <QAbstractButton>

namespace quillet {

// The last cell of a card grid while more items can be loaded: an outlined card in the
// secondary container colour with a centred icon, a gap of 8 and "Load More". The whole card
// is the button; clicked() asks for the next page.
class LoadMoreButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit LoadMoreButton(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {240, 240}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
};

} // namespace quillet
