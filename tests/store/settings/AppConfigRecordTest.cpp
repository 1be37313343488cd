#include "store/db/Collection.h"
#include "store/db/ObjectDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace quillet;

namespace {

// The settings row of data/settings-written-before.sqlite, every stored field away from its
// default. That file was written by `quillet-store set-config` of an earlier version, so
// these values and its bytes are what existing databases hold.
AppConfig settingsInTheFile() {
    AppConfig c;
    c.id = 1;
    c.themeMode = ThemeMode::dark;
    c.enableSync = false;
    c.enableFileSync = false;
    c.dontUploadOver = 7340032;
    c.dontCopyOver = 20971520;
    // Stored as an instant; it reads back in local time.
    c.pausedTill = DateTime::parseIso8601(QStringLiteral("2031-05-06T07:08:09.123456Z"))->toLocal();
    c.autoSyncInterval = 300;
    c.toggleHotkey = QStringLiteral(R"({"key":"KeyV","modifiers":["control","shift"]})");
    c.smartPaste = true;
    c.launchAtStartup = true;
    c.locale = QStringLiteral("de");
    c.enc2 = QStringLiteral("SECRET-VAULT-KEY");
    c.autoEncrypt = true;
    c.themeColor = 0xFF336699;
    c.themeVariant = SchemeVariant::vibrant;
    c.enableDragNDrop = true;
    return c;
}

TEST(AppConfigRecord, ADatabaseWrittenBeforeReadsTheSameAndIsWrittenBackByteForByte) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Quillet-Clipboard-DB.sqlite"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLET_SETTINGS_FIXTURE), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    std::unique_ptr<ObjectDatabase> db(ObjectDatabase::open(allSchemas(), dir.path()));
    const std::optional<QByteArray> before = db->appConfigs().getBuffer(1);
    ASSERT_TRUE(before.has_value());

    const std::optional<AppConfig> read = db->appConfigs().get(1);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, settingsInTheFile()) << read->toString().toStdString();
    EXPECT_EQ(read->id, 1);

    AppConfig again = *read;
    db->appConfigs().put(again);
    EXPECT_EQ(db->appConfigs().getBuffer(1), before);

    // A record of the same values built afresh is written as the same bytes.
    AppConfig fresh = settingsInTheFile();
    db->appConfigs().put(fresh);
    EXPECT_EQ(db->appConfigs().getBuffer(1), before);
}

} // namespace
