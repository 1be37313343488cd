/*
 * Checks how hotkeys are read from and written to JSON text, and the key table behind that. The
 * reader accepts a current form with a "key" object and an older one with a "keyCode" name; the
 * writer produces only the current form. Parameterized tests feed readable and unreadable texts
 * through readHotkeyText, and round trips then join writer and reader over the whole table of
 * physical keys. The remaining tests compare the table's lookups by name, evdev code, X11 keycode
 * and Qt key, and the labels shown for a hotkey.
 */
#include "model/hotkey/HotkeyText.h"
#include "model/hotkey/KeyTable.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace quillet {
// Failed comparisons show the hotkey's text.
void PrintTo(const Hotkey &hotkey, std::ostream *os) { *os << writeHotkeyText(hotkey).toStdString(); }
} // namespace quillet

using namespace quillet;

namespace {

using M = HotkeyModifier;

// Matches a lower-case version 4 UUID, for the case where the reader has to make up an identifier.
const QRegularExpression
    kUuidV4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

struct ReadCase {
    const char *name;
    const char *text;
    // The expected hotkey; an empty identifier means "a new UUID".
    Hotkey expected;
    // GoogleTest finds this through the argument's type and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }
};

// The scope defaults to system, so rows name it only when they expect inapp. That is also what the
// reader must return when the scope is missing or null.
Hotkey hotkey(QString identifier, HotkeyKey key, QList<HotkeyModifier> modifiers,
              HotkeyScope scope = HotkeyScope::system) {
    return Hotkey{std::move(identifier), key, std::move(modifiers), scope};
}

const QString kId = QStringLiteral("5d2bb0c5-8f6e-4b7c-9a0d-3c1e2f4a5b6c");

class ReadableTextTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadableTextTest, ReadsTheHotkey) {
    const ReadCase &c = GetParam();
    const Result<Hotkey> read = readHotkeyText(QString::fromUtf8(c.text));
    // value() is meaningful only after this check, so the test stops here on a failure and prints
    // its message.
    ASSERT_TRUE(read.isValue()) << read.failure().message().toStdString();
    Hotkey expected = c.expected;
    // A generated identifier cannot be known in advance. Its shape is checked first, then it is
    // copied into the expectation so that one comparison still covers the key, modifiers and
    // scope.
    if (expected.identifier.isEmpty()) {
        EXPECT_TRUE(kUuidV4.match(read.value().identifier).hasMatch()) << read.value().identifier.toStdString();
        expected.identifier = read.value().identifier;
    }
    EXPECT_EQ(read.value(), expected);
}

// JSON has no hex numbers, so the texts give codes in decimal: 458756 is 0x70004, 458810 is
// 0x7003A and 4294969345 is 0x100000801. The modifier row lists shift twice and out of order and
// expects each modifier once, in alphabetical order. Missing or null modifiers mean none. The case
// names become test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    HotkeyText, ReadableTextTest,
    ::testing::Values(
        ReadCase{
            "CurrentFormPhysical",
            R"({"identifier":"5d2bb0c5-8f6e-4b7c-9a0d-3c1e2f4a5b6c","key":{"usageCode":458756},"modifiers":["control","shift"],"scope":"system"})",
            hotkey(kId, PhysicalKey{0x70004}, {M::control, M::shift})},
        ReadCase{
            "CurrentFormLogicalF1InApp",
            R"({"identifier":"5d2bb0c5-8f6e-4b7c-9a0d-3c1e2f4a5b6c","key":{"keyId":4294969345},"modifiers":["alt"],"scope":"inapp"})",
            hotkey(kId, LogicalKey{0x100000801}, {M::alt}, HotkeyScope::inapp)},
        ReadCase{"LogicalPrintableKey", R"({"identifier":"x","key":{"keyId":97},"modifiers":[]})",
                 hotkey("x", LogicalKey{97}, {})},
        // A known logical key wins over the physical one; an unknown one falls back to it.
        ReadCase{"KeyIdBeforeUsageCode", R"({"identifier":"x","key":{"keyId":98,"usageCode":458756}})",
                 hotkey("x", LogicalKey{98}, {})},
        ReadCase{"UnknownKeyIdFallsBackToUsageCode",
                 R"({"identifier":"x","key":{"keyId":77777777777,"usageCode":458756}})",
                 hotkey("x", PhysicalKey{0x70004}, {})},
        ReadCase{"MissingIdentifierGetsANewOne", R"({"key":{"usageCode":458756}})",
                 hotkey({}, PhysicalKey{0x70004}, {})},
        ReadCase{"NullModifiersAndScope",
                 R"({"identifier":"x","key":{"usageCode":458810},"modifiers":null,"scope":null})",
                 hotkey("x", PhysicalKey{0x7003A}, {})},
        ReadCase{
            "ModifiersComeInFixedOrder",
            R"({"identifier":"x","key":{"usageCode":458756},"modifiers":["shift","meta","shift","alt","fn","capsLock","control"]})",
            hotkey("x", PhysicalKey{0x70004}, {M::alt, M::capsLock, M::control, M::fn, M::meta, M::shift})},
        ReadCase{"OlderFormKeyA",
                 R"({"keyCode":"keyA","identifier":"old","modifiers":["control","shift"],"scope":"system"})",
                 hotkey("old", PhysicalKey{0x70004}, {M::control, M::shift})},
        ReadCase{"OlderFormWithoutModifiers", R"({"keyCode":"numpadAdd","identifier":"old","scope":"inapp"})",
                 hotkey("old", PhysicalKey{0x70057}, {}, HotkeyScope::inapp)},
        // The older form falls back to "system" for any scope text it does not know.
        ReadCase{"OlderFormUnknownScopeIsSystem", R"({"keyCode":"mediaPlay","identifier":"old","scope":"global"})",
                 hotkey("old", PhysicalKey{0xC00B0}, {})},
        ReadCase{"OlderFormArrowAndControlKey",
                 R"({"keyCode":"arrowLeft","identifier":"old","scope":"system","modifiers":["meta"]})",
                 hotkey("old", PhysicalKey{0x70050}, {M::meta})},
        // "keyCode" that is not a string: the current form, which ignores it.
        ReadCase{"NonStringKeyCodeReadsCurrentForm", R"({"keyCode":65,"identifier":"x","key":{"usageCode":458756}})",
                 hotkey("x", PhysicalKey{0x70004}, {})}),
    [](const auto &info) { return std::string(info.param.name); });

struct UnreadableCase {
    const char *name;
    const char *text;
    // A part of the message that tells this reason from the others; the rest of the wording may
    // change without breaking the test.
    const char *reasonPart;
    friend void PrintTo(const UnreadableCase &c, std::ostream *os) { *os << c.name; }
};

class UnreadableTextTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableTextTest, FailsWithAClearMessage) {
    const UnreadableCase &c = GetParam();
    const Result<Hotkey> read = readHotkeyText(QString::fromUtf8(c.text));
    ASSERT_TRUE(read.isFailure());
    // The reasons share one code, so callers can recognize an unreadable hotkey without looking at
    // the message.
    EXPECT_TRUE(read.failure().hasCode(QStringLiteral("unreadable-hotkey")));
    EXPECT_TRUE(read.failure().message().startsWith(QStringLiteral("The keyboard shortcut cannot be read")))
        << read.failure().message().toStdString();
    EXPECT_TRUE(read.failure().message().contains(QString::fromUtf8(c.reasonPart)))
        << read.failure().message().toStdString();
}

// Some rows mark where the reader must not be lenient. 458756.5 would give a known key if it were
// cut to an integer, and keyId 65 is refused although 97, the lower-case letter, is accepted. The
// two forms treat scope differently: the current form refuses "global" but does without a scope,
// whereas the older one takes "global" as system but fails when the scope is missing.
INSTANTIATE_TEST_SUITE_P(
    HotkeyText, UnreadableTextTest,
    ::testing::Values(
        UnreadableCase{"NotJson", R"({"identifier":)", "not JSON"},
        UnreadableCase{"NotAnObject", R"([1,2])", "not an object"},
        UnreadableCase{"EmptyKey", R"({"identifier":"x","key":{},"modifiers":[],"scope":"system"})", "no known key"},
        UnreadableCase{"MissingKey", R"({"identifier":"x","modifiers":[]})", "\"key\" must be an object"},
        UnreadableCase{"UnknownUsageCode", R"({"identifier":"x","key":{"usageCode":12345}})", "no known key"},
        UnreadableCase{"UnknownKeyIdAlone", R"({"identifier":"x","key":{"keyId":65}})", "no known key"},
        UnreadableCase{"FractionalUsageCode", R"({"identifier":"x","key":{"usageCode":458756.5}})", "no known key"},
        UnreadableCase{"UnknownModifier", R"({"identifier":"x","key":{"usageCode":458756},"modifiers":["hyper"]})",
                       "\"hyper\" is not a modifier"},
        UnreadableCase{"ModifierNotAString", R"({"identifier":"x","key":{"usageCode":458756},"modifiers":[1]})",
                       "is not a modifier"},
        UnreadableCase{"ModifiersNotAnArray", R"({"identifier":"x","key":{"usageCode":458756},"modifiers":"shift"})",
                       "must be an array"},
        UnreadableCase{"UnknownScope", R"({"identifier":"x","key":{"usageCode":458756},"scope":"global"})",
                       "\"scope\" must be"},
        UnreadableCase{"IdentifierNotAString", R"({"identifier":7,"key":{"usageCode":458756}})",
                       "\"identifier\" must be a string"},
        UnreadableCase{"OlderFormUnknownName", R"({"keyCode":"keyÄ","identifier":"old","scope":"system"})",
                       "names no known physical key"},
        UnreadableCase{"OlderFormLogicalOnlyName", R"({"keyCode":"fn","identifier":"old","scope":"system"})",
                       "names no known physical key"},
        UnreadableCase{"OlderFormWithoutIdentifier", R"({"keyCode":"keyA","scope":"system"})",
                       "\"identifier\" must be a string"},
        UnreadableCase{"OlderFormWithoutScope", R"({"keyCode":"keyA","identifier":"old"})",
                       "\"scope\" must be a string"},
        UnreadableCase{"OlderFormUnknownModifier",
                       R"({"keyCode":"keyA","identifier":"old","scope":"system","modifiers":["super"]})",
                       "\"super\" is not a modifier"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HotkeyTextWriter, WritesTheCompactCurrentFormInMemberOrder) {
    // Shift is given first on purpose: the expected text has control first, so the writer has to
    // put modifiers in the fixed order itself.
    const Hotkey ctrlShiftA = hotkey(kId, PhysicalKey{0x70004}, {M::shift, M::control});
    // The texts are compared whole, so the order of members and the absence of spaces are part of
    // the format.
    EXPECT_EQ(
        writeHotkeyText(ctrlShiftA),
        R"({"identifier":"5d2bb0c5-8f6e-4b7c-9a0d-3c1e2f4a5b6c","key":{"usageCode":458756},"modifiers":["control","shift"],"scope":"system"})");

    // A logical key is written as keyId where a physical one gets usageCode. Empty modifiers are
    // written as [] and not left out.
    const Hotkey f1 = hotkey(QStringLiteral("x"), LogicalKey{0x100000801}, {}, HotkeyScope::inapp);
    EXPECT_EQ(writeHotkeyText(f1), R"({"identifier":"x","key":{"keyId":4294969345},"modifiers":[],"scope":"inapp"})");
}

TEST(HotkeyTextWriter, RoundTripsEveryKeyOfTheTable) {
    // Runs over the table itself, so a key added there is covered without touching this test.
    for (const PhysicalKeyInfo &key : physicalKeys()) {
        // The modifiers already stand in the order the reader returns, so the comparison does not
        // depend on how equality treats their order.
        const Hotkey written = hotkey(kId, PhysicalKey{key.usageCode}, {M::alt, M::meta}, HotkeyScope::inapp);
        const Result<Hotkey> read = readHotkeyText(writeHotkeyText(written));
        ASSERT_TRUE(read.isValue()) << key.name;
        EXPECT_EQ(read.value(), written) << key.name;
    }
    // Printable keys use their character code, so 'a' is 97. Function keys follow one another from
    // f1, which makes f1 + 23 the key F24. The casts give the list a single element type.
    for (const quint64 keyId : {quint64('a'), quint64('1'), quint64(' '), logicalkey::f1 + 23, logicalkey::escape}) {
        const Hotkey written = hotkey(kId, LogicalKey{keyId}, {M::control});
        const Result<Hotkey> read = readHotkeyText(writeHotkeyText(written));
        ASSERT_TRUE(read.isValue()) << keyId;
        EXPECT_EQ(read.value(), written) << keyId;
    }
}

TEST(ReadHotkey, NoTextIsNoHotkeyAndABadTextAFailure) {
    AppConfig config;
    Result<Opt<Hotkey>> none = readHotkey(config);
    ASSERT_TRUE(none.isValue());
    // A configuration without a hotkey is a normal state: the result holds a value, and that value
    // is an empty optional. Callers therefore have two levels to check.
    EXPECT_FALSE(none.value().has_value());

    config.toggleHotkey = writeHotkeyText(hotkey(kId, PhysicalKey{0x70004}, {M::control}));
    Result<Opt<Hotkey>> stored = readHotkey(config);
    ASSERT_TRUE(stored.isValue());
    // The inner optional has to be checked as well before it is dereferenced below.
    ASSERT_TRUE(stored.value().has_value());
    EXPECT_EQ(*stored.value(), hotkey(kId, PhysicalKey{0x70004}, {M::control}));

    config.toggleHotkey = QStringLiteral(R"({"identifier":"x","key":{}})");
    // A text that is present but unreadable must fail and not pass for "no hotkey", or a damaged
    // setting would go unnoticed.
    EXPECT_TRUE(readHotkey(config).isFailure());
}

TEST(KeyTable, NamesUsagesAndEvdevCodesAreUnique) {
    QSet<QString> names;
    QSet<quint32> usages;
    QSet<quint32> evdevCodes;
    // Taken by reference, since the address of each entry is compared below; a copy would have
    // another address.
    for (const PhysicalKeyInfo &key : physicalKeys()) {
        // The checks come before the insertions further down; the other way round, each key would
        // already find itself in the sets.
        EXPECT_FALSE(names.contains(QString::fromLatin1(key.name))) << key.name;
        EXPECT_FALSE(usages.contains(key.usageCode)) << key.name;
        EXPECT_FALSE(evdevCodes.contains(key.evdevCode)) << key.name;
        names << QString::fromLatin1(key.name);
        usages << key.usageCode;
        evdevCodes << key.evdevCode;
        // Compares pointers, so the lookup has to return the table's own entry. A code shared by
        // two keys would lead to one entry and fail for the other.
        EXPECT_EQ(physicalKeyByEvdevCode(key.evdevCode), &key) << key.name;
    }
}

TEST(KeyTable, KnownKeysMatchTheStandardCodes) {
    struct Known {
        const char *name;
        quint32 usage;
        // X keycodes are the evdev codes shifted by 8: the A key is 30 in evdev and 38 here.
        quint32 x11Keycode; // evdev + 8
    };
    // Spot checks against the usage tables and an evdev X keymap (xev on Xorg).
    for (const Known &k :
         {Known{"keyA", 0x70004, 38}, Known{"keyQ", 0x70014, 24}, Known{"digit1", 0x7001E, 10},
          Known{"digit0", 0x70027, 19}, Known{"enter", 0x70028, 36}, Known{"space", 0x7002C, 65},
          Known{"f1", 0x7003A, 67}, Known{"f12", 0x70045, 96}, Known{"f24", 0x70073, 202},
          Known{"arrowLeft", 0x70050, 113}, Known{"arrowUp", 0x70052, 111}, Known{"numpadAdd", 0x70057, 86},
          Known{"numpadEnter", 0x70058, 104}, Known{"controlLeft", 0x700E0, 37}, Known{"metaLeft", 0x700E3, 133},
          Known{"printScreen", 0x70046, 107}, Known{"mediaPlayPause", 0xC00CD, 172}}) {
        const PhysicalKeyInfo *info = physicalKeyByName(QString::fromLatin1(k.name));
        // Stops the test at the first unknown name, since info is dereferenced next.
        ASSERT_NE(info, nullptr) << k.name;
        EXPECT_EQ(info->usageCode, k.usage) << k.name;
        // Both lookups must end at the same table entry, which ties the name, the usage code and
        // the X11 keycode together.
        EXPECT_EQ(physicalKeyByX11Keycode(k.x11Keycode), info) << k.name;
    }
}

TEST(KeyTable, QtKeysGiveThePhysicalKeyTheyAreTypedOn) {
    EXPECT_EQ(physicalKeyByQtKey(Qt::Key_A, false)->usageCode, 0x70004u);
    // Qt reports the character typed, so "!" has to be traced back to the key that carries it, the
    // digit 1 at 0x7001E.
    EXPECT_EQ(physicalKeyByQtKey(Qt::Key_Exclam, false)->usageCode, 0x7001Eu);
    // The second argument says that the press came from the keypad. It leads Key_5 to 0x7005D and,
    // below, Key_Plus to numpadAdd at 0x70057.
    EXPECT_EQ(physicalKeyByQtKey(Qt::Key_5, true)->usageCode, 0x7005Du);
    EXPECT_EQ(physicalKeyByQtKey(Qt::Key_Plus, true)->usageCode, 0x70057u);
    EXPECT_EQ(physicalKeyByQtKey(Qt::Key_Enter, true)->usageCode, usagecode::numpadEnter);
    EXPECT_EQ(physicalKeyByQtKey(Qt::Key_F24, false)->usageCode, 0x70073u);
    // A Qt key without a physical counterpart gives null, so callers have to check before using
    // the result.
    EXPECT_EQ(physicalKeyByQtKey(Qt::Key_unknown, false), nullptr);
}

TEST(HotkeyKeyCaps, ModifiersInFixedOrderThenTheKey) {
    // The labels follow the fixed modifier order and not the order in the list: shift comes first
    // in the hotkey, yet "Ctrl" is shown before "Shift".
    EXPECT_EQ(hotkeyKeyCaps(hotkey("x", PhysicalKey{0x70004}, {M::shift, M::control})),
              (QStringList{"Ctrl", "Shift", "A"}));
    // The meta modifier is labelled "Super", and the arrow key gets a symbol in place of its name.
    EXPECT_EQ(hotkeyKeyCaps(hotkey("x", PhysicalKey{0x70050}, {M::meta, M::alt})), (QStringList{"Alt", "Super", "←"}));
    // The logical key holds the lower-case character, while the label shows it in upper case as on
    // the keyboard.
    EXPECT_EQ(hotkeyKeyCaps(hotkey("x", LogicalKey{'q'}, {})), (QStringList{"Q"}));
    EXPECT_EQ(hotkeyKeyCaps(hotkey("x", LogicalKey{logicalkey::f1 + 1}, {M::fn})), (QStringList{"Fn", "F2"}));
}

} // namespace
