/*
 * Opens dialogs over a real, active window and answers them with simulated keys and clicks. A
 * panel goes to the window's DialogHost, which lays a barrier under it, and the result comes back
 * through a callback given to open() or through the task of exec() or showConfirmDialog(). Tests
 * that use a task first start it, then answer the panel and await the task last, since it cannot
 * finish before the answer. Many cases also check the focus: it starts in the fixture's field,
 * moves into the panel and must return when the dialog closes.
 */
#include "support/AwaitTask.h"
#include "ui/common/ConfirmDialog.h"
#include "ui/common/DialogHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace quillet;
using quillet::testsupport::awaitTask;
using quillet::testsupport::waitUntil;

namespace {

// A window with a search field that has the focus, as the main window has.
class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        field = new QLineEdit(window.get());
        layout->addWidget(field);
        // A second stop for the Tab key on the page: if a dialog let the focus out, there would be
        // somewhere for it to go.
        layout->addWidget(new QPushButton(QStringLiteral("Page button"), window.get()));
        window->resize(900, 700);
        window->show();
        window->activateWindow();
        // Waits for the window to be active, not merely visible: QApplication::focusWidget(),
        // which most checks read, reports nothing for an inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
    }

    DialogHost *host() const { return DialogHost::forWindow(window.get()); }

    // A panel of two buttons.
    static QWidget *buttonsPanel(const QString &name) {
        // Has no parent yet; the host takes it into the window when it is opened. The name is also
        // the start of both button texts.
        auto *panel = new QWidget;
        panel->setObjectName(name);
        auto *layout = new QHBoxLayout(panel);
        layout->addWidget(new QPushButton(name + QStringLiteral(" one"), panel));
        layout->addWidget(new QPushButton(name + QStringLiteral(" two"), panel));
        return panel;
    }

    std::unique_ptr<QWidget> window;
    QLineEdit *field = nullptr;
};

struct ConfirmCase {
    const char *name;
    // Gets the open panel and acts as the user would; the test awaits the answer afterwards.
    std::function<void(DialogHost *, ConfirmDialogPanel *)> answer;
    bool expected;
    friend void PrintTo(const ConfirmCase &c, std::ostream *os) { *os << c.name; }
};

// Adds the parameter to the plain fixture through WithParamInterface, so that DialogFixture itself
// stays usable for the TEST_F cases below.
class ConfirmDialogTest : public DialogFixture, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmDialogTest, AnswersTrueOnlyForConfirm) {
    // The task runs up to its first wait inside this call, so the panel is already on top in the
    // next line without any waiting. The field only serves to find the window.
    auto task = showConfirmDialog({"Delete item?", "The item is removed from every device."}, field);

    // The cast yields null both when no dialog is open and when the top one is of another kind.
    auto *panel = dynamic_cast<ConfirmDialogPanel *>(host()->topPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->titleLabel()->text(), "Delete item?");
    EXPECT_EQ(panel->messageLabel()->text(), "The item is removed from every device.");
    EXPECT_EQ(panel->messageLabel()->width(), 250);
    EXPECT_EQ(panel->cancelButton()->text(), "Cancel");
    EXPECT_EQ(panel->confirmButton()->text(), "Confirm");
    EXPECT_EQ(QApplication::focusWidget(), panel->cancelButton())
        << "Cancel has the focus when the dialog opens: Enter keeps what the question would destroy";

    GetParam().answer(host(), panel);

    EXPECT_EQ(awaitTask(std::move(task)), GetParam().expected);
    EXPECT_EQ(host()->topPanel(), nullptr);
    // With no dialog left the host hides itself; a visible one would go on covering the page.
    EXPECT_FALSE(host()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field) << "the focus returns to where it was";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConfirmDialogTest,
    ::testing::Values(
        ConfirmCase{
            "enterKeeps",
            [](DialogHost *, ConfirmDialogPanel *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); },
            false},
        ConfirmCase{"enterOnConfirm",
                    [](DialogHost *, ConfirmDialogPanel *p) {
                        // Tab leads from Cancel to Confirm, and Enter then presses the button that
                        // has the focus.
                        QTest::keyClick(p->cancelButton(), Qt::Key_Tab);
                        ASSERT_EQ(QApplication::focusWidget(), p->confirmButton());
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    },
                    true},
        ConfirmCase{"confirmClicked",
                    [](DialogHost *, ConfirmDialogPanel *p) { QTest::mouseClick(p->confirmButton(), Qt::LeftButton); },
                    true},
        ConfirmCase{"cancelClicked",
                    [](DialogHost *, ConfirmDialogPanel *p) { QTest::mouseClick(p->cancelButton(), Qt::LeftButton); },
                    false},
        ConfirmCase{"enterOnCancelAfterConfirm",
                    [](DialogHost *, ConfirmDialogPanel *p) {
                        QTest::keyClick(p->cancelButton(), Qt::Key_Tab);
                        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier. Having
                        // visited Confirm must not matter: Enter follows the present focus.
                        // Key_Enter is the key of the number pad, where the other cases send
                        // Key_Return.
                        QTest::keyClick(p->confirmButton(), Qt::Key_Backtab, Qt::ShiftModifier);
                        ASSERT_EQ(QApplication::focusWidget(), p->cancelButton());
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
                    },
                    false},
        ConfirmCase{"barrierTapped",
                    [](DialogHost *h, ConfirmDialogPanel *p) {
                        // The point lies in the corner of the barrier, well away from the centred
                        // panel.
                        QTest::mouseClick(h->barrierOf(p), Qt::LeftButton, {}, QPoint(5, 5));
                    },
                    false},
        ConfirmCase{
            "escapePressed",
            [](DialogHost *, ConfirmDialogPanel *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
            false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DialogFixture, ATapOnThePanelDoesNotCloseIt) {
    auto task = showConfirmDialog({"Log out?", "You can sign in again later."}, field);
    auto *panel = dynamic_cast<ConfirmDialogPanel *>(host()->topPanel());
    ASSERT_NE(panel, nullptr);
    // A label ignores mouse presses and Qt hands them on to its parent, so the panel has to stop
    // them before they reach the barrier around it.
    QTest::mouseClick(panel->messageLabel(), Qt::LeftButton);
    // Three pixels from the left edge at half height: the panel's bare margin, with no child under
    // the pointer.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(3, panel->height() / 2));
    EXPECT_TRUE(host()->isOpen(panel));
    QTest::mouseClick(panel->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(awaitTask(std::move(task)));
}

TEST_F(DialogFixture, DialogsStackAndOnlyTheTopOneTakesInput) {
    // Starts as a valid value, so a dialog that closed without a result (an invalid QVariant) can
    // be told from one whose callback has not run.
    QVariant lowerResult = QStringLiteral("not closed");
    QVariant upperResult = QStringLiteral("not closed");
    QWidget *lower = buttonsPanel("lower");
    QWidget *upper = buttonsPanel("upper");
    host()->open(lower, {}, [&](QVariant r) { lowerResult = r; });
    // Remembered because the upper dialog must give the focus back to exactly this button.
    QWidget *lowerFocus = QApplication::focusWidget();
    ASSERT_TRUE(lower->isAncestorOf(lowerFocus));
    host()->open(upper, {}, [&](QVariant r) { upperResult = r; });
    // Listed from the bottom to the top.
    EXPECT_EQ(host()->panels(), QList<QWidget *>({lower, upper}));
    EXPECT_TRUE(upper->isAncestorOf(QApplication::focusWidget()));

    // Tab goes round the top panel's two buttons and never reaches the page or the lower dialog.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(upper->isAncestorOf(QApplication::focusWidget())) << "after Tab " << i + 1;
    }
    // The upper layer covers the lower dialog: a tap on the lower panel's spot lands on it.
    QWidget *upperLayer = host()->barrierOf(upper);
    // childAt() returns the topmost widget at a point. For all three points it has to be the upper
    // layer or something inside it, such as the upper panel, and not the lower panel.
    for (const QPoint corner : {lower->rect().topLeft(), lower->rect().center(), lower->rect().bottomRight()}) {
        QWidget *hit = window->childAt(lower->mapTo(window.get(), corner));
        EXPECT_TRUE(hit == upperLayer || upperLayer->isAncestorOf(hit));
    }

    // Closes the upper dialog alone. Its callback has run by the time the key event returns, so
    // the result is checked without waiting.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(upperResult.isValid());
    EXPECT_EQ(lowerResult, QStringLiteral("not closed"));
    EXPECT_EQ(QApplication::focusWidget(), lowerFocus) << "the focus returns into the lower dialog";

    // The value given to close() is what the callback receives. The focus unwinds one dialog at a
    // time: first into the lower panel, now to the field.
    host()->close(lower, 42);
    EXPECT_EQ(lowerResult, 42);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(host()->panels().isEmpty());
}

TEST_F(DialogFixture, AnUndismissibleDialogIgnoresEscapeAndTheBarrier) {
    QWidget *panel = buttonsPanel("sticky");
    // The last button found is the second one, which would not get the focus by default; that
    // makes initialFocus visible in the check.
    QPushButton *second = panel->findChildren<QPushButton *>().last();
    DialogOptions options;
    options.barrierDismissible = false;
    options.initialFocus = second;
    auto task = host()->exec(panel, options);
    EXPECT_EQ(QApplication::focusWidget(), second);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::mouseClick(host()->barrierOf(panel), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(host()->isOpen(panel));

    // Finds the dialog from any widget inside it. Not being dismissible only blocks the user's
    // ways out: code can still close the dialog and give a result.
    EXPECT_TRUE(DialogHost::closeDialogOf(second, QStringLiteral("done")));
    EXPECT_EQ(awaitTask(std::move(task)), QStringLiteral("done"));
    // The field lies on the page and in no dialog, so there is nothing to close.
    EXPECT_FALSE(DialogHost::closeDialogOf(field));
}

TEST_F(DialogFixture, TheOverlayFollowsTheWindowAndCentresThePanel) {
    QWidget *panel = buttonsPanel("centred");
    host()->open(panel);
    // First wider and then narrower than the fixture's 900 x 700, so the overlay has to grow and
    // shrink.
    for (const QSize size : {QSize(1200, 800), QSize(640, 400)}) {
        window->resize(size);
        ASSERT_EQ(window->size(), size);
        EXPECT_EQ(host()->geometry(), window->rect());
        EXPECT_EQ(host()->barrierOf(panel)->geometry(), host()->rect());
        const QPoint centre = panel->geometry().center();
        // QRect::center() rounds down: for pixels 0 to 1199 it is 599, while half the width is
        // 600. One pixel of difference is therefore allowed.
        EXPECT_LE(std::abs(centre.x() - size.width() / 2), 1);
        EXPECT_LE(std::abs(centre.y() - size.height() / 2), 1);
    }
    // A panel that wants more room than the window has stays inside the insets.
    auto *wide = new QLabel(QString(400, QLatin1Char('w')));
    host()->open(wide);
    EXPECT_EQ(wide->geometry().left(), 40);
    // right() is the last pixel inside the rectangle. In a window 640 wide it is 599, which leaves
    // the pixels 600 to 639 free: 40, as on the left.
    EXPECT_EQ(wide->geometry().right(), window->width() - 41);
    host()->close(wide);
    host()->close(panel);

    // Uneven insets place the panel in the room they leave: a sheet along the bottom edge.
    auto *sheet = new QWidget;
    sheet->setFixedHeight(256);
    DialogOptions alongTheBottom;
    // The window is 400 high by now, so the top inset is 144 and the sheet fills rows 144 to 399.
    // The left and right insets of 0 replace the usual 40.
    alongTheBottom.insetPadding = QMargins(0, window->height() - 256, 0, 0);
    host()->open(sheet, alongTheBottom);
    EXPECT_EQ(sheet->geometry().bottom(), window->height() - 1);
    EXPECT_EQ(sheet->geometry().top(), window->height() - 256);
    host()->close(sheet);
}

// The window's own strip above the pages stays out of the barrier: it is seen, and a press
// there reaches it while the dialog stays open.
TEST_F(DialogFixture, TheUncoveredTopOfTheWindowStaysOutOfTheBarrier) {
    // Placed by hand and not through the window's layout, so it stays at the top whatever the size
    // of the window.
    auto *strip = new QPushButton(QStringLiteral("Strip"), window.get());
    strip->setGeometry(0, 0, 120, 26);
    strip->show();
    int pressed = 0;
    QObject::connect(strip, &QPushButton::clicked, strip, [&] { ++pressed; });
    // The same 26 as the strip's height. In a window of 640 x 400 the host then covers 374 rows
    // from y = 26, and the panel's centre belongs at 26 + 187 = 213.
    host()->setUncoveredTop(26);
    QWidget *panel = buttonsPanel("below");
    host()->open(panel);
    for (const QSize size : {QSize(1200, 800), QSize(640, 400)}) {
        window->resize(size);
        ASSERT_EQ(window->size(), size);
        EXPECT_EQ(host()->geometry(), QRect(0, 26, size.width(), size.height() - 26));
        EXPECT_EQ(host()->barrierOf(panel)->geometry(), host()->rect());
        // The host no longer starts at the window's corner, so the centre is mapped into the
        // window before it is compared.
        const QPoint centre = panel->mapTo(window.get(), panel->rect().center());
        EXPECT_LE(std::abs(centre.x() - size.width() / 2), 1);
        EXPECT_LE(std::abs(centre.y() - (26 + (size.height() - 26) / 2)), 1);
        // y = 10 lies within the strip and y = 40 below it, where the barrier begins to catch
        // clicks.
        EXPECT_EQ(window->childAt(QPoint(10, 10)), strip);
        EXPECT_EQ(window->childAt(QPoint(10, 40)), host()->barrierOf(panel));
    }
    // Sent to the native window, so Qt itself finds the widget under the point. A click sent
    // straight to the strip would arrive even if the barrier covered it.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(host()->isOpen(panel));
    host()->close(panel);
}

TEST_F(DialogFixture, DialogsEndWithoutResultWhenTheirPanelOrWindowGoes) {
    // Two levels of empty: no value means that the callback never ran, an invalid QVariant means
    // that it ran without a result.
    std::optional<QVariant> deletedResult;
    QWidget *deleted = buttonsPanel("deleted");
    host()->open(deleted, {}, [&](QVariant r) { deletedResult = r; });
    // Deleted behind the host's back. The host has to notice, drop the panel from its list and
    // still report the end.
    delete deleted;
    ASSERT_TRUE(deletedResult);
    EXPECT_FALSE(deletedResult->isValid());
    EXPECT_TRUE(host()->panels().isEmpty());

    auto task = showConfirmDialog({"Reconnect the drive?", "The drive asks for your consent again."}, field);
    // Takes the host and the open question with it while the task is pending; the awaited answer
    // is then false, as for Cancel. The field is gone too, so nothing after this line may use it.
    window.reset();
    EXPECT_FALSE(awaitTask(std::move(task)));

    // No window to ask in: the answer is no, at once.
    EXPECT_FALSE(awaitTask(showConfirmDialog({"t", "m"}, nullptr)));
}

// A route's page is taken out of its frame before the frame closes (the focus has left the
// panel by then), and a menu that opened a dialog is gone when it closes: the keyboard still
// comes back, to where it was or else to the page around it.
TEST_F(DialogFixture, TheFocusComesBackWhenItLeftThePanelFirstOrItsWidgetIsGone) {
    auto *frame = new QWidget;
    auto *frameLayout = new QVBoxLayout(frame);
    QWidget *content = buttonsPanel("content");
    frameLayout->addWidget(content);
    host()->open(frame);
    // The focus has to be inside the frame now, or taking the content out below would not move it.
    ASSERT_TRUE(frame->isAncestorOf(QApplication::focusWidget()));
    content->hide();
    // Without a parent the content is no longer deleted along with the frame; the test owns it
    // from here and deletes it itself.
    content->setParent(nullptr);
    host()->close(frame);
    EXPECT_EQ(QApplication::focusWidget(), field);
    delete content;

    auto *page = new QWidget(window.get());
    page->setObjectName(QStringLiteral("page"));
    // Makes the page able to hold the focus, so it can stand in for its button once that is gone.
    page->setFocusPolicy(Qt::StrongFocus);
    auto *pageLayout = new QVBoxLayout(page);
    auto *opener = new QPushButton(QStringLiteral("Opener"), page);
    pageLayout->addWidget(opener);
    window->layout()->addWidget(page);
    page->show();
    // The button has the focus when the dialog opens and is thus the place to return to. Deleting
    // it before the dialog closes leaves the host without that widget, and the page around it gets
    // the focus.
    opener->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), opener);
    QWidget *dialog = buttonsPanel("from the opener");
    host()->open(dialog);
    delete opener;
    host()->close(dialog);
    EXPECT_EQ(QApplication::focusWidget(), page);
}

// A panel whose content gets shorter while it is open (a message line that goes) keeps its
// size, so its buttons stay under the pointer.
TEST_F(DialogFixture, APanelKeepsItsSizeWhileOpen) {
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    auto *message = new QLabel(QStringLiteral("A message of several lines\nthat comes and goes\nwith the input"));
    layout->addWidget(message);
    auto *button = new QPushButton(QStringLiteral("Save"));
    layout->addWidget(button);
    host()->open(panel);
    QApplication::processEvents();
    // A changed content asks its panel, and the panel its layer, to lay out again: every
    // request that has come is handled before the panel is measured.
    const auto layOut = [] {
        for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };
    layOut();
    const QRect placed = panel->geometry();
    message->hide();
    layOut();
    // Without this the next check would prove nothing: a size hint that stayed the same would keep
    // the geometry the same as well.
    ASSERT_LT(panel->sizeHint().height(), placed.height()) << "the content did get shorter";
    EXPECT_EQ(panel->geometry(), placed);
    message->show();
    // Four lines where the panel was laid out for three. The size at opening is a lower bound, not
    // a fixed size.
    message->setText(message->text() + QStringLiteral("\nand one more line"));
    layOut();
    EXPECT_GE(panel->geometry().height(), placed.height()) << "it grows when it needs to";
    host()->close(panel);
}

// Unsaved edits are not dropped by a tap outside or Escape without asking; "Cancel" keeps the
// dialog and its edits, "Confirm" lets them go.
class EditsPanel : public QWidget, public UnsavedEdits {
public:
    EditsPanel() {
        auto *layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
    }
    // Asked when the user tries to dismiss the dialog. Any text counts as an edit, because the
    // field starts empty.
    bool hasUnsavedEdits() const override { return !edit->text().isEmpty(); }
    QLineEdit *edit;
};

TEST_F(DialogFixture, UnsavedEditsAreNotDroppedWithoutAsking) {
    auto *panel = new EditsPanel;
    std::optional<QVariant> closed;
    host()->open(panel, {}, [&](QVariant r) { closed = r; });
    QWidget *barrier = host()->barrierOf(panel);
    // Nothing typed: a tap outside closes at once.
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(closed.has_value());

    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "a tap outside");
        closed.reset();
        // A new panel for each way of dismissing, since the one before has been closed.
        panel = new EditsPanel;
        host()->open(panel, {}, [&](QVariant r) { closed = r; });
        // From here on hasUnsavedEdits() is true, and a dismissal must no longer close the panel
        // directly.
        QTest::keyClicks(panel->edit, QStringLiteral("typed"));
        const auto dismiss = [&] {
            if (byEscape)
                QTest::keyClick(panel->edit, Qt::Key_Escape);
            else
                QTest::mouseClick(host()->barrierOf(panel), Qt::LeftButton, {}, QPoint(5, 5));
        };
        dismiss();
        // The question is itself a dialog stacked on the panel, so it is now the top one while the
        // panel stays open beneath.
        auto *question = dynamic_cast<ConfirmDialogPanel *>(host()->topPanel());
        ASSERT_NE(question, nullptr) << "it asks";
        EXPECT_EQ(question->titleLabel()->text(), QStringLiteral("Discard changes?"));
        QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
        // The dismissal goes on only after the question's answer has come back, which may take a
        // turn of the event loop; hence the wait.
        ASSERT_TRUE(waitUntil([&] { return host()->topPanel() == panel; }));
        EXPECT_FALSE(closed.has_value());
        EXPECT_EQ(panel->edit->text(), QStringLiteral("typed"));

        // Cancel is not remembered: the second attempt has to ask again.
        dismiss();
        question = dynamic_cast<ConfirmDialogPanel *>(host()->topPanel());
        ASSERT_NE(question, nullptr);
        QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return closed.has_value(); }));
        // Discarded edits end the dialog like any other dismissal, without a result.
        EXPECT_FALSE(closed->isValid());
        EXPECT_TRUE(host()->panels().isEmpty());
    }
}

} // namespace
