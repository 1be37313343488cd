#pragma once

#include "StateUnion.h"

namespace quillet {

namespace WindowActionStates {
#define QUILLET_FIELDS(X) X(bool, pinned, false) X(bool, compact, false) X(bool, loading, true)
QUILLET_STATE_VARIANT(WindowActionState, loaded, Loaded, QUILLET_FIELDS)
#undef QUILLET_FIELDS
} // namespace WindowActionStates

// clang-format off
#define QUILLET_VARIANTS(X) \
    X(WindowActionStates, Loaded)
// clang-format on
// The window's pinned and compact modes.
struct WindowActionState : QUILLET_STATE_UNION_BASE(QUILLET_VARIANTS) {
    QUILLET_STATE_UNION_MEMBERS(QUILLET_VARIANTS)
    const Loaded &loaded() const { return *as<Loaded>(); }
};
#undef QUILLET_VARIANTS

} // namespace quillet
