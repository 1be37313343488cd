#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace quillet {

class SyncManagerHolder;

// The user's sync with feedback (the sync button, Ctrl+R, pulling the home list down):
// "Syncing" with a busy indicator, then "Done", or the failure of a refused pass, each
// replacing the bar on screen. Nothing happens for a view that is gone, and no answer is
// shown once it has gone.
QCoro::Task<void> manualSync(std::shared_ptr<SyncManagerHolder> sync, QPointer<QWidget> context);

// manualSync over `context`, started without waiting; does nothing without a sync manager.
std::function<void()> manualSyncAction(std::shared_ptr<SyncManagerHolder> sync, QWidget *context);

} // namespace quillet
