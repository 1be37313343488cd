/*
 * Holds a single content widget in a layout without margins and brings the window to the front on
 * request.
 */
#include "AppWindow.h"

#include <QIcon>
#include <QVBoxLayout>

namespace quillet {

AppWindow::AppWindow(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AppWindow"));
    setWindowTitle(QStringLiteral("Quillet Clipboard"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/images/icons/icon.png")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void AppWindow::setContent(QWidget *content) {
    // Deleting the old content also takes it out of the layout, so `content` must be a different
    // widget, and not null.
    delete m_content;
    m_content = content;
    // The window's own background is transparent; the content paints the page.
    m_content->setAutoFillBackground(true);
    layout()->addWidget(m_content);
}

void AppWindow::showAndFocus() {
    // show() alone would leave a minimized window minimized.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

} // namespace quillet
