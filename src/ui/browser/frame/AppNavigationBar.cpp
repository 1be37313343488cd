/*
 * Makes one button for each entry of barDestinations() and turns a click into a signal and a
 * change of route. The index ties these together: it is the place in the list, the ShellTab value
 * and the signal's argument.
 */
#include "AppNavigationBar.h"

#include "DestinationButton.h"

#include <QEvent>
#include <QHBoxLayout>

namespace quillet {

AppNavigationBar::AppNavigationBar(ShellTab tab, QWidget *parent) : QWidget(parent), m_tab(tab) {
    setObjectName(QStringLiteral("navigationBar"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(4);
    const QList<NavigationDestination> destinations = barDestinations();
    for (int index = 0; index < destinations.size(); ++index) {
        auto *button = new DestinationButton(index, destinations[index]);
        button->setSelected(ShellTab(index) == tab);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(button, &QToolButton::clicked, this, [this, index] {
            // Receivers hear of the choice before the route changes.
            Q_EMIT destinationSelected(index);
            goToTab(ShellTab(index));
        });
        m_destinations << button;
        row->addWidget(button);
    }
}

void AppNavigationBar::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        const QList<NavigationDestination> destinations = barDestinations();
        // The list is fetched again for the new language and matched by index, so it must keep its
        // order and length.
        for (DestinationButton *button : m_destinations) button->setDestination(destinations[button->index()]);
    }
    QWidget::changeEvent(event);
}

} // namespace quillet
