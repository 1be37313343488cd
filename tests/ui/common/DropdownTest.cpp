// The shared drop-down under the app's style sheet: its list opens with every entry in full
// view, and keys with Ctrl go on to the page while plain letters search its entries.

#include "ui/common/Dropdown.h"
#include "support/AppliedTheme.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

using namespace quillet;

namespace {

// A page that keeps the keys its children left alone, as the shell does.
class KeyPage : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override {
        // The modifier keys themselves come by as well; only the keys they go with count.
        if (event->key() != Qt::Key_Control && event->key() != Qt::Key_Alt)
            keys << event->keyCombination().toCombined();
        event->accept();
    }
};

class DropdownTest : public ::testing::Test {
protected:
    void SetUp() override { m_theme.apply(theme::kDefaultSeedColor, theme::Brightness::light); }

private:
    testsupport::AppliedTheme m_theme;
};

} // namespace

TEST_F(DropdownTest, OpensWithEveryEntryInView) {
    struct Case {
        int entries;
        QSize iconSize;
    };
    // The settings' short lists (themes, limits, variants, with and without icons) and the
    // search's sort keys.
    for (const Case c : {Case{2, {}}, Case{3, {}}, Case{4, {24, 24}}, Case{6, {24, 24}}, Case{7, {}}}) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries");
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *dropdown = new Dropdown(&page);
        if (c.iconSize.isValid()) dropdown->setIconSize(c.iconSize);
        for (int i = 0; i < c.entries; ++i) dropdown->addItem(QStringLiteral("Entry %1").arg(i + 1));
        layout->addWidget(dropdown);
        page.resize(400, 600);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        dropdown->showPopup();
        QAbstractItemView *list = dropdown->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const QRect shown = list->viewport()->rect();
        for (int i = 0; i < c.entries; ++i) {
            const QRect row = list->visualRect(list->model()->index(i, 0));
            EXPECT_TRUE(row.top() >= shown.top() && row.bottom() <= shown.bottom())
                << "entry " << i + 1 << " at " << row.top() << ".." << row.bottom() << " of " << shown.height();
        }
        dropdown->hidePopup();
    }
}

TEST_F(DropdownTest, KeysWithCtrlReachThePage) {
    KeyPage page;
    auto *layout = new QVBoxLayout(&page);
    auto *dropdown = new Dropdown(&page);
    for (const char *entry : {"Dark", "Light", "System"}) dropdown->addItem(QString::fromLatin1(entry));
    layout->addWidget(dropdown);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    dropdown->setFocus();
    ASSERT_TRUE(dropdown->hasFocus());

    QTest::keyClick(dropdown, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(dropdown, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(page.keys, (QList<int>{QKeyCombination(Qt::ControlModifier, Qt::Key_D).toCombined(),
                                     QKeyCombination(Qt::ControlModifier, Qt::Key_F).toCombined()}));
    EXPECT_EQ(dropdown->currentIndex(), 0);
    // A plain letter is the drop-down's own: it picks the entry starting with it.
    QTest::keyClick(dropdown, Qt::Key_S);
    EXPECT_EQ(dropdown->currentText(), QStringLiteral("System"));
    EXPECT_EQ(page.keys.size(), 2);
}
