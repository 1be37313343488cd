/*
 * Shows one tab page at a time in a stacked widget that fills the frame.
 */
#include "ShellFrame.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillet {

ShellFrame::ShellFrame(QWidget *parent) : QWidget(parent), m_tabArea(new QStackedWidget(this)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabArea);
}

void ShellFrame::setTabPage(QWidget *page, int tabIndex) {
    m_tabIndex = tabIndex;
    m_tabPage = page;
    // A null page is recorded with its tab index, but the area keeps its current widget.
    if (!page) return;
    if (m_tabArea->indexOf(page) < 0) m_tabArea->addWidget(page);
    m_tabArea->setCurrentWidget(page);
}

} // namespace quillet
