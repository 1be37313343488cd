#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace quillet {

// An indeterminate circular progress indicator: an arc turning round while it is visible.
// The animation runs only while the spinner is shown.
class ProgressSpinner : public QWidget {
public:
    explicit ProgressSpinner(int size, qreal strokeWidth = 2.0, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor color() const;
    qreal strokeWidth() const { return m_strokeWidth; }
    bool isSpinning() const;

    QSize sizeHint() const override { return {m_size, m_size}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_size;
    qreal m_strokeWidth;
    QColor m_color;
    QVariantAnimation *m_animation;
};

} // namespace quillet
