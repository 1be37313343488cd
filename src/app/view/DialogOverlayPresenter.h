#pragma once

#include "base/router/OverlayPresenter.h"

#include <QHash>
#include <QPointer>

#include <memory>

namespace quillet {

class DialogFrame;

// Shows the pages of dialog routes in the window's dialog host, each in the standard dialog
// frame. The router keeps owning the pages: a page is taken out of its frame before the frame
// goes.
class DialogOverlayPresenter : public OverlayPresenter {
public:
    explicit DialogOverlayPresenter(QWidget *window) : m_window(window) {}

    void present(QWidget *page, std::function<void()> onDismissed) override;
    void dismiss(QWidget *page) override;

private:
    struct Shown {
        QPointer<DialogFrame> frame;
        std::function<void()> onDismissed;
    };
    // Puts the page back out of its frame, hidden and without a parent.
    static void release(QWidget *page);

    QPointer<QWidget> m_window;
    QHash<QWidget *, Shown> m_shown;
    // The host may report a closed dialog after this presenter is gone.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace quillet
