#pragma once

// HCT: CAM16 hue and chroma with the CIE L* tone, a colour space where tone differences
// predict contrast and hue and chroma look stable across tones. QtCore only.

#include "base/theme/ColorSpaces.h"

namespace quillet::theme {

// A colour with its HCT coordinates. Always an sRGB colour: a request that sRGB cannot show
// keeps its hue and tone and gets the most chroma there is.
class Hct {
public:
    static Hct fromArgb(Argb argb);
    static Hct from(double hue, double chroma, double tone);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }
    Argb argb() const { return m_argb; }

    friend bool operator==(const Hct &a, const Hct &b) { return a.m_argb == b.m_argb; }

private:
    explicit Hct(Argb argb);

    double m_hue = 0;
    double m_chroma = 0;
    double m_tone = 0;
    Argb m_argb = 0;
};

// Dark yellow-greens read as bile or mud: a hue of 90..111 with chroma above 16 and a tone
// below 65 (each rounded). Such a colour is lifted to tone 70 where it reads as a fresh
// yellow-green; every other colour stays.
bool isDislikedColor(const Hct &color);
Hct withoutDislikedTone(const Hct &color);

} // namespace quillet::theme
