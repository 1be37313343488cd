#pragma once

#include "support/AwaitTask.h"

#include <QSize>
#include <QWidget>

namespace quillet::testsupport {

// Resizes the window and waits until it has that size. The window's least width follows its
// texts, which wrap only once they are laid out in the narrower window, so the size is asked
// for again until it holds.
inline bool resizeWindow(QWidget *window, QSize size, std::chrono::milliseconds timeout = kHangLimit) {
    window->resize(size);
    return waitUntil(
        [&] {
            if (window->size() != size) window->resize(size);
            return window->size() == size;
        },
        timeout);
}

} // namespace quillet::testsupport
