#include "RailLayout.h"

#include "AppNavigationRail.h"

#include <QHBoxLayout>

namespace quillet {

RailLayout::RailLayout(ShellTab tab, MainActionButtons *actions, QWidget *page, QWidget *parent)
    : QWidget(parent), m_rail(new AppNavigationRail(tab, actions)), m_page(page) {
    setObjectName(QStringLiteral("railLayout"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_rail);
    if (m_page) row->addWidget(m_page, 1);
}

} // namespace quillet
