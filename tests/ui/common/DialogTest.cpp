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
        layout->addWidget(new QPushButton(QStringLiteral("Page button"), window.get()));
        window->resize(900, 700);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
    }

    DialogHost *host() const { return DialogHost::forWindow(window.get()); }

    // A panel of two buttons.
    static QWidget *buttonsPanel(const QString &name) {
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
    std::function<void(DialogHost *, ConfirmDialogPanel *)> answer;
    bool expected;
    friend void PrintTo(const ConfirmCase &c, std::ostream *os) { *os << c.name; }
};

class ConfirmDialogTest : public DialogFixture, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(ConfirmDialogTest, AnswersTrueOnlyForConfirm) {
    auto task = showConfirmDialog({"Delete item?", "The item is removed from every device."}, field);

    auto *panel = dynamic_cast<ConfirmDialogPanel *>(host()->topPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->titleLabel()->text(), "Delete item?");
    EXPECT_EQ(panel->messageLabel()->text(), "The item is removed from every device.");
    EXPECT_EQ(panel->messageLabel()->width(), 250);
    EXPECT_EQ(panel->cancelButton()->text(), "Cancel");
    EXPECT_EQ(panel->confirmButton()->text(), "Confirm");
    EXPECT_EQ(QApplication::focusWidget(), panel->confirmButton()) << "Confirm has the focus when the dialog opens";

    GetParam().answer(host(), panel);

    EXPECT_EQ(awaitTask(std::move(task)), GetParam().expected);
    EXPECT_EQ(host()->topPanel(), nullptr);
    EXPECT_FALSE(host()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field) << "the focus returns to where it was";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConfirmDialogTest,
    ::testing::Values(
        ConfirmCase{
            "enterPressesConfirm",
            [](DialogHost *, ConfirmDialogPanel *) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); },
            true},
        ConfirmCase{"confirmClicked",
                    [](DialogHost *, ConfirmDialogPanel *p) { QTest::mouseClick(p->confirmButton(), Qt::LeftButton); },
                    true},
        ConfirmCase{"cancelClicked",
                    [](DialogHost *, ConfirmDialogPanel *p) { QTest::mouseClick(p->cancelButton(), Qt::LeftButton); },
                    false},
        ConfirmCase{"enterOnCancel",
                    [](DialogHost *, ConfirmDialogPanel *p) {
                        QTest::keyClick(p->confirmButton(), Qt::Key_Backtab, Qt::ShiftModifier);
                        ASSERT_EQ(QApplication::focusWidget(), p->cancelButton());
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
                    },
                    false},
        ConfirmCase{"barrierTapped",
                    [](DialogHost *h, ConfirmDialogPanel *p) {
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
    QTest::mouseClick(panel->messageLabel(), Qt::LeftButton);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(3, panel->height() / 2));
    EXPECT_TRUE(host()->isOpen(panel));
    QTest::mouseClick(panel->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(awaitTask(std::move(task)));
}

TEST_F(DialogFixture, DialogsStackAndOnlyTheTopOneTakesInput) {
    QVariant lowerResult = QStringLiteral("not closed");
    QVariant upperResult = QStringLiteral("not closed");
    QWidget *lower = buttonsPanel("lower");
    QWidget *upper = buttonsPanel("upper");
    host()->open(lower, {}, [&](QVariant r) { lowerResult = r; });
    QWidget *lowerFocus = QApplication::focusWidget();
    ASSERT_TRUE(lower->isAncestorOf(lowerFocus));
    host()->open(upper, {}, [&](QVariant r) { upperResult = r; });
    EXPECT_EQ(host()->panels(), QList<QWidget *>({lower, upper}));
    EXPECT_TRUE(upper->isAncestorOf(QApplication::focusWidget()));

    // Tab goes round the top panel's two buttons and never reaches the page or the lower dialog.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(upper->isAncestorOf(QApplication::focusWidget())) << "after Tab " << i + 1;
    }
    // The upper layer covers the lower dialog: a tap on the lower panel's spot lands on it.
    QWidget *upperLayer = host()->barrierOf(upper);
    for (const QPoint corner : {lower->rect().topLeft(), lower->rect().center(), lower->rect().bottomRight()}) {
        QWidget *hit = window->childAt(lower->mapTo(window.get(), corner));
        EXPECT_TRUE(hit == upperLayer || upperLayer->isAncestorOf(hit));
    }

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(upperResult.isValid());
    EXPECT_EQ(lowerResult, QStringLiteral("not closed"));
    EXPECT_EQ(QApplication::focusWidget(), lowerFocus) << "the focus returns into the lower dialog";

    host()->close(lower, 42);
    EXPECT_EQ(lowerResult, 42);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_TRUE(host()->panels().isEmpty());
}

TEST_F(DialogFixture, AnUndismissibleDialogIgnoresEscapeAndTheBarrier) {
    QWidget *panel = buttonsPanel("sticky");
    QPushButton *second = panel->findChildren<QPushButton *>().last();
    DialogOptions options;
    options.barrierDismissible = false;
    options.initialFocus = second;
    auto task = host()->exec(panel, options);
    EXPECT_EQ(QApplication::focusWidget(), second);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::mouseClick(host()->barrierOf(panel), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(host()->isOpen(panel));

    EXPECT_TRUE(DialogHost::closeDialogOf(second, QStringLiteral("done")));
    EXPECT_EQ(awaitTask(std::move(task)), QStringLiteral("done"));
    EXPECT_FALSE(DialogHost::closeDialogOf(field));
}

TEST_F(DialogFixture, TheOverlayFollowsTheWindowAndCentresThePanel) {
    QWidget *panel = buttonsPanel("centred");
    host()->open(panel);
    for (const QSize size : {QSize(1200, 800), QSize(640, 400)}) {
        window->resize(size);
        ASSERT_EQ(window->size(), size);
        EXPECT_EQ(host()->geometry(), window->rect());
        EXPECT_EQ(host()->barrierOf(panel)->geometry(), host()->rect());
        const QPoint centre = panel->geometry().center();
        EXPECT_LE(std::abs(centre.x() - size.width() / 2), 1);
        EXPECT_LE(std::abs(centre.y() - size.height() / 2), 1);
    }
    // A panel that wants more room than the window has stays inside the insets.
    auto *wide = new QLabel(QString(400, QLatin1Char('w')));
    host()->open(wide);
    EXPECT_EQ(wide->geometry().left(), 40);
    EXPECT_EQ(wide->geometry().right(), window->width() - 41);
    host()->close(wide);
    host()->close(panel);

    // Uneven insets place the panel in the room they leave: a sheet along the bottom edge.
    auto *sheet = new QWidget;
    sheet->setFixedHeight(256);
    DialogOptions alongTheBottom;
    alongTheBottom.insetPadding = QMargins(0, window->height() - 256, 0, 0);
    host()->open(sheet, alongTheBottom);
    EXPECT_EQ(sheet->geometry().bottom(), window->height() - 1);
    EXPECT_EQ(sheet->geometry().top(), window->height() - 256);
    host()->close(sheet);
}

TEST_F(DialogFixture, DialogsEndWithoutResultWhenTheirPanelOrWindowGoes) {
    std::optional<QVariant> deletedResult;
    QWidget *deleted = buttonsPanel("deleted");
    host()->open(deleted, {}, [&](QVariant r) { deletedResult = r; });
    delete deleted;
    ASSERT_TRUE(deletedResult);
    EXPECT_FALSE(deletedResult->isValid());
    EXPECT_TRUE(host()->panels().isEmpty());

    auto task = showConfirmDialog({"Reconnect the drive?", "The drive asks for your consent again."}, field);
    window.reset();
    EXPECT_FALSE(awaitTask(std::move(task)));

    // No window to ask in: the answer is no, at once.
    EXPECT_FALSE(awaitTask(showConfirmDialog({"t", "m"}, nullptr)));
}

} // namespace
