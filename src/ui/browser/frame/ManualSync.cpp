#include "ManualSync.h"

#include "cloud/sync/SyncManagerHolder.h"
#include "ui/common/Snackbars.h"

#include <QCoreApplication>

namespace quillet {

QCoro::Task<void> manualSync(std::shared_ptr<SyncManagerHolder> sync, QPointer<QWidget> context) {
    if (!sync || !context) co_return;
    SnackbarOptions busy;
    busy.loading = true;
    busy.hideCurrent = true;
    showAppSnackbar(QCoreApplication::translate("ManualSync", "Syncing"), busy);
    Opt<Failure> failure;
    try {
        auto syncing = sync->syncNow();
        failure = co_await std::move(syncing);
    } catch (...) {
        failure = Failure::fromCurrentException();
    }
    if (!context) co_return;
    if (failure) {
        showFailureSnackbar(*failure);
        co_return;
    }
    SnackbarOptions done;
    done.hideCurrent = true;
    showAppSnackbar(QCoreApplication::translate("ManualSync", "Done"), done);
}

std::function<void()> manualSyncAction(std::shared_ptr<SyncManagerHolder> sync, QWidget *context) {
    if (!sync) return {};
    return [sync, guarded = QPointer<QWidget>(context)] { manualSync(sync, guarded); };
}

} // namespace quillet
