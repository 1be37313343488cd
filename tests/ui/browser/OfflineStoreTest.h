#pragma once

#include "clipboard/OfflinePersistanceHolder.h"
#include "model/state/Subscription.h"
#include "store/local/LocalStoreFixture.h"
#include "store/repository/AppConfigRepository.h"
#include "store/repository/OfflineClipboardRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "support/FakeClipboardPort.h"

#include <memory>

namespace quillet::testsupport {

// A real database in a temporary folder with the settings and the offline persistence holder
// over it, as the browser's views are given them; `saved` counts the rows the holder wrote.
class OfflineStoreTest : public LocalStoreTest {
protected:
    void SetUp() override {
        LocalStoreTest::SetUp();
        config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(db), nullptr);
        run(config->loadConfig());
        offline = std::make_shared<OfflinePersistanceHolder>(
            nullptr, std::make_shared<OfflineClipboardRepository>(items),
            std::make_shared<ClipboardMonitorService>(std::make_shared<FakeClipboardPort>()), config, "device-1");
        saves = offline->listen([this](const OfflinePersistanceState &, const OfflinePersistanceState &state) {
            if (state.is<OfflinePersistanceState::Saved>()) ++saved;
        });
    }

    std::shared_ptr<AppConfigHolder> config;
    std::shared_ptr<OfflinePersistanceHolder> offline;
    Subscription saves;
    int saved = 0;
};

} // namespace quillet::testsupport
