#include "FocusReturn.h"

#include "desktop/DesktopWindow.h"

#include <QDialog>
#include <QPointer>

namespace quillet {

void returnFocusWhenClosed(QDialog *dialog) {
    if (!dialog || !dialog->parentWidget()) return;
    QPointer<QWidget> window = dialog->parentWidget()->window();
    QObject::connect(dialog, &QDialog::finished, window, [window] {
        if (!window || !window->isVisible()) return;
        // Asked of the window manager as a pager asks, which it does not refuse as it may a
        // program's own request.
        DesktopWindow(window).focus();
    });
}

} // namespace quillet
