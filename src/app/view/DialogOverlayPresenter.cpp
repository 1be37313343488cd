/*
 * Wraps each page in a frame, opens it in the window's host and records the pair in m_shown until
 * it closes. A close begins either in the host, which runs the callback, or in dismiss; whichever
 * comes first erases the entry, and onDismissed runs only for the host's.
 */
#include "DialogOverlayPresenter.h"

#include "ui/common/DialogFrame.h"
#include "ui/common/DialogHost.h"

#include <QVBoxLayout>

namespace quillet {

void DialogOverlayPresenter::release(QWidget *page) {
    if (!page) return;
    page->hide();
    // Without this the frame, as parent, would delete the page along with itself.
    page->setParent(nullptr);
}

void DialogOverlayPresenter::present(QWidget *page, std::function<void()> onDismissed) {
    DialogHost *host = DialogHost::forWindow(m_window);
    if (!host) return;
    auto *frame = new DialogFrame;
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    page->show();
    m_shown.insert(page, Shown{frame, std::move(onDismissed)});
    QPointer<QWidget> guardedPage(page);
    std::weak_ptr<char> alive = m_alive;
    host->open(frame, DialogOptions{}, [this, alive, guardedPage, page](const QVariant &) {
        // Tested before any member is read, since `this` may be dangling by now.
        if (!alive.lock()) return;
        // Closed from the overlay (barrier, Escape): the page is taken out before its frame
        // goes, and its route is popped.
        auto it = m_shown.find(page);
        if (it == m_shown.end()) return;
        // Moved out first, because erasing the entry destroys it.
        auto onDismissed = std::move(it->onDismissed);
        m_shown.erase(it);
        release(guardedPage);
        if (onDismissed) onDismissed();
    });
}

void DialogOverlayPresenter::dismiss(QWidget *page) {
    auto it = m_shown.find(page);
    if (it == m_shown.end()) return;
    QPointer<DialogFrame> frame = it->frame;
    // Erased before the host closes the frame, so the close callback finds no entry and does not
    // report a dismissal.
    m_shown.erase(it);
    release(page);
    if (DialogHost *host = DialogHost::forWindow(m_window); host && frame) host->close(frame);
}

} // namespace quillet
