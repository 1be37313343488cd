#include "MessageBox.h"

#include <QCoro/QCoroSignal>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace quillet {

QCoro::Task<MessageBoxButton> showNativeMessageBox(MessageBoxRequest request) {
    QPointer<QMessageBox> box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("NativeMessageBox"));
    box->setWindowTitle(request.title);
    box->setText(request.text);
    box->setIcon(QMessageBox::NoIcon);
    QAbstractButton *positive = box->addButton(request.positiveButton, QMessageBox::YesRole);
    QAbstractButton *negative = box->addButton(request.negativeButton, QMessageBox::NoRole);
    QAbstractButton *neutral =
        request.neutralButton.isEmpty() ? nullptr : box->addButton(request.neutralButton, QMessageBox::RejectRole);
    box->setEscapeButton(negative);
    box->open();
    co_await qCoro(box.data(), &QMessageBox::finished);
    MessageBoxButton answer = MessageBoxButton::other;
    if (box) {
        QAbstractButton *clicked = box->clickedButton();
        if (clicked && clicked == positive) answer = MessageBoxButton::positive;
        else if (clicked && clicked == negative) answer = MessageBoxButton::negative;
        else if (clicked && clicked == neutral) answer = MessageBoxButton::neutral;
    }
    co_return answer;
}

} // namespace quillet
