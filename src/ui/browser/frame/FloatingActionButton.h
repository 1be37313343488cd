#pragma once

#include "base/icons/AppIcon.h"

#include <QAbstractButton>

namespace quillet {

class SpinningSyncIcon;

// A floating action button: a rounded square in the primary container colour with one
// glyph. While busy the glyph gives way to the spinning sync icon and the button cannot be
// pressed.
class FloatingActionButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Size { regular, small };

    FloatingActionButton(Size size, IconId icon, QWidget *parent = nullptr);

    Size buttonSize() const { return m_size; }
    IconId glyph() const { return m_icon; }
    void setGlyph(IconId icon);
    bool isBusy() const { return m_busyIcon != nullptr; }
    void setBusy(bool busy);
    SpinningSyncIcon *busyIcon() const { return m_busyIcon; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QColor containerColor() const;
    QColor contentColor() const;
    void placeBusyIcon();

    Size m_size;
    IconId m_icon;
    SpinningSyncIcon *m_busyIcon = nullptr;
};

} // namespace quillet
