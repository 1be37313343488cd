#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace quillet {

class SyncManagerHolder;

// The user's sync with feedback (the sync button, Ctrl+R, pulling the home list down):
// "Syncing" with a busy indicator until the pass answers, then "Done" for a pass that went
// through, or the failure of a pass that failed, was refused or is switched off, each
// replacing the bar on screen. Nothing happens for a view that is gone; once it has gone the
// "Syncing" bar is taken away and no answer is shown.
QCoro::Task<void> manualSync(std::shared_ptr<SyncManagerHolder> sync, QPointer<QWidget> context);

// manualSync over `context`, started without waiting; does nothing without a sync manager.
std::function<void()> manualSyncAction(std::shared_ptr<SyncManagerHolder> sync, QWidget *context);

} // namespace quillet
