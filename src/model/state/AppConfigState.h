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

struct AppConfigState : StateUnion<AppConfigStates::Loaded> {
    using StateUnion::StateUnion;
    using Loaded = AppConfigStates::Loaded;
    const Loaded &loaded() const { return *as<Loaded>(); }
    const AppConfig &config() const { return loaded().config; }
};

} // namespace quillet
