/*
 * Places a child in a dialog frame and answers, from a window's width, whether a page should open
 * as a dialog. The width limit itself comes from isCompactWidth().
 */
#include "ResponsiveDialogPage.h"

#include "base/layout/CompactLayout.h"

#include <QVBoxLayout>

namespace quillet {

ResponsiveDialogPage::ResponsiveDialogPage(QWidget *child, QString pageKey, QWidget *parent)
    : DialogFrame(parent), m_child(child), m_pageKey(std::move(pageKey)) {
    setObjectName(QStringLiteral("responsiveDialogPage"));
    auto *layout = new QVBoxLayout(this);
    // The corners stay clear of the child's edges.
    layout->setContentsMargins(8, 8, 8, 8);
    if (child) layout->addWidget(child);
}

bool ResponsiveDialogPage::opensAsDialog(int windowWidth) { return !isCompactWidth(windowWidth); }

bool ResponsiveDialogPage::opensAsDialog(const QWidget *context) {
    // Measures the top-level window, not the context, which may be a narrow widget in a wide
    // window.
    return context && opensAsDialog(context->window()->width());
}

} // namespace quillet
