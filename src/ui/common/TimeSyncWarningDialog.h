#pragma once

#include "DialogFrame.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace quillet {

// Asks the user to correct the device's time. Its one button, "Check Again", checks the clock
// anew; once it is found consistent the dialog closes and `onConsistent` runs. A failed or
// still-inconsistent check leaves it open; nothing else closes it.
class TimeSyncWarningDialog : public DialogFrame {
    Q_OBJECT
public:
    // The check: true when the clock is consistent, false when it is not, none when it could
    // not be made.
    using Check = std::function<QCoro::Task<std::optional<bool>>()>;

    TimeSyncWarningDialog(Check check, std::function<void()> onConsistent, QWidget *parent = nullptr);

    static inline const QString routeName = QStringLiteral("Inconsistent-Time");
    static constexpr int kContentWidth = 250;

    QLabel *titleLabel() const { return m_title; }
    QPushButton *checkAgainButton() const { return m_checkAgain; }

    // The button's action.
    QCoro::Task<void> checkDeviceTimeAgain();

private:
    Check m_check;
    std::function<void()> m_onConsistent;
    QLabel *m_title;
    QPushButton *m_checkAgain;
};

// Opens the warning over the window of `context` (without one, the app messenger's window),
// not closed by a tap outside it or Escape. The panel, or null when there is no window.
TimeSyncWarningDialog *showTimeSyncWarningDialog(QWidget *context, TimeSyncWarningDialog::Check check,
                                                 std::function<void()> onConsistent);

} // namespace quillet
