/*
 * Wipes what the program stores locally: the offline folder in a background task that the
 * coroutine awaits, and the database collections in a single write.
 */
#include "LocalData.h"

#include "Paths.h"
#include "model/AppConfig.h"
#include "model/ClipCollection.h"
#include "model/ClipboardItem.h"
#include "model/Errors.h"
#include "store/db/ObjectDatabase.h"
#include "store/repository/AppConfigRepository.h"
#include "store/worker/Background.h"

#include <QDir>

namespace quillet {

QCoro::Task<void> deleteOfflineFolder() {
    // Not through Paths::subFolder, which would create the folder it is asked for.
    const QString folder = QDir(Paths::dataFolder()).filePath(QStringLiteral("offline"));
    // Holds its own copy of the path, as it runs on another thread. What it throws is meant for
    // the awaiting caller.
    auto remove = [folder] {
        QDir dir(folder);
        if (!dir.exists()) return;
        if (!dir.removeRecursively())
            throw Error(QStringLiteral("The folder %1 could not be removed").arg(QDir::toNativeSeparators(folder)));
    };
    QCoro::Task<void> removing = runInBackground(std::move(remove));
    co_await std::move(removing);
}

void clearLocalDatabase(ObjectDatabase &database, const Opt<QString> &keptLocale) {
    database.write([&] {
        database.clipboardItems().clear();
        database.clipCollections().clear();
        database.appConfigs().clear();
        database.syncStatuses().clear();
        // Comes after the clearing, so the record put here is the only settings record left.
        // Without a kept locale there is none at all.
        if (keptLocale) {
            AppConfig defaults;
            defaults.id = kConfigId;
            defaults.locale = *keptLocale;
            database.appConfigs().put(defaults);
        }
    });
}

} // namespace quillet
