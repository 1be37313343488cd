#pragma once

#include "model/AppConfig.h"
#include "model/Result.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace quillet {

class ObjectDatabase;

// The single settings row.
class AppConfigRepository {
public:
    virtual ~AppConfigRepository() = default;
    // Row 1; created with every default when missing.
    virtual QCoro::Task<Result<AppConfig>> getConfig() = 0;
    // Writes the config as row 1 and answers it.
    virtual QCoro::Task<Result<AppConfig>> saveConfig(AppConfig config) = 0;
};

inline constexpr qint64 kConfigId = 1;

class LocalAppConfigRepository : public AppConfigRepository {
public:
    explicit LocalAppConfigRepository(std::shared_ptr<ObjectDatabase> database);

    QCoro::Task<Result<AppConfig>> getConfig() override;
    QCoro::Task<Result<AppConfig>> saveConfig(AppConfig config) override;

private:
    QCoro::Task<AppConfig> readOrCreate();
    QCoro::Task<AppConfig> write(AppConfig config);

    std::shared_ptr<ObjectDatabase> m_database;
};

} // namespace quillet
