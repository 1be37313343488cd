/*
 * Derives the six tonal palettes of a colour scheme from a seed colour and a variant, and hands
 * them out by kind. A variant is a recipe of hue turns and chromas; two of them look their turns
 * up in tables by the seed's hue, and two take their tertiary colour from colour temperature. The
 * error palette is added to each recipe unchanged. Brightness and contrast play no part here,
 * which lets the second constructor take over finished palettes.
 */
#include "DynamicScheme.h"

#include "base/theme/ColorTemperature.h"

#include <algorithm>
#include <span>

namespace quillet::theme {

namespace {

// The error palette is the same red in every scheme.
constexpr double kErrorHue = 25.0;
constexpr double kErrorChroma = 84.0;

// Hue ranges of the colour wheel, by their start; the last entry closes the circle.
struct HueRotations {
    // Ascending from 0 to 360 and as long as `rotations`: nine borders enclose eight ranges.
    std::span<const double> rangeStarts;
    std::span<const double> rotations; // degrees, one per range
};

// The seed's hue turned by the rotation of the range it lies strictly inside; a hue on a
// range border stays as it is.
double rotatedHue(const Hct &seed, const HueRotations &table) {
    const double hue = seed.hue();
    // A single rotation applies to the whole circle, so no range is looked up.
    if (table.rotations.size() == 1) return wrapDegrees(hue + table.rotations[0]);
    for (std::size_t i = 0; i + 1 < table.rangeStarts.size(); ++i) {
        // With the vibrant tables, hue 50 lies between 41 and 61 and takes the turns at index 1:
        // 65 for the secondary, 80 for the tertiary palette.
        if (table.rangeStarts[i] < hue && hue < table.rangeStarts[i + 1]) return wrapDegrees(hue + table.rotations[i]);
    }
    return hue;
}

// The two turn tables below are read by position in this one, so a new border needs a new entry in
// all three.
constexpr double kVibrantRanges[] = {0.0, 41.0, 61.0, 101.0, 131.0, 181.0, 251.0, 301.0, 360.0};
constexpr double kVibrantSecondaryTurns[] = {18.0, 15.0, 10.0, 12.0, 15.0, 18.0, 15.0, 12.0, 12.0};
constexpr double kVibrantTertiaryTurns[] = {35.0, 30.0, 20.0, 25.0, 30.0, 35.0, 30.0, 25.0, 25.0};

// Hue 340 lies in the range 321..360: the secondary turn of 45 gives 385, which wraps to 25.
constexpr double kExpressiveRanges[] = {0.0, 21.0, 51.0, 121.0, 151.0, 191.0, 271.0, 321.0, 360.0};
constexpr double kExpressiveSecondaryTurns[] = {45.0, 95.0, 45.0, 20.0, 45.0, 90.0, 45.0, 45.0, 45.0};
constexpr double kExpressiveTertiaryTurns[] = {120.0, 120.0, 20.0, 45.0, 20.0, 15.0, 20.0, 120.0, 120.0};

TonalPalette hueChroma(double hue, double chroma) { return TonalPalette::ofHueAndChroma(hue, chroma); }

SchemePalettes withError(TonalPalette primary, TonalPalette secondary, TonalPalette tertiary, TonalPalette neutral,
                         TonalPalette neutralVariant) {
    // Built on the first call and copied into each result after that.
    static const TonalPalette error = hueChroma(kErrorHue, kErrorChroma);
    return {primary, secondary, tertiary, neutral, neutralVariant, error};
}

} // namespace

// Each case passes its palettes in the order primary, secondary, tertiary, neutral, neutral
// variant. They share one type, so a swapped pair would still compile.
SchemePalettes palettesForVariant(SchemeVariant variant, const Hct &seed) {
    const double hue = seed.hue();
    const double chroma = seed.chroma();
    switch (variant) {
    case SchemeVariant::tonalSpot:
        // A seed hue of 330 puts the tertiary palette at 390, wrapped to 30.
        return withError(hueChroma(hue, 36.0), hueChroma(hue, 16.0), hueChroma(wrapDegrees(hue + 60.0), 24.0),
                         hueChroma(hue, 6.0), hueChroma(hue, 8.0));
    case SchemeVariant::fidelity:
    case SchemeVariant::content: {
        // The seed's own chroma; the tertiary colour by temperature: the complement for
        // fidelity, an analogous colour for content.
        const ColorTemperature temperature(seed);
        const Hct tertiary =
            variant == SchemeVariant::fidelity ? temperature.complement() : temperature.analogous(3, 6)[2];
        // The secondary chroma drops by 32 or by half, whichever leaves more: 80 becomes 48, 48
        // becomes 24, and the two rules meet at 64. The tertiary colour is lifted out of the dark
        // yellow-greens before its palette is made.
        return withError(hueChroma(hue, chroma), hueChroma(hue, std::max(chroma - 32.0, chroma * 0.5)),
                         TonalPalette::ofColor(withoutDislikedTone(tertiary)), hueChroma(hue, chroma / 8.0),
                         hueChroma(hue, chroma / 8.0 + 4.0));
    }
    case SchemeVariant::monochrome:
        // Chroma 0 makes these five palettes grey whatever the hue; the error palette stays red.
        return withError(hueChroma(hue, 0.0), hueChroma(hue, 0.0), hueChroma(hue, 0.0), hueChroma(hue, 0.0),
                         hueChroma(hue, 0.0));
    case SchemeVariant::neutral:
        return withError(hueChroma(hue, 12.0), hueChroma(hue, 8.0), hueChroma(hue, 16.0), hueChroma(hue, 2.0),
                         hueChroma(hue, 2.0));
    case SchemeVariant::vibrant:
        // No sRGB colour has a chroma of 200, so the primary palette gets the most that its hue
        // and tone allow.
        return withError(hueChroma(hue, 200.0),
                         hueChroma(rotatedHue(seed, {kVibrantRanges, kVibrantSecondaryTurns}), 24.0),
                         hueChroma(rotatedHue(seed, {kVibrantRanges, kVibrantTertiaryTurns}), 32.0),
                         hueChroma(hue, 10.0), hueChroma(hue, 12.0));
    case SchemeVariant::expressive:
        // The neutrals' hue is turned without wrapping; the solver wraps it.
        return withError(hueChroma(wrapDegrees(hue + 240.0), 40.0),
                         hueChroma(rotatedHue(seed, {kExpressiveRanges, kExpressiveSecondaryTurns}), 24.0),
                         hueChroma(rotatedHue(seed, {kExpressiveRanges, kExpressiveTertiaryTurns}), 32.0),
                         hueChroma(hue + 15.0, 8.0), hueChroma(hue + 15.0, 12.0));
    case SchemeVariant::rainbow:
        return withError(hueChroma(hue, 48.0), hueChroma(hue, 16.0), hueChroma(wrapDegrees(hue + 60.0), 24.0),
                         hueChroma(hue, 0.0), hueChroma(hue, 0.0));
    case SchemeVariant::fruitSalad:
        // Primary and secondary share the turned hue and differ in chroma; the tertiary palette
        // keeps the seed's hue.
        return withError(hueChroma(wrapDegrees(hue - 50.0), 48.0), hueChroma(wrapDegrees(hue - 50.0), 36.0),
                         hueChroma(hue, 36.0), hueChroma(hue, 10.0), hueChroma(hue, 16.0));
    }
    // Reached when `variant` matches no case above. The tonalSpot case returns directly, so this
    // calls itself only once.
    return palettesForVariant(SchemeVariant::tonalSpot, seed);
}

// Members are initialised in the order of their declaration, so m_seed must stay declared before
// m_palettes, which is derived from it.
DynamicScheme::DynamicScheme(Argb seed, SchemeVariant variant, bool dark, double contrastLevel)
    : m_seed(Hct::fromArgb(seed)), m_variant(variant), m_dark(dark), m_contrastLevel(contrastLevel),
      m_palettes(palettesForVariant(variant, m_seed)) {}

DynamicScheme::DynamicScheme(const DynamicScheme &base, bool dark, double contrastLevel)
    : m_seed(base.m_seed), m_variant(base.m_variant), m_dark(dark), m_contrastLevel(contrastLevel),
      m_palettes(base.m_palettes) {}

// The reference points into this scheme and is valid only as long as the scheme lives.
const TonalPalette &DynamicScheme::palette(PaletteKind kind) const {
    switch (kind) {
    case PaletteKind::primary:
        return m_palettes.primary;
    case PaletteKind::secondary:
        return m_palettes.secondary;
    case PaletteKind::tertiary:
        return m_palettes.tertiary;
    case PaletteKind::neutral:
        return m_palettes.neutral;
    case PaletteKind::neutralVariant:
        return m_palettes.neutralVariant;
    case PaletteKind::error:
        return m_palettes.error;
    }
    return m_palettes.primary;
}

} // namespace quillet::theme
