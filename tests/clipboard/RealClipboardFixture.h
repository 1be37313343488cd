#pragma once

// A persistence holder over the real X11 clipboard and a real database in a temporary
// folder, for the tests of capture and copy back.

#include "clipboard/OfflinePersistanceHolder.h"
#include "clipboard/system/SystemClipboardPort.h"
#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"
#include "store/local/ClipboardItemLocalDataSource.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "support/AwaitTask.h"
#include "support/X11TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace quillet::testsupport {

class RealClipboardFixture : public ::testing::Test {
protected:
    // The holder stores `deviceId` in the items it builds.
    explicit RealClipboardFixture(QString deviceId) : m_deviceId(std::move(deviceId)) {}

    // Skips without a display. Subclasses that add to it return when IsSkipped() or
    // HasFatalFailure() after calling it.
    void SetUp() override {
        QUILLET_REQUIRE_X11_DISPLAY();
        ASSERT_TRUE(dir.isValid());
        qputenv("QUILLET_DATA_DIR", dir.filePath("data").toUtf8());
        db = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), dir.filePath("data")));
        auto repo = std::make_shared<OfflineClipboardRepository>(std::make_shared<ClipboardItemLocalDataSource>(db));
        config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(db), nullptr);
        awaitTask(config->loadConfig());
        port = std::make_shared<SystemClipboardPort>();
        monitor = std::make_shared<ClipboardMonitorService>(port);
        holder = std::make_unique<OfflinePersistanceHolder>(nullptr, repo, monitor, config, m_deviceId);
    }
    void TearDown() override {
        holder.reset();
        qunsetenv("QUILLET_DATA_DIR");
    }

    QList<ClipboardItem> stored() { return db->clipboardItems().query().findAll(); }

    QTemporaryDir dir;
    std::shared_ptr<ObjectDatabase> db;
    std::shared_ptr<AppConfigHolder> config;
    std::shared_ptr<SystemClipboardPort> port;
    std::shared_ptr<ClipboardMonitorService> monitor;
    std::unique_ptr<OfflinePersistanceHolder> holder;

private:
    QString m_deviceId;
};

} // namespace quillet::testsupport
