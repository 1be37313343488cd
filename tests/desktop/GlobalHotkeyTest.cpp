// The hotkey registry: in-app hotkeys on any platform; on the xcb platform (the X server in
// DISPLAY) the system-wide grabs, pressed with xdotool. Built twice: offscreen and on X11.

#include "desktop/GlobalHotkeyRegistry.h"
#include "model/hotkey/KeyTable.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <map>
#include <memory>

using namespace quillet;
using quillet::testsupport::LogCapture;
using quillet::testsupport::waitUntil;

namespace {

using M = HotkeyModifier;

// The platform decides at run time which half of the tests runs and which half skips itself.
bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// An unknown key name is recorded as a failure and yields usage code 0 instead of a null
// dereference. EXPECT is needed here because gtest's ASSERT macros only work in functions that
// return void. Each call makes a new identifier, so two hotkeys with the same keys are counted
// apart.
Hotkey physical(const char *keyName, QList<HotkeyModifier> modifiers, HotkeyScope scope = HotkeyScope::system) {
    const PhysicalKeyInfo *info = physicalKeyByName(QString::fromLatin1(keyName));
    EXPECT_NE(info, nullptr) << keyName;
    return Hotkey{newHotkeyIdentifier(), PhysicalKey{info ? info->usageCode : 0}, std::move(modifiers), scope};
}

// For a printable key the id is its character code, as in logical('e', ...); other keys use the
// logicalkey constants.
Hotkey logical(quint64 keyId, QList<HotkeyModifier> modifiers, HotkeyScope scope = HotkeyScope::system) {
    return Hotkey{newHotkeyIdentifier(), LogicalKey{keyId}, std::move(modifiers), scope};
}

// Counts the presses of each hotkey by identifier.
struct PressCounter {
    std::map<QString, int> counts;
    // The lambda keeps a pointer to this counter, so a registration must not fire once the counter
    // is gone.
    GlobalHotkeyRegistry::Handler handler() {
        return [this](const Hotkey &hotkey) { ++counts[hotkey.identifier]; };
    }
    int of(const Hotkey &hotkey) const {
        // Looks up without inserting: a hotkey that never fired has no entry and counts as 0.
        const auto it = counts.find(hotkey.identifier);
        return it == counts.end() ? 0 : it->second;
    }
};

// ---- In-app hotkeys: key events that reach a window of this program -----------------------

class InAppHotkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        // Owned by the window as its child, so the raw pointer is valid as long as the window
        // lives.
        field = new QLineEdit(window.get());
        window->show();
        registry = createGlobalHotkeyRegistry();
    }

    std::unique_ptr<QWidget> window;
    QLineEdit *field = nullptr;
    std::unique_ptr<GlobalHotkeyRegistry> registry;
    PressCounter presses;
};

TEST_F(InAppHotkeyTest, AMatchingPressFiresOnceAndIsTakenFromTheWidget) {
    // Shift is listed before Control here and the other way round in the next test: the order of
    // the list must not matter.
    const Hotkey ctrlShiftK = physical("keyK", {M::shift, M::control}, HotkeyScope::inapp);
    // Function key ids run on from f1, so f1 + 4 is F5.
    const Hotkey f5 = logical(logicalkey::f1 + 4, {}, HotkeyScope::inapp);
    ASSERT_TRUE(registry->registerHotkey(ctrlShiftK, presses.handler()));
    ASSERT_TRUE(registry->registerHotkey(f5, presses.handler()));

    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier); // other modifiers: no match
    QTest::keyClick(field, Qt::Key_K);
    QTest::keyClick(field, Qt::Key_F5);
    // F5 was pressed last, so waiting for it also covers the three presses of K before it. A count
    // of 1 for Ctrl+Shift+K then shows that Ctrl+K and plain K did not fire it.
    ASSERT_TRUE(waitUntil([&] { return presses.of(f5) == 1; }));
    EXPECT_EQ(presses.of(ctrlShiftK), 1);
    EXPECT_EQ(field->text(), "k") << "only the press without a hotkey reaches the field";

    // A repeated press of a held key does not fire again.
    QTest::keyPress(field, Qt::Key_F5);
    // The last argument marks the event as auto-repeat. QTest::keyPress sends a fresh press, so
    // the repeat is built by hand.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(field, &repeat);
    QTest::keyRelease(field, Qt::Key_F5);
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return presses.of(ctrlShiftK) == 2; }));
    // One from the first click and one from the held press; a repeat that fired would make it 3.
    // The Ctrl+Shift+K before it serves as the marker that the F5 events are done.
    EXPECT_EQ(presses.of(f5), 2);
}

TEST_F(InAppHotkeyTest, UnregisterAllStopsEveryHotkey) {
    const Hotkey ctrlShiftK = physical("keyK", {M::control, M::shift}, HotkeyScope::inapp);
    ASSERT_TRUE(registry->registerHotkey(ctrlShiftK, presses.handler()));
    registry->unregisterAll();
    // That something does not fire cannot be waited for. The marker is pressed after the removed
    // hotkey, so once it has counted, a late press of the first would have shown up too.
    const Hotkey marker = physical("keyM", {M::control, M::shift}, HotkeyScope::inapp);
    ASSERT_TRUE(registry->registerHotkey(marker, presses.handler()));

    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return presses.of(marker) == 1; }));
    EXPECT_EQ(presses.of(ctrlShiftK), 0);
}

TEST_F(InAppHotkeyTest, AHandlerMayReplaceTheRegistration) {
    const Hotkey first = physical("keyK", {M::control}, HotkeyScope::inapp);
    const Hotkey second = physical("keyK", {M::control}, HotkeyScope::inapp);
    // The handler removes the very registration it is being called from, so the registry must not
    // depend on that entry after the call. Both hotkeys use Ctrl+K but have their own identifiers,
    // which shows who took each press: the first gets 1, then the second gets 1.
    ASSERT_TRUE(registry->registerHotkey(first, [&](const Hotkey &fired) {
        presses.handler()(fired);
        registry->unregisterAll();
        registry->registerHotkey(second, presses.handler());
    }));
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return presses.of(first) == 1; }));
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return presses.of(second) == 1; }));
    EXPECT_EQ(presses.of(first), 1);
}

TEST(HotkeyRegistryWithoutX11, SystemHotkeysWorkInAppAndTheLogSaysSo) {
    if (onX11()) GTEST_SKIP() << "the X11 registry runs on this platform";
    // Must exist before the registry, because the message is logged while the registry is created.
    LogCapture log(QStringLiteral("quillet.desktop"));
    std::unique_ptr<GlobalHotkeyRegistry> registry = createGlobalHotkeyRegistry();
    EXPECT_FALSE(registry->isSystemWide());
    EXPECT_TRUE(log.joined().contains("System-wide hotkeys are not available")) << log.joined().toStdString();

    QLineEdit field;
    field.show();
    PressCounter presses;
    // No scope is given, so this is a system hotkey; here it has to fire from a key event in the
    // test's own field.
    const Hotkey ctrlAltQ = physical("keyQ", {M::control, M::alt});
    ASSERT_TRUE(registry->registerHotkey(ctrlAltQ, presses.handler()));
    QTest::keyClick(&field, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return presses.of(ctrlAltQ) == 1; }));
}

// ---- System-wide hotkeys on the X server ----------------------------------------------------

#define REQUIRE_X11_AND_XDOTOOL()                                                                                      \
    do {                                                                                                               \
        if (!onX11()) GTEST_SKIP() << "runs on the xcb platform only (no X display here)";                             \
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "needs xdotool";      \
    } while (false)

// Types on the X server through XTEST, as a user at the keyboard.
void xdotool(const QStringList &arguments) {
    // Waits for xdotool to exit. A failure here ends only this helper, not the test that called
    // it.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << arguments.join(' ').toStdString();
}

// A second client of the X server, as another program is.
class OtherClient {
public:
    // A null display name makes xcb use DISPLAY, the same server the registry talks to.
    OtherClient() : m_connection(xcb_connect(nullptr, nullptr)) {}
    // The server drops a client's grabs when its connection closes, so the end of the scope frees
    // the combination.
    ~OtherClient() { xcb_disconnect(m_connection); }
    OtherClient(const OtherClient &) = delete;
    OtherClient &operator=(const OtherClient &) = delete;

    bool grab(quint8 keycode, quint16 mask) {
        if (xcb_connection_has_error(m_connection)) return false;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // The checked request waits for the server's answer, so the result is certain on return. A
        // null error means the grab was granted; a combination held by another client gives an
        // error, and free() accepts both.
        xcb_generic_error_t *error =
            xcb_request_check(m_connection, xcb_grab_key_checked(m_connection, 0, root, mask, keycode,
                                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }

private:
    xcb_connection_t *m_connection;
};

class X11HotkeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip returns from SetUp, and gtest then leaves out the test body but still runs
        // TearDown. The registry is null in that case, so TearDown must not use it.
        REQUIRE_X11_AND_XDOTOOL();
        registry = createGlobalHotkeyRegistry();
        ASSERT_TRUE(registry->isSystemWide());
    }
    void TearDown() override {
        // Num Lock is state of the server and outlives the test. If an assertion ends the test
        // while it is on, this turns it off for the next one.
        if (numLockOn) xdotool({"key", "Num_Lock"});
    }

    // Presses `marker` (registered here) after whatever was pressed before and waits for it:
    // the server keeps the order of key events, so every earlier press has arrived by then.
    void pressMarkerAndWait() {
        // Registered on the first call only. A test that calls unregisterAll has to do so before
        // that, or the marker would still be set here but no longer fire, and the wait would fail.
        if (!marker) {
            marker = physical("keyW", {M::control, M::alt});
            ASSERT_TRUE(registry->registerHotkey(*marker, presses.handler()));
        }
        // Counting from the present value lets a test call this several times.
        const int before = presses.of(*marker);
        xdotool({"key", "ctrl+alt+w"});
        ASSERT_TRUE(waitUntil([&] { return presses.of(*marker) == before + 1; }));
    }

    std::unique_ptr<GlobalHotkeyRegistry> registry;
    PressCounter presses;
    std::optional<Hotkey> marker;
    bool numLockOn = false;
};

TEST_F(X11HotkeyTest, AGrabbedCombinationFiresOncePerPressWhateverNumLockSays) {
    const Hotkey ctrlAltQ = physical("keyQ", {M::control, M::alt});
    ASSERT_TRUE(registry->registerHotkey(ctrlAltQ, presses.handler()));

    xdotool({"key", "ctrl+alt+q"});
    // If any of these fired the hotkey, the count below would be above 1.
    xdotool({"key", "ctrl+q", "alt+q", "ctrl+shift+alt+q"}); // other modifiers: not the hotkey
    pressMarkerAndWait();
    EXPECT_EQ(presses.of(ctrlAltQ), 1);

    // The server matches a grab by its exact modifier state, and Num Lock and Caps Lock are part
    // of that state. A grab of Ctrl+Alt+Q alone would miss this press, so the registry needs
    // variants with the locks.
    xdotool({"key", "Num_Lock"});
    numLockOn = true;
    xdotool({"key", "ctrl+alt+q"});
    pressMarkerAndWait();
    EXPECT_EQ(presses.of(ctrlAltQ), 2) << "Num Lock on";

    xdotool({"key", "Num_Lock"});
    numLockOn = false;
    // Caps Lock goes on and off again within one run, so no flag is needed to restore it.
    xdotool({"key", "Caps_Lock", "ctrl+alt+q", "Caps_Lock"});
    pressMarkerAndWait();
    EXPECT_EQ(presses.of(ctrlAltQ), 3) << "Caps Lock on";
}

TEST_F(X11HotkeyTest, AHeldCombinationFiresOnce) {
    const Hotkey ctrlAltQ = physical("keyQ", {M::control, M::alt});
    ASSERT_TRUE(registry->registerHotkey(ctrlAltQ, presses.handler()));
    // Held past the server's auto-repeat delay (660 ms by default).
    xdotool({"keydown", "ctrl+alt+q", "sleep", "1.5", "keyup", "q", "keyup", "ctrl+alt"});
    pressMarkerAndWait();
    // Held for 1.5 s, the key repeats for some 840 ms after the default delay, and none of those
    // repeats may count.
    EXPECT_EQ(presses.of(ctrlAltQ), 1);
}

TEST_F(X11HotkeyTest, ALogicalKeyIsGrabbedByItsKeysym) {
    const Hotkey ctrlAltE = logical('e', {M::control, M::alt});
    // f1 + 2 is F3, and meta is the key that xdotool calls super.
    const Hotkey superF3 = logical(logicalkey::f1 + 2, {M::meta});
    ASSERT_TRUE(registry->registerHotkey(ctrlAltE, presses.handler()));
    ASSERT_TRUE(registry->registerHotkey(superF3, presses.handler()));
    xdotool({"key", "ctrl+alt+e", "super+F3"});
    pressMarkerAndWait();
    EXPECT_EQ(presses.of(ctrlAltE), 1);
    EXPECT_EQ(presses.of(superF3), 1);
}

TEST_F(X11HotkeyTest, UnregisterAllReleasesTheGrabs) {
    const Hotkey ctrlAltQ = physical("keyQ", {M::control, M::alt});
    ASSERT_TRUE(registry->registerHotkey(ctrlAltQ, presses.handler()));
    registry->unregisterAll();

    xdotool({"key", "ctrl+alt+q"});
    pressMarkerAndWait();
    EXPECT_EQ(presses.of(ctrlAltQ), 0);

    // Released on the server too: another program can take the combination now.
    OtherClient other;
    // 24 is the keycode of Q and MOD_MASK_1 is Alt, so this is ctrlAltQ again. The server would
    // refuse it if the registry still held its grab.
    EXPECT_TRUE(other.grab(24, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
}

TEST_F(X11HotkeyTest, ACombinationHeldByAnotherProgramIsRefusedAndLogged) {
    LogCapture log(QStringLiteral("quillet.desktop"));
    const Hotkey ctrlAltQ = physical("keyQ", {M::control, M::alt});
    {
        // Lives until the end of the block; its disconnect is what makes the later registration
        // possible.
        OtherClient other;
        // Taken with Num Lock on only: one variant of the hotkey's grabs is enough to refuse.
        ASSERT_TRUE(other.grab(24, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_2));
        EXPECT_FALSE(registry->registerHotkey(ctrlAltQ, presses.handler()));
        EXPECT_TRUE(log.joined().contains("already taken by another program")) << log.joined().toStdString();

        // Nothing of it stays grabbed by us.
        OtherClient third;
        // This is the variant without Num Lock, which was free when the registry tried. Had the
        // registry kept it after failing on the Num Lock variant, this grab would be refused.
        EXPECT_TRUE(third.grab(24, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
    }
    // Once the other programs are gone it can be registered.
    ASSERT_TRUE(waitUntil([&] { return registry->registerHotkey(ctrlAltQ, presses.handler()); }));
    xdotool({"key", "ctrl+alt+q"});
    pressMarkerAndWait();
    EXPECT_EQ(presses.of(ctrlAltQ), 1);
}

TEST_F(X11HotkeyTest, FnCannotBeGrabbed) {
    LogCapture log(QStringLiteral("quillet.desktop"));
    // X has no modifier bit for Fn. The registry has to refuse, since leaving Fn out would grab
    // plain Q.
    EXPECT_FALSE(registry->registerHotkey(physical("keyQ", {M::fn}), presses.handler()));
    EXPECT_TRUE(log.joined().contains("Fn")) << log.joined().toStdString();
}

} // namespace
