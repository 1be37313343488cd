// The home list follows what the local store saves and deletes, through the real persistence
// holder over a real database.

#include "clipboard/OfflinePersistanceHolder.h"
#include "store/local/LocalStoreFixture.h"
#include "store/repository/AppConfigRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "support/FakeClipboardPort.h"
#include "ui/browser/home/ClipboardHolder.h"
#include "ui/browser/home/HomeListeners.h"

using namespace quillet;
using namespace quillet::testsupport;

namespace {

class HomeListenersTest : public LocalStoreTest {
protected:
    void SetUp() override {
        LocalStoreTest::SetUp();
        qputenv("QUILLET_DATA_DIR", dir.path().toUtf8());
        auto repository = std::make_shared<OfflineClipboardRepository>(items);
        config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(db), nullptr);
        run(config->loadConfig());
        auto monitor = std::make_shared<ClipboardMonitorService>(std::make_shared<FakeClipboardPort>());
        offline = std::make_shared<OfflinePersistanceHolder>(nullptr, repository, monitor, config, "device-1");
        list = std::make_shared<ClipboardHolder>(repository);
        listeners = std::make_unique<HomeListeners>(list, offline);
    }
    void TearDown() override { qunsetenv("QUILLET_DATA_DIR"); }

    QStringList listed() const {
        QStringList texts;
        for (const ClipboardItem &item : list->current().items) texts << item.text.value_or("?");
        return texts;
    }

    std::shared_ptr<AppConfigHolder> config;
    std::shared_ptr<OfflinePersistanceHolder> offline;
    std::shared_ptr<ClipboardHolder> list;
    std::unique_ptr<HomeListeners> listeners;
};

TEST_F(HomeListenersTest, SavesAndDeletionsReachTheListAtOnce) {
    store({ClipboardItem::fromText("older")});
    run(list->load());
    ASSERT_EQ(listed(), QStringList{"older"});

    run(offline->saveItem(ClipboardItem::fromText("captured")));
    EXPECT_EQ(listed(), (QStringList{"captured", "older"})) << "a new item comes first";

    ClipboardItem captured = list->current().items.first();
    captured.title = QStringLiteral("named");
    run(offline->saveItem(captured, false, QStringList{"title"}));
    EXPECT_EQ(list->current().items.first().title, "named");
    EXPECT_EQ(listed().size(), 2) << "a change replaces the card";

    run(offline->deleteIfNeverSynced(captured));
    EXPECT_EQ(listed(), QStringList{"older"});
    EXPECT_EQ(list->current().offset, 1);
}

} // namespace
