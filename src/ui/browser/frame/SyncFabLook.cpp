#include "SyncFabLook.h"

#include "NavigationDestinations.h"

#include <QCoreApplication>

namespace quillet {

QString SyncFabLook::tooltip() const { return text + QStringLiteral(" • ") + ctrlShortcutHint(QStringLiteral("R")); }

SyncFabLook syncFabLook(const SyncManagerState &state) {
    using S = SyncManagerState;
    if (state.is<S::Unknown>())
        return {QCoreApplication::translate("SyncFab", "Sync Not Available"), false, IconId::syncDisabled};
    if (const auto *failed = state.as<S::Failed>())
        return {QCoreApplication::translate("SyncFab", "Syncing Check Failed: ") + failed->failure.message(), false,
                IconId::syncProblem};
    if (state.is<S::Synced>())
        return {QCoreApplication::translate("SyncFab", "✅ Changes Synced"), false, IconId::syncDone};
    if (const auto *checking = state.as<S::Checking>(); checking && checking->needDbRebuilding)
        return {QCoreApplication::translate("SyncFab", "⏱️ Rebuilding Database") + QLatin1Char('\n') +
                    QCoreApplication::translate("SyncFab", "Please Wait..."),
                true, IconId::syncDone};
    // Checking without a rebuild, and the steps of a pass on its way.
    return {QCoreApplication::translate("SyncFab", "Checking for Records"), true, IconId::syncDone};
}

} // namespace quillet
