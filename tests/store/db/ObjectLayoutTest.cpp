/*
 * Checks the binary form of stored objects without opening a database. A buffer starts with a
 * two-byte static size, low byte first, followed by fixed-width slots and then the payloads that
 * string and list slots point to. Codec writes an object through its property bindings and reads
 * it back whole or one property at a time. Several tests alter the bytes in between, to imitate
 * buffers from older programs or damaged ones.
 */
#include "store/db/CollectionSchema.h"
#include "store/db/ObjectBuffer.h"
#include "store/db/PropertyBinding.h"
#include "store/db/StoredCollections.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace quillet;

namespace {

// The four operations over the layout a fresh database uses.
template <class E> struct Codec {
    const std::vector<PropertyBinding<E>> &bindings = StoredCollection<E>::bindings();
    // Slots follow property id order here, without the appended slots a grown database can have;
    // truncatedBefore() depends on that order.
    SlotLayout layout = SlotLayout::ascending(StoredCollection<E>::schema());

    // Every write also checks the size estimate, so each test that serializes something covers
    // that bound as well.
    QByteArray write(const E &e) const {
        QByteArray buffer;
        ObjectWriter w(buffer, layout.staticSize);
        serialize(bindings, e, w, layout);
        EXPECT_LE(buffer.size(), estimateSize(bindings, e, layout)) << "the estimate fell short";
        return buffer;
    }
    // The id is not part of the buffer; the caller supplies it, as the database does from the
    // row's key.
    E read(const QByteArray &buffer, qint64 id = 1) const {
        ObjectReader r(buffer.constData(), int(buffer.size()));
        return deserialize(bindings, id, r, layout);
    }
    // Takes the single-property path, which has its own handling of missing slots and unknown
    // values. A null comes back as std::monostate.
    PropValue prop(const QByteArray &buffer, const char *name) const {
        ObjectReader r(buffer.constData(), int(buffer.size()));
        return deserializeProp(bindings, r, StoredCollection<E>::schema().propertyId(QString::fromLatin1(name)),
                               layout);
    }
    // A buffer as an older program wrote it: the static area ends before `firstMissing`.
    QByteArray truncatedBefore(const QByteArray &full, const char *firstMissing) const {
        const int id = StoredCollection<E>::schema().propertyId(QString::fromLatin1(firstMissing));
        // Everything from this byte on is cut. For copiedCount, id 1, that is byte 10, leaving the
        // header and the collectionId slot.
        const int s = layout.positions[id];
        // Keep the header and the slots before; payloads are dropped with the slots that used them.
        QByteArray old = full.left(s);
        // The reader tells missing slots by the static size in the header, so it has to shrink
        // with the buffer. A cut at 10 gives the bytes 0A 00.
        old[0] = char(s & 0xFF);
        old[1] = char(s >> 8);
        // String slots kept in the static area point past the end now: clear them.
        const auto &props = StoredCollection<E>::schema().properties;
        // A zeroed three-byte slot reads as no value. Left alone, its offset would lead past the
        // cut and the read would throw instead of giving defaults.
        for (int p = 0; p < id; ++p)
            if (props[p].type == PropertyType::String || props[p].type == PropertyType::StringList)
                old.replace(layout.positions[p], 3, QByteArray(3, '\0'));
        return old;
    }
};

// Fills fields with values a careless encoding would lose: microseconds below a millisecond, a
// date before 1970, characters outside the basic plane, and an empty string that must not turn
// into null.
ClipboardItem fullItem() {
    ClipboardItem item = ClipboardItem::fromFile("/data/offline/files/x_report.pdf", ".pdf", "application/pdf",
                                                 QStringLiteral("report.pdf"), 1234, QStringLiteral("note"), "u1");
    item.serverId = 99;
    item.lastSynced = DateTime::fromMicrosecondsSinceEpoch(1709287200123456);
    item.deviceId = QStringLiteral("device");
    item.description = QString::fromUtf16(u"Grüße 😀 🎉");
    // Negative and not a whole number of milliseconds, so an unsigned or rounded encoding would
    // change it.
    item.deletedAt = DateTime::fromMicrosecondsSinceEpoch(-5000001);
    item.encrypted = true;
    item.url = QString(); // empty, not null
    item.textCategory = TextCategory::phone;
    item.driveFileId = QStringLiteral("drive");
    item.imgBlurHash = QStringLiteral("LEHV6nWB2yk8pyo0adR*.7kCMdnj");
    item.sourceUrl = QStringLiteral("https://src");
    item.sourceApp = QStringLiteral("app");
    item.serverCollectionId = 5;
    item.collectionId = 6;
    item.localOnly = true;
    item.copiedCount = 42;
    item.lastCopied = DateTime::now();
    return item;
}

} // namespace

TEST(ObjectLayout, SlotsAscendFromByteTwo) {
    const SlotLayout l = SlotLayout::ascending(ClipboardItemSchema());
    // Fatal on purpose: the lines below index into positions and would run out of bounds in a
    // shorter list.
    ASSERT_EQ(l.positions.size(), 30);
    EXPECT_EQ(l.positions[0], 2);                 // collectionId, long
    EXPECT_EQ(l.positions[1], 10);                // copiedCount, long
    // Ids 0 to 6 are four eight-byte slots (collectionId, copiedCount, created, deletedAt) and
    // three three-byte ones (description, deviceId, driveFileId), so id 7 starts at 2 + 32 + 9 =
    // 43.
    EXPECT_EQ(l.positions[7], 2 + 8 * 4 + 3 * 3); // encrypted after three strings
    int expectedEnd = 2;
    // Adding up the bare widths also proves that no padding is put between slots.
    for (const PropertyDef &p : ClipboardItemSchema().properties) expectedEnd += slotWidth(p.type);
    EXPECT_EQ(l.staticSize, expectedEnd);
    // Property ids are positions in the name-sorted list.
    const auto &props = ClipboardItemSchema().properties;
    for (int i = 1; i < props.size(); ++i) EXPECT_LT(props[i - 1].name, props[i].name);
    // The last of the 30 properties, counted from 0. These ids follow from name order, so a
    // property added earlier in the alphabet shifts them.
    EXPECT_EQ(ClipboardItemSchema().propertyId("userId"), 29);
    EXPECT_EQ(ClipCollectionSchema().propertyId("userId"), 12);
    EXPECT_EQ(AppConfigSchema().propertyId("toggleHotkey"), 16);
    EXPECT_EQ(SyncStatusSchema().propertyId("lastSync"), 1);
}

TEST(ObjectLayout, ItemRoundTrip) {
    const Codec<ClipboardItem> codec;
    ClipboardItem item = fullItem();
    // Set before writing, because the stored isPersisted flag is derived from it.
    item.id = 17;
    const QByteArray buffer = codec.write(item);
    ClipboardItem back = codec.read(buffer, 17);
    EXPECT_EQ(back.id, 17);
    // Run-time fields are not stored; dates come back local.
    EXPECT_EQ(back, item);
    // Null and empty are separate states in the buffer: the empty url comes back as a present,
    // empty string.
    EXPECT_EQ(back.url, QString(""));
    EXPECT_TRUE(back.url.has_value());
    EXPECT_FALSE(back.title == std::nullopt);
    EXPECT_EQ(back.deletedAt->microsecondsSinceEpoch(), -5000001);
    EXPECT_FALSE(back.lastSynced->isUtc());

    // isPersisted is written from the id.
    EXPECT_EQ(std::get<bool>(codec.prop(buffer, "isPersisted")), true);
    ClipboardItem fresh = ClipboardItem::fromText("new");
    EXPECT_EQ(std::get<bool>(codec.prop(codec.write(fresh), "isPersisted")), false);
}

TEST(ObjectLayout, UtcDatesComeBackAsLocalTimesOfTheSameInstant) {
    const Codec<ClipboardItem> codec;
    ClipboardItem item = ClipboardItem::fromText("x");
    // The flag makes this a UTC time. Only the instant is stored, so the result is compared with
    // the local form of the same microsecond.
    item.created = DateTime::fromMicrosecondsSinceEpoch(1719835200000001, true);
    const ClipboardItem back = codec.read(codec.write(item));
    EXPECT_EQ(back.created, item.created.toLocal());
}

TEST(ObjectLayout, TextsSurviveInAnyScript) {
    const Codec<ClipboardItem> codec;
    // Lengths in UTF-8 differ from lengths in UTF-16: the 1000 euro signs take 3000 bytes. A
    // length stored in characters would cut such texts short.
    const QString texts[] = {
        QString(),
        QStringLiteral("plain"),
        QString::fromUtf16(u"ÄÖÜ ß é"),
        QString::fromUtf16(u"日本語テキスト"),
        QString::fromUtf16(u"emoji 😀👍🏽 and 𝔘𝔫𝔦𝔠𝔬𝔡𝔢"),
        QString(1000, QChar(0x20AC)),
    };
    for (const QString &t : texts) {
        ClipboardItem item = ClipboardItem::fromText(t);
        EXPECT_EQ(codec.read(codec.write(item)).text, t) << t.toStdString();
    }
    // An unpaired surrogate has no UTF-8 form: it is kept as the replacement character.
    QString odd = QStringLiteral("a");
    // A high half followed by a plain letter and a low half at the end, so neither has a partner.
    // Each becomes one U+FFFD and the letters around them stay.
    odd.append(QChar(0xD83D));
    odd.append(QStringLiteral("b"));
    odd.append(QChar(0xDE00));
    ClipboardItem item = ClipboardItem::fromText(odd);
    EXPECT_EQ(codec.read(codec.write(item)).text, QString::fromUtf16(u"a\uFFFDb\uFFFD"));
}

TEST(ObjectLayout, TheEstimateNeverFallsShort) {
    const Codec<ClipboardItem> codec;
    // A fixed seed repeats the same texts on every run, so a failing round can be reproduced.
    QRandomGenerator rng(7);
    for (int round = 0; round < 200; ++round) {
        QString text;
        const int n = rng.bounded(200);
        for (int i = 0; i < n; ++i) {
            // Picks 0, 1 and 2 draw characters of one, two and three UTF-8 bytes. The third range
            // stops below 0xD800, where the surrogates begin.
            const quint32 pick = rng.bounded(4);
            if (pick == 0)
                text += QChar(char16_t(rng.bounded(0x20, 0x7F)));
            else if (pick == 1)
                text += QChar(char16_t(rng.bounded(0x80, 0x800)));
            else if (pick == 2)
                text += QChar(char16_t(rng.bounded(0x800, 0xD7FF)));
            else
                text += QString::fromUcs4(reinterpret_cast<const char32_t *>(u"\U0001F600"), 1);
        }
        ClipboardItem item = ClipboardItem::fromText(text);
        item.title = text.left(10);
        codec.write(item); // checks the bound
    }
}

TEST(ObjectLayout, OlderShorterItemBufferReadsAsDefaults) {
    const Codec<ClipboardItem> codec;
    ClipboardItem item = fullItem();
    // An item written before "lastCopied" (id 14) and everything after it existed.
    const QByteArray old = codec.truncatedBefore(codec.write(item), "lastCopied");
    const ClipboardItem back = codec.read(old);
    // Nullable properties behind the cut read as null; the non-nullable ones below get a fixed
    // default for their type, such as the epoch for dates.
    EXPECT_FALSE(back.lastCopied);
    EXPECT_FALSE(back.lastSynced);
    EXPECT_FALSE(back.localOnly);
    EXPECT_EQ(back.modified, DateTime::fromMicrosecondsSinceEpoch(0)); // the fixed default date, local
    EXPECT_FALSE(back.modified.isUtc());
    EXPECT_EQ(back.os, PlatformOS::android);
    EXPECT_EQ(back.type, ClipItemType::text);
    EXPECT_EQ(back.userId, "");
    EXPECT_FALSE(back.textCategory);
    // copiedCount lies before the cut, so its stored value wins over the default.
    EXPECT_EQ(back.copiedCount, 42); // present in the old buffer
    EXPECT_EQ(back.encrypted, true);

    // Written before "copiedCount" (id 1): it reads as 0, never as a huge negative count.
    const ClipboardItem older = codec.read(codec.truncatedBefore(codec.write(item), "copiedCount"));
    EXPECT_EQ(older.copiedCount, 0);
    // The single-property reader must agree with the full one on the default for a missing slot.
    EXPECT_EQ(std::get<qint64>(codec.prop(codec.truncatedBefore(codec.write(item), "copiedCount"), "copiedCount")), 0);
    // With the cut at byte 10, this is the only slot left, at bytes 2 to 9.
    EXPECT_EQ(older.collectionId, 6);
    EXPECT_EQ(older.created, DateTime::fromMicrosecondsSinceEpoch(0));
}

// Enums are stored as text names, and matching is case-sensitive: a name such as "URL" counts as
// unknown. A non-nullable enum then falls back to its default and a nullable one to null.
TEST(ObjectLayout, UnknownEnumNamesReadAsDefaults) {
    const Codec<ClipboardItem> codec;
    const auto &schema = ClipboardItemSchema();
    ClipboardItem item = ClipboardItem::fromUrl("https://x.org");
    item.textCategory = TextCategory::email;
    QByteArray buffer = codec.write(item);
    // Rewrite the enum payloads in place with names that are no values.
    auto rename = [&](const char *prop, const QByteArray &from, const QByteArray &to) {
        // The replacement must have the same length, since the payload's stored length and the
        // offsets of later payloads are left untouched.
        ASSERT_EQ(from.size(), to.size());
        // The search starts behind the static area, so slot bytes that happen to look like the
        // name are not hit.
        const int idx = buffer.indexOf(from, codec.layout.staticSize);
        ASSERT_GE(idx, 0) << prop;
        buffer.replace(idx, to.size(), to);
    };
    rename("type", "url", "URL");
    // Relies on the item having been created with the stored name "linux"; otherwise the name is
    // not found and the check in rename fails.
    rename("os", "linux", "Linux");
    rename("textCategory", "email", "EMAIL");
    const ClipboardItem back = codec.read(buffer);
    EXPECT_EQ(back.type, ClipItemType::text);
    EXPECT_EQ(back.os, PlatformOS::android);
    EXPECT_FALSE(back.textCategory);
    EXPECT_EQ(back.url, QStringLiteral("https://x.org")); // no consistency is enforced between type and url
    // The single-property reader also returns the default's name here, not the unknown text found
    // in the buffer.
    EXPECT_EQ(std::get<QString>(codec.prop(buffer, "type")), "text");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(codec.prop(buffer, "textCategory")));
    EXPECT_EQ(schema.propertyId("type"), 27);
}

TEST(ObjectLayout, PerPropertyReaderRejectsUnknownIds) {
    const Codec<SyncStatus> codec;
    const QByteArray buffer = codec.write(SyncStatus{});
    // SyncStatus has ids 0 and 1, so 2 is the first one past the end, and -1 covers the lower
    // side.
    for (int bad : {-1, 2, 99}) {
        ObjectReader r(buffer.constData(), int(buffer.size()));
        try {
            deserializeProp(codec.bindings, r, bad, codec.layout);
            ADD_FAILURE() << bad;
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Unknown property with id %1").arg(bad));
        }
    }
}

// Damaged bytes must surface as FormatError, whether they sit in a text, in the header or at the
// end. The header cases are one byte where two are needed, and a claimed static size of 65535 in a
// four-byte buffer.
TEST(ObjectLayout, InvalidUtf8FailsTheRead) {
    const Codec<ClipboardItem> codec;
    QByteArray buffer = codec.write(ClipboardItem::fromText("abcd"));
    const int idx = buffer.indexOf("abcd");
    // C3 opens a two-byte sequence, but 28 is no continuation byte. The length stays the same, so
    // only the UTF-8 decoding can notice.
    buffer[idx + 1] = char(0xC3);
    buffer[idx + 2] = char(0x28);
    EXPECT_THROW(codec.read(buffer), FormatError);
    // A corrupt static size or a payload past the end fails the read too, without crashing.
    for (const QByteArray &bad : {QByteArray("\x01", 1), QByteArray("\xff\xff\x00\x00", 4)})
        EXPECT_THROW(codec.read(bad), FormatError);
    QByteArray cut = codec.write(ClipboardItem::fromText("a long enough text"));
    // The slots and lengths still describe the full payloads, so the last one now reaches five
    // bytes past the end.
    cut.chop(5);
    EXPECT_THROW(codec.read(cut), FormatError);
}

TEST(ObjectLayout, CollectionWordsAndNullElements) {
    const Codec<ClipCollection> codec;
    ClipCollection c;
    c.created = DateTime::now();
    c.modified = DateTime::now();
    c.title = QStringLiteral("Work, notes");
    c.emoji = QStringLiteral("📁");
    const QByteArray buffer = codec.write(c);
    // The words were never set on c; writing derives them from the title, dropping the comma and
    // the space and keeping the case.
    EXPECT_EQ(std::get<QStringList>(codec.prop(buffer, "titleWords")), QStringList({"Work", "notes"}));
    EXPECT_EQ(std::get<QStringList>(codec.prop(buffer, "descriptionWords")), QStringList());
    // c was never given an id while the buffer is read under id 1, so equality has to leave the id
    // out.
    EXPECT_EQ(codec.read(buffer), c);

    ClipCollection separators = c;
    // A title made only of separators gives an empty list, not a list of empty words.
    separators.title = QStringLiteral(" -- , ");
    EXPECT_EQ(std::get<QStringList>(codec.prop(codec.write(separators), "titleWords")), QStringList());

    // List payload: empty elements are entry 1, null elements entry 0 and read as "".
    QByteArray raw;
    // A static size of 5 is the two-byte header plus a single three-byte slot at position 2.
    ObjectWriter w(raw, 5);
    w.writeStringList(2, QStringList({"a", "", "bc"}));
    ObjectReader r(raw.constData(), int(raw.size()));
    EXPECT_EQ(*r.readStringList(2), QStringList({"a", "", "bc"}));
    // Two of the slot's three offset bytes are enough for a buffer this small. The casts stop a
    // byte above 127 from being sign-extended.
    const int pos = static_cast<unsigned char>(raw[2]) | static_cast<unsigned char>(raw[3]) << 8;
    // Skips three bytes at the head of the payload and the three-byte entry of "a". With a payload
    // starting at byte 5, this is byte 11.
    EXPECT_EQ(raw[pos + 3 + 3], char(1)); // the empty element's entry
    raw[pos + 3 + 3] = 0;                 // make it a null element
    EXPECT_EQ(*ObjectReader(raw.constData(), int(raw.size())).readStringList(2), QStringList({"a", "", "bc"}));
}

TEST(ObjectLayout, OlderSettingsReadAsDefaults) {
    const Codec<AppConfig> codec;
    AppConfig config;
    // These values differ from the defaults (dark against system, 300 against 60, false against
    // true), so the checks after the cut cannot pass on leftover data.
    config.themeMode = ThemeMode::dark;
    config.autoSyncInterval = 300;
    config.enableSync = false;
    config.toggleHotkey = QStringLiteral("{}");
    config.id = 1;
    const QByteArray buffer = codec.write(config);
    AppConfig back = codec.read(buffer, 1);
    EXPECT_EQ(back, config);

    // Written before everything from "autoSyncInterval" on existed.
    const AppConfig old = codec.read(codec.truncatedBefore(buffer, "autoSyncInterval"));
    // A default-constructed object is the reference: a missing setting must read the same as one
    // never changed.
    const AppConfig d;
    EXPECT_EQ(old.autoSyncInterval, 60);
    EXPECT_EQ(old.dontCopyOver, d.dontCopyOver);
    EXPECT_EQ(old.dontUploadOver, d.dontUploadOver);
    EXPECT_EQ(old.themeColor, d.themeColor);
    EXPECT_TRUE(old.enableSync);
    EXPECT_TRUE(old.enableFileSync);
    EXPECT_FALSE(old.enableDragNDrop);
    EXPECT_EQ(old.themeMode, ThemeMode::system);
    EXPECT_EQ(old.themeVariant, SchemeVariant::tonalSpot);
    EXPECT_EQ(old.locale, "");
    // The stored locale stays empty; the fallback to "en" happens only when the effective one is
    // asked for.
    EXPECT_EQ(old.effectiveLocale(), "en");

    const Codec<SyncStatus> sync;
    SyncStatus status;
    // A sync that never happened is stored as null and must not come back as the epoch.
    EXPECT_FALSE(sync.read(sync.write(status)).lastSync);
    status.lastSync = DateTime::now();
    EXPECT_EQ(sync.read(sync.write(status)), status);
}
