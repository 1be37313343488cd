/*
 * Turns key codes from several numbering systems into shared key records and key-cap labels.
 * Physical lookups all end at one constant table: a USB usage, name or evdev code goes straight
 * through a hash index, an X keycode is first reduced to an evdev code, and a Qt key is first
 * mapped to a usage. Logical keys take a separate path based on character codes, the function key
 * range and a small table of named keys. Lookups report an unknown key as a null pointer or an
 * empty optional, while the label function falls back to a text with the number.
 */
#include "KeyTable.h"

#include <QHash>

#include <array>

namespace quillet {

namespace {

// Puts the usage page in the upper 16 bits, so kb(0x04) is 0x70004, the same value as
// usagecode::keyA. The id has to fit in the lower 16 bits or it would run into the page.
constexpr quint32 kb(quint32 id) { return 0x70000u | id; }       // keyboard page
constexpr quint32 consumer(quint32 id) { return 0xC0000u | id; } // consumer page (media keys)

// Written from the USB HID usage tables (keyboard and consumer pages) and the Linux input
// event codes.
constexpr std::array kPhysicalKeys = std::to_array<PhysicalKeyInfo>({
    {"keyA", kb(0x04), 30, "A"},
    {"keyB", kb(0x05), 48, "B"},
    {"keyC", kb(0x06), 46, "C"},
    {"keyD", kb(0x07), 32, "D"},
    {"keyE", kb(0x08), 18, "E"},
    {"keyF", kb(0x09), 33, "F"},
    {"keyG", kb(0x0A), 34, "G"},
    {"keyH", kb(0x0B), 35, "H"},
    {"keyI", kb(0x0C), 23, "I"},
    {"keyJ", kb(0x0D), 36, "J"},
    {"keyK", kb(0x0E), 37, "K"},
    {"keyL", kb(0x0F), 38, "L"},
    {"keyM", kb(0x10), 50, "M"},
    {"keyN", kb(0x11), 49, "N"},
    {"keyO", kb(0x12), 24, "O"},
    {"keyP", kb(0x13), 25, "P"},
    {"keyQ", kb(0x14), 16, "Q"},
    {"keyR", kb(0x15), 19, "R"},
    {"keyS", kb(0x16), 31, "S"},
    {"keyT", kb(0x17), 20, "T"},
    {"keyU", kb(0x18), 22, "U"},
    {"keyV", kb(0x19), 47, "V"},
    {"keyW", kb(0x1A), 17, "W"},
    {"keyX", kb(0x1B), 45, "X"},
    {"keyY", kb(0x1C), 21, "Y"},
    {"keyZ", kb(0x1D), 44, "Z"},
    {"digit1", kb(0x1E), 2, "1"},
    {"digit2", kb(0x1F), 3, "2"},
    {"digit3", kb(0x20), 4, "3"},
    {"digit4", kb(0x21), 5, "4"},
    {"digit5", kb(0x22), 6, "5"},
    {"digit6", kb(0x23), 7, "6"},
    {"digit7", kb(0x24), 8, "7"},
    {"digit8", kb(0x25), 9, "8"},
    {"digit9", kb(0x26), 10, "9"},
    {"digit0", kb(0x27), 11, "0"},
    {"enter", kb(0x28), 28, "Enter"},
    {"escape", kb(0x29), 1, "Esc"},
    {"backspace", kb(0x2A), 14, "Backspace"},
    {"tab", kb(0x2B), 15, "Tab"},
    {"space", kb(0x2C), 57, "Space"},
    {"minus", kb(0x2D), 12, "-"},
    {"equal", kb(0x2E), 13, "="},
    {"bracketLeft", kb(0x2F), 26, "["},
    {"bracketRight", kb(0x30), 27, "]"},
    {"backslash", kb(0x31), 43, "\\"},
    {"semicolon", kb(0x33), 39, ";"},
    {"quote", kb(0x34), 40, "'"},
    {"backquote", kb(0x35), 41, "`"},
    {"comma", kb(0x36), 51, ","},
    {"period", kb(0x37), 52, "."},
    {"slash", kb(0x38), 53, "/"},
    {"capsLock", kb(0x39), 58, "Caps Lock"},
    {"f1", kb(0x3A), 59, "F1"},
    {"f2", kb(0x3B), 60, "F2"},
    {"f3", kb(0x3C), 61, "F3"},
    {"f4", kb(0x3D), 62, "F4"},
    {"f5", kb(0x3E), 63, "F5"},
    {"f6", kb(0x3F), 64, "F6"},
    {"f7", kb(0x40), 65, "F7"},
    {"f8", kb(0x41), 66, "F8"},
    {"f9", kb(0x42), 67, "F9"},
    {"f10", kb(0x43), 68, "F10"},
    {"f11", kb(0x44), 87, "F11"},
    {"f12", kb(0x45), 88, "F12"},
    {"printScreen", kb(0x46), 99, "PrtSc"},
    {"scrollLock", kb(0x47), 70, "ScrLk"},
    {"pause", kb(0x48), 119, "Pause"},
    {"insert", kb(0x49), 110, "Ins"},
    {"home", kb(0x4A), 102, "Home"},
    {"pageUp", kb(0x4B), 104, "PgUp"},
    {"delete", kb(0x4C), 111, "Del"},
    {"end", kb(0x4D), 107, "End"},
    {"pageDown", kb(0x4E), 109, "PgDn"},
    {"arrowRight", kb(0x4F), 106, "→"},
    {"arrowLeft", kb(0x50), 105, "←"},
    {"arrowDown", kb(0x51), 108, "↓"},
    {"arrowUp", kb(0x52), 103, "↑"},
    {"numLock", kb(0x53), 69, "Num Lock"},
    {"numpadDivide", kb(0x54), 98, "Num /"},
    {"numpadMultiply", kb(0x55), 55, "Num *"},
    {"numpadSubtract", kb(0x56), 74, "Num -"},
    {"numpadAdd", kb(0x57), 78, "Num +"},
    {"numpadEnter", kb(0x58), 96, "Num Enter"},
    {"numpad1", kb(0x59), 79, "Num 1"},
    {"numpad2", kb(0x5A), 80, "Num 2"},
    {"numpad3", kb(0x5B), 81, "Num 3"},
    {"numpad4", kb(0x5C), 75, "Num 4"},
    {"numpad5", kb(0x5D), 76, "Num 5"},
    {"numpad6", kb(0x5E), 77, "Num 6"},
    {"numpad7", kb(0x5F), 71, "Num 7"},
    {"numpad8", kb(0x60), 72, "Num 8"},
    {"numpad9", kb(0x61), 73, "Num 9"},
    {"numpad0", kb(0x62), 82, "Num 0"},
    {"numpadDecimal", kb(0x63), 83, "Num ."},
    {"intlBackslash", kb(0x64), 86, "<>"},
    {"contextMenu", kb(0x65), 127, "Menu"},
    {"power", kb(0x66), 116, "Power"},
    {"numpadEqual", kb(0x67), 117, "Num ="},
    {"f13", kb(0x68), 183, "F13"},
    {"f14", kb(0x69), 184, "F14"},
    {"f15", kb(0x6A), 185, "F15"},
    {"f16", kb(0x6B), 186, "F16"},
    {"f17", kb(0x6C), 187, "F17"},
    {"f18", kb(0x6D), 188, "F18"},
    {"f19", kb(0x6E), 189, "F19"},
    {"f20", kb(0x6F), 190, "F20"},
    {"f21", kb(0x70), 191, "F21"},
    {"f22", kb(0x71), 192, "F22"},
    {"f23", kb(0x72), 193, "F23"},
    {"f24", kb(0x73), 194, "F24"},
    {"audioVolumeMute", kb(0x7F), 113, "Mute"},
    {"audioVolumeUp", kb(0x80), 115, "Vol +"},
    {"audioVolumeDown", kb(0x81), 114, "Vol -"},
    {"numpadComma", kb(0x85), 121, "Num ,"},
    {"controlLeft", kb(0xE0), 29, "Ctrl"},
    {"shiftLeft", kb(0xE1), 42, "Shift"},
    {"altLeft", kb(0xE2), 56, "Alt"},
    {"metaLeft", kb(0xE3), 125, "Super"},
    {"controlRight", kb(0xE4), 97, "Ctrl"},
    {"shiftRight", kb(0xE5), 54, "Shift"},
    {"altRight", kb(0xE6), 100, "Alt"},
    {"metaRight", kb(0xE7), 126, "Super"},
    {"mediaPlay", consumer(0xB0), 200, "Play"},
    {"mediaPause", consumer(0xB1), 201, "Media Pause"},
    {"mediaRecord", consumer(0xB2), 167, "Record"},
    {"mediaFastForward", consumer(0xB3), 208, "Fast Forward"},
    {"mediaRewind", consumer(0xB4), 168, "Rewind"},
    {"mediaTrackNext", consumer(0xB5), 163, "Next Track"},
    {"mediaTrackPrevious", consumer(0xB6), 165, "Previous Track"},
    {"mediaStop", consumer(0xB7), 166, "Stop"},
    {"eject", consumer(0xB8), 161, "Eject"},
    {"mediaPlayPause", consumer(0xCD), 164, "Play/Pause"},
});

// Hash indexes over kPhysicalKeys. The values point into that array, which lives as long as the
// program, so callers may keep the pointers and must not free them.
struct Indexes {
    QHash<quint32, const PhysicalKeyInfo *> byUsage;
    QHash<QString, const PhysicalKeyInfo *> byName;
    QHash<quint32, const PhysicalKeyInfo *> byEvdev;

    // QHash::insert replaces an earlier entry with the same key, so a new row that reuses a usage,
    // name or evdev code would hide the older row from that lookup.
    Indexes() {
        for (const PhysicalKeyInfo &key : kPhysicalKeys) {
            byUsage.insert(key.usageCode, &key);
            // Names in the table are plain ASCII, so Latin-1 is enough here. Labels hold arrows
            // and have to be read as UTF-8 instead.
            byName.insert(QString::fromLatin1(key.name), &key);
            // Evdev code 0 stands for "no code"; indexing it would make unrelated keys collide on
            // one entry.
            if (key.evdevCode != 0) byEvdev.insert(key.evdevCode, &key);
        }
    }
};

// Built on the first lookup. C++ makes the initialisation of a local static thread-safe, and the
// indexes are only read afterwards.
const Indexes &indexes() {
    static const Indexes instance;
    return instance;
}

// The usage of the key Qt names, 0 when there is none in the table.
quint32 usageOfQtKey(int qtKey, bool keypad) {
    // Qt and the HID table both number the letters in alphabetical order, so the offset carries
    // over: Key_C is 2 past Key_A, giving 0x04 + 2 = 0x06, the usage of "keyC".
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return kb(0x04 + quint32(qtKey - Qt::Key_A));
    // HID places 0 after 9, not before 1, so this range stops at 1 to 9 and Key_0 has its own case
    // below. Key_5 gives 0x1E + 4 = 0x22 ("digit5"), or with the keypad flag 0x59 + 4 = 0x5D
    // ("numpad5").
    if (qtKey >= Qt::Key_1 && qtKey <= Qt::Key_9)
        return keypad ? kb(0x59 + quint32(qtKey - Qt::Key_1)) : kb(0x1E + quint32(qtKey - Qt::Key_1));
    // The function keys need two ranges because their usages are not contiguous: F12 ends the
    // first block at 0x3A + 11 = 0x45, while F13 starts the second at 0x68.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return kb(0x3A + quint32(qtKey - Qt::Key_F1));
    if (qtKey >= Qt::Key_F13 && qtKey <= Qt::Key_F24) return kb(0x68 + quint32(qtKey - Qt::Key_F13));
    switch (qtKey) {
    case Qt::Key_0:
        return keypad ? kb(0x62) : kb(0x27);
    // Shifted symbols of a US layout give the key they are typed on.
    case Qt::Key_Exclam:
        return kb(0x1E);
    case Qt::Key_At:
        return kb(0x1F);
    case Qt::Key_NumberSign:
        return kb(0x20);
    case Qt::Key_Dollar:
        return kb(0x21);
    case Qt::Key_Percent:
        return kb(0x22);
    case Qt::Key_AsciiCircum:
        return kb(0x23);
    case Qt::Key_Ampersand:
        return kb(0x24);
    // The numpad has a key of its own for this symbol; elsewhere it is Shift+8, hence the usage of
    // "digit8". Minus, plus, equal, comma, period and slash are split by the keypad flag in the
    // same way.
    case Qt::Key_Asterisk:
        return keypad ? kb(0x55) : kb(0x25);
    case Qt::Key_ParenLeft:
        return kb(0x26);
    case Qt::Key_ParenRight:
        return kb(0x27);
    case Qt::Key_Return:
        return kb(0x28);
    // Qt reports the main key as Key_Return and the numpad one as Key_Enter, so the code alone
    // tells them apart and the keypad flag is not consulted.
    case Qt::Key_Enter:
        return kb(0x58);
    case Qt::Key_Escape:
        return kb(0x29);
    case Qt::Key_Backspace:
        return kb(0x2A);
    case Qt::Key_Tab:
    // Qt sends Key_Backtab in place of Key_Tab when Shift is held; both come from the same
    // physical key.
    case Qt::Key_Backtab:
        return kb(0x2B);
    case Qt::Key_Space:
        return kb(0x2C);
    case Qt::Key_Minus:
        return keypad ? kb(0x56) : kb(0x2D);
    case Qt::Key_Underscore:
        return kb(0x2D);
    case Qt::Key_Equal:
        return keypad ? kb(0x67) : kb(0x2E);
    // Without the keypad flag a plus is the shifted "equal" key (0x2E); with it, "numpadAdd"
    // (0x57).
    case Qt::Key_Plus:
        return keypad ? kb(0x57) : kb(0x2E);
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return kb(0x2F);
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return kb(0x30);
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return kb(0x31);
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return kb(0x33);
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return kb(0x34);
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return kb(0x35);
    case Qt::Key_Comma:
        return keypad ? kb(0x85) : kb(0x36);
    case Qt::Key_Less:
        return kb(0x36);
    case Qt::Key_Period:
        return keypad ? kb(0x63) : kb(0x37);
    case Qt::Key_Greater:
        return kb(0x37);
    case Qt::Key_Slash:
        return keypad ? kb(0x54) : kb(0x38);
    case Qt::Key_Question:
        return kb(0x38);
    case Qt::Key_CapsLock:
        return kb(0x39);
    case Qt::Key_Print:
        return kb(0x46);
    case Qt::Key_ScrollLock:
        return kb(0x47);
    case Qt::Key_Pause:
        return kb(0x48);
    // From here to the arrows the keypad flag has no effect: Key_Home with the flag set still
    // gives 0x4A ("home"), not the numpad key that shares the function.
    case Qt::Key_Insert:
        return kb(0x49);
    case Qt::Key_Home:
        return kb(0x4A);
    case Qt::Key_PageUp:
        return kb(0x4B);
    case Qt::Key_Delete:
        return kb(0x4C);
    case Qt::Key_End:
        return kb(0x4D);
    case Qt::Key_PageDown:
        return kb(0x4E);
    case Qt::Key_Right:
        return kb(0x4F);
    case Qt::Key_Left:
        return kb(0x50);
    case Qt::Key_Down:
        return kb(0x51);
    case Qt::Key_Up:
        return kb(0x52);
    case Qt::Key_NumLock:
        return kb(0x53);
    case Qt::Key_Menu:
        return kb(0x65);
    case Qt::Key_PowerOff:
        return kb(0x66);
    case Qt::Key_VolumeMute:
        return kb(0x7F);
    case Qt::Key_VolumeUp:
        return kb(0x80);
    case Qt::Key_VolumeDown:
        return kb(0x81);
    // Key_Control, Key_Shift, Key_Alt and Key_Meta carry no side, so they resolve to the left-hand
    // key. Only Key_Super_R and Key_AltGr below lead to a right-hand one.
    case Qt::Key_Control:
        return kb(0xE0);
    case Qt::Key_Shift:
        return kb(0xE1);
    case Qt::Key_Alt:
        return kb(0xE2);
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
        return kb(0xE3);
    case Qt::Key_Super_R:
        return kb(0xE7);
    case Qt::Key_AltGr:
        return kb(0xE6);
    case Qt::Key_MediaPlay:
        return consumer(0xB0);
    case Qt::Key_MediaPause:
        return consumer(0xB1);
    case Qt::Key_MediaRecord:
        return consumer(0xB2);
    case Qt::Key_AudioForward:
        return consumer(0xB3);
    case Qt::Key_AudioRewind:
        return consumer(0xB4);
    case Qt::Key_MediaNext:
        return consumer(0xB5);
    case Qt::Key_MediaPrevious:
        return consumer(0xB6);
    case Qt::Key_MediaStop:
        return consumer(0xB7);
    case Qt::Key_Eject:
        return consumer(0xB8);
    case Qt::Key_MediaTogglePlayPause:
        return consumer(0xCD);
    default:
        // 0 can serve as "none" because kb() and consumer() set page bits in every usage they
        // build.
        return 0;
    }
}

// Ties a logical key id to its keysym and key-cap text. The label is UTF-8, as some entries are
// arrows.
struct NamedLogicalKey {
    quint64 keyId;
    quint32 keysym;
    const char *label;
};

// The X11 keysyms of the named keys are the standard XK_ values.
constexpr std::array kNamedLogicalKeys = std::to_array<NamedLogicalKey>({
    {logicalkey::backspace, 0xff08, "Backspace"},
    {logicalkey::tab, 0xff09, "Tab"},
    {logicalkey::enter, 0xff0d, "Enter"},
    {logicalkey::escape, 0xff1b, "Esc"},
    {logicalkey::deleteKey, 0xffff, "Del"},
    {logicalkey::arrowDown, 0xff54, "↓"},
    {logicalkey::arrowLeft, 0xff51, "←"},
    {logicalkey::arrowRight, 0xff53, "→"},
    {logicalkey::arrowUp, 0xff52, "↑"},
    {logicalkey::end, 0xff57, "End"},
    {logicalkey::home, 0xff50, "Home"},
    {logicalkey::pageDown, 0xff56, "PgDn"},
    {logicalkey::pageUp, 0xff55, "PgUp"},
    {logicalkey::insert, 0xff63, "Ins"},
});

// Keysyms of the function keys run on from this one without gaps, so F24 is 0xffbe + 23 = 0xffd5.
constexpr quint32 kKeysymF1 = 0xffbe;
// Bounds the id range accepted by logicalKeyById; it has to agree with the Key_F1 to Key_F24 range
// in logicalKeyIdByQtKey, or one function would yield ids the other does not know.
constexpr int kFunctionKeyCount = 24;

} // namespace

// The span views the static table itself, in table order, and stays valid for the whole run.
std::span<const PhysicalKeyInfo> physicalKeys() { return kPhysicalKeys; }

// QHash::value returns a default-constructed value for a missing key, which for a pointer is null,
// so callers have to check the result.
const PhysicalKeyInfo *physicalKeyByUsage(quint32 usageCode) { return indexes().byUsage.value(usageCode); }

const PhysicalKeyInfo *physicalKeyByName(const QString &name) { return indexes().byName.value(name); }

// Answers null for 0 before touching the index, in line with the index leaving such rows out.
const PhysicalKeyInfo *physicalKeyByEvdevCode(quint32 evdevCode) {
    return evdevCode == 0 ? nullptr : indexes().byEvdev.value(evdevCode);
}

// The guard keeps the unsigned subtraction from wrapping to a huge code. Keycode 38 becomes evdev
// 30, which is "keyA"; keycode 8 becomes 0 and so gives null.
const PhysicalKeyInfo *physicalKeyByX11Keycode(quint32 keycode) {
    return keycode < 8 ? nullptr : physicalKeyByEvdevCode(keycode - 8);
}

// Goes through the usage code, so the record returned is the very same one that physicalKeyByUsage
// gives for that key.
const PhysicalKeyInfo *physicalKeyByQtKey(int qtKey, bool keypad) {
    const quint32 usage = usageOfQtKey(qtKey, keypad);
    return usage == 0 ? nullptr : physicalKeyByUsage(usage);
}

// The eight left and right modifiers are contiguous from 0xE0 to 0xE7. Caps Lock (0x39) and Num
// Lock (0x53) lie outside that run and are tested one by one.
bool isModifierKey(quint32 usageCode) {
    return (usageCode >= kb(0xE0) && usageCode <= kb(0xE7)) || usageCode == kb(0x39) || usageCode == kb(0x53);
}

// Tries printable characters, then function keys, then the named table. The ranges do not overlap,
// since ids of the last two start at kPlane, far above ASCII. An upper-case letter such as 0x41
// matches none of them and gives no result.
std::optional<LogicalKeyInfo> logicalKeyById(quint64 keyId) {
    // Printable ASCII; letters only in lower case.
    if (keyId >= 0x20 && keyId <= 0x7e && !(keyId >= 'A' && keyId <= 'Z')) {
        const QChar c{char16_t(keyId)};
        // Caps show letters in upper case although the id is lower case: id 0x61 has keysym 0x61
        // and label "A". Digits and symbols are unchanged by toUpper, and a space gets a word
        // because it would be invisible.
        const QString label = keyId == ' ' ? QStringLiteral("Space") : QString(c.toUpper());
        return LogicalKeyInfo{keyId, quint32(keyId), label};
    }
    // The upper bound is exclusive. For f1 + 11, n is 11, the keysym is 0xffbe + 11 = 0xffc9 and
    // the label is "F12".
    if (keyId >= logicalkey::f1 && keyId < logicalkey::f1 + kFunctionKeyCount) {
        const int n = int(keyId - logicalkey::f1);
        return LogicalKeyInfo{keyId, kKeysymF1 + quint32(n), QStringLiteral("F%1").arg(n + 1)};
    }
    for (const NamedLogicalKey &named : kNamedLogicalKeys)
        if (named.keyId == keyId) return LogicalKeyInfo{keyId, named.keysym, QString::fromUtf8(named.label)};
    return std::nullopt;
}

// Takes no keypad flag, so the 1 of the number row and the 1 of the numpad share one logical id,
// while physicalKeyByQtKey can tell them apart.
std::optional<quint64> logicalKeyIdByQtKey(int qtKey) {
    // Qt's codes of printable ASCII are the code points, letters in upper case.
    if (qtKey >= 0x20 && qtKey <= 0x7e) {
        // Key_A (0x41) becomes 0x61. Without this step the id would be one that logicalKeyById
        // rejects.
        if (qtKey >= 'A' && qtKey <= 'Z') return quint64(qtKey - 'A' + 'a');
        return quint64(qtKey);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return logicalkey::f1 + quint64(qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return logicalkey::backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return logicalkey::tab;
    case Qt::Key_Return:
    // Both enter keys share one logical id here, unlike in usageOfQtKey, which gives them
    // different usages.
    case Qt::Key_Enter:
        return logicalkey::enter;
    case Qt::Key_Escape:
        return logicalkey::escape;
    case Qt::Key_Delete:
        return logicalkey::deleteKey;
    case Qt::Key_Down:
        return logicalkey::arrowDown;
    case Qt::Key_Left:
        return logicalkey::arrowLeft;
    case Qt::Key_Right:
        return logicalkey::arrowRight;
    case Qt::Key_Up:
        return logicalkey::arrowUp;
    case Qt::Key_End:
        return logicalkey::end;
    case Qt::Key_Home:
        return logicalkey::home;
    case Qt::Key_PageDown:
        return logicalkey::pageDown;
    case Qt::Key_PageUp:
        return logicalkey::pageUp;
    case Qt::Key_Insert:
        return logicalkey::insert;
    default:
        // A key can be in the physical table and still have no logical id; Key_Control is one such
        // case.
        return std::nullopt;
    }
}

// A key that is not a PhysicalKey has to hold a LogicalKey, as std::get throws for any other state
// of the variant.
QString hotkeyKeyLabel(const HotkeyKey &key) {
    if (const auto *physical = std::get_if<PhysicalKey>(&key)) {
        if (const PhysicalKeyInfo *info = physicalKeyByUsage(physical->usageCode))
            return QString::fromUtf8(info->label);
        // The number is written in hexadecimal: usage 0x70032, which has no row in the table,
        // shows as "?70032".
        return QStringLiteral("?%1").arg(physical->usageCode, 0, 16);
    }
    const quint64 keyId = std::get<LogicalKey>(key).keyId;
    if (const std::optional<LogicalKeyInfo> info = logicalKeyById(keyId)) return info->label;
    return QStringLiteral("?%1").arg(keyId, 0, 16);
}

// The switch has no default, so compilers that check enum switches can point out a newly added
// modifier without a label.
QString hotkeyModifierLabel(HotkeyModifier modifier) {
    switch (modifier) {
    case HotkeyModifier::alt:
        return QStringLiteral("Alt");
    case HotkeyModifier::capsLock:
        return QStringLiteral("Caps Lock");
    case HotkeyModifier::control:
        return QStringLiteral("Ctrl");
    case HotkeyModifier::fn:
        return QStringLiteral("Fn");
    case HotkeyModifier::meta:
        return QStringLiteral("Super");
    case HotkeyModifier::shift:
        return QStringLiteral("Shift");
    }
    // Reached only by a value outside the listed enumerators; the label is then an empty string.
    return {};
}

} // namespace quillet
