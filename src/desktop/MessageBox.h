#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace quillet {

// The button a message box was closed with; `other` when it was closed without one.
enum class MessageBoxButton { positive, negative, neutral, other };

struct MessageBoxRequest {
    QString title;
    QString text;
    QString positiveButton;
    QString negativeButton;
    // No neutral button when empty.
    QString neutralButton;
};

// A top-level message box of the desktop's own style, without an icon, at the window
// manager's default place. Answers when it closes.
QCoro::Task<MessageBoxButton> showNativeMessageBox(MessageBoxRequest request);

} // namespace quillet
