/*
 * Builds the filter dialog and the date picker, and offers each as a coroutine that shows the
 * panel in the window's DialogHost and returns the choice. In the filter dialog a control never
 * keeps a value of its own: a click changes the SearchFilterForm, then refresh() writes the form's
 * state back to the controls. "Apply Filter" stores the result in an object shared with ask(),
 * which reads it after the host has closed the panel. The date picker instead hands its day to the
 * host as the dialog's result.
 */
#include "SearchFilterDialog.h"

#include "ui/common/DialogHost.h"
#include "ui/common/Dropdown.h"
#include "ui/common/FlowLayout.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/TextStyles.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace quillet {

namespace {

// The tables below hold untranslated text marked for this same context, and the lookup happens
// while the dialog is being built, in the language of that moment.
QString translated(const char *text) { return QCoreApplication::translate("SearchFilterDialog", text); }

// Being checkable, the button flips itself on a click; refresh() then sets it to what the form
// decided.
QPushButton *chip(const QString &text, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setCheckable(true);
    button->setProperty("chip", true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The dialog's content: kContentWidth wide where the window has room for it, narrower in a
// narrow window, so the buttons at the ends of its rows stay in view.
class FilterDialogContent : public QWidget {
public:
    explicit FilterDialogContent(QWidget *parent) : QWidget(parent) {
        setMaximumWidth(SearchFilterDialog::kContentWidth);
    }
    // The height comes from the layout, while the width is a wish that the layout may shrink but
    // the maximum keeps from growing.
    QSize sizeHint() const override { return {SearchFilterDialog::kContentWidth, QWidget::sizeHint().height()}; }
};

// The stretch pushes `end` to the far edge. The row has no parent yet; the caller must add it to a
// layout.
QHBoxLayout *labelledRow(QLabel *label, QWidget *end) {
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label);
    row->addStretch(1);
    row->addWidget(end);
    return row;
}

struct TypeChip {
    ClipItemType type;
    const char *text;
};
// The order here is the order on screen. Each type of SearchFilterForm::allTypes() needs an entry,
// or it would be selected with no chip to turn it off.
constexpr TypeChip kTypeChips[] = {{ClipItemType::text, QT_TRANSLATE_NOOP("SearchFilterDialog", "Text")},
                                   {ClipItemType::url, QT_TRANSLATE_NOOP("SearchFilterDialog", "URL")},
                                   {ClipItemType::media, QT_TRANSLATE_NOOP("SearchFilterDialog", "Media")},
                                   {ClipItemType::file, QT_TRANSLATE_NOOP("SearchFilterDialog", "Docs")}};
struct CategoryChip {
    TextCategory category;
    const char *text;
};
constexpr CategoryChip kCategoryChips[] = {{TextCategory::email, QT_TRANSLATE_NOOP("SearchFilterDialog", "Email")},
                                           {TextCategory::phone, QT_TRANSLATE_NOOP("SearchFilterDialog", "Phone")},
                                           {TextCategory::color, QT_TRANSLATE_NOOP("SearchFilterDialog", "Color")}};
struct SortEntry {
    ClipboardSortKey key;
    const char *text;
};
// The key travels as the int data of the dropdown's entry, so entries can be reordered without
// touching the code that reads them.
constexpr SortEntry kSortEntries[] = {
    {ClipboardSortKey::modified, QT_TRANSLATE_NOOP("SearchFilterDialog", "Last Modified")},
    {ClipboardSortKey::created, QT_TRANSLATE_NOOP("SearchFilterDialog", "Created")},
    {ClipboardSortKey::copyCount, QT_TRANSLATE_NOOP("SearchFilterDialog", "Copy Count")},
    {ClipboardSortKey::lastCopied, QT_TRANSLATE_NOOP("SearchFilterDialog", "Last Copied")}};

// A calendar that draws the days outside its range in the palette's disabled text colour: the
// toolkit's own calendar draws them like every other day, though a click on them does nothing.
class RangeCalendar : public QCalendarWidget {
public:
    // The range is set before the signals are connected, so the first page is not marked from
    // here; whoever makes the calendar calls markDaysOutsideRange() for it.
    RangeCalendar(const DatePickerRange &range, QWidget *parent) : QCalendarWidget(parent) {
        setMinimumDate(range.earliest);
        setMaximumDate(range.latest);
        connect(this, &QCalendarWidget::currentPageChanged, this, [this] {
            markDaysOutsideRange();
            frameChosenDay();
        });
        connect(this, &QCalendarWidget::selectionChanged, this, [this] { frameChosenDay(); });
    }
    // The toolkit's calendar frames a cell, not a day: when its columns move (the week numbers
    // go, or the window's language starts the week on another day) the frame and the chosen
    // cell stay where they were, on a neighbour of the chosen day, which may be one it does not
    // offer. They are put back on the chosen day.
    void frameChosenDay() {
        // The calendar offers no access to its inner table, so the table is looked up by type;
        // without one there is nothing to correct.
        auto *days = findChild<QAbstractItemView *>();
        if (!days || !days->selectionModel()) return;
        const QDate chosen = selectedDate();
        // While another month is paged in, the chosen day is not framed, even if a neighbouring
        // week happens to show it.
        if (chosen.year() != yearShown() || chosen.month() != monthShown()) return;
        const QAbstractItemModel *cells = days->model();
        // The header with the day names is row 0 of the same model, and the week numbers are
        // column 0; both are stepped over when shown.
        const int firstRow = horizontalHeaderFormat() == NoHorizontalHeader ? 0 : 1;
        const int firstColumn = verticalHeaderFormat() == NoVerticalHeader ? 0 : 1;
        // The shown month's days follow its 1st, which no day of the month before precedes.
        bool inMonth = false;
        for (int row = firstRow; row < cells->rowCount(); ++row) {
            for (int column = firstColumn; column < cells->columnCount(); ++column) {
                const QModelIndex cell = cells->index(row, column);
                const int day = cell.data(Qt::DisplayRole).toInt();
                // With 30 chosen on a page that runs 29, 30, 31, 1, 2 and on, the first 30 belongs
                // to the month before and is skipped; the next 30 matches. The search returns
                // there, before the days of the following month.
                if (day == 1) inMonth = true;
                if (!inMonth || day != chosen.day()) continue;
                // A cell that is already current and selected is left alone, so repeated calls do
                // not disturb the selection.
                if (days->currentIndex() != cell || !days->selectionModel()->isSelected(cell))
                    days->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
                return;
            }
        }
    }
    // The format is stored per date and kept by the calendar, so each page needs marking only when
    // it comes up or the colours change.
    void markDaysOutsideRange() {
        // Every day a page can show: the weeks before and after its month included.
        const QDate first(yearShown(), monthShown(), 1);
        QTextCharFormat outside;
        outside.setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
        // For May this runs from 24 April to 15 June. A page has six weeks, 42 cells, and can
        // begin up to a week before the 1st; after a month of 28 days at most 14 cells are left,
        // which the end also covers.
        for (QDate day = first.addDays(-7); day <= first.addMonths(1).addDays(14); day = day.addDays(1))
            if (day < minimumDate() || day > maximumDate()) setDateTextFormat(day, outside);
    }

protected:
    void changeEvent(QEvent *event) override {
        QCalendarWidget::changeEvent(event);
        // Only the shown page is marked again with the new colour; other pages get it when they
        // are paged to.
        if (event->type() == QEvent::PaletteChange) markDaysOutsideRange();
        // The base class has moved the columns by now, so the frame can be put on the right cell.
        if (event->type() == QEvent::LocaleChange) frameChosenDay();
    }
};

// "d MMM yy" in the app's language.
QString dayText(const DateTime &time) { return QLocale().toString(localDay(time), QStringLiteral("d MMM yy")); }

} // namespace

// `chosen` is shared with the caller because the dialog may be gone by the time the result is
// read. The constructor sets up the controls without values; the refresh() at its end fills them
// from the form.
SearchFilterDialog::SearchFilterDialog(const SearchFilter &initial, std::shared_ptr<Opt<SearchFilter>> chosen,
                                       QWidget *parent)
    : DialogFrame(parent), m_form(initial), m_chosen(std::move(chosen)) {
    setObjectName(QStringLiteral("searchFilterDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);

    auto *title = plainLabel(QCoreApplication::translate("SearchFilterDialog", "Search Filters"), this);
    title->setFont(textstyle::headlineSmall(font()));
    column->addWidget(title);

    auto *content = new FilterDialogContent(this);
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    column->addWidget(content);

    m_fromButton = new QPushButton(content);
    m_fromButton->setObjectName(QStringLiteral("searchFilterFrom"));
    m_fromButton->setProperty("buttonStyle", QStringLiteral("text"));
    rows->addLayout(
        labelledRow(plainLabel(QCoreApplication::translate("SearchFilterDialog", "From"), content), m_fromButton));
    m_toButton = new QPushButton(content);
    m_toButton->setObjectName(QStringLiteral("searchFilterTo"));
    m_toButton->setProperty("buttonStyle", QStringLiteral("text"));
    rows->addLayout(
        labelledRow(plainLabel(QCoreApplication::translate("SearchFilterDialog", "To"), content), m_toButton));

    rows->addWidget(plainLabel(QCoreApplication::translate("SearchFilterDialog", "Including"), content));
    // The chips wrap onto a second row in a narrow window.
    auto *types = new FlowLayout;
    for (const TypeChip &c : kTypeChips) {
        QPushButton *button = chip(translated(c.text), content);
        m_typeChips.insert(c.type, button);
        types->addWidget(button);
        // Connected to clicked and not to toggled: refresh() calls setChecked(), which sends
        // toggled, and would otherwise run into this handler again. The type is captured by value,
        // as the loop variable does not last.
        connect(button, &QPushButton::clicked, this, [this, type = c.type] {
            m_form.toggleType(type);
            refresh();
        });
    }
    rows->addLayout(types);

    m_categories = new QWidget(content);
    m_categories->setObjectName(QStringLiteral("searchFilterCategories"));
    auto *categories = new QVBoxLayout(m_categories);
    categories->setContentsMargins(0, 0, 0, 0);
    categories->setSpacing(10);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(plainLabel(QCoreApplication::translate("SearchFilterDialog", "Text Categories"), m_categories));
    auto *exclusive = plainLabel(QCoreApplication::translate("SearchFilterDialog", "( Exclusive )"), m_categories);
    QFont small = textstyle::bodyMedium(font());
    small.setPixelSize(12);
    exclusive->setFont(small);
    exclusive->setForegroundRole(QPalette::PlaceholderText);
    heading->addWidget(exclusive);
    heading->addStretch(1);
    categories->addLayout(heading);
    auto *categoryRow = new FlowLayout;
    for (const CategoryChip &c : kCategoryChips) {
        QPushButton *button = chip(translated(c.text), m_categories);
        m_categoryChips.insert(c.category, button);
        categoryRow->addWidget(button);
        // Categories toggle independently of each other, and none ticked is a valid state, unlike
        // with the types.
        connect(button, &QPushButton::clicked, this, [this, category = c.category] {
            m_form.toggleTextCategory(category);
            refresh();
        });
    }
    categories->addLayout(categoryRow);
    // Hidden while "Text" is off, but its room stays: a toggled chip never moves the controls
    // under the pointer.
    QSizePolicy keepRoom = m_categories->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_categories->setSizePolicy(keepRoom);
    rows->addWidget(m_categories);

    auto *divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    divider->setForegroundRole(QPalette::PlaceholderText);
    rows->addWidget(divider);

    m_sortBy = new Dropdown(content);
    m_sortBy->setObjectName(QStringLiteral("searchFilterSortBy"));
    m_sortBy->setPlaceholderText(QCoreApplication::translate("SearchFilterDialog", "Select"));
    for (const SortEntry &e : kSortEntries) m_sortBy->addItem(translated(e.text), int(e.key));
    rows->addLayout(
        labelledRow(plainLabel(QCoreApplication::translate("SearchFilterDialog", "Sort By"), content), m_sortBy));
    // The signal activated comes from a choice by the user only, so the setCurrentIndex() in
    // refresh() does not lead back here.
    connect(m_sortBy, &QComboBox::activated, this, [this](int index) {
        m_form.setSortBy(ClipboardSortKey(m_sortBy->itemData(index).toInt()));
        refresh();
    });

    auto *order = new QWidget(content);
    auto *segments = new QHBoxLayout(order);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_asc = chip(QCoreApplication::translate("SearchFilterDialog", "Asc"), order);
    m_desc = chip(QCoreApplication::translate("SearchFilterDialog", "Desc"), order);
    auto *group = new QButtonGroup(order);
    // Exclusive, so a click on the checked segment leaves it checked and one of the two stays
    // chosen.
    group->setExclusive(true);
    for (QPushButton *button : {m_asc, m_desc}) {
        group->addButton(button);
        segments->addWidget(button);
    }
    rows->addLayout(
        labelledRow(plainLabel(QCoreApplication::translate("SearchFilterDialog", "Sort Order"), content), order));
    connect(m_asc, &QPushButton::clicked, this, [this] {
        m_form.setOrder(SortOrder::asc);
        refresh();
    });
    connect(m_desc, &QPushButton::clicked, this, [this] {
        m_form.setOrder(SortOrder::desc);
        refresh();
    });

    m_apply = new QPushButton(QCoreApplication::translate("SearchFilterDialog", "Apply Filter"), this);
    m_apply->setObjectName(QStringLiteral("searchFilterApply"));
    m_apply->setDefault(true);
    m_apply->setFont(textstyle::labelLarge(font()));
    m_apply->setProperty("buttonStyle", QStringLiteral("filled"));
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(m_apply);
    actions->addStretch(1);
    column->addSpacing(8);
    column->addLayout(actions);

    // Both pick functions are coroutines whose tasks are dropped here; they finish by themselves
    // once the picker closes.
    connect(m_fromButton, &QPushButton::clicked, this, [this] { pickFrom(); });
    connect(m_toButton, &QPushButton::clicked, this, [this] { pickTo(); });
    connect(m_apply, &QPushButton::clicked, this, &SearchFilterDialog::apply);
    // Comes last because it touches nearly every control made above.
    refresh();
}

QPushButton *SearchFilterDialog::orderButton(SortOrder order) const { return order == SortOrder::asc ? m_asc : m_desc; }

// Runs after each change of the form and may be called at any time, since it only reads the form.
// All controls are written, not just the clicked one, because one click can change several.
void SearchFilterDialog::refresh() {
    m_fromButton->setText(m_form.from() ? dayText(*m_form.from())
                                        : QCoreApplication::translate("SearchFilterDialog", "Select"));
    m_toButton->setText(m_form.to() ? dayText(*m_form.to()) : QCoreApplication::translate("SearchFilterDialog", "Now"));
    // If "URL" is the only type on and is clicked, the form goes back to all four types, and this
    // loop checks all four chips.
    for (auto it = m_typeChips.begin(); it != m_typeChips.end(); ++it)
        it.value()->setChecked(m_form.types().contains(it.key()));
    for (auto it = m_categoryChips.begin(); it != m_categoryChips.end(); ++it)
        it.value()->setChecked(m_form.textCategories().contains(it.key()));
    m_categories->setVisible(m_form.showsTextCategories());
    // The entry is found by its data: copyCount gives index 2.
    m_sortBy->setCurrentIndex(m_sortBy->findData(int(m_form.sortBy())));
    // In an exclusive group a checked button ignores setChecked(false); it is cleared when the
    // other one is checked. The two lines therefore work in either order.
    m_asc->setChecked(m_form.order() == SortOrder::asc);
    m_desc->setChecked(m_form.order() == SortOrder::desc);
}

// The result has to be stored before the dialog closes, because closing lets ask() go on and read
// it.
void SearchFilterDialog::apply() {
    *m_chosen = m_form.result();
    DialogHost::closeDialogOf(this, true);
}

// The range is worked out when the picker opens, so it follows an end day picked earlier in the
// same dialog.
QCoro::Task<void> SearchFilterDialog::pickFrom() {
    QPointer<SearchFilterDialog> self(this);
    QCoro::Task<Opt<QDate>> picking = pickDate(m_form.fromPickerRange(DateTime::now()), this);
    const Opt<QDate> day = co_await std::move(picking);
    // The filter dialog can be destroyed while its picker is open; `this` must not be used then.
    if (!self) co_return;
    // No day is passed on as well: it clears the bound, and the button reads "Select" again.
    m_form.pickFrom(day);
    refresh();
}

QCoro::Task<void> SearchFilterDialog::pickTo() {
    QPointer<SearchFilterDialog> self(this);
    // Read once and used twice, so the offered days and the stored time agree even if midnight
    // passes while the picker is open. Opened at 14:30 with 9 May picked, the bound becomes 9 May
    // 14:30.
    const DateTime openedAt = DateTime::now();
    QCoro::Task<Opt<QDate>> picking = pickDate(m_form.toPickerRange(openedAt), this);
    const Opt<QDate> day = co_await std::move(picking);
    if (!self) co_return;
    m_form.pickTo(day, openedAt);
    refresh();
}

// `initial` is taken by value: a coroutine can outlive its caller's arguments, and a reference
// might dangle after a wait.
QCoro::Task<Opt<SearchFilter>> SearchFilterDialog::ask(SearchFilter initial, QWidget *context) {
    DialogHost *host = DialogHost::forWindow(context);
    if (!host) co_return std::nullopt;
    // Starts out absent and is filled only by apply(), so a dialog closed in another way returns
    // no filter.
    auto chosen = std::make_shared<Opt<SearchFilter>>();
    auto *panel = new SearchFilterDialog(initial, chosen);
    DialogOptions options;
    // With the focus on the apply button, the filters as shown can be confirmed from the keyboard
    // at once.
    options.initialFocus = panel->applyButton();
    co_await host->exec(panel, options);
    co_return *chosen;
}

// The steps on the calendar have an order: range, chosen day, marks, then the header, then the
// frame.
DatePickerPanel::DatePickerPanel(const DatePickerRange &range, QWidget *parent) : DialogFrame(parent) {
    setObjectName(QStringLiteral("datePicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto *calendar = new RangeCalendar(range, this);
    m_calendar = calendar;
    // With no day chosen yet the picker opens on the last day it offers, for example today when no
    // end bound is set.
    m_calendar->setSelectedDate(range.initial.isValid() ? range.initial : range.latest);
    // Choosing a day in the month already shown changes no page and so sends no signal that would
    // mark it; this call covers that case.
    calendar->markDaysOutsideRange();
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Hiding the week numbers has just moved the columns by one, so the frame is set after it.
    calendar->frameChosenDay();
    column->addWidget(m_calendar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(QCoreApplication::translate("DatePicker", "Cancel"), this);
    m_ok = new QPushButton(QCoreApplication::translate("DatePicker", "OK"), this);
    for (QPushButton *button : {m_cancel, m_ok}) {
        button->setFlat(true);
        button->setAutoDefault(true);
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] { DialogHost::closeDialogOf(this); });
    // The day is read at the click, so it is the one selected last.
    connect(m_ok, &QPushButton::clicked, this, [this] { DialogHost::closeDialogOf(this, m_calendar->selectedDate()); });
    // A double click or Enter on a day picks it without the OK button.
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate day) { DialogHost::closeDialogOf(this, day); });
}

// Gives no day both when there is no host to show the picker and when it is cancelled; callers
// treat the two alike.
QCoro::Task<Opt<QDate>> pickDate(DatePickerRange range, QWidget *context) {
    DialogHost *host = DialogHost::forWindow(context);
    if (!host) co_return std::nullopt;
    auto *panel = new DatePickerPanel(range);
    DialogOptions options;
    options.initialFocus = panel->calendar();
    const QVariant picked = co_await host->exec(panel, options);
    // A QVariant can be valid and still hold nothing that converts to a date, so both are tested.
    if (!picked.isValid() || !picked.toDate().isValid()) co_return std::nullopt;
    co_return picked.toDate();
}

} // namespace quillet
