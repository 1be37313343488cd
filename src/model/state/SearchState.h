#pragma once

#include "../ClipboardItem.h"
#include "../ValueSet.h"
#include "ClipItemList.h"
#include "StateUnion.h"

namespace quillet {

#define QUILLET_SEARCH_QUERY_FIELDS(X)                                                                                 \
    X(Opt<QString>, search, {})                                                                                        \
    X(Opt<ValueSet<TextCategory>>, textCategories, {})                                                                 \
    X(Opt<ValueSet<ClipItemType>>, types, {})                                                                          \
    X(Opt<ClipboardSortKey>, sortBy, {})                                                                               \
    X(Opt<SortOrder>, order, {})                                                                                       \
    X(Opt<DateTime>, from, {})                                                                                         \
    X(Opt<DateTime>, to, {})

namespace SearchStates {
QUILLET_STATE_VARIANT(SearchState, initial, Initial, QUILLET_NO_FIELDS)
QUILLET_STATE_VARIANT(SearchState, searching, Searching, QUILLET_SEARCH_QUERY_FIELDS)
#define QUILLET_FIELDS(X)                                                                                              \
    QUILLET_SEARCH_QUERY_FIELDS(X)                                                                                     \
    X(ClipItemList, results, {}) X(bool, hasMore, false) X(bool, isLoading, false) X(qint64, offset, 0)
QUILLET_STATE_VARIANT(SearchState, results, Results, QUILLET_FIELDS)
#undef QUILLET_FIELDS
#define QUILLET_FIELDS(X) X(Failure, failure, {})
QUILLET_STATE_VARIANT(SearchState, error, Error, QUILLET_FIELDS)
#undef QUILLET_FIELDS
} // namespace SearchStates

// The search page.
struct SearchState
    : StateUnion<SearchStates::Initial, SearchStates::Searching, SearchStates::Results, SearchStates::Error> {
    using StateUnion::StateUnion;
    using Initial = SearchStates::Initial;
    using Searching = SearchStates::Searching;
    using Results = SearchStates::Results;
    using Error = SearchStates::Error;
};

} // namespace quillet
