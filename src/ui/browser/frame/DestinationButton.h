#pragma once

#include "NavigationDestinations.h"

#include <QToolButton>

namespace quillet {

// One destination of the rail or the bottom bar: its glyph with the label under it, styled
// by the theme's "navDestination" rule; the selected one shows the filled glyph. It never
// takes the keyboard focus.
class DestinationButton : public QToolButton {
    Q_OBJECT
public:
    DestinationButton(int index, const NavigationDestination &destination, QWidget *parent = nullptr);

    int index() const { return m_index; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setDestination(const NavigationDestination &destination);

    static constexpr int kIconSize = 24;

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateGlyph();

    int m_index;
    IconId m_icon;
    IconId m_selectedIcon;
    bool m_selected = false;
};

// Label-small in bold: the labels of the rail and the bar.
QFont destinationLabelFont(QFont base);

} // namespace quillet
