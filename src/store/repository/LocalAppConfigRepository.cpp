/*
 * Reads and writes the one settings row, whose id is fixed at kConfigId. The private coroutines do
 * the database work and may throw; getConfig and saveConfig run them through guarded and answer a
 * failure instead.
 */
#include "AppConfigRepository.h"

#include "Guarded.h"
#include "store/StoreLog.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"

namespace quillet {

LocalAppConfigRepository::LocalAppConfigRepository(std::shared_ptr<ObjectDatabase> database)
    : m_database(std::move(database)) {}

QCoro::Task<AppConfig> LocalAppConfigRepository::readOrCreate() {
    auto &configs = m_database->appConfigs();
    // Tested before the write below, which would otherwise be tried on a read-only database just
    // to read the settings.
    if (m_database->isReadOnly()) {
        // A history the user made read-only: its settings, or the defaults, without storing them.
        Opt<AppConfig> stored = m_database->read([&] { return configs.get(kConfigId); });
        AppConfig defaults;
        defaults.id = kConfigId;
        co_return stored.value_or(defaults);
    }
    // Lookup and insert share one write call, so a missing row is created where it was found
    // missing. The defaults carry id 1, so the next read finds them.
    AppConfig config = m_database->write([&] {
        if (Opt<AppConfig> stored = configs.get(kConfigId)) return *stored;
        AppConfig defaults;
        defaults.id = kConfigId;
        configs.put(defaults);
        return defaults;
    });
    co_return config;
}

QCoro::Task<AppConfig> LocalAppConfigRepository::write(AppConfig config) {
    // Always the one row, even for a record that was never loaded.
    config.id = kConfigId;
    m_database->appConfigs().put(config);
    co_return config;
}

QCoro::Task<Result<AppConfig>> LocalAppConfigRepository::getConfig() { co_return co_await guarded(readOrCreate()); }

QCoro::Task<Result<AppConfig>> LocalAppConfigRepository::saveConfig(AppConfig config) {
    Result<AppConfig> result = co_await guarded(write(std::move(config)));
    // Logged here and still answered, so the caller can react as well.
    if (result.isFailure()) qCCritical(storeLog) << "Saving the settings failed:" << result.failure().message();
    co_return result;
}

} // namespace quillet
