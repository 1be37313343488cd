#pragma once

// A signed-out auth holder over a real local cache in a temporary folder and a backend client
// without a backend, and a sync state source that a test drives by hand until the sync
// manager holder exists.

#include "cloud/auth/AuthHolder.h"
#include "cloud/auth/AuthRepository.h"
#include "cloud/backend/BackendClient.h"
#include "model/state/StateHolder.h"
#include "model/state/SyncManagerState.h"
#include "store/EventHook.h"
#include "store/cache/LocalCache.h"
#include "support/AwaitTask.h"

#include <QTemporaryDir>

#include <memory>

namespace quillet::frametest {

class SyncStateSource : public StateHolder<SyncManagerState> {
public:
    void set(SyncManagerState state) { emitState(std::move(state)); }
};

struct OfflineAuth {
    OfflineAuth()
        : client(BackendSettings{}, QStringLiteral("Quillet/test"), dir.filePath(QStringLiteral("session.json"))),
          cache(testsupport::awaitTask(createLocalCache(dir.filePath(QStringLiteral("cache"))))),
          holder(std::make_shared<AuthHolder>(std::make_shared<AuthRepository>(client), cache,
                                              std::make_shared<EventHook>())) {}

    void signInWithAccount() {
        AuthUser user;
        user.userId = QStringLiteral("user-1");
        user.email = QStringLiteral("ann@example.org");
        holder->emitAuthenticated(user, QStringLiteral("token-1"));
    }

    QTemporaryDir dir;
    BackendClient client;
    std::shared_ptr<LocalCache> cache;
    std::shared_ptr<AuthHolder> holder;
};

} // namespace quillet::frametest
