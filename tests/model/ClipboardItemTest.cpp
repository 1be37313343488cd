/*
 * Checks the ClipboardItem value type in memory: the factories for text, URL, file and media, the
 * copying methods, the text form, and equality with hashing. Most tests after the factories start
 * from one sample item with fixed dates, so two separately built samples compare equal. A
 * recurring rule is that id lies outside equality, hash and text form. Tests that care about id
 * therefore check it on its own, because comparing whole items would not notice a change.
 */
#include "model/ClipboardItem.h"
#include "model/Errors.h"
#include "support/FieldMutation.h"

#include <gtest/gtest.h>

#include <QHash>

#include <unordered_set>

using namespace quillet;

namespace {

// Dereferences the parse result without a check, so the text must be a valid date.
DateTime utc(const char *iso) { return *DateTime::parseIso8601(QString::fromLatin1(iso)); }

// The dates are fixed instead of read from the clock, so each call gives an equal item. The tests
// on id and failure identity rely on this to vary one field at a time.
ClipboardItem sampleUrlItem() {
    ClipboardItem item;
    item.created = utc("2024-03-01T10:00:00Z");
    item.modified = utc("2024-03-01T10:00:00.000123Z");
    item.type = ClipItemType::url;
    item.userId = QStringLiteral("u1");
    item.url = QStringLiteral("https://x.org");
    item.os = PlatformOS::linux;
    item.copiedCount = 3;
    item.uploadProgress = 0.5;
    return item;
}

} // namespace

TEST(ClipboardItem, FromTextDefaults) {
    // Taken before the item is built, so created can be bounded from below. "Not before" also
    // accepts equal readings of the clock.
    const DateTime before = DateTime::now();
    const ClipboardItem item = ClipboardItem::fromText(QStringLiteral("hello"));
    EXPECT_EQ(item.type, ClipItemType::text);
    EXPECT_EQ(item.text, QStringLiteral("hello"));
    EXPECT_FALSE(item.textCategory);
    EXPECT_EQ(item.userId, "local_user");
    EXPECT_EQ(item.os, PlatformOS::linux);
    EXPECT_EQ(item.copiedCount, 0);
    EXPECT_FALSE(item.encrypted);
    EXPECT_FALSE(item.created.isUtc());
    EXPECT_FALSE(item.created.isBefore(before));
    EXPECT_FALSE(item.modified.isBefore(item.created));
    EXPECT_EQ(item.id, kAutoIncrementId);
    EXPECT_FALSE(item.isPersisted());
    EXPECT_FALSE(item.sourceUrl);
    EXPECT_FALSE(item.sourceApp);

    const ClipboardItem owned = ClipboardItem::fromText("#ff0000", TextCategory::color, QStringLiteral("u9"));
    EXPECT_EQ(owned.userId, "u9");
    EXPECT_EQ(owned.textCategory, TextCategory::color);
}

// Escapes are decoded for display only where that leaves the URL's structure alone. %20 becomes a
// space, but %26, %3D, %2F and %23 stay: decoding %26 in "a=1%262&b=" would turn the value 1&2
// into two query parts. A plus sign is not turned into a space, and tabs and newlines are removed.
TEST(ClipboardItem, FromUrlDecodesEscapesButKeepsDelimiters) {
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {"https://x.org/a%20b", "https://x.org/a b"},
        {"https://x.org/?q=a+b", "https://x.org/?q=a+b"},
        {"https://x.org/?a=1%262&b=%3D", "https://x.org/?a=1%262&b=%3D"},
        {"https://x.org/p%2Fq#%23", "https://x.org/p%2Fq#%23"},
        {"https://x.org/\tpath\n", "https://x.org/path"},
    };
    for (const Case &c : cases) {
        const ClipboardItem item = ClipboardItem::fromUrl(QString::fromLatin1(c.in));
        EXPECT_EQ(item.url, QString::fromLatin1(c.out)) << c.in;
        EXPECT_EQ(item.type, ClipItemType::url);
        EXPECT_FALSE(item.title);
        EXPECT_FALSE(item.description);
    }
    // A percent sign without two hex digits is refused with an exception instead of being kept
    // literally.
    EXPECT_THROW(ClipboardItem::fromUrl("https://x.org/%zz"), FormatError);
}

TEST(ClipboardItem, FromFileAndMedia) {
    const ClipboardItem file = ClipboardItem::fromFile("/data/offline/files/abc_report.pdf", ".pdf", "application/pdf",
                                                       std::nullopt, 1234, QStringLiteral("note"));
    EXPECT_EQ(file.type, ClipItemType::file);
    // Without a given name the title comes from the last part of the path, while fileName stays
    // empty. With a name, as in the next item, both fields take it.
    EXPECT_EQ(file.title, QStringLiteral("abc_report.pdf"));
    EXPECT_FALSE(file.fileName);
    EXPECT_EQ(file.localPath, QStringLiteral("/data/offline/files/abc_report.pdf"));
    EXPECT_EQ(file.fileExtension, QStringLiteral(".pdf"));
    EXPECT_EQ(file.fileMimeType, QStringLiteral("application/pdf"));
    EXPECT_EQ(file.fileSize, 1234);
    EXPECT_EQ(file.text, QStringLiteral("note"));

    const ClipboardItem named =
        ClipboardItem::fromFile("/f/x.bin", ".bin", "application/octet-stream", QStringLiteral("Report"), 1);
    EXPECT_EQ(named.title, QStringLiteral("Report"));
    EXPECT_EQ(named.fileName, QStringLiteral("Report"));

    const ClipboardItem media =
        ClipboardItem::fromMedia("/m/photo.png", ".png", "image/png", QStringLiteral("photo.png"), 99);
    EXPECT_EQ(media.type, ClipItemType::media);
    // Unlike fromFile, fromMedia leaves the title empty even when a file name is given.
    EXPECT_FALSE(media.title);
    EXPECT_FALSE(media.imgBlurHash);
    EXPECT_EQ(media.fileName, QStringLiteral("photo.png"));
    EXPECT_EQ(media.storageFolder(), QStringLiteral("medias"));
    EXPECT_EQ(file.storageFolder(), QStringLiteral("files"));
    // Only the file and media types have a storage folder; text and URL items return none.
    EXPECT_FALSE(ClipboardItem::fromText("t").storageFolder());
    EXPECT_FALSE(ClipboardItem::fromUrl("https://a.b").storageFolder());
}

// Each member of the copyWith argument has three states: left out keeps the field, nullopt clears
// it, and a value replaces it. The result is a new, unsaved item.
TEST(ClipboardItem, CopyWithKeepsClearsAndReplaces) {
    ClipboardItem item = sampleUrlItem();
    item.title = QStringLiteral("Title");
    item.id = 42;

    const ClipboardItem cleared = item.copyWith({.title = std::nullopt});
    EXPECT_FALSE(cleared.title);
    EXPECT_EQ(cleared.url, item.url);
    // The source has id 42, but the copy goes back to kAutoIncrementId. Callers that must keep the
    // id need withUserId or finishTransfer, which preserve it.
    EXPECT_EQ(cleared.id, kAutoIncrementId);

    const ClipboardItem kept = item.copyWith({});
    // Holds although the id is not carried over, because equality leaves id out.
    EXPECT_EQ(kept, item);
    EXPECT_EQ(kept.title, QStringLiteral("Title"));

    // A field that cannot be none keeps its value when "given as none".
    const ClipboardItem owner = item.copyWith({.userId = std::nullopt});
    EXPECT_EQ(owner.userId, "u1");

    const ClipboardItem replaced = item.copyWith({.title = QStringLiteral("New"), .copiedCount = 7});
    EXPECT_EQ(replaced.title, QStringLiteral("New"));
    EXPECT_EQ(replaced.copiedCount, 7);
}

// Both methods return a changed copy and keep the id, in contrast to copyWith.
TEST(ClipboardItem, WithUserIdAndFinishTransfer) {
    ClipboardItem item = sampleUrlItem();
    item.id = 7;
    item.uploading = true;
    item.downloading = true;
    item.failure = Failure("earlier");

    const ClipboardItem same = item.withUserId("u1");
    EXPECT_EQ(same, item);
    // Needs its own check, since the comparison above would pass with a different id.
    EXPECT_EQ(same.id, 7);
    const ClipboardItem other = item.withUserId("u2");
    EXPECT_EQ(other.userId, "u2");
    EXPECT_EQ(other.id, 7);
    EXPECT_EQ(other.url, item.url);

    const ClipboardItem done = item.finishTransfer();
    // Ending a transfer resets both direction flags and drops the earlier failure, but leaves the
    // progress value at 0.5.
    EXPECT_FALSE(done.uploading);
    EXPECT_FALSE(done.downloading);
    EXPECT_FALSE(done.failure);
    EXPECT_EQ(done.uploadProgress, 0.5);
    EXPECT_EQ(done.id, 7);
    const Failure f("upload failed");
    // A failure passed in takes the place of the earlier one. Since failures compare by identity,
    // this also shows that the stored one is the same failure as f, not a lookalike.
    EXPECT_EQ(item.finishTransfer(f).failure, f);
}

TEST(ClipboardItem, FieldListOrder) {
    // Adding or removing a listed field changes this count, and the full text in the next test
    // must change with it. The id is not among the 35.
    EXPECT_EQ(testsupport::fieldCount<ClipboardItem>(), 35u);
    const QString text = sampleUrlItem().toString();
    EXPECT_TRUE(text.startsWith("ClipboardItem(serverId: null, lastSynced: null, localPath: null, created: "));
    EXPECT_TRUE(text.endsWith(", failure: null, userIntent: false)"));
}

TEST(ClipboardItem, TextForm) {
    // Fixes the complete text: unset fields print as null, enum values carry their type name, and
    // dates keep their zone marker and microseconds.
    EXPECT_EQ(sampleUrlItem().toString(),
              "ClipboardItem(serverId: null, lastSynced: null, localPath: null, created: 2024-03-01 10:00:00.000Z, "
              "modified: 2024-03-01 10:00:00.000123Z, deviceId: null, type: ClipItemType.url, userId: u1, "
              "title: null, description: null, deletedAt: null, encrypted: false, text: null, url: https://x.org, "
              "textCategory: null, fileName: null, fileMimeType: null, fileExtension: null, driveFileId: null, "
              "fileSize: null, imgBlurHash: null, sourceUrl: null, sourceApp: null, os: PlatformOS.linux, "
              "serverCollectionId: null, collectionId: null, localOnly: false, copiedCount: 3, lastCopied: null, "
              "downloading: false, downloadProgress: null, uploading: false, uploadProgress: 0.5, failure: null, "
              "userIntent: false)");
    ClipboardItem withFailure = sampleUrlItem();
    withFailure.failure = Failure("Boom", QStringLiteral("b"));
    withFailure.downloadProgress = 1.0;
    // A whole-number progress keeps its decimal, so 1.0 must not be printed as 1.
    EXPECT_TRUE(withFailure.toString().contains("downloadProgress: 1.0,"));
    EXPECT_TRUE(withFailure.toString().contains("failure: Failure(message: Boom, code: b), userIntent"));
}

TEST(ClipboardItem, EqualityAndHashCoverEveryField) {
    ClipboardItem base = sampleUrlItem();
    // Gives the base item a failure, so the field check starts from a set value there instead of
    // an empty one.
    base.failure = Failure::copyPaused();
    testsupport::expectEveryFieldCounts(base);
}

// Items with ids 1 and 2 must act as one key. Equal items need equal hashes, so both qHash and
// std::hash have to leave id out too; otherwise the containers below could hold two entries.
TEST(ClipboardItem, IdTakesNoPartInEqualityOrHash) {
    ClipboardItem a = sampleUrlItem();
    ClipboardItem b = sampleUrlItem();
    a.id = 1;
    b.id = 2;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(std::hash<ClipboardItem>{}(a), std::hash<ClipboardItem>{}(b));
    QHash<ClipboardItem, int> qt;
    qt.insert(a, 1);
    qt.insert(b, 2);
    // The second insert finds the first key and overwrites its value, so one entry remains.
    EXPECT_EQ(qt.size(), 1);
    std::unordered_set<ClipboardItem> std{a, b};
    EXPECT_EQ(std.size(), 1u);

    b.uploadProgress = 0.75;
    EXPECT_NE(a, b);
}

// Two failures with the same message and code are still different when created separately. Only a
// copy of the same failure compares equal, so items holding separately built failures differ as
// well.
TEST(ClipboardItem, FailuresCompareByIdentity) {
    ClipboardItem a = sampleUrlItem();
    ClipboardItem b = sampleUrlItem();
    a.failure = Failure("same", QStringLiteral("c"));
    b.failure = Failure("same", QStringLiteral("c"));
    EXPECT_NE(a, b);
    b.failure = a.failure;
    EXPECT_EQ(a, b);
}

// Both dates name the same instant, yet the items differ because DateTime equality includes the
// UTC flag. Normalize dates to one kind before comparing items.
TEST(ClipboardItem, UtcAndLocalDatesDiffer) {
    ClipboardItem a = sampleUrlItem();
    ClipboardItem b = a;
    b.created = a.created.toLocal();
    EXPECT_NE(a, b);
}
