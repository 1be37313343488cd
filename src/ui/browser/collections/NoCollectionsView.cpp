/*
 * Lays out a placeholder text over a button, centred in the free space, and passes the button's
 * clicks on to the action given at construction.
 */
#include "NoCollectionsView.h"

#include "base/icons/AppIcon.h"
#include "ui/common/EmptyPlaceholder.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace quillet {

NoCollectionsView::NoCollectionsView(std::function<void()> create, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NoCollectionsView"));
    m_placeholder = new EmptyPlaceholder(tr("No collection found"));
    m_button =
        new QPushButton(appIcon(IconId::add, palette().color(QPalette::ButtonText), 18), tr("Create Collection"));
    m_button->setObjectName(QStringLiteral("createCollectionButton"));
    m_button->setProperty("buttonStyle", QStringLiteral("tonal"));
    connect(m_button, &QPushButton::clicked, this, [create = std::move(create)] {
        // The action may be empty; calling an empty std::function would throw.
        if (create) create();
    });
    // The placeholder and the button were made without a parent; adding them to this layout makes
    // the view their owner.
    auto *column = new QVBoxLayout(this);
    column->addStretch();
    column->addWidget(m_placeholder, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(m_button, 0, Qt::AlignHCenter);
    column->addStretch();
}

} // namespace quillet
