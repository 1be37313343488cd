/*
 * Builds the column of main actions for one tab, once, in the constructor. The sync button and its
 * gap sit in a wrapper handed to AccountModeSwitch, so they come and go together. Two lists
 * result: `order` is what the layout holds, and m_column names the single widgets for
 * shownColumn().
 */
#include "MainActionButtons.h"

#include "ui/common/AppLogo.h"

#include "AccountModeSwitch.h"
#include "CreateCollectionFab.h"
#include "PasteFab.h"
#include "SyncFab.h"

#include <QVBoxLayout>

#include <algorithm>

namespace quillet {

namespace {

QWidget *fixedGap(int height) {
    auto *gap = new QWidget;
    gap->setObjectName(QStringLiteral("mainActionGap"));
    gap->setFixedSize(1, height);
    return gap;
}

} // namespace

MainActionButtons::MainActionButtons(ShellTab tab, bool reversed, bool logoShown, const FrameActions &actions,
                                     QWidget *parent)
    : QWidget(parent), m_tab(tab), m_reversed(reversed) {
    setObjectName(QStringLiteral("mainActionButtons"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The widget follows the layout's size hint, so it shrinks or grows when something in it is
    // hidden or shown.
    column->setSizeConstraint(QLayout::SetFixedSize);
    // The other tabs keep an empty column, and the button pointers stay null.
    if (tab != ShellTab::home && tab != ShellTab::collections) return;

    QList<QWidget *> order;
    if (logoShown) {
        m_logo = new AppLogo(kLogoSize);
        order << m_logo;
    }
    if (tab == ShellTab::home) {
        m_paste = new PasteFab(actions.paste);
        order << m_paste;
    } else {
        m_createCollection = new CreateCollectionFab(actions.createCollection);
        order << m_createCollection;
    }

    // The gap goes with the sync button: both are absent in the local mode.
    auto *syncColumn = new QWidget;
    auto *syncLayout = new QVBoxLayout(syncColumn);
    syncLayout->setContentsMargins(0, 0, 0, 0);
    syncLayout->setSpacing(0);
    m_sync = new SyncFab(actions.syncState, actions.sync, actions.auth);
    QWidget *gap = fixedGap(kGap);
    // The gap must face the neighbouring button, so it lies below the sync button when that comes
    // first.
    if (reversed) {
        syncLayout->addWidget(m_sync, 0, Qt::AlignHCenter);
        syncLayout->addWidget(gap, 0, Qt::AlignHCenter);
    } else {
        syncLayout->addWidget(gap, 0, Qt::AlignHCenter);
        syncLayout->addWidget(m_sync, 0, Qt::AlignHCenter);
    }
    m_syncGroup = new AccountModeSwitch(actions.auth, syncColumn);
    order << m_syncGroup;

    // Replaces the wrapper at the end with its two parts. On the home tab with a logo this gives
    // logo, paste, gap, sync; reversed it reads sync, gap, paste, logo.
    m_column = order.mid(0, order.size() - 1) << gap << m_sync;
    if (reversed) {
        std::reverse(order.begin(), order.end());
        std::reverse(m_column.begin(), m_column.end());
    }
    for (QWidget *widget : order) column->addWidget(widget, 0, Qt::AlignHCenter);
}

QList<QWidget *> MainActionButtons::shownColumn() const {
    QList<QWidget *> out;
    for (QWidget *widget : m_column)
        if (widget->isVisibleTo(this)) out << widget;
    return out;
}

} // namespace quillet
