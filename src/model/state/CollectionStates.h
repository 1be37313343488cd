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

// The list of collections.
struct ClipCollectionState
    : StateUnion<ClipCollectionStates::Initial, ClipCollectionStates::Error, ClipCollectionStates::Loaded> {
    using StateUnion::StateUnion;
    using Initial = ClipCollectionStates::Initial;
    using Error = ClipCollectionStates::Error;
    using Loaded = ClipCollectionStates::Loaded;
    // The variant held, which must be the one named.
    const Loaded &loaded() const { return *as<Loaded>(); }
    const Error &error() const { return *as<Error>(); }
};

namespace CollectionClipsStates {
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

// The items of one collection.
struct CollectionClipsState : StateUnion<CollectionClipsStates::Initial, CollectionClipsStates::Searching,
                                         CollectionClipsStates::Results, CollectionClipsStates::Error> {
    using StateUnion::StateUnion;
    using Initial = CollectionClipsStates::Initial;
    using Searching = CollectionClipsStates::Searching;
    using Results = CollectionClipsStates::Results;
    using Error = CollectionClipsStates::Error;
    // The variant held, which must be the one named.
    const Results &results() const { return *as<Results>(); }
    const Error &error() const { return *as<Error>(); }
};

} // namespace quillet
