#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace quillet {

class SyncManagerHolder;

// The user's sync with feedback (the sync button, Ctrl+R, pulling the home list down):
// "Syncing" with a busy indicator until the pass answers (the running pass, when one runs),
// then "Done" for a pass that went through, or the failure of a pass that failed, was refused
// or is switched off. A bar that replaces "Syncing" meanwhile (a failed page, skipped rows) is
// shown at once and "Syncing" comes back after it; the answer comes after the bars still on
// screen or waiting, and a failure one of them shows already is not shown twice. A manual
// sync asked for while another one of the same sync manager waits does nothing: that one
// tells the outcome. Nothing happens for a view that is gone; once it has gone the "Syncing"
// bar is taken away and no answer is shown.
QCoro::Task<void> manualSync(std::shared_ptr<SyncManagerHolder> sync, QPointer<QWidget> context);

// manualSync over `context`, started without waiting; does nothing without a sync manager.
std::function<void()> manualSyncAction(std::shared_ptr<SyncManagerHolder> sync, QWidget *context);

} // namespace quillet
