#pragma once

#include <QList>
#include <QWidget>

#include "base/router/ShellTab.h"

namespace quillet {

class DestinationButton;

// The bottom navigation bar of the compact layout, 70 high, with the four destinations side
// by side. Selecting a destination goes to its route.
class AppNavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 70;

    explicit AppNavigationBar(ShellTab tab, QWidget *parent = nullptr);

    ShellTab tab() const { return m_tab; }
    const QList<DestinationButton *> &destinations() const { return m_destinations; }

Q_SIGNALS:
    void destinationSelected(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    ShellTab m_tab;
    QList<DestinationButton *> m_destinations;
};

} // namespace quillet
