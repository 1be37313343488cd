/*
 * Applies the command line's assignments to the settings row. The arguments are parsed before the
 * database is opened, and reading, changing and storing the row share one write transaction, so
 * fields not named keep their stored values.
 */
#include "SetConfigCommand.h"

#include "ConfigAssignments.h"
#include "DataFolder.h"
#include "ToolErrors.h"
#include "ToolOutput.h"
#include "store/db/ObjectDatabase.h"

namespace quillet::storetool {

namespace {

constexpr qint64 kSettingsRowId = 1;

} // namespace

int runSetConfig(const ToolRequest &request) {
    // Outside the try blocks, so a UsageError passes through to run().
    const ConfigAssignments assignments = parseConfigAssignments(request.arguments);

    std::unique_ptr<ObjectDatabase> db;
    try {
        db = ObjectDatabase::open(allSchemas(), dataFolderForWriting(request.dataDir));
    } catch (const Error &e) {
        printError(e.message());
        return exitWith(ExitCode::DatabaseUnavailable);
    }

    try {
        db->write([&] {
            Collection<AppConfig> &configs = db->appConfigs();
            AppConfig config = configs.get(kSettingsRowId).value_or(AppConfig());
            assignments.applyTo(config);
            // Set last, so that a config started from the defaults is also stored as the settings
            // row.
            config.id = kSettingsRowId;
            configs.put(config);
        });
    } catch (const DatabaseError &e) {
        printError(QStringLiteral("Nothing was written: %1").arg(e.message()));
        return exitWith(ExitCode::DatabaseUnavailable);
    } catch (const Error &e) {
        // The stored row does not read; writing over it would lose the settings it holds.
        printError(QStringLiteral("Nothing was written: the settings row cannot be read: %1").arg(e.message()));
        return exitWith(ExitCode::RowsUnreadable);
    }
    // Names the keys without their values, which may be secret.
    const QString written = assignments.keys.join(QStringLiteral(", "));
    printLine(QStringLiteral("Settings written to %1: %2").arg(db->path(), written));
    return exitWith(ExitCode::Ok);
}

} // namespace quillet::storetool
