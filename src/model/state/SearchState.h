/*
 * Defines the search page's state as a union of idle, running, finished and failed searches. The
 * running and the finished variant both carry the full query, so results can be matched to the
 * filters that gave them and a following page can be asked for with the same ones. The error
 * variant carries the failure without the query.
 */
#pragma once

#include "../ClipboardItem.h"
#include "../ValueSet.h"
#include "ClipItemList.h"
#include "StateUnion.h"

namespace quillet {

// Shared by Searching and Results: a field added here appears in both. Each filter is optional,
// which keeps an unset one distinct from an empty text or set.
#define QUILLET_SEARCH_QUERY_FIELDS(X)                                                                                 \
    X(Opt<QString>, search, {})                                                                                        \
    X(Opt<ValueSet<TextCategory>>, textCategories, {})                                                                 \
    X(Opt<ValueSet<ClipItemType>>, types, {})                                                                          \
    X(Opt<ClipboardSortKey>, sortBy, {})                                                                               \
    X(Opt<SortOrder>, order, {})                                                                                       \
    X(Opt<DateTime>, from, {})                                                                                         \
    X(Opt<DateTime>, to, {})

namespace SearchStates {
// Results puts its own fields after the shared query fields, so the order matters wherever values
// are given by position.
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

// clang-format off
#define QUILLET_VARIANTS(X) \
    X(SearchStates, Initial) \
    X(SearchStates, Searching) \
    X(SearchStates, Results) \
    X(SearchStates, Error)
// clang-format on
// The search page.
struct SearchState : QUILLET_STATE_UNION_BASE(QUILLET_VARIANTS) {
    // Filters must be read through the variant that is current, as Initial and Error have none.
    QUILLET_STATE_UNION_MEMBERS(QUILLET_VARIANTS)
};
#undef QUILLET_VARIANTS

} // namespace quillet
