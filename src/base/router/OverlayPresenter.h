#pragma once

#include <QWidget>

#include <functional>

namespace quillet {

// Shows the pages of dialog routes over the main window (the app's dialog host). The router
// view keeps owning the pages: a presenter may reparent a page into its overlay but never
// deletes it.
class OverlayPresenter {
public:
    virtual ~OverlayPresenter() = default;
    // Shows `page` as a dialog. `onDismissed` is called when the user closes it from the
    // overlay itself (a tap on the barrier); the router then pops its route.
    virtual void present(QWidget *page, std::function<void()> onDismissed) = 0;
    // Takes `page` off the screen because its route left the stack.
    virtual void dismiss(QWidget *page) = 0;
};

} // namespace quillet
