/*
 * Guards the exits of a form: the widget tree is searched for unsaved edits, and `leave` runs
 * either at once or after a confirmed question. The question is asked in a coroutine that nobody
 * awaits, so leaveDiscardingEdits can return before `leave` has run.
 */
#include "UnsavedEdits.h"

#include "ConfirmDialog.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace quillet {

namespace {

QCoro::Task<void> leaveAfterAsking(QPointer<QWidget> form, std::function<void()> leave) {
    // The texts keep the context they were first translated in.
    ConfirmDialog question{QCoreApplication::translate("quillet::DialogHost", "Discard changes?"),
                           QCoreApplication::translate("quillet::DialogHost",
                                                       "Your changes have not been saved. Close without saving them?")};
    QWidget *context = form;
    // See "GCC 12 and co_await" in ARCHITECTURE.md: the task is named before it is awaited.
    QCoro::Task<bool> asking = showConfirmDialog(std::move(question), context);
    const bool discard = co_await std::move(asking);
    // The form may have been destroyed while the question was open; the QPointer is then null and
    // `leave`, which may refer to the form, is dropped.
    if (discard && form && leave) leave();
}

} // namespace

bool holdsUnsavedEdits(const QWidget *widget) {
    if (!widget) return false;
    auto holds = [](const QWidget *w) {
        // UnsavedEdits is no QObject, so qobject_cast to it is not available; a widget takes part
        // by also inheriting the interface.
        const auto *edits = dynamic_cast<const UnsavedEdits *>(w);
        return edits && edits->hasUnsavedEdits();
    };
    // findChildren searches all levels below the widget but leaves out the widget itself.
    if (holds(widget)) return true;
    const QList<QWidget *> inside = widget->findChildren<QWidget *>();
    return std::any_of(inside.begin(), inside.end(), holds);
}

void leaveDiscardingEdits(QWidget *form, std::function<void()> leave) {
    if (!holdsUnsavedEdits(form)) {
        if (leave) leave();
        return;
    }
    leaveAfterAsking(QPointer<QWidget>(form), std::move(leave));
}

} // namespace quillet
