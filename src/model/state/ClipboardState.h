#pragma once

#include "../ClipboardItem.h"
#include "ClipItemList.h"
#include "StateUnion.h"

namespace quillet {

namespace ClipboardStates {
// clang-format off
#define QUILLET_FIELDS(X) \
    X(ClipItemList, items, {}) \
    X(bool, hasMore, true) \
    X(qint64, limit, 50) \
    X(qint64, offset, 0) \
    X(bool, loading, true) \
    X(bool, syncing, false) \
    X(Opt<Failure>, failure, {})
// clang-format on
QUILLET_STATE_VARIANT(ClipboardState, loaded, Loaded, QUILLET_FIELDS)
#undef QUILLET_FIELDS
} // namespace ClipboardStates

// The home list.
struct ClipboardState : StateUnion<ClipboardStates::Loaded> {
    using StateUnion::StateUnion;
    using Loaded = ClipboardStates::Loaded;
    const Loaded &loaded() const { return *as<Loaded>(); }
};

namespace FocusedClipitemStates {
QUILLET_STATE_VARIANT(FocusedClipitemState, unfocused, Unfocused, QUILLET_NO_FIELDS)
}

struct FocusedClipitemState : StateUnion<FocusedClipitemStates::Unfocused> {
    using StateUnion::StateUnion;
    using Unfocused = FocusedClipitemStates::Unfocused;
};

} // namespace quillet
