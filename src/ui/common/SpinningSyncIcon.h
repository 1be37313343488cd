#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace quillet {

// The sync icon turning counter-clockwise without end, one full turn per second. The
// animation is made when the icon is shown and released when it is hidden or destroyed.
// Without an own colour it takes the palette's colour of its foreground role.
class SpinningSyncIcon : public QWidget {
public:
    explicit SpinningSyncIcon(int size = 24, QWidget *parent = nullptr);
    ~SpinningSyncIcon() override;

    void setColor(const QColor &color);
    QColor color() const;

    bool isSpinning() const;
    // The animation while shown, else null. It runs from 0 to -1 turns in a second, repeating.
    const QVariantAnimation *animation() const { return m_animation; }
    // The rotation now, in turns: 0 to -1 (negative is counter-clockwise).
    qreal rotationTurns() const;

    QSize sizeHint() const override { return {m_size, m_size}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kTurnMilliseconds = 1000;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void releaseAnimation();

    int m_size;
    QColor m_color;
    QVariantAnimation *m_animation = nullptr;
};

} // namespace quillet
