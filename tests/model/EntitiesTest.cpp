/*
 * Covers the smaller model types: collections, app settings, sync status, the signed-in user, the
 * Drive token and clip content. For most of them the tests fix the text form, equality and, where
 * there is one, the exact JSON. The types treat dates differently in JSON: collections write UTC
 * and read local times, while settings and tokens keep the zone a date already has. Where a type
 * has an id, it stays out of equality and copyWith does not carry it over.
 */
#include "model/AppConfig.h"
#include "model/AuthUser.h"
#include "model/ClipCollection.h"
#include "model/ClipContent.h"
#include "model/DriveAccessToken.h"
#include "model/Errors.h"
#include "support/FieldMutation.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace quillet;

namespace {

// Reports no error: malformed text gives an empty object, which the fromJson calls then see as a
// row without members.
QJsonObject parse(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }
DateTime iso(const char *text) { return *DateTime::parseIso8601(QString::fromLatin1(text)); }

ClipCollection sampleCollection() {
    ClipCollection c;
    c.created = iso("2024-03-01T10:00:00Z");
    c.modified = iso("2024-03-01T11:00:00Z");
    // The comma and the space are there for the word-splitting test, which expects two words from
    // this title.
    c.title = QStringLiteral("Work, notes");
    c.emoji = QStringLiteral("📁");
    return c;
}

} // namespace

TEST(ClipCollection, JsonForm) {
    const JsonObject json = sampleCollection().toJson();
    // serverId and lastSynced do not appear in the output, although the type holds both. The emoji
    // is written as plain UTF-8, not as an escape.
    EXPECT_EQ(json.toJson(), R"({"created":"2024-03-01T10:00:00.000Z","modified":"2024-03-01T11:00:00.000Z",)"
                             R"("userId":"local_user","deletedAt":null,"deviceId":null,"title":"Work, notes",)"
                             R"("description":null,"emoji":"📁"})");

    const ClipCollection read = ClipCollection::fromJson(
        parse(R"({"id": 5, "created": "2024-03-01T10:00:00Z", "modified": "2024-03-01T11:00:00Z",)"
              R"( "title": "T", "emoji": "x", "deletedAt": null})"));
    EXPECT_EQ(read.serverId, 5);
    EXPECT_EQ(read.userId, "local_user");
    EXPECT_FALSE(read.created.isUtc());
    EXPECT_FALSE(read.lastSynced);
    EXPECT_EQ(read.id, kAutoIncrementId);

    ClipCollection local = sampleCollection();
    // Reading returns local dates, so the sample's UTC dates must be converted first or the round
    // trip would compare unequal.
    local.created = local.created.toLocal();
    local.modified = local.modified.toLocal();
    local.description = QStringLiteral("d");
    local.deletedAt = DateTime::now();
    EXPECT_EQ(ClipCollection::fromJson(local.toJson().toQJsonObject()), local);

    for (const char *bad :
         {R"({"modified":"2024-03-01T11:00:00Z","title":"T","emoji":"x"})",
          R"({"created":"2024-03-01T10:00:00Z","modified":"2024-03-01T11:00:00Z","emoji":"x"})",
          R"({"created":"2024-03-01T10:00:00Z","modified":"2024-03-01T11:00:00Z","title":3,"emoji":"x"})"})
        EXPECT_THROW(ClipCollection::fromJson(parse(bad)), Error) << bad;
}

TEST(ClipCollection, WordsAndCopy) {
    ClipCollection c = sampleCollection();
    // Words split at punctuation as well as spaces, and no empty word is left between the comma
    // and the space. The hyphen in "stand-up" splits too.
    EXPECT_EQ(c.titleWords(), QStringList({"Work", "notes"}));
    EXPECT_TRUE(c.descriptionWords().isEmpty());
    c.description = QStringLiteral("Daily stand-up");
    EXPECT_EQ(c.descriptionWords(), QStringList({"Daily", "stand", "up"}));
    c.id = 3;
    const ClipCollection cleared = c.copyWith({.description = std::nullopt});
    EXPECT_FALSE(cleared.description);
    // As with clipboard items, a copy counts as unsaved: the source's id 3 is not taken over.
    EXPECT_EQ(cleared.id, kAutoIncrementId);
    EXPECT_EQ(c.copyWith({}).description, c.description);
    EXPECT_TRUE(c.toString().startsWith("ClipCollection(serverId: null, lastSynced: null, created: "));
    EXPECT_TRUE(c.toString().endsWith(", emoji: 📁)"));
    // Ten fields against eight in the JSON; the difference is serverId and lastSynced.
    EXPECT_EQ(testsupport::fieldCount<ClipCollection>(), 10u);
    testsupport::expectEveryFieldCounts(c);
}

TEST(AppConfig, Defaults) {
    const AppConfig config;
    EXPECT_EQ(config.themeMode, ThemeMode::system);
    EXPECT_TRUE(config.enableSync);
    EXPECT_TRUE(config.enableFileSync);
    // 10485760 is 10 * 1024 * 1024, that is 10 MiB.
    EXPECT_EQ(config.dontUploadOver, 10485760);
    EXPECT_EQ(config.dontCopyOver, 10485760);
    EXPECT_EQ(config.autoSyncInterval, 60);
    EXPECT_EQ(config.locale, "en");
    // This value is above 2147483647, so it does not fit a signed 32-bit integer and needs a wider
    // or unsigned type wherever it is stored.
    EXPECT_EQ(config.themeColor, 4285819318);
    EXPECT_EQ(config.themeVariant, SchemeVariant::tonalSpot);
    EXPECT_FALSE(config.smartPaste);
    EXPECT_FALSE(config.enableDragNDrop);
    EXPECT_FALSE(config.isPersisted());
    AppConfig emptyLocale;
    emptyLocale.locale = QString();
    // An empty locale stays as it is in the field; effectiveLocale supplies the fallback on
    // reading.
    EXPECT_EQ(emptyLocale.effectiveLocale(), "en");
}

// copyWith follows the same three states as for clipboard items: nullopt clears the hotkey, while
// leaving it out keeps it.
TEST(AppConfig, CopyEqualityAndText) {
    AppConfig config;
    config.toggleHotkey = QStringLiteral(R"({"key":"KeyV"})");
    config.id = 1;
    EXPECT_FALSE(config.copyWith({.toggleHotkey = std::nullopt}).toggleHotkey);
    EXPECT_EQ(config.copyWith({.smartPaste = true}).toggleHotkey, config.toggleHotkey);
    EXPECT_EQ(config.copyWith({}).id, kAutoIncrementId);

    AppConfig other = config;
    other.lastFocusedWindowId = 0x4200001;
    // The window id counts in equality even though the JSON form leaves it out.
    EXPECT_NE(config, other);

    EXPECT_EQ(testsupport::fieldCount<AppConfig>(), 18u);
    EXPECT_TRUE(config.toString().startsWith("AppConfig(themeMode: ThemeMode.system, enableSync: true, "));
    EXPECT_TRUE(config.toString().endsWith("lastFocusedWindowId: null, clockUnSynced: false)"));
    testsupport::expectEveryFieldCounts(config);
}

TEST(AppConfig, JsonForm) {
    AppConfig config;
    // A local time, so its JSON below has no Z and shows the same 12:30 in whatever zone the test
    // runs.
    config.pausedTill = DateTime::fromFields(2024, 7, 1, 12, 30);
    config.enc2 = QStringLiteral("vault");
    // Set to show that it is dropped: 17 of the 18 fields are written, and this is the one left
    // out.
    config.lastFocusedWindowId = 9;
    const JsonObject json = config.toJson();
    EXPECT_EQ(json.keys(),
              QStringList({"themeMode", "enableSync", "enableFileSync", "dontUploadOver", "dontCopyOver", "pausedTill",
                           "autoSyncInterval", "toggleHotkey", "smartPaste", "launchAtStartup", "locale", "enc2",
                           "autoEncrypt", "themeColor", "themeVariant", "enableDragNDrop", "clockUnSynced"}));
    EXPECT_EQ(json.toJson(),
              R"({"themeMode":"system","enableSync":true,"enableFileSync":true,"dontUploadOver":10485760,)"
              R"("dontCopyOver":10485760,"pausedTill":"2024-07-01T12:30:00.000","autoSyncInterval":60,)"
              R"("toggleHotkey":null,"smartPaste":false,"launchAtStartup":false,"locale":"en","enc2":"vault",)"
              R"("autoEncrypt":false,"themeColor":4285819318,"themeVariant":"tonalSpot","enableDragNDrop":false,)"
              R"("clockUnSynced":false})");
}

TEST(SyncStatus, Forms) {
    SyncStatus s;
    EXPECT_EQ(s.toString(), "SyncStatus(lastSync: null)");
    s.lastSync = iso("2024-03-01T10:00:00Z");
    EXPECT_EQ(s.toString(), "SyncStatus(lastSync: 2024-03-01 10:00:00.000Z)");
    SyncStatus t = s;
    // Only the id differs from here on, and neither equality nor the hash may notice it.
    t.id = 1;
    EXPECT_EQ(s, t);
    EXPECT_EQ(qHash(s), qHash(t));
}

// The text lists the fields in declaration order, with the unset enc1 shown as null.
TEST(AuthUser, Forms) {
    const AuthUser user{
        .userId = "id1", .email = "a@b.c", .enc2KeyId = "k", .enc1 = std::nullopt, .displayName = "Ann"};
    EXPECT_EQ(user.toString(), "AuthUser(userId: id1, email: a@b.c, enc2KeyId: k, enc1: null, displayName: Ann)");
    AuthUser other = user;
    other.displayName = QStringLiteral("Bob");
    EXPECT_NE(user, other);
    testsupport::expectEveryFieldCounts(user);
}

TEST(DriveAccessToken, JsonAndEquality) {
    const DriveAccessToken token = DriveAccessToken::fromJson(parse(
        R"({"access_token":"ya29","expires_in":3599.0,"issued_at":"2024-03-01T10:00:00.000Z","scopes":["a","b"]})"));
    // 3599.0 is read as an integer and is written back below without the fraction.
    EXPECT_EQ(token.expiresIn, 3599);
    // Unlike a collection's dates, the issue time is not converted to local, so a UTC token
    // survives the round trip unchanged.
    EXPECT_TRUE(token.issuedAt.isUtc());
    EXPECT_EQ(token.scopes, QStringList({"a", "b"}));
    EXPECT_EQ(token.toString(), "DriveAccessToken(accessToken: ya29, expiresIn: 3599, "
                                "issuedAt: 2024-03-01 10:00:00.000Z, scopes: [a, b])");
    EXPECT_EQ(token.toJson().toJson(),
              R"({"access_token":"ya29","expires_in":3599,"issued_at":"2024-03-01T10:00:00.000Z","scopes":["a","b"]})");
    EXPECT_EQ(DriveAccessToken::fromJson(token.toJson().toQJsonObject()), token);

    // A local issue time stays local through the round trip.
    DriveAccessToken local = token;
    local.issuedAt = DateTime::now();
    EXPECT_EQ(DriveAccessToken::fromJson(local.toJson().toQJsonObject()), local);

    // Scopes are compared as a list, so the same entries in another order make a different token.
    DriveAccessToken reordered = token;
    reordered.scopes = QStringList({"b", "a"});
    EXPECT_NE(token, reordered);

    // In turn: a scope that is not a string, a missing expires_in, an expires_in given as text,
    // and a missing access_token. None of these may fall back to a default.
    for (const char *bad : {R"({"access_token":"t","expires_in":1,"issued_at":"2024-03-01T10:00:00Z","scopes":[1]})",
                            R"({"access_token":"t","issued_at":"2024-03-01T10:00:00Z","scopes":[]})",
                            R"({"access_token":"t","expires_in":"1","issued_at":"2024-03-01T10:00:00Z","scopes":[]})",
                            R"({"expires_in":1,"issued_at":"2024-03-01T10:00:00Z","scopes":[]})"})
        EXPECT_THROW(DriveAccessToken::fromJson(parse(bad)), Error) << bad;
}

TEST(ClipContent, Records) {
    const ClipContent file = ClipContent::file("/tmp/Makefile", "Makefile", 10, "text/plain");
    // A file name without a dot gives an empty extension that is present, while text content
    // further down has none at all. Code that tests for an extension must keep the two apart.
    EXPECT_EQ(file.extension(), QString(""));
    EXPECT_TRUE(file.extension().has_value());
    // The extension includes its dot and keeps its case, so .PNG is not lowered to .png.
    EXPECT_EQ(ClipContent::media("/tmp/a.PNG", "a.PNG", 3, "image/png").extension(), QStringLiteral(".PNG"));
    const ClipContent text = ClipContent::text("hello", TextCategory::email);
    // Size is only filled for files and media; text and URL content report 0 whatever their
    // length.
    EXPECT_EQ(text.size(), 0);
    EXPECT_EQ(text.type(), ClipItemType::text);
    EXPECT_EQ(ClipContent::url(QUrl("https://x.org")).size(), 0);
    EXPECT_FALSE(text.extension());
    // Identity: a copy is the same record, an equal record built anew is not.
    const ClipContent copy = text;
    EXPECT_TRUE(copy.isSameRecord(text));
    EXPECT_FALSE(ClipContent::text("hello", TextCategory::email).isSameRecord(text));
}
