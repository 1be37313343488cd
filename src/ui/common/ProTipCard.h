#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>

class QLabel;

namespace quillet {

class CompactLayoutWatcher;
class PaintedIcon;
class RoundedSurface;

// A hint row on a rounded (12) surface in the theme's secondaryContainer colour: an amber
// bulb, the title "Pro Tip" and the hint below it. Its outside spacing follows the window:
// wider than 576, 12 above and 12 to the right; otherwise 8 to the left, right and below.
class ProTipCard : public QWidget {
public:
    explicit ProTipCard(QString hint, QWidget *parent = nullptr);

    static QString title();
    static QMargins outsideSpacing(bool compact);

    QMargins currentOutsideSpacing() const;
    PaintedIcon *icon() const { return m_icon; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *hintLabel() const { return m_hint; }

    static constexpr QRgb kIconColor = 0xFFFFC107;
    static constexpr qreal kCornerRadius = 12;

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyCompact(bool compact);
    void applyColors();

    CompactLayoutWatcher *m_watcher;
    RoundedSurface *m_surface;
    PaintedIcon *m_icon;
    QLabel *m_title;
    QLabel *m_hint;
};

} // namespace quillet
