/*
 * Defines two separate unions, one for the list of collections and one for the items inside a
 * collection. Each has an initial, an error and a filled variant, and the second adds a searching
 * one. Data lives in the variant that needs it, so moving to an error state drops the rows unless
 * the holder of the state keeps them elsewhere. The field and variant macros are undefined after
 * use because the next definition takes the same name.
 */
#pragma once

#include "../ClipCollection.h"
#include "../ClipboardItem.h"
#include "ClipItemList.h"
#include "StateUnion.h"

namespace quillet {

namespace ClipCollectionStates {
QUILLET_STATE_VARIANT(ClipCollectionState, initial, Initial, QUILLET_NO_FIELDS)
#define QUILLET_FIELDS(X) X(Failure, failure, {})
QUILLET_STATE_VARIANT(ClipCollectionState, error, Error, QUILLET_FIELDS)
#undef QUILLET_FIELDS
#define QUILLET_FIELDS(X)                                                                                              \
    X(QList<ClipCollection>, collections, {})                                                                          \
    X(bool, hasMore, false) X(bool, isLoading, false) X(qint64, limit, 50) X(qint64, offset, 0)
QUILLET_STATE_VARIANT(ClipCollectionState, loaded, Loaded, QUILLET_FIELDS)
#undef QUILLET_FIELDS
} // namespace ClipCollectionStates

// clang-format off
#define QUILLET_VARIANTS(X) \
    X(ClipCollectionStates, Initial) \
    X(ClipCollectionStates, Error) \
    X(ClipCollectionStates, Loaded)
// clang-format on
// The list of collections.
struct ClipCollectionState : QUILLET_STATE_UNION_BASE(QUILLET_VARIANTS) {
    // Code that reads the collections must first check that as<Loaded>() is not null.
    QUILLET_STATE_UNION_MEMBERS(QUILLET_VARIANTS)
};
#undef QUILLET_VARIANTS

namespace CollectionClipsStates {
// The query is carried by both Searching and Results, so it has to be passed on when one follows
// the other. As an optional, a missing query stays distinct from an empty one.
QUILLET_STATE_VARIANT(CollectionClipsState, initial, Initial, QUILLET_NO_FIELDS)
#define QUILLET_FIELDS(X) X(Opt<QString>, query, {})
QUILLET_STATE_VARIANT(CollectionClipsState, searching, Searching, QUILLET_FIELDS)
#undef QUILLET_FIELDS
#define QUILLET_FIELDS(X)                                                                                              \
    X(Opt<QString>, query, {})                                                                                         \
    X(ClipItemList, results, {}) X(bool, hasMore, false) X(bool, isLoading, false) X(qint64, offset, 0)
QUILLET_STATE_VARIANT(CollectionClipsState, results, Results, QUILLET_FIELDS)
#undef QUILLET_FIELDS
#define QUILLET_FIELDS(X) X(Failure, failure, {})
QUILLET_STATE_VARIANT(CollectionClipsState, error, Error, QUILLET_FIELDS)
#undef QUILLET_FIELDS
} // namespace CollectionClipsStates

// clang-format off
#define QUILLET_VARIANTS(X) \
    X(CollectionClipsStates, Initial) \
    X(CollectionClipsStates, Searching) \
    X(CollectionClipsStates, Results) \
    X(CollectionClipsStates, Error)
// clang-format on
// The items of one collection.
struct CollectionClipsState : QUILLET_STATE_UNION_BASE(QUILLET_VARIANTS) {
    QUILLET_STATE_UNION_MEMBERS(QUILLET_VARIANTS)
};
#undef QUILLET_VARIANTS

} // namespace quillet
