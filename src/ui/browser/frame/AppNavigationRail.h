#pragma once

#include <QList>
#include <QWidget>

#include "base/router/ShellTab.h"

namespace quillet {

class DestinationButton;
class MainActionButtons;

// The navigation rail of the wide layout, 80 wide: the tab's main action buttons in a box
// 155 high on top, the four destinations between the top and the middle, and at the end the
// button that opens the feature tour. Selecting a destination goes to its
// route. Neither the rail nor anything in it takes the keyboard focus.
class AppNavigationRail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 80;
    static constexpr int kActionBoxHeight = 155;

    // Takes `actions` (may be null).
    AppNavigationRail(ShellTab tab, MainActionButtons *actions, QWidget *parent = nullptr);

    ShellTab tab() const { return m_tab; }
    MainActionButtons *mainActionButtons() const { return m_actions; }
    const QList<DestinationButton *> &destinations() const { return m_destinations; }
    // Where the feature-tour button goes.
    QWidget *bottomSpot() const { return m_bottom; }
    // Puts `widget` (owned from then on) at the end of the rail.
    void setBottomWidget(QWidget *widget);

Q_SIGNALS:
    void destinationSelected(int index);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void keepFocusOut();

    ShellTab m_tab;
    MainActionButtons *m_actions;
    QList<DestinationButton *> m_destinations;
    QWidget *m_bottom;
};

} // namespace quillet
