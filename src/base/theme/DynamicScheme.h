#pragma once

// The input of the role tones: a seed colour, a scheme variant, light or dark, a contrast
// level, and the six tonal palettes the variant derives from the seed. QtCore only.

#include "base/theme/TonalPalette.h"
#include "model/Enums.h"

namespace quillet::theme {

enum class PaletteKind { primary, secondary, tertiary, neutral, neutralVariant, error };

struct SchemePalettes {
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error;
};

// The palettes of a variant: how far it turns the seed's hue for each palette and how much
// chroma it gives each.
SchemePalettes palettesForVariant(SchemeVariant variant, const Hct &seed);

class DynamicScheme {
public:
    // `contrastLevel` runs from -1 (reduced) over 0 (standard) and 0.5 (medium) to 1 (high).
    DynamicScheme(Argb seed, SchemeVariant variant, bool dark, double contrastLevel = 0.0);
    // The same seed and variant with the other brightness or contrast; the palettes, which
    // depend on neither, are shared.
    DynamicScheme(const DynamicScheme &base, bool dark, double contrastLevel);

    const Hct &seed() const { return m_seed; }
    SchemeVariant variant() const { return m_variant; }
    bool isDark() const { return m_dark; }
    double contrastLevel() const { return m_contrastLevel; }
    const SchemePalettes &palettes() const { return m_palettes; }
    const TonalPalette &palette(PaletteKind kind) const;

    // Fidelity and content keep the seed's own chroma and tone for the primary container.
    bool followsSeedClosely() const {
        return m_variant == SchemeVariant::fidelity || m_variant == SchemeVariant::content;
    }
    bool isMonochrome() const { return m_variant == SchemeVariant::monochrome; }

private:
    Hct m_seed;
    SchemeVariant m_variant;
    bool m_dark;
    double m_contrastLevel;
    SchemePalettes m_palettes;
};

} // namespace quillet::theme
