/*
 * Builds finished schemes by deriving a DynamicScheme from the seed and then resolving every role
 * to a colour, so later lookups are plain array reads.
 */
#include "ColorScheme.h"

#include "base/theme/DynamicScheme.h"
#include "base/theme/RoleTones.h"

#include <algorithm>
#include <cmath>

namespace quillet::theme {

namespace {

ColorScheme resolved(Argb seed, const DynamicScheme &scheme) {
    RoleTones tones(scheme);
    ColorScheme out;
    // Stored as passed, alpha included, so schemes whose seeds differ only in alpha compare
    // unequal.
    out.seed = seed;
    out.variant = scheme.variant();
    out.brightness = scheme.isDark() ? Brightness::dark : Brightness::light;
    out.contrastLevel = scheme.contrastLevel();
    // Slots are indexed by role value, the same index ColorScheme::argb uses.
    for (ColorRole role : allColorRoles()) out.colors[std::size_t(role)] = tones.argb(role);
    return out;
}

} // namespace

ColorScheme ColorScheme::fromSeed(Argb seed, SchemeVariant variant, Brightness brightness, double contrastLevel) {
    // The curves are flat beyond -1 and 1, so clamping changes no colour; a NaN counts as standard.
    contrastLevel = std::isnan(contrastLevel) ? 0.0 : std::clamp(contrastLevel, -1.0, 1.0);
    return resolved(seed, DynamicScheme(seed, variant, brightness == Brightness::dark, contrastLevel));
}

std::pair<ColorScheme, ColorScheme> ColorScheme::lightAndDarkFromSeed(Argb seed, SchemeVariant variant) {
    const DynamicScheme light(seed, variant, false);
    // Made from the light scheme to reuse its palettes.
    const DynamicScheme dark(light, true, 0.0);
    return {resolved(seed, light), resolved(seed, dark)};
}

} // namespace quillet::theme
