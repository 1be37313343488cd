#pragma once

#include "StateUnion.h"

namespace quillet {

namespace WindowActionStates {
#define QUILLET_FIELDS(X) X(bool, pinned, false) X(bool, compact, false) X(bool, loading, true)
QUILLET_STATE_VARIANT(WindowActionState, loaded, Loaded, QUILLET_FIELDS)
#undef QUILLET_FIELDS
} // namespace WindowActionStates

// The window's pinned and compact modes.
struct WindowActionState : StateUnion<WindowActionStates::Loaded> {
    using StateUnion::StateUnion;
    using Loaded = WindowActionStates::Loaded;
    const Loaded &loaded() const { return *as<Loaded>(); }
};

} // namespace quillet
