#pragma once

#include "DialogFrame.h"

#include <QCoro/QCoroTask>
#include <QString>

class QLabel;
class QPushButton;

namespace quillet {

struct ConfirmDialog {
    QString title;
    QString message;
};

// The panel of a confirmation: the title, the message in a box 250 wide, and the buttons
// "Cancel" and "Confirm". It closes its dialog with false or true.
class ConfirmDialogPanel : public DialogFrame {
public:
    explicit ConfirmDialogPanel(const ConfirmDialog &dialog, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

    static constexpr int kMessageWidth = 250;

private:
    QLabel *m_title;
    QLabel *m_message;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
};

// Asks the user in a dialog over the window of `context` (or, without one, the window of
// the app's messenger). True only for "Confirm"; false for "Cancel", Escape, a tap outside,
// and when there is no window to ask in. "Cancel" has the focus when the dialog opens, so
// Enter keeps what the question would destroy.
QCoro::Task<bool> showConfirmDialog(ConfirmDialog dialog, QWidget *context);

} // namespace quillet
