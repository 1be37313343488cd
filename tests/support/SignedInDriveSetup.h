#pragma once

// An account signed in on the test backend, with the drive credentials read through it: where
// the tests of the drive set-up and of the views that show it start. The consent opener records
// what it is given and answers `openerWorks`.

#include "cloud/backend/BackendClient.h"
#include "cloud/drive/DriveCredentialsRemoteDataSource.h"
#include "servers/backend/TestBackend.h"
#include "support/AwaitTask.h"

#include <gtest/gtest.h>

#include <QList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace quillet::testsupport {

struct SignedInDriveSetup {
    // Consent settings of an installation that has them.
    static DriveConsentSettings someConsent() {
        return {QUrl("https://accounts.example.test"), "client", QUrl("https://r.example.test")};
    }

    // Starts the backend, signs "ann@example.org" in and makes `source`. Call it through
    // ASSERT_NO_FATAL_FAILURE.
    void signIn(const DriveConsentSettings &consent = someConsent()) {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(backend.start());
        userId = backend.addUser("ann@example.org", "pw");
        client = std::make_unique<BackendClient>(BackendSettings{backend.url(), backend.apiKey()}, "ua",
                                                 dir.filePath("s.json"));
        awaitTask(client->signInWithPassword("ann@example.org", "pw"));
        source = std::make_shared<DriveCredentialsRemoteDataSource>(*client, consent,
                                                                    [this](QUrl address) -> QCoro::Task<bool> {
                                                                        opened << address;
                                                                        co_return openerWorks;
                                                                    });
    }

    QTemporaryDir dir;
    testbackend::TestBackend backend;
    QString userId;
    std::unique_ptr<BackendClient> client;
    std::shared_ptr<DriveCredentialsRemoteDataSource> source;
    QList<QUrl> opened;
    bool openerWorks = true;
};

} // namespace quillet::testsupport
