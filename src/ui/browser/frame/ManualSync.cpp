#include "ManualSync.h"

#include "cloud/sync/SyncManagerHolder.h"
#include "ui/common/Snackbars.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSet>

namespace quillet {

namespace {
constexpr int kSyncingBarSeconds = 3600;
Q_LOGGING_CATEGORY(manualSyncLog, "quillet.frame.sync.manual")
// The sync managers a manual sync waits for (main thread only).
QSet<const SyncManagerHolder *> &waitedFor() {
    static QSet<const SyncManagerHolder *> holders;
    return holders;
}
} // namespace

QCoro::Task<void> manualSync(std::shared_ptr<SyncManagerHolder> sync, QPointer<QWidget> context) {
    if (!sync || !context) co_return;
    // Ctrl+R held down, or pressed again while "Syncing" is up: the sync already waited for
    // tells its outcome, once.
    if (waitedFor().contains(sync.get())) co_return;
    waitedFor().insert(sync.get());
    auto forget = qScopeGuard([holder = sync.get()] { waitedFor().remove(holder); });
    SnackbarOptions busy;
    busy.loading = true;
    busy.hideCurrent = true;
    // What the pass tells on its way (a failed page, skipped rows) shows at once and the busy
    // bar comes back after it.
    busy.returnsWhenReplaced = true;
    // Up until the pass answers, however long its requests take: the hour only bounds a bar
    // whose answer never comes.
    busy.seconds = kSyncingBarSeconds;
    const SnackbarHandle syncingBar = showAppSnackbar(QCoreApplication::translate("ManualSync", "Syncing"), busy);
    Opt<Failure> failure;
    try {
        auto syncing = sync->syncNow();
        failure = co_await std::move(syncing);
    } catch (...) {
        failure = Failure::fromCurrentException();
    }
    // Whether on screen or waiting behind what the pass told.
    syncingBar.close();
    if (!context) co_return;
    // The outcome comes after whatever the pass told, which the user reads first.
    if (failure) {
        qCInfo(manualSyncLog).noquote() << "Manual sync failed:" << failure->message();
        showFailureSnackbar(*failure, FailureSnackbarPlace::afterCurrent);
        co_return;
    }
    qCInfo(manualSyncLog) << "Manual sync: Done";
    showAppSnackbar(QCoreApplication::translate("ManualSync", "Done"));
}

std::function<void()> manualSyncAction(std::shared_ptr<SyncManagerHolder> sync, QWidget *context) {
    if (!sync) return {};
    return [sync, guarded = QPointer<QWidget>(context)] { manualSync(sync, guarded); };
}

} // namespace quillet
