/*
 * Stacks the action box, the destinations and a bottom spot in one column, and answers a click
 * with a signal and then a change of route. keepFocusOut() reaches only the widgets present when
 * it runs, so it is called after building, after setBottomWidget() and on each show.
 */
#include "AppNavigationRail.h"

#include "ui/common/LearnFeaturesButton.h"

#include "DestinationButton.h"
#include "MainActionButtons.h"

#include <QEvent>
#include <QVBoxLayout>

namespace quillet {

namespace {
// Group alignment -0.5: a quarter of the free height above the destinations, the rest below.
constexpr int kStretchAbove = 1;
// With 400 of free height, 1 + 3 parts put 100 above the destinations and 300 below.
constexpr int kStretchBelow = 3;
constexpr int kDestinationSpacing = 12;
constexpr int kBottomMargin = 16;
constexpr int kDestinationWidth = 72;
} // namespace

AppNavigationRail::AppNavigationRail(ShellTab tab, MainActionButtons *actions, QWidget *parent)
    : QWidget(parent), m_tab(tab), m_actions(actions) {
    setObjectName(QStringLiteral("navigationRail"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, kBottomMargin);
    column->setSpacing(0);

    auto *actionBox = new QWidget;
    actionBox->setObjectName(QStringLiteral("railActionBox"));
    // The box keeps its height without actions too, so the destinations don't move up when
    // m_actions is null.
    actionBox->setFixedHeight(kActionBoxHeight);
    auto *boxLayout = new QVBoxLayout(actionBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    if (m_actions) boxLayout->addWidget(m_actions, 0, Qt::AlignCenter);
    column->addWidget(actionBox);

    column->addStretch(kStretchAbove);
    const QList<NavigationDestination> destinations = railDestinations();
    for (int index = 0; index < destinations.size(); ++index) {
        auto *button = new DestinationButton(index, destinations[index]);
        button->setSelected(ShellTab(index) == tab);
        button->setFixedWidth(kDestinationWidth);
        connect(button, &QToolButton::clicked, this, [this, index] {
            Q_EMIT destinationSelected(index);
            goToTab(ShellTab(index));
        });
        m_destinations << button;
        // Only between buttons: four destinations get three gaps, 36 in all.
        if (index > 0) column->addSpacing(kDestinationSpacing);
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch(kStretchBelow);

    m_bottom = new QWidget;
    m_bottom->setObjectName(QStringLiteral("railBottomSpot"));
    auto *bottomLayout = new QVBoxLayout(m_bottom);
    // Adds to the column's kBottomMargin, so the last widget here ends 16 + 16 = 32 above the
    // rail's lower edge.
    bottomLayout->setContentsMargins(0, 0, 0, 16);
    bottomLayout->addWidget(new LearnFeaturesButton, 0, Qt::AlignHCenter);
    column->addWidget(m_bottom, 0, Qt::AlignHCenter);
    keepFocusOut();
}

void AppNavigationRail::keepFocusOut() {
    setFocusPolicy(Qt::NoFocus);
    // findChildren() searches recursively, so controls nested in the action box and the bottom
    // spot are covered too.
    for (QWidget *widget : findChildren<QWidget *>()) widget->setFocusPolicy(Qt::NoFocus);
}

void AppNavigationRail::setBottomWidget(QWidget *widget) {
    // The layout makes the widget a child of m_bottom, below what is already there; only then can
    // keepFocusOut() find it.
    m_bottom->layout()->addWidget(widget);
    keepFocusOut();
}

void AppNavigationRail::showEvent(QShowEvent *event) {
    // Whatever was put into the rail since it was built stays out of the focus chain too.
    keepFocusOut();
    QWidget::showEvent(event);
}

void AppNavigationRail::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        const QList<NavigationDestination> destinations = railDestinations();
        for (DestinationButton *button : m_destinations) button->setDestination(destinations[button->index()]);
    }
    QWidget::changeEvent(event);
}

} // namespace quillet
