/*
 * Pins down how a ClipboardItem is written to JSON and read back from a row. Writing is checked
 * against an exact key list and exact text. Reading starts from literal rows, which go through
 * Qt's JSON parser into fromJson. The two directions are not mirror images: an id in the row is
 * read into serverId but is not written back, and dates are written in UTC but read as local
 * times. The remaining tests join both directions in a round trip and fix which kind of exception
 * a malformed row raises.
 */
#include "model/ClipboardItem.h"
#include "model/Errors.h"
#include "model/json/IsoDateConverter.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace quillet;

namespace {

// A syntax error is reported with the offending text but does not stop the test, because EXPECT_EQ
// is non-fatal. The caller then goes on with an empty object.
QJsonObject parse(const char *json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return doc.object();
}

// Each odd value here has a purpose. The id is 2^53 + 1, which a double would round to
// 9007199254740992, so it shows that ids are read as 64-bit integers. The fractional numbers
// exercise conversion to integers, and unknownKey shows that extra members are tolerated.
const char *kRow = R"({"id": 9007199254740993, "created": "2024-03-01T10:00:00.000Z",
    "modified": "2024-03-01T10:00:00.000123Z", "type": "text", "os": "windows", "text": "hi",
    "textCategory": "email", "fileSize": 1234.0, "collectionId": 12, "copiedCount": 5.9,
    "lastCopied": "2024-03-02T08:00:00Z", "unknownKey": [1, 2]})";

} // namespace

TEST(ClipboardItemJson, WritesTwentyFourMembersInOrderWithNulls) {
    ClipboardItem item = ClipboardItem::fromText("hi", TextCategory::email, QStringLiteral("u1"));
    item.created = *DateTime::parseIso8601("2024-03-01T10:00:00Z");
    // A local time with extra microseconds forces two conversions on output: back to UTC with a Z,
    // and six fraction digits instead of three.
    item.modified = item.created.toLocal().addMicroseconds(123);
    item.os = PlatformOS::windows;
    // Set so that the key list below proves it is left out, as localPath is too.
    item.serverId = 77;
    // The two collection ids differ on purpose. The JSON member collectionId must carry 12, the
    // server's value, and not the local 3.
    item.serverCollectionId = 12;
    item.collectionId = 3;
    item.localPath = QStringLiteral("/secret/local/path");
    const JsonObject json = item.toJson();
    EXPECT_EQ(json.keys(), QStringList({"created",     "modified",     "deviceId",    "type",         "userId",
                                        "title",       "description",  "deletedAt",   "encrypted",    "text",
                                        "url",         "textCategory", "fileName",    "fileMimeType", "fileExtension",
                                        "driveFileId", "fileSize",     "imgBlurHash", "sourceUrl",    "sourceApp",
                                        "os",          "collectionId", "copiedCount", "lastCopied"}));
    // Compares the whole text, so member order, explicit nulls and number formatting are all
    // fixed. A renamed or moved member fails here.
    EXPECT_EQ(json.toJson(),
              R"({"created":"2024-03-01T10:00:00.000Z","modified":"2024-03-01T10:00:00.000123Z","deviceId":null,)"
              R"("type":"text","userId":"u1","title":null,"description":null,"deletedAt":null,"encrypted":false,)"
              R"("text":"hi","url":null,"textCategory":"email","fileName":null,"fileMimeType":null,)"
              R"("fileExtension":null,"driveFileId":null,"fileSize":null,"imgBlurHash":null,"sourceUrl":null,)"
              R"("sourceApp":null,"os":"windows","collectionId":12,"copiedCount":0,"lastCopied":null})");
}

TEST(ClipboardItemJson, ReadsARow) {
    const ClipboardItem item = ClipboardItem::fromJson(parse(kRow));
    EXPECT_EQ(item.serverId, qint64(9007199254740993));
    // The row gives UTC, but fromJson hands back local times. DateTime equality also compares the
    // UTC flag, so the expected values below need toLocal().
    EXPECT_FALSE(item.created.isUtc());
    EXPECT_EQ(item.created, DateTime::parseIso8601("2024-03-01T10:00:00Z")->toLocal());
    EXPECT_EQ(item.modified.microsecondsSinceEpoch() - item.created.microsecondsSinceEpoch(), 123);
    EXPECT_EQ(IsoDateConverter::toJson(item.created), "2024-03-01T10:00:00.000Z");
    // Numbers with a fraction part become integers: 1234.0 gives 1234, and 5.9 is cut to 5, not
    // rounded to 6.
    EXPECT_EQ(item.fileSize, 1234);
    EXPECT_EQ(item.copiedCount, 5);
    // The row's collectionId lands in serverCollectionId. The local collectionId stays unset,
    // since the row says nothing about it.
    EXPECT_EQ(item.serverCollectionId, 12);
    EXPECT_FALSE(item.collectionId);
    EXPECT_EQ(item.textCategory, TextCategory::email);
    EXPECT_EQ(item.os, PlatformOS::windows);
    EXPECT_EQ(item.lastCopied, DateTime::parseIso8601("2024-03-02T08:00:00Z")->toLocal());
    EXPECT_EQ(item.id, kAutoIncrementId);
    // Absent members take their defaults.
    EXPECT_FALSE(item.encrypted);
    EXPECT_EQ(item.userId, "local_user");
    EXPECT_FALSE(item.deviceId);
    // An explicit null acts like an absent member here: userId falls back to local_user and
    // textCategory stays empty.
    const ClipboardItem sparse = ClipboardItem::fromJson(
        parse(R"({"created":"2024-03-01T10:00:00Z","modified":"2024-03-01T10:00:00Z","type":"url","os":"linux",)"
              R"("textCategory":null,"userId":null})"));
    EXPECT_EQ(sparse.copiedCount, 0);
    EXPECT_FALSE(sparse.textCategory);
    EXPECT_EQ(sparse.userId, "local_user");
}

// The item is built with local dates, because fromJson returns local ones and a UTC date would
// compare unequal. Equality ignores id, so it needs no resetting.
TEST(ClipboardItemJson, RoundTrip) {
    ClipboardItem item = ClipboardItem::fromFile("/f/a.txt", ".txt", "text/plain", QStringLiteral("a.txt"), 5,
                                                 QStringLiteral("body"), QStringLiteral("u1"));
    item.deletedAt = DateTime::now();
    item.lastCopied = DateTime::now();
    item.driveFileId = QStringLiteral("drive-1");
    item.imgBlurHash = QStringLiteral("LEHV6nWB2yk8pyo0adR*.7kCMdnj");
    item.serverCollectionId = 4;
    item.copiedCount = 11;
    item.encrypted = true;
    // Fields outside the row are dropped by the round trip.
    item.localPath = std::nullopt;
    // Goes through serialized text instead of handing the object over directly, so number and date
    // formatting are part of the round trip.
    const QJsonObject row = QJsonDocument::fromJson(item.toJson().toJson()).object();
    EXPECT_EQ(ClipboardItem::fromJson(row), item);
}

// Separates two kinds of bad row. An enum member that is missing, null or unsupported raises
// ArgumentError with a message listing the choices, and matching is case-sensitive, so "Linux"
// fails. A wrong JSON type, or a missing created, raises TypeError.
TEST(ClipboardItemJson, StrictErrors) {
    const QString base = R"("created":"2024-03-01T10:00:00Z","modified":"2024-03-01T10:00:00Z")";
    struct Case {
        QString members;
        const char *message; // empty: only the error type matters
        bool argumentError;
    } cases[] = {
        {base + R"(,"type":"image","os":"linux")", "`image` is not one of the supported values: text, media, file, url",
         true},
        {base + R"(,"os":"linux")", "A value must be provided. Supported values: text, media, file, url", true},
        {base + R"(,"type":null,"os":"linux")", "A value must be provided. Supported values: text, media, file, url",
         true},
        {base + R"(,"type":"text")", "A value must be provided. Supported values: android, ios, macos, windows, linux",
         true},
        {base + R"(,"type":"text","os":"Linux")",
         "`Linux` is not one of the supported values: android, ios, macos, windows, linux", true},
        {base + R"(,"type":"text","os":"linux","textCategory":"Color")",
         "`Color` is not one of the supported values: color, email, phone", true},
        {base + R"(,"type":"text","os":"linux","title":5)", "", false},
        {base + R"(,"type":"text","os":"linux","encrypted":"yes")", "", false},
        {base + R"(,"type":"text","os":"linux","fileSize":"12")", "", false},
        {R"("modified":"2024-03-01T10:00:00Z","type":"text","os":"linux")", "", false},
    };
    for (const Case &c : cases) {
        const QJsonObject row =
            QJsonDocument::fromJson((QLatin1Char('{') + c.members + QLatin1Char('}')).toUtf8()).object();
        // Any exception other than the two caught here leaves the loop and fails the test, so the
        // remaining cases would not run.
        try {
            ClipboardItem::fromJson(row);
            ADD_FAILURE() << "accepted " << c.members.toStdString();
        } catch (const ArgumentError &e) {
            EXPECT_TRUE(c.argumentError) << c.members.toStdString();
            EXPECT_EQ(e.message(), c.message);
        } catch (const TypeError &e) {
            EXPECT_FALSE(c.argumentError) << c.members.toStdString() << ": " << e.what();
        }
    }
    // Kept apart from the table because a date that is a string but cannot be parsed raises
    // FormatError, a third type which the loop does not catch.
    EXPECT_THROW(ClipboardItem::fromJson(parse(R"({"created":"soon","modified":"2024-03-01T10:00:00Z",)"
                                               R"("type":"text","os":"linux"})")),
                 FormatError);
}
