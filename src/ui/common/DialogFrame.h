#pragma once

#include <QWidget>

namespace quillet {

// The standard dialog frame: a panel with rounded corners (28) in the theme's
// surfaceContainerHigh colour, at least 280 wide. Subclasses and callers give it a layout.
class DialogFrame : public QWidget {
public:
    explicit DialogFrame(QWidget *parent = nullptr);

    static constexpr qreal kCornerRadius = 28;
    static constexpr int kMinimumWidth = 280;

    QColor surfaceColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quillet
