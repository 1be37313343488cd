/*
 * Shows a message box without blocking the event loop and suspends the calling coroutine until it
 * closes. The click handler stores the answer in a shared value, which is returned once the
 * finished signal has resumed the coroutine.
 */
#include "MessageBox.h"

#include <QCoro/QCoroSignal>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace quillet {

QCoro::Task<MessageBoxButton> showNativeMessageBox(MessageBoxRequest request) {
    // The guarded pointer turns null if something else deletes the box while the coroutine is
    // suspended.
    QPointer<QMessageBox> box = new QMessageBox;
    box->setObjectName(QStringLiteral("NativeMessageBox"));
    box->setWindowTitle(request.title);
    box->setTextFormat(Qt::PlainText);
    box->setText(request.text);
    box->setIcon(QMessageBox::NoIcon);
    QAbstractButton *positive = box->addButton(request.positiveButton, QMessageBox::YesRole);
    QAbstractButton *negative = box->addButton(request.negativeButton, QMessageBox::NoRole);
    QAbstractButton *neutral =
        request.neutralButton.isEmpty() ? nullptr : box->addButton(request.neutralButton, QMessageBox::RejectRole);
    // The Escape key clicks the negative button, so it answers `negative`.
    box->setEscapeButton(negative);
    box->setDefaultButton(qobject_cast<QPushButton *>(positive));
    // Taken as the button is clicked, while the box still knows its buttons.
    auto answer = std::make_shared<MessageBoxButton>(MessageBoxButton::other);
    // Handler and coroutine share ownership of the answer; it stays `other` when the box finishes
    // without a click.
    QObject::connect(box.data(), &QMessageBox::buttonClicked, box.data(),
                     [answer, positive, negative, neutral](QAbstractButton *clicked) {
                         if (clicked == positive)
                             *answer = MessageBoxButton::positive;
                         else if (clicked == negative)
                             *answer = MessageBoxButton::negative;
                         else if (neutral && clicked == neutral)
                             *answer = MessageBoxButton::neutral;
                     });
    // Returns at once, unlike exec(), which would run a nested event loop.
    box->open();
    co_await qCoro(box.data(), &QMessageBox::finished);
    // Deleted only now: the wake-up of this coroutine is delivered through the box.
    if (box) box->deleteLater();
    co_return *answer;
}

} // namespace quillet
