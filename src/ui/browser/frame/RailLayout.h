#pragma once

#include <QWidget>

#include "base/router/ShellTab.h"

namespace quillet {

class AppNavigationRail;
class MainActionButtons;

// The wide layout of a tab: the navigation rail with the tab's main action buttons on the
// left and the page taking the rest of the width.
class RailLayout : public QWidget {
    Q_OBJECT
public:
    // Takes `actions` (may be null) and `page`.
    RailLayout(ShellTab tab, MainActionButtons *actions, QWidget *page, QWidget *parent = nullptr);

    AppNavigationRail *rail() const { return m_rail; }
    QWidget *page() const { return m_page; }

private:
    AppNavigationRail *m_rail;
    QWidget *m_page;
};

} // namespace quillet
