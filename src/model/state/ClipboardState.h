/*
 * Defines the state of the home list and a second, single-valued focus state. The items, the
 * paging position, the loading and syncing flags and the failure sit in one variant, so the rows
 * stay available while more are loaded or after an error.
 */
#pragma once

#include "../ClipboardItem.h"
#include "ClipItemPages.h"
#include "StateUnion.h"

namespace quillet {

namespace ClipboardStates {
// clang-format off
#define QUILLET_FIELDS(X) \
    X(ClipItemList, items, {}) \
    X(bool, hasMore, true) \
    X(qint64, limit, kItemPageSize) \
    X(qint64, offset, 0) \
    X(bool, loading, true) \
    X(bool, syncing, false) \
    X(Opt<Failure>, failure, {})
// clang-format on
QUILLET_STATE_VARIANT(ClipboardState, loaded, Loaded, QUILLET_FIELDS)
#undef QUILLET_FIELDS
} // namespace ClipboardStates

// clang-format off
#define QUILLET_VARIANTS(X) \
    X(ClipboardStates, Loaded)
// clang-format on
// The home list.
struct ClipboardState : QUILLET_STATE_UNION_BASE(QUILLET_VARIANTS) {
    // With Loaded as the sole variant, loaded() can dereference as<Loaded>() without a test.
    QUILLET_STATE_UNION_MEMBERS(QUILLET_VARIANTS)
    const Loaded &loaded() const { return *as<Loaded>(); }
};
#undef QUILLET_VARIANTS

namespace FocusedClipitemStates {
QUILLET_STATE_VARIANT(FocusedClipitemState, unfocused, Unfocused, QUILLET_NO_FIELDS)
}

// clang-format off
#define QUILLET_VARIANTS(X) \
    X(FocusedClipitemStates, Unfocused)
// clang-format on
struct FocusedClipitemState : QUILLET_STATE_UNION_BASE(QUILLET_VARIANTS) {
    QUILLET_STATE_UNION_MEMBERS(QUILLET_VARIANTS)
};
#undef QUILLET_VARIANTS

} // namespace quillet
