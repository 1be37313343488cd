// The filter dialog: its working state and rules (chips, categories, date ranges, the returned
// filter), then the dialog itself in a window with the real date picker.

#include "base/i18n/AppLocalization.h"
#include "support/AppliedTheme.h"
#include "ui/browser/search/SearchFilterDialog.h"
#include "ui/common/DialogHost.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <string_view>

using namespace quillet;

namespace {

using Types = ValueSet<ClipItemType>;
using Categories = ValueSet<TextCategory>;

// All four ticked is where the form starts and means the same as no condition on the type, so
// result() returns no set for it. The dialog tests also loop over it to reach the chip of each
// type.
const Types kAllTypes{ClipItemType::text, ClipItemType::url, ClipItemType::media, ClipItemType::file};

// Fields left out are zero, so a date alone is its midnight, which is what a picked start day is
// compared with.
DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime::fromFields(year, month, day, hour, minute, second);
}

TEST(SearchFilterFormTest, OpensOnAFilterlessSearchWithEveryTypeAndAppliesNothingButTheSort) {
    const SearchFilterForm form{SearchFilter{}};
    EXPECT_EQ(form.types(), kAllTypes);
    EXPECT_TRUE(form.textCategories().isEmpty());
    EXPECT_EQ(form.sortBy(), ClipboardSortKey::modified);
    EXPECT_EQ(form.order(), SortOrder::desc);
    EXPECT_FALSE(form.from());
    EXPECT_FALSE(form.to());
    const SearchFilter applied = form.result();
    // The form fills in the sort even when it opens on an empty filter, so the result is compared
    // with a filter that names it. The sort orders the hits and leaves none out, so narrows()
    // stays false.
    EXPECT_EQ(applied, (SearchFilter{.sortBy = ClipboardSortKey::modified, .order = SortOrder::desc}));
    EXPECT_FALSE(applied.narrows());
}

// Chips tapped in turn from the default (every type), and the types then shown and returned.
TEST(SearchFilterFormTest, TypeChipsNeverLeaveAnEmptySet) {
    struct Case {
        const char *name;
        QList<ClipItemType> taps;
        Types shown;
        Opt<Types> returned;
    };
    // For the refill: with text, media and file off, url is the last one left, and tapping it
    // would leave an empty set. The form goes back to all four instead, and the returned filter
    // then names no types, as for an untouched form.
    const Case cases[] = {
        {"no tap", {}, kAllTypes, std::nullopt},
        {"text off",
         {ClipItemType::text},
         {ClipItemType::url, ClipItemType::media, ClipItemType::file},
         Types{ClipItemType::url, ClipItemType::media, ClipItemType::file}},
        {"only url",
         {ClipItemType::text, ClipItemType::media, ClipItemType::file},
         {ClipItemType::url},
         Types{ClipItemType::url}},
        {"the last one off refills",
         {ClipItemType::text, ClipItemType::media, ClipItemType::file, ClipItemType::url},
         kAllTypes,
         std::nullopt},
        {"off and on again", {ClipItemType::media, ClipItemType::media}, kAllTypes, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SearchFilterForm form{SearchFilter{}};
        for (ClipItemType type : c.taps) form.toggleType(type);
        EXPECT_EQ(form.types(), c.shown);
        EXPECT_EQ(form.result().types, c.returned);
    }
}

TEST(SearchFilterFormTest, CategoriesShowAndCountOnlyWhileTextIsIncludedAndAreKeptMeanwhile) {
    SearchFilterForm form{SearchFilter{}};
    form.toggleTextCategory(TextCategory::email);
    form.toggleTextCategory(TextCategory::color);
    EXPECT_TRUE(form.showsTextCategories());
    EXPECT_EQ(form.result().textCategories, (Categories{TextCategory::email, TextCategory::color}));

    // Only "URL": hidden and not returned, but still ticked.
    for (ClipItemType type : {ClipItemType::text, ClipItemType::media, ClipItemType::file}) form.toggleType(type);
    EXPECT_FALSE(form.showsTextCategories());
    EXPECT_EQ(form.result().types, Types{ClipItemType::url});
    // The returned filter drops the categories while text is off, and the form itself keeps the
    // ticks. That is what lets the next tap on text bring both back without ticking them anew.
    EXPECT_FALSE(form.result().textCategories);
    EXPECT_EQ(form.textCategories(), (Categories{TextCategory::email, TextCategory::color}));

    form.toggleType(ClipItemType::text);
    EXPECT_TRUE(form.showsTextCategories());
    EXPECT_EQ(form.result().textCategories, (Categories{TextCategory::email, TextCategory::color}));

    form.toggleTextCategory(TextCategory::email);
    form.toggleTextCategory(TextCategory::color);
    EXPECT_FALSE(form.result().textCategories) << "no category ticked is no condition";
}

// The days each picker offers for the bounds already chosen, at 3 May 2024 15:20:30.
TEST(SearchFilterFormTest, PickerRangesFollowTheOtherBound) {
    const DateTime now = at(2024, 5, 3, 15, 20, 30);
    struct Case {
        const char *name;
        Opt<DateTime> from, to;
        DatePickerRange fromPicker, toPicker;
    };
    // Where the range allows it, an end lies a day or more after the start: from 10 February the
    // end picker begins on 11 February, and with an end on 1 April the start picker stops at 31
    // March. In the last case the day before the end is 31 December 2022, ahead of the first day
    // offered, so the start picker offers 1 January 2023 itself. A picker opens on its own bound
    // if that is set, and has no initial day otherwise.
    const Case cases[] = {
        {"no bounds",
         std::nullopt,
         std::nullopt,
         {QDate(2023, 1, 1), QDate(2024, 5, 3), QDate()},
         {QDate(2023, 1, 1), QDate(2024, 5, 3), QDate()}},
        {"from set",
         at(2024, 2, 10),
         std::nullopt,
         {QDate(2023, 1, 1), QDate(2024, 5, 3), QDate(2024, 2, 10)},
         {QDate(2024, 2, 11), QDate(2024, 5, 3), QDate()}},
        {"to set",
         std::nullopt,
         at(2024, 4, 1, 9),
         {QDate(2023, 1, 1), QDate(2024, 3, 31), QDate()},
         {QDate(2023, 1, 1), QDate(2024, 5, 3), QDate(2024, 4, 1)}},
        // The day after "from" lies past today: the end picker offers today rather than nothing.
        {"from today",
         at(2024, 5, 3),
         std::nullopt,
         {QDate(2023, 1, 1), QDate(2024, 5, 3), QDate(2024, 5, 3)},
         {QDate(2024, 5, 3), QDate(2024, 5, 3), QDate()}},
        {"to on the first day",
         std::nullopt,
         at(2023, 1, 1, 12),
         {QDate(2023, 1, 1), QDate(2023, 1, 1), QDate()},
         {QDate(2023, 1, 1), QDate(2024, 5, 3), QDate(2023, 1, 1)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SearchFilterForm form{SearchFilter{.from = c.from, .to = c.to}};
        const DatePickerRange start = form.fromPickerRange(now);
        const DatePickerRange end = form.toPickerRange(now);
        EXPECT_EQ(start.earliest, c.fromPicker.earliest);
        EXPECT_EQ(start.latest, c.fromPicker.latest);
        EXPECT_EQ(start.initial, c.fromPicker.initial);
        EXPECT_EQ(end.earliest, c.toPicker.earliest);
        EXPECT_EQ(end.latest, c.toPicker.latest);
        EXPECT_EQ(end.initial, c.toPicker.initial);
        EXPECT_LE(end.earliest, end.latest) << "never an empty range";
        EXPECT_LE(start.earliest, start.latest) << "never an empty range";
    }
}

TEST(SearchFilterFormTest, PickedDaysAndCancelledPickers) {
    SearchFilterForm form{SearchFilter{}};
    // The opening time lies on 10 May and the picked end on 3 May, so the result shows which part
    // comes from where: the day from the pick, 15:20:30 from the opening.
    const DateTime openedAt = at(2024, 5, 10, 15, 20, 30);
    form.pickFrom(QDate(2024, 5, 1));
    form.pickTo(QDate(2024, 5, 3), openedAt);
    EXPECT_EQ(form.from(), at(2024, 5, 1)) << "a start day means its midnight";
    EXPECT_EQ(form.to(), at(2024, 5, 3, 15, 20, 30)) << "an end day keeps the time the picker was opened";
    const SearchFilter applied = form.result();
    EXPECT_EQ(applied.from, at(2024, 5, 1));
    EXPECT_EQ(applied.to, at(2024, 5, 3, 15, 20, 30));
    EXPECT_TRUE(applied.narrows());

    // An empty day is how a cancelled picker reports. It clears the bound set above rather than
    // keeping it, and leaves the other bound as it was.
    form.pickFrom(std::nullopt);
    EXPECT_FALSE(form.from()) << "a cancelled start picker clears the start";
    EXPECT_TRUE(form.to());
    form.pickTo(std::nullopt, openedAt);
    EXPECT_FALSE(form.to()) << "a cancelled end picker clears the end";
}

TEST(SearchFilterFormTest, TheInitialFilterIsTakenOverAndReturnedAsIs) {
    // The values differ from the ones the form starts with, so a field that it drops or resets
    // shows up as a difference. The types have to include text, or the phone category would not be
    // returned.
    const SearchFilter initial{.from = at(2024, 1, 2),
                               .to = at(2024, 3, 4, 5, 6, 7),
                               .types = Types{ClipItemType::text, ClipItemType::url},
                               .textCategories = Categories{TextCategory::phone},
                               .sortBy = ClipboardSortKey::copyCount,
                               .order = SortOrder::asc};
    const SearchFilterForm form(initial);
    EXPECT_EQ(form.result(), initial);
}

TEST(SearchFilterTest, TheFilterOfAStateAndWhatNarrowsIt) {
    const SearchState results = SearchState::Results{.types = Types{ClipItemType::url}, .order = SortOrder::asc};
    EXPECT_EQ(SearchFilter::fromState(results),
              (SearchFilter{.types = Types{ClipItemType::url}, .order = SortOrder::asc}));
    EXPECT_EQ(SearchFilter::fromState(SearchState::Error{.failure = Failure("x")}), SearchFilter{});
    EXPECT_EQ(SearchFilter::fromState(SearchState::Initial{}), SearchFilter{});

    struct Case {
        const char *name;
        SearchFilter filter;
        bool narrows;
    };
    const Case cases[] = {
        {"nothing", {}, false},
        {"sort key only", {.sortBy = ClipboardSortKey::created}, false},
        {"order only", {.order = SortOrder::asc}, false},
        {"from", {.from = at(2024, 1, 1)}, true},
        {"to", {.to = at(2024, 1, 1)}, true},
        {"types", {.types = Types{ClipItemType::file}}, true},
        {"categories", {.textCategories = Categories{TextCategory::email}}, true},
    };
    for (const Case &c : cases) EXPECT_EQ(c.filter.narrows(), c.narrows) << c.name;
    EXPECT_EQ((SearchFilter{.types = Types{ClipItemType::url, ClipItemType::text}}),
              (SearchFilter{.types = Types{ClipItemType::text, ClipItemType::url}}))
        << "sets compare by content";
}

// Keeps what a dialog closed with.
QCoro::Task<void> keep(QCoro::Task<Opt<SearchFilter>> task, std::shared_ptr<std::optional<Opt<SearchFilter>>> out) {
    *out = co_await std::move(task);
}

// open() starts SearchFilterDialog::ask() as a coroutine and waits until the dialog is the top
// panel of the window's host. The tests then work its real controls, and closedWith() waits until
// keep() has written the answer to closed. The answer has two layers: the outer optional is filled
// once the dialog has closed, and the inner one is empty when it was dismissed. A test can open
// several dialogs in turn if it closes the one before and puts a new box in closed.
class SearchFilterDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(900, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        host = DialogHost::forWindow(&window);
    }
    // Opens the dialog on `initial`; `result` gets what it closes with.
    SearchFilterDialog *open(const SearchFilter &initial) {
        // keep() gets its own share of closed, so this dialog writes to the box that was current
        // when it opened, even if the test has replaced it since. running holds the task while the
        // dialog is up; emplace() destroys the task of the dialog before.
        running.emplace(keep(SearchFilterDialog::ask(initial, &window), closed));
        EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<SearchFilterDialog *>(host->topPanel()); }, 10000));
        return qobject_cast<SearchFilterDialog *>(host->topPanel());
    }
    Opt<SearchFilter> closedWith() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed->has_value(); }, 10000));
        // A dialog that did not close gives the same empty answer as a dismissed one; the failed
        // expectation above tells them apart.
        return closed->value_or(Opt<SearchFilter>());
    }
    DatePickerPanel *picker() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return dynamic_cast<DatePickerPanel *>(host->topPanel()); }, 10000));
        return dynamic_cast<DatePickerPanel *>(host->topPanel());
    }

    QWidget window;
    DialogHost *host = nullptr;
    std::shared_ptr<std::optional<Opt<SearchFilter>>> closed = std::make_shared<std::optional<Opt<SearchFilter>>>();
    std::optional<QCoro::Task<void>> running;
};

TEST_F(SearchFilterDialogTest, ShowsTheDefaultsAndAppliesThem) {
    SearchFilterDialog *dialog = open({});
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->fromButton()->text(), "Select");
    EXPECT_EQ(dialog->toButton()->text(), "Now");
    for (ClipItemType type : kAllTypes) EXPECT_TRUE(dialog->typeChip(type)->isChecked());
    for (TextCategory category : {TextCategory::email, TextCategory::phone, TextCategory::color})
        EXPECT_FALSE(dialog->categoryChip(category)->isChecked());
    EXPECT_TRUE(dialog->categoriesSection()->isVisible());
    EXPECT_EQ(dialog->sortBox()->currentText(), "Last Modified");
    EXPECT_TRUE(dialog->orderButton(SortOrder::desc)->isChecked());
    EXPECT_FALSE(dialog->orderButton(SortOrder::asc)->isChecked());
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    EXPECT_EQ(closedWith(), (SearchFilter{.sortBy = ClipboardSortKey::modified, .order = SortOrder::desc}));
}

TEST_F(SearchFilterDialogTest, ChipsSortAndOrderMakeTheReturnedFilter) {
    SearchFilterDialog *dialog = open({});
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->categoryChip(TextCategory::phone), Qt::LeftButton);
    // These three taps leave url alone; the tap on url after them would empty the set and so
    // brings all four types back, text with its categories included. The phone tick made before
    // has to survive the round.
    for (ClipItemType type : {ClipItemType::text, ClipItemType::media, ClipItemType::file})
        QTest::mouseClick(dialog->typeChip(type), Qt::LeftButton);
    EXPECT_FALSE(dialog->categoriesSection()->isVisible()) << "no categories without text";
    QTest::mouseClick(dialog->typeChip(ClipItemType::url), Qt::LeftButton);
    for (ClipItemType type : kAllTypes) EXPECT_TRUE(dialog->typeChip(type)->isChecked()) << "refilled";
    EXPECT_TRUE(dialog->categoriesSection()->isVisible());
    EXPECT_TRUE(dialog->categoryChip(TextCategory::phone)->isChecked()) << "kept meanwhile";
    QTest::mouseClick(dialog->typeChip(ClipItemType::media), Qt::LeftButton);
    dialog->sortBox()->setCurrentIndex(dialog->sortBox()->findText("Copy Count"));
    // QComboBox emits activated() when a user picks an entry, not on setCurrentIndex(), so the
    // test emits it to play the user's part.
    Q_EMIT dialog->sortBox()->activated(dialog->sortBox()->currentIndex());
    QTest::mouseClick(dialog->orderButton(SortOrder::asc), Qt::LeftButton);
    EXPECT_FALSE(dialog->orderButton(SortOrder::desc)->isChecked());
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    EXPECT_EQ(closedWith(), (SearchFilter{.types = Types{ClipItemType::text, ClipItemType::url, ClipItemType::file},
                                          .textCategories = Categories{TextCategory::phone},
                                          .sortBy = ClipboardSortKey::copyCount,
                                          .order = SortOrder::asc}));
}

TEST_F(SearchFilterDialogTest, DatePickersOfferTheirRangeAndACancelledOneClearsItsBound) {
    const DateTime today = DateTime::now();
    const QDate day = localDay(today);
    // A start at today's midnight is the tightest case for the end picker: the day after it would
    // be tomorrow, past the last day offered.
    SearchFilterDialog *dialog = open({.from = DateTime::fromFields(day.year(), day.month(), day.day())});
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->toButton(), Qt::LeftButton);
    DatePickerPanel *end = picker();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->calendar()->minimumDate(), day) << "the start is today: the end picker offers today";
    EXPECT_EQ(end->calendar()->maximumDate(), day);
    QTest::mouseClick(end->okButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->topPanel() == dialog && dialog->form().to(); }, 10000));
    EXPECT_EQ(localDay(*dialog->form().to()), day);
    EXPECT_NE(dialog->toButton()->text(), "Now");

    QTest::mouseClick(dialog->fromButton(), Qt::LeftButton);
    DatePickerPanel *start = picker();
    ASSERT_TRUE(start);
    EXPECT_EQ(start->calendar()->minimumDate(), QDate(2023, 1, 1));
    // The end is today by now, so the last start offered is yesterday, held at the first day of
    // the range as in the form.
    EXPECT_EQ(start->calendar()->maximumDate(), std::max(QDate(2023, 1, 1), day.addDays(-1)));
    QTest::mouseClick(start->cancelButton(), Qt::LeftButton);
    // The picker's answer reaches the dialog from the event loop after the picker has closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->topPanel() == dialog && !dialog->form().from(); }, 10000));
    EXPECT_FALSE(dialog->form().from()) << "a cancelled picker clears its bound";
    EXPECT_EQ(dialog->fromButton()->text(), "Select");

    QTest::mouseClick(dialog->toButton(), Qt::LeftButton);
    ASSERT_TRUE(picker());
    // Escape goes to the calendar, which sits inside the picker, and must still close the panel
    // around it.
    QTest::keyClick(picker()->calendar(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->topPanel() == dialog && !dialog->form().to(); }, 10000));
    EXPECT_FALSE(dialog->form().to()) << "a dismissed picker clears its bound too";
    EXPECT_EQ(dialog->toButton()->text(), "Now");
}

// The content is 400 wide where the window has room for it, and in a compact window down to the
// smallest one every row, button and chip still lies inside the dialog and shows its whole text,
// in every language.
TEST_F(SearchFilterDialogTest, EveryControlLiesInsideTheDialogInEveryWindow) {
    // The style sheet's paddings make the chips as wide as the program shows them.
    testsupport::AppliedTheme applied;
    applied.apply(theme::kDefaultSeedColor, theme::Brightness::light);
    AppLocalization languages;
    const auto english = qScopeGuard([&languages] { languages.apply(QStringLiteral("en")); });
    struct Case {
        const char *language;
        int width;
    };
    QList<Case> cases;
    for (const char *language : {"en", "de", "fr", "es"})
        for (const int width : {900, 480, 400, 365}) cases.append({language, width});
    for (const Case c : cases) {
        SCOPED_TRACE(c.language);
        SCOPED_TRACE(c.width);
        languages.apply(QString::fromLatin1(c.language));
        window.resize(c.width, 720);
        QApplication::processEvents();
        // With text included the category chips are visible too, so they are measured along with
        // the rest.
        SearchFilterDialog *dialog = open({.types = Types{ClipItemType::text}});
        ASSERT_NE(dialog, nullptr);
        // One known translation proves that the language was really applied; without it the loop
        // could measure English four times.
        if (c.language == std::string_view("de")) {
            EXPECT_EQ(dialog->applyButton()->text(), "Filter anwenden");
        }
        QApplication::processEvents();
        EXPECT_LE(dialog->mapTo(&window, QPoint(dialog->width(), 0)).x(), c.width) << "the dialog fits the window";
        // The dialog keeps 24 pixels free on each side, so a control that reaches into the margin
        // fails even though it still lies inside the dialog.
        const QRect inside = dialog->rect().marginsRemoved(QMargins(24, 24, 24, 24));
        if (c.width == 900) {
            EXPECT_EQ(inside.width(), SearchFilterDialog::kContentWidth);
        }
        QList<QWidget *> controls;
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (!button->isVisible()) continue;
            controls << button;
            // sizeHint() is the width the text needs with the style's paddings, so a narrower
            // button would cut its text. The combo box is no button and is added after the loop.
            EXPECT_GE(button->width(), button->sizeHint().width()) << qPrintable(button->text()) << " is cut";
        }
        controls << dialog->sortBox();
        for (QWidget *control : controls) {
            const QRect at(control->mapTo(dialog, QPoint(0, 0)), control->size());
            EXPECT_TRUE(inside.contains(at))
                << control->objectName().toStdString() << " " << qPrintable(control->property("text").toString())
                << " at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return host->topPanel() == nullptr; }, 10000));
        closedWith();
        // The next dialog needs an empty box. With the old one, closedWith() would return at once
        // with the answer of the dialog before.
        closed = std::make_shared<std::optional<Opt<SearchFilter>>>();
    }
}

// The picker draws the days it does not offer disabled; the days it offers keep the calendar's
// own colours.
TEST_F(SearchFilterDialogTest, DaysOutsideThePickersRangeAreDrawnDisabled) {
    testsupport::AppliedTheme applied;
    applied.apply(theme::kDefaultSeedColor, theme::Brightness::dark);
    struct Running {
        std::optional<QCoro::Task<Opt<QDate>>> task;
    } picking;
    picking.task.emplace(pickDate(
        {.earliest = QDate(2024, 3, 10), .latest = QDate(2024, 3, 20), .initial = QDate(2024, 3, 15)}, &window));
    DatePickerPanel *panel = picker();
    ASSERT_TRUE(panel);
    QCalendarWidget *calendar = panel->calendar();
    const QColor disabled = calendar->palette().color(QPalette::Disabled, QPalette::Text);
    // If the theme gave both the same colour, the comparisons below would prove nothing.
    ASSERT_NE(disabled, calendar->palette().color(QPalette::Active, QPalette::Text));
    // 9 and 21 March lie right next to the range. 26 February and 6 April belong to the
    // neighbouring months but are drawn on the page of March, whose grid runs over six weeks.
    for (const QDate day : {QDate(2024, 3, 1), QDate(2024, 3, 9), QDate(2024, 3, 21), QDate(2024, 3, 31),
                            QDate(2024, 2, 26), QDate(2024, 4, 6)})
        EXPECT_EQ(calendar->dateTextFormat(day).foreground().color(), disabled) << day.toString().toStdString();
    // Both ends belong to the range. A format without a foreground leaves the colour to the
    // calendar, which is why the property is checked and not a colour.
    for (const QDate day : {QDate(2024, 3, 10), QDate(2024, 3, 15), QDate(2024, 3, 20)})
        EXPECT_FALSE(calendar->dateTextFormat(day).hasProperty(QTextFormat::ForegroundBrush))
            << day.toString().toStdString();

    // A month paged to later is marked as well.
    calendar->setCurrentPage(2024, 5);
    EXPECT_EQ(calendar->dateTextFormat(QDate(2024, 5, 15)).foreground().color(), disabled);
    QTest::keyClick(calendar, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->topPanel() == nullptr; }, 10000));
}

// The calendar's focus frame is drawn on the day that is chosen: when the picker opens, on the
// last day it offers, after a day is clicked and after the arrow keys moved the choice, and
// never on a day it does not offer.
TEST_F(SearchFilterDialogTest, TheFocusFrameOfThePickerSitsOnTheChosenDay) {
    struct Case {
        const char *name;
        DatePickerRange range;
    };
    const Case cases[] = {
        {"a day inside", {.earliest = QDate(2024, 3, 10), .latest = QDate(2024, 3, 20), .initial = QDate(2024, 3, 15)}},
        // The start picker without an end: up to today, which the calendar chose as it was made.
        {"today, the latest day", {.earliest = QDate(2023, 1, 1), .latest = QDate::currentDate(), .initial = QDate()}},
        {"the latest day", {.earliest = QDate(2023, 1, 1), .latest = QDate(2024, 3, 20), .initial = QDate()}},
        {"one day only", {.earliest = QDate(2024, 3, 20), .latest = QDate(2024, 3, 20), .initial = QDate(2024, 3, 20)}},
        {"the earliest day",
         {.earliest = QDate(2023, 1, 1), .latest = QDate(2024, 3, 20), .initial = QDate(2023, 1, 1)}},
    };
    testsupport::AppliedTheme applied;
    applied.apply(theme::kDefaultSeedColor, theme::Brightness::light);
    // A picker is made in the program's language (the week starts on Sunday) and shown in a
    // window made before that language was set (the week starts on Monday), as in the program.
    const QLocale before;
    // A QLocale made without arguments copies the default of that moment, so before has to be made
    // ahead of setDefault(). The default holds for the whole program, and the guard puts it back
    // even when an ASSERT ends the test early.
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The first day of the week decides the column of a day: 20 March 2024, a Wednesday, is in the
    // fourth column of a week from Sunday and in the third of one from Monday. A frame placed by
    // the other week start would sit on a neighbouring day.
    window.setLocale(QLocale(QLocale::German, QLocale::Germany));
    window.resize(900, 720);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QCoro::Task<Opt<QDate>>> picking;
        picking.emplace(pickDate(c.range, &window));
        DatePickerPanel *panel = picker();
        ASSERT_TRUE(panel);
        QCalendarWidget *calendar = panel->calendar();
        // QCalendarWidget has no getter for the table that draws its days, so it is looked up
        // among the children. Its current index is where the focus frame is drawn.
        auto *days = calendar->findChild<QAbstractItemView *>();
        ASSERT_TRUE(days);
        QApplication::processEvents();
        // The day of the cell the focus frame is drawn on, and whether the view has the focus.
        const auto framedDay = [&] {
            const QModelIndex current = days->currentIndex();
            return current.isValid() ? current.data(Qt::DisplayRole).toInt() : -1;
        };
        // Three things have to agree: the date the calendar reports, the current cell with the
        // frame, and the single selected cell. The cell tells just the day of the month, so the
        // days are compared as numbers. A failed ASSERT in here leaves the lambda and not the
        // test.
        const auto checkFramed = [&](const char *when) {
            SCOPED_TRACE(when);
            const QDate chosen = calendar->selectedDate();
            EXPECT_GE(chosen, c.range.earliest);
            EXPECT_LE(chosen, c.range.latest);
            EXPECT_EQ(framedDay(), chosen.day()) << "chosen " << chosen.toString(Qt::ISODate).toStdString();
            const QModelIndexList selected = days->selectionModel()->selectedIndexes();
            ASSERT_EQ(selected.size(), 1);
            EXPECT_EQ(selected.first(), days->currentIndex());
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return days->hasFocus() || calendar->hasFocus(); }, 10000));
        checkFramed("opened");
        // An invalid initial day means that the picker opens on the latest day it offers: 20 March
        // 2024 in the third case.
        const QDate initial = c.range.initial.isValid() ? c.range.initial : c.range.latest;
        EXPECT_EQ(calendar->selectedDate(), initial);
        // From 15 March the first three keys aim at 16, 15 and 14. Down then aims at 21 March,
        // past the latest day, and in the one-day range every key aims outside, so the check is
        // that the choice stays in the range and the frame stays with it.
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(days, key);
            checkFramed("after an arrow key");
        }
        // A choice made by the program moves the frame with it.
        calendar->setSelectedDate(c.range.earliest);
        checkFramed("after the choice moved to the earliest day");
        QTest::keyClick(calendar, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return host->topPanel() == nullptr; }, 10000));
    }
}

// Toggling a chip never moves the controls: the text categories' room stays while they are
// hidden, so the next click lands where the pointer aims.
TEST_F(SearchFilterDialogTest, TogglingAChipMovesNoControl) {
    testsupport::AppliedTheme applied;
    applied.apply(theme::kDefaultSeedColor, theme::Brightness::light);
    for (const int width : {900, 400}) {
        SCOPED_TRACE(width);
        window.resize(width, 720);
        QApplication::processEvents();
        SearchFilterDialog *dialog = open({});
        ASSERT_NE(dialog, nullptr);
        QApplication::processEvents();
        // Places are taken in the window's coordinates, so a dialog that grows or is centred anew
        // shows up as a move too, even if the control keeps its place inside it.
        const auto placeOf = [&](QWidget *control) {
            return QRect(control->mapTo(&window, QPoint(0, 0)), control->size());
        };
        // Hidden buttons are left out, so with text off the list is shorter. It is therefore
        // compared just at the start and the end, when the same buttons are visible.
        const auto places = [&] {
            QList<QRect> rects;
            for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
                if (button->isVisible()) rects << placeOf(button);
            return rects;
        };
        const QList<QRect> before = places();
        const QList<QWidget *> watched = {dialog->typeChip(ClipItemType::url),
                                          dialog->typeChip(ClipItemType::file),
                                          dialog->sortBox(),
                                          dialog->orderButton(SortOrder::asc),
                                          dialog->applyButton(),
                                          dialog->fromButton()};
        QList<QRect> watchedBefore;
        for (QWidget *control : watched) watchedBefore << placeOf(control);
        // Text and media go off and come back on in turn. url and file stay ticked, so the set
        // does not become empty and no refill happens, and after the fourth tap the form is as it
        // was opened.
        for (ClipItemType type : {ClipItemType::text, ClipItemType::media, ClipItemType::text, ClipItemType::media}) {
            QTest::mouseClick(dialog->typeChip(type), Qt::LeftButton);
            QApplication::processEvents();
            for (qsizetype i = 0; i < watched.size(); ++i)
                EXPECT_EQ(placeOf(watched[i]), watchedBefore[i])
                    << qPrintable(watched[i]->property("text").toString()) << " moved after toggling " << int(type)
                    << ": " << placeOf(watched[i]).y() << " was " << watchedBefore[i].y();
        }
        EXPECT_EQ(places(), before) << "back where they were";
        QTest::keyClick(dialog, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return host->topPanel() == nullptr; }, 10000));
        closedWith();
        closed = std::make_shared<std::optional<Opt<SearchFilter>>>();
    }
}

TEST_F(SearchFilterDialogTest, DismissingReturnsNoFilter) {
    // Opened on a filter, so that the empty answer differs from handing the initial filter back.
    ASSERT_TRUE(open({.types = Types{ClipItemType::url}}));
    QTest::keyClick(host->topPanel(), Qt::Key_Escape);
    EXPECT_EQ(closedWith(), std::nullopt);
}

} // namespace
