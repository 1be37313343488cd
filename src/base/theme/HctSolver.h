#pragma once

// Finding the sRGB colour for an HCT request. QtCore only.

#include "base/theme/ColorSpaces.h"

namespace quillet::theme {

// The sRGB colour with the requested CAM16 hue (degrees), CAM16 chroma and L* tone. When the
// chroma does not exist at that hue and tone, the answer keeps the hue and tone and has the
// highest chroma sRGB can show there. Tones at or beyond 0 and 100, and chromas near 0,
// answer the neutral grey of the tone.
Argb solveHct(double hue, double chroma, double tone);

} // namespace quillet::theme
