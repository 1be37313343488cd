#pragma once

#include "SearchFilter.h"
#include "ui/common/DialogFrame.h"

#include <QCoro/QCoroTask>
#include <QHash>

#include <memory>

class QButtonGroup;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QPushButton;

namespace quillet {

// The filter dialog of the search tab, titled "Search Filters": the date range ("From",
// "To"), the included types, the text categories while text items are included, "Sort By"
// and "Sort Order", and "Apply Filter", which closes it with the chosen filter. It queries
// nothing itself.
class SearchFilterDialog : public DialogFrame {
    Q_OBJECT
public:
    // The content's width, where the window has room for it.
    static constexpr int kContentWidth = 400;

    // `chosen` receives the filter when "Apply Filter" is pressed.
    SearchFilterDialog(const SearchFilter &initial, std::shared_ptr<Opt<SearchFilter>> chosen,
                       QWidget *parent = nullptr);

    // Opens the dialog over the window of `context` and finishes with the applied filter, or
    // none when it was dismissed (or there is no window).
    static QCoro::Task<Opt<SearchFilter>> ask(SearchFilter initial, QWidget *context);

    const SearchFilterForm &form() const { return m_form; }
    QPushButton *fromButton() const { return m_fromButton; }
    QPushButton *toButton() const { return m_toButton; }
    QPushButton *typeChip(ClipItemType type) const { return m_typeChips.value(type); }
    QPushButton *categoryChip(TextCategory category) const { return m_categoryChips.value(category); }
    QWidget *categoriesSection() const { return m_categories; }
    QComboBox *sortBox() const { return m_sortBy; }
    QPushButton *orderButton(SortOrder order) const;
    QPushButton *applyButton() const { return m_apply; }

    // The picker of the start day and of the end day, as "From" and "To" open them.
    QCoro::Task<void> pickFrom();
    QCoro::Task<void> pickTo();

private:
    void refresh();
    void apply();

    SearchFilterForm m_form;
    std::shared_ptr<Opt<SearchFilter>> m_chosen;
    QPushButton *m_fromButton;
    QPushButton *m_toButton;
    QHash<ClipItemType, QPushButton *> m_typeChips;
    QHash<TextCategory, QPushButton *> m_categoryChips;
    QWidget *m_categories;
    QComboBox *m_sortBy;
    QPushButton *m_asc;
    QPushButton *m_desc;
    QPushButton *m_apply;
};

// The panel of the date picker: a calendar offering the days of `range`, opening on its
// initial day, with "Cancel" and "OK".
class DatePickerPanel : public DialogFrame {
public:
    explicit DatePickerPanel(const DatePickerRange &range, QWidget *parent = nullptr);
    QCalendarWidget *calendar() const { return m_calendar; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QCalendarWidget *m_calendar;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// Opens the date picker over the window of `context`; the picked day, or none when it was
// cancelled or dismissed.
QCoro::Task<Opt<QDate>> pickDate(DatePickerRange range, QWidget *context);

} // namespace quillet
