#pragma once

// "ann@example.org" signed in on the test backend, with the test drive running, a local cache,
// the auth holder, a database in a temporary folder and the settings loaded from it: where the
// tests of the item's way to the account start.

#include "cloud/auth/AuthHolder.h"
#include "cloud/auth/AuthRepository.h"
#include "cloud/backend/BackendClient.h"
#include "servers/backend/TestBackend.h"
#include "servers/drive/TestDrive.h"
#include "store/EventHook.h"
#include "store/cache/LocalCache.h"
#include "store/db/ObjectDatabase.h"
#include "store/db/StoredCollections.h"
#include "store/repository/AppConfigRepository.h"
#include "store/settings/AppConfigHolder.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace quillet::testsupport {

struct SignedInAccount {
    // Starts both servers and signs in. Call it through ASSERT_NO_FATAL_FAILURE.
    void signIn() {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(backend.start());
        ASSERT_TRUE(drive.start());
        userId = backend.addUser("ann@example.org", "pw");
        client = std::make_unique<BackendClient>(BackendSettings{backend.url(), backend.apiKey()}, "ua",
                                                 dir.filePath("session.json"));
        awaitTask(client->signInWithPassword("ann@example.org", "pw"));
        cache = awaitTask(createLocalCache(dir.filePath("cache")));
        auth = std::make_shared<AuthHolder>(std::make_shared<AuthRepository>(*client), cache,
                                            std::make_shared<EventHook>());
        db = std::shared_ptr<ObjectDatabase>(ObjectDatabase::open(allSchemas(), dir.filePath("db")));
        config = std::make_shared<AppConfigHolder>(std::make_shared<LocalAppConfigRepository>(db), nullptr);
        awaitTask(config->loadConfig());
    }
    // Lets the cache write what it still holds before the folder goes.
    void settleCache() {
        if (cache && !cache->isClosed()) awaitTask(cache->whenIdle());
    }

    // The backend's row of the item with the server id `id`, empty when there is none.
    QJsonObject row(qint64 id) const {
        for (const QJsonValue &r : backend.rows("clipboard_items"))
            if (r.toObject().value("id").toInteger() == id) return r.toObject();
        return {};
    }

    QTemporaryDir dir;
    testbackend::TestBackend backend;
    testdrive::TestDrive drive;
    QString userId;
    std::unique_ptr<BackendClient> client;
    std::shared_ptr<LocalCache> cache;
    std::shared_ptr<AuthHolder> auth;
    std::shared_ptr<ObjectDatabase> db;
    std::shared_ptr<AppConfigHolder> config;
};

} // namespace quillet::testsupport
