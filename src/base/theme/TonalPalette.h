#pragma once

// A tonal palette: every tone (0..100) of one hue and chroma. QtCore only.

#include "base/theme/Hct.h"

namespace quillet::theme {

class TonalPalette {
public:
    // The palette of the colour's own hue and chroma; the colour is its key colour.
    static TonalPalette ofColor(const Hct &color);
    // The palette of a hue and chroma, with the key colour found for them.
    static TonalPalette ofHueAndChroma(double hue, double chroma);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    // The tone nearest to 50 at which the palette's chroma is reachable (or, if no tone
    // reaches it, the tone with the most chroma).
    const Hct &keyColor() const { return m_keyColor; }

    Argb tone(double tone) const { return Hct::from(m_hue, m_chroma, tone).argb(); }
    Hct hctAt(double tone) const { return Hct::fromArgb(this->tone(tone)); }

private:
    TonalPalette(double hue, double chroma, Hct keyColor);

    double m_hue;
    double m_chroma;
    Hct m_keyColor;
};

} // namespace quillet::theme
