/*
 * Drives the hotkey recorder dialog from the first key press to the answer its caller receives.
 * The fixture opens the dialog over a focused text field and keeps the running task; the tests
 * send keys to the recorder, read what the dialog has recorded, then close it and await the task.
 * The task can be awaited only once and completes only after the dialog is closed. Most checks use
 * key events made inside the process, while the last test has an outside tool type on a real X
 * server and is skipped elsewhere.
 */
#include "ui/common/HotkeyRecorderDialog.h"
#include "model/hotkey/HotkeyText.h"
#include "model/hotkey/KeyTable.h"
#include "support/AwaitTask.h"
#include "ui/common/DialogHost.h"
#include "ui/common/HotkeyRecorder.h"
#include "ui/common/RoundedSurface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace quillet;
using quillet::testsupport::awaitTask;

namespace {

using M = HotkeyModifier;

// The third block must start with 4, the UUID version, and the fourth with 8, 9, a or b, the
// variant. Upper-case digits or surrounding braces do not match.
const QRegularExpression
    kUuidV4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

// A window with a field that has the focus, as the settings page has; the recorder dialog
// is open over it.
class HotkeyRecorderDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        field = new QLineEdit(window.get());
        layout->addWidget(field);
        window->resize(900, 700);
        window->show();
        window->activateWindow();
        // The window has to be active before the field can take the real focus. The dismissal
        // tests rely on that, as they expect the focus to return to this field.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        field->setFocus();

        // The task is stored in the fixture because it must outlive SetUp: it stays pending until
        // a test closes the dialog.
        task.emplace(showHotkeyRecorder(field));
        dialog = dynamic_cast<HotkeyRecorderDialog *>(DialogHost::forWindow(window.get())->topPanel());
        ASSERT_NE(dialog, nullptr);
    }

    HotkeyRecorder *recorder() const { return dialog->recorder(); }
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(recorder(), key, modifiers);
    }
    // Moves the task out, so call it once per test, and only after something has closed the
    // dialog; before that there is no answer to wait for.
    Opt<Hotkey> answer() { return awaitTask(std::move(*task)); }

    // The window owns the field through its Qt parent, and the plain pointers below own nothing.
    // The dialog pointer must not be used after the dialog is closed. A task no test has taken is
    // destroyed before the window, as it is declared later.
    std::unique_ptr<QWidget> window;
    QLineEdit *field = nullptr;
    std::optional<QCoro::Task<Opt<Hotkey>>> task;
    HotkeyRecorderDialog *dialog = nullptr;
};

TEST_F(HotkeyRecorderDialogTest, ShowsTheTitleTheRecorderCardAndTheHint) {
    EXPECT_EQ(dialog->titleLabel()->text(), "Record keyboard shortcut.");
    EXPECT_TRUE(dialog->recorderCard()->isAncestorOf(recorder()));
    EXPECT_EQ(recorder()->height(), 50);
    EXPECT_EQ(QApplication::focusWidget(), recorder()) << "typing goes to the recorder when the dialog opens";
    EXPECT_EQ(dialog->hintLabel()->text(), "Type your shortcut using your keyboard and click "
                                           "<span style=\"font-weight:700\">Confirm</span>");
    EXPECT_TRUE(dialog->hintLabel()->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(dialog->cancelButton()->text(), "Cancel");
    EXPECT_EQ(dialog->confirmButton()->text(), "Confirm");
    EXPECT_TRUE(dialog->confirmButton()->isDefault());
    EXPECT_TRUE(recorder()->shownKeyCaps().isEmpty());
}

TEST_F(HotkeyRecorderDialogTest, ConfirmAnswersTheRecordedCombination) {
    type(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);

    // A copy is taken before Confirm closes the dialog, so that the answer can be compared with it
    // afterwards, identifier included.
    const Opt<Hotkey> recorded = dialog->recordedHotkey();
    ASSERT_TRUE(recorded.has_value());
    // 458756 is 0x70004, the same kind of code the other tests write in hexadecimal.
    EXPECT_EQ(recorded->key, HotkeyKey(PhysicalKey{458756}));
    EXPECT_EQ(recorded->modifiers, (QList<HotkeyModifier>{M::control, M::shift}));
    EXPECT_EQ(recorded->scope, HotkeyScope::system);
    EXPECT_TRUE(kUuidV4.match(recorded->identifier).hasMatch()) << recorded->identifier.toStdString();
    EXPECT_EQ(recorder()->shownKeyCaps(), (QStringList{"Ctrl", "Shift", "A"}));
    EXPECT_EQ(field->text(), "") << "the keys stay in the dialog";

    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    const Opt<Hotkey> answered = answer();
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(*answered, *recorded);
    // The whole text is compared, so the order of the fields and the lack of spaces matter too.
    // Only the identifier is filled in, as it differs with each recording.
    EXPECT_EQ(writeHotkeyText(*answered),
              QStringLiteral(
                  R"({"identifier":"%1","key":{"usageCode":458756},"modifiers":["control","shift"],"scope":"system"})")
                  .arg(recorded->identifier));
}

TEST_F(HotkeyRecorderDialogTest, EachCombinationReplacesTheLastButEnterIsIgnored) {
    type(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    const Hotkey first = *dialog->recordedHotkey();

    // Both Enter keys are tried, the main one and the one on the numpad, each alone and with a
    // modifier, because Qt reports them as different keys.
    type(Qt::Key_Return);
    type(Qt::Key_Return, Qt::ControlModifier);
    type(Qt::Key_Enter, Qt::KeypadModifier);
    type(Qt::Key_Enter, Qt::KeypadModifier | Qt::AltModifier);
    EXPECT_EQ(dialog->recordedHotkey(), first) << "Enter never becomes part of a hotkey";
    EXPECT_EQ(recorder()->shownKeyCaps(), (QStringList{"Ctrl", "Shift", "A"}));

    type(Qt::Key_F2, Qt::AltModifier | Qt::MetaModifier);
    const Opt<Hotkey> second = dialog->recordedHotkey();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->key, HotkeyKey(PhysicalKey{0x7003B}));
    EXPECT_EQ(second->modifiers, (QList<HotkeyModifier>{M::alt, M::meta}));
    EXPECT_NE(second->identifier, first.identifier) << "every recording is a new hotkey";
    EXPECT_EQ(recorder()->shownKeyCaps(), (QStringList{"Alt", "Super", "F2"}));

    // A numpad key is its own physical key, and a key without modifiers is a combination too.
    type(Qt::Key_5, Qt::KeypadModifier);
    // Qt gives the same Key_5 for both 5 keys, so only the keypad flag can lead to this code. That
    // flag must not turn up among the hotkey's modifiers, which stay empty.
    ASSERT_TRUE(dialog->recordedHotkey().has_value());
    EXPECT_EQ(dialog->recordedHotkey()->key, HotkeyKey(PhysicalKey{0x7005D}));
    EXPECT_TRUE(dialog->recordedHotkey()->modifiers.isEmpty());
}

TEST_F(HotkeyRecorderDialogTest, ModifiersAloneAreShownButNotRecorded) {
    QSignalSpy recorded(recorder(), &HotkeyRecorder::hotkeyRecorded);
    // As X11 reports them: a press carries the modifiers held before it, a release those
    // held before it too.
    const auto send = [this](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(recorder(), &event);
    };
    // The press of Ctrl does not yet carry the Ctrl flag, so the recorder has to add the pressed
    // key itself to show its cap.
    send(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    send(QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier);
    EXPECT_EQ(recorder()->shownKeyCaps(), (QStringList{"Ctrl", "Shift"}));
    // The release of Shift still carries Ctrl and Shift, so the released key has to be taken out
    // of the flags: Ctrl and Shift less Shift leaves Ctrl. Showing the flags as they come would
    // leave the Shift cap standing.
    send(QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(recorder()->shownKeyCaps(), (QStringList{"Ctrl"}));
    send(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(recorder()->shownKeyCaps().isEmpty());
    EXPECT_EQ(recorded.count(), 0);
    EXPECT_FALSE(dialog->recordedHotkey().has_value());
}

TEST_F(HotkeyRecorderDialogTest, ConfirmWithoutRecordingAnswersNone) {
    // Enter is ignored, so nothing is recorded when Confirm is clicked; the dialog still closes,
    // with an empty answer.
    type(Qt::Key_Return);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    EXPECT_FALSE(answer().has_value());
}

struct DismissCase {
    const char *name;
    std::function<void(HotkeyRecorderDialog *)> dismiss;
    // GoogleTest finds this function through the argument's type and prints the case's name in
    // place of its raw bytes.
    friend void PrintTo(const DismissCase &c, std::ostream *os) { *os << c.name; }
};

class HotkeyRecorderDismissTest : public HotkeyRecorderDialogTest, public ::testing::WithParamInterface<DismissCase> {};

TEST_P(HotkeyRecorderDismissTest, AnswersNoneAfterARecording) {
    // A combination is recorded first, so the empty answer shows that dismissing throws it away,
    // not merely that there was none.
    type(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(dialog->recordedHotkey().has_value());
    GetParam().dismiss(dialog);
    EXPECT_FALSE(answer().has_value());
    EXPECT_EQ(DialogHost::forWindow(window.get())->topPanel(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), field) << "the focus goes back where it was";
}

// The case names become the endings of the test names, so each must be unique and free of spaces
// and punctuation. Escape is sent to the recorder itself, which must let it close the dialog
// instead of recording it.
INSTANTIATE_TEST_SUITE_P(
    HotkeyRecorder, HotkeyRecorderDismissTest,
    ::testing::Values(
        DismissCase{"Cancel", [](HotkeyRecorderDialog *d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); }},
        DismissCase{"Escape", [](HotkeyRecorderDialog *d) { QTest::keyClick(d->recorder(), Qt::Key_Escape); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HotkeyRecorderDialogTest, PlainTabMovesTheFocusAndTabWithModifiersIsRecorded) {
    // With Ctrl held, Tab is a combination like any other and the focus stays put; the same key
    // alone, further down, has to remain usable for moving between the controls.
    type(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(dialog->recordedHotkey().has_value());
    EXPECT_EQ(dialog->recordedHotkey()->key, HotkeyKey(PhysicalKey{0x7002B}));
    EXPECT_EQ(QApplication::focusWidget(), recorder());

    type(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), recorder());
    EXPECT_TRUE(dialog->isAncestorOf(QApplication::focusWidget())) << "the focus stays in the dialog";
}

// On the X server (the run with QUILLET_TEST_PLATFORM=xcb): keys typed at the keyboard, with
// their X keycodes.
TEST_F(HotkeyRecorderDialogTest, RecordsKeysTypedOnTheXServer) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "runs on the xcb platform only";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "needs xdotool";
    // xdotool types into whichever window has the focus on the X server, so the recorder must have
    // it before any key is sent.
    ASSERT_EQ(QApplication::focusWidget(), recorder());

    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {"key", "ctrl+shift+a"}), 0);
    // The tool may exit before the application has handled the keys, so the result is waited for.
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog->recordedHotkey().has_value(); }));
    EXPECT_EQ(dialog->recordedHotkey()->key, HotkeyKey(PhysicalKey{458756}));
    EXPECT_EQ(dialog->recordedHotkey()->modifiers, (QList<HotkeyModifier>{M::control, M::shift}));

    // A hotkey is already recorded by now, so only a changed identifier can tell that the next one
    // has arrived. Return is sent first and must be ignored; the new identifier has to come with
    // the numpad plus.
    const QString first = dialog->recordedHotkey()->identifier;
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {"key", "Return", "super+KP_Add"}), 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog->recordedHotkey()->identifier != first; }));
    EXPECT_EQ(dialog->recordedHotkey()->key, HotkeyKey(PhysicalKey{0x70057}));
    EXPECT_EQ(dialog->recordedHotkey()->modifiers, (QList<HotkeyModifier>{M::meta}));
}

} // namespace
