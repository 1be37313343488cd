/*
 * Defines a state with one variant, which carries the configuration, a loading flag and an
 * optional failure together, so a failure can be reported while the configuration stays readable.
 */
#pragma once

#include "../AppConfig.h"
#include "../Failure.h"
#include "StateUnion.h"

namespace quillet {

namespace AppConfigStates {
#define QUILLET_FIELDS(X) X(AppConfig, config, {}) X(bool, isLoading, true) X(Opt<Failure>, failure, {})
struct Loaded {
    QUILLET_REFLECT_NAMED(Loaded, "AppConfigState.loaded", QUILLET_FIELDS)
    QUILLET_COPY_WITH(Loaded, QUILLET_FIELDS)
};
#undef QUILLET_FIELDS
} // namespace AppConfigStates

// clang-format off
#define QUILLET_VARIANTS(X) \
    X(AppConfigStates, Loaded)
// clang-format on
struct AppConfigState : QUILLET_STATE_UNION_BASE(QUILLET_VARIANTS) {
    QUILLET_STATE_UNION_MEMBERS(QUILLET_VARIANTS)
    const Loaded &loaded() const { return *as<Loaded>(); }
    // The reference points into this state and must not outlive it.
    const AppConfig &config() const { return loaded().config; }
};
#undef QUILLET_VARIANTS

} // namespace quillet
