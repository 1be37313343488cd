#pragma once

#include "model/DateTime.h"
#include "model/Enums.h"
#include "model/Value.h"
#include "model/ValueSet.h"
#include "model/state/SearchState.h"

#include <QDate>

namespace quillet {

// The filters of a search as the filter dialog shows and returns them; every field may be
// absent. Equal when all six fields are equal, the sets compared by content.
struct SearchFilter {
    Opt<DateTime> from = {};
    Opt<DateTime> to = {};
    Opt<ValueSet<ClipItemType>> types = {};
    Opt<ValueSet<TextCategory>> textCategories = {};
    Opt<ClipboardSortKey> sortBy = {};
    Opt<SortOrder> order = {};

    // The filters of a running or shown search; all absent for `initial` and `error`.
    static SearchFilter fromState(const SearchState &state);
    // A date range, a type or a category narrows the search; a sort key or order alone does not.
    bool narrows() const { return from || to || types || textCategories; }

    friend bool operator==(const SearchFilter &, const SearchFilter &) = default;
};

// The days a date picker offers and the day it opens on.
struct DatePickerRange {
    QDate earliest;
    QDate latest;
    QDate initial; // null when no day is chosen yet
};

// The working state of the open filter dialog and its rules, kept apart from the widgets.
// At least one type is always selected; categories stay ticked while "Text" is off and count
// again when it is selected again.
class SearchFilterForm {
public:
    // The earliest day either date picker offers.
    static QDate firstDay() { return QDate(2023, 1, 1); }
    static const QList<ClipItemType> &allTypes();

    explicit SearchFilterForm(const SearchFilter &initial = {});

    const Opt<DateTime> &from() const { return m_from; }
    const Opt<DateTime> &to() const { return m_to; }
    const ValueSet<ClipItemType> &types() const { return m_types; }
    const ValueSet<TextCategory> &textCategories() const { return m_categories; }
    ClipboardSortKey sortBy() const { return m_sortBy; }
    SortOrder order() const { return m_order; }
    // The category chips are shown only while text items are included.
    bool showsTextCategories() const { return m_types.contains(ClipItemType::text); }

    // Adds or removes the type; a set left empty is every type again.
    void toggleType(ClipItemType type);
    void toggleTextCategory(TextCategory category);
    void setSortBy(ClipboardSortKey key) { m_sortBy = key; }
    void setOrder(SortOrder order) { m_order = order; }

    // The start picker: from the first day to the day before `to` (else today, at `now`).
    DatePickerRange fromPickerRange(const DateTime &now) const;
    // The end picker: from the day after `from` (else the first day) to the day of `openedAt`;
    // never an empty range, so with `from` today it offers today.
    DatePickerRange toPickerRange(const DateTime &openedAt) const;
    // The picked start day at midnight; a cancelled picker (no day) clears the bound.
    void pickFrom(const Opt<QDate> &day);
    // The picked end day at the time of day of `openedAt`, when the picker was opened; a
    // cancelled picker clears the bound.
    void pickTo(const Opt<QDate> &day, const DateTime &openedAt);

    // What "Apply Filter" returns: types absent when all or none are selected, categories
    // absent when none is ticked or text items are not included.
    SearchFilter result() const;

private:
    Opt<DateTime> m_from;
    Opt<DateTime> m_to;
    ValueSet<ClipItemType> m_types;
    ValueSet<TextCategory> m_categories;
    ClipboardSortKey m_sortBy = ClipboardSortKey::modified;
    SortOrder m_order = SortOrder::desc;
};

// The local calendar day of a date-time.
QDate localDay(const DateTime &time);

} // namespace quillet
