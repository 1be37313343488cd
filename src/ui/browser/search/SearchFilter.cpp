/*
 * Holds the rules of the search filter without any widget: which filters a search state carries,
 * how the dialog's choices change, and which of them are returned. A form starts from a
 * SearchFilter with defaults filled in for absent values, is changed by the toggles and picks, and
 * is turned back into a SearchFilter by result(). The two date bounds limit each other through the
 * picker ranges, so a range must be asked for again whenever a picker opens.
 */
#include "SearchFilter.h"

namespace quillet {

namespace {

// Removal copies the other values into a new set: toggling url in {text, url} leaves {text}.
template <class T> void toggle(ValueSet<T> &set, T value) {
    if (!set.contains(value)) {
        set.insert(value);
        return;
    }
    ValueSet<T> rest;
    for (const T &v : set)
        if (v != value) rest.insert(v);
    set = std::move(rest);
}

DateTime atTimeOf(const QDate &day, const DateTime &time) {
    const DateTime::Fields f = time.toLocal().fields();
    return DateTime::fromFields(day.year(), day.month(), day.day(), f.hour, f.minute, f.second);
}

} // namespace

// The conversion comes first because the day depends on the zone: 23:30 UTC on 9 May is already 10
// May at UTC+1.
QDate localDay(const DateTime &time) {
    const DateTime::Fields f = time.toLocal().fields();
    return QDate(f.year, f.month, f.day);
}

SearchFilter SearchFilter::fromState(const SearchState &state) {
    // Generic, because the two states are different types that share these six fields.
    const auto take = [](const auto &s) {
        return SearchFilter{s.from, s.to, s.types, s.textCategories, s.sortBy, s.order};
    };
    if (const auto *s = state.as<SearchState::Searching>()) return take(*s);
    if (const auto *s = state.as<SearchState::Results>()) return take(*s);
    return {};
}

const QList<ClipItemType> &SearchFilterForm::allTypes() {
    static const QList<ClipItemType> types{ClipItemType::text, ClipItemType::url, ClipItemType::media,
                                           ClipItemType::file};
    return types;
}

SearchFilterForm::SearchFilterForm(const SearchFilter &initial)
    : m_from(initial.from), m_to(initial.to),
      m_types(initial.types.value_or(ValueSet<ClipItemType>::fromList(allTypes()))),
      m_categories(initial.textCategories.value_or(ValueSet<TextCategory>())),
      m_sortBy(initial.sortBy.value_or(ClipboardSortKey::modified)), m_order(initial.order.value_or(SortOrder::desc)) {
    // value_or() covers only an absent set; one that is present but empty is caught here.
    if (m_types.isEmpty()) m_types = ValueSet<ClipItemType>::fromList(allTypes());
}

void SearchFilterForm::toggleType(ClipItemType type) {
    toggle(m_types, type);
    if (m_types.isEmpty()) m_types = ValueSet<ClipItemType>::fromList(allTypes());
}

void SearchFilterForm::toggleTextCategory(TextCategory category) { toggle(m_categories, category); }

DatePickerRange SearchFilterForm::fromPickerRange(const DateTime &now) const {
    DatePickerRange range;
    range.earliest = firstDay();
    // With `to` on 10 May the last day offered is 9 May.
    range.latest = m_to ? localDay(*m_to).addDays(-1) : localDay(now);
    // With the end on the first day no day is left before it; the first day is offered.
    if (range.latest < range.earliest) range.latest = range.earliest;
    if (m_from) range.initial = localDay(*m_from);
    return range;
}

DatePickerRange SearchFilterForm::toPickerRange(const DateTime &openedAt) const {
    DatePickerRange range;
    range.latest = localDay(openedAt);
    // With `from` on 10 May the first day offered is 11 May.
    range.earliest = m_from ? localDay(*m_from).addDays(1) : firstDay();
    // With the start today the day after it lies past today: today is offered.
    if (range.earliest > range.latest) range.earliest = range.latest;
    if (m_to) range.initial = localDay(*m_to);
    return range;
}

void SearchFilterForm::pickFrom(const Opt<QDate> &day) {
    if (!day || !day->isValid()) {
        m_from.reset();
        return;
    }
    m_from = DateTime::fromFields(day->year(), day->month(), day->day());
}

void SearchFilterForm::pickTo(const Opt<QDate> &day, const DateTime &openedAt) {
    if (!day || !day->isValid()) {
        m_to.reset();
        return;
    }
    m_to = atTimeOf(*day, openedAt);
}

// Sort key and order are filled in even when untouched, so the result of a fresh form differs from
// an empty SearchFilter, though it does not narrow the search.
SearchFilter SearchFilterForm::result() const {
    SearchFilter filter;
    filter.from = m_from;
    filter.to = m_to;
    // Two of the four types are passed on; all four mean no type condition.
    if (!m_types.isEmpty() && m_types.size() < allTypes().size()) filter.types = m_types;
    if (!m_categories.isEmpty() && showsTextCategories()) filter.textCategories = m_categories;
    filter.sortBy = m_sortBy;
    filter.order = m_order;
    return filter;
}

} // namespace quillet
