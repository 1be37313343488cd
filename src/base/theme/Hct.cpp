/*
 * Computes a colour's HCT coordinates from its 8-bit value, so one built from a requested hue,
 * chroma and tone reports what the solver reached, not what was asked for.
 */
#include "Hct.h"

#include "base/theme/Cam16.h"
#include "base/theme/HctSolver.h"

namespace quillet::theme {

Hct::Hct(Argb argb) : m_argb(argb) {
    const Cam16 cam = Cam16::fromArgb(argb);
    m_hue = cam.hue;
    m_chroma = cam.chroma;
    m_tone = lstarFromArgb(argb);
}

Hct Hct::fromArgb(Argb argb) { return Hct(argb); }

Hct Hct::from(double hue, double chroma, double tone) { return Hct(solveHct(hue, chroma, tone)); }

bool isDislikedColor(const Hct &color) {
    const double hue = roundHalfUp(color.hue());
    // Rounding comes first: tone 64.4 counts as 64 and matches, 64.5 counts as 65 and does not.
    return hue >= 90.0 && hue <= 111.0 && roundHalfUp(color.chroma()) > 16.0 && roundHalfUp(color.tone()) < 65.0;
}

Hct withoutDislikedTone(const Hct &color) {
    return isDislikedColor(color) ? Hct::from(color.hue(), color.chroma(), 70.0) : color;
}

} // namespace quillet::theme
