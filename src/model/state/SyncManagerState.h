/*
 * Models the progress of a sync as a closed union of variants, each a reflected struct with its
 * own fields. A field list is defined just before the variants that use it and undefined after
 * them, so one macro name serves them all. The variant list at the end builds both the base class
 * and the aliases, and its order matters: the first entry, Unknown, is what a default-built state
 * holds.
 */
#pragma once

#include "../Failure.h"
#include "StateUnion.h"

namespace quillet {

namespace SyncManagerStates {
QUILLET_STATE_VARIANT(SyncManagerState, unknown, Unknown, QUILLET_NO_FIELDS)
#define QUILLET_FIELDS(X) X(bool, needDbRebuilding, false)
QUILLET_STATE_VARIANT(SyncManagerState, checking, Checking, QUILLET_FIELDS)
#undef QUILLET_FIELDS
#define QUILLET_FIELDS(X) X(Failure, failure, {})
QUILLET_STATE_VARIANT(SyncManagerState, failed, Failed, QUILLET_FIELDS)
#undef QUILLET_FIELDS
#define QUILLET_FIELDS(X) X(bool, clipboard, false) X(bool, collections, false)
QUILLET_STATE_VARIANT(SyncManagerState, partlySynced, PartlySynced, QUILLET_FIELDS)
#undef QUILLET_FIELDS
#define QUILLET_FIELDS(X) X(qint64, added, 0) X(qint64, updated, 0) X(qint64, deleted, 0) X(bool, silent, false)
QUILLET_STATE_VARIANT(SyncManagerState, clipboardSynced, ClipboardSynced, QUILLET_FIELDS)
QUILLET_STATE_VARIANT(SyncManagerState, collectionSynced, CollectionSynced, QUILLET_FIELDS)
#undef QUILLET_FIELDS
#define QUILLET_FIELDS(X) X(DateTime, lastSynced, {}) X(bool, refreshLocalCache, false) X(bool, firstBuild, false)
QUILLET_STATE_VARIANT(SyncManagerState, synced, Synced, QUILLET_FIELDS)
#undef QUILLET_FIELDS
} // namespace SyncManagerStates

// clang-format off
#define QUILLET_VARIANTS(X) \
    X(SyncManagerStates, Unknown) \
    X(SyncManagerStates, Checking) \
    X(SyncManagerStates, Failed) \
    X(SyncManagerStates, PartlySynced) \
    X(SyncManagerStates, ClipboardSynced) \
    X(SyncManagerStates, CollectionSynced) \
    X(SyncManagerStates, Synced)
// clang-format on
// The pull sync.
struct SyncManagerState : QUILLET_STATE_UNION_BASE(QUILLET_VARIANTS) {
    // The inherited constructors let a variant convert to the state, and the aliases allow names
    // such as SyncManagerState::Checking.
    QUILLET_STATE_UNION_MEMBERS(QUILLET_VARIANTS)
};
#undef QUILLET_VARIANTS

} // namespace quillet
