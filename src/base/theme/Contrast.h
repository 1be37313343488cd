#pragma once

// WCAG contrast ratios between tones, and the tones that reach a ratio. QtCore only.

namespace quillet::theme::contrast {

// The contrast ratio (1..21) of two tones, each clamped to 0..100.
double ratioOfTones(double toneA, double toneB);
// The contrast ratio of two relative luminances (0..100).
double ratioOfLuminances(double y1, double y2);

// The tone at least `ratio` lighter than `tone`, or -1 when there is none. The answer is
// nudged 0.4 beyond the exact tone so that rounding to 8 bits keeps the ratio.
double lighterTone(double tone, double ratio);
// The tone at least `ratio` darker than `tone`, or -1 when there is none.
double darkerTone(double tone, double ratio);
// As above, but 100 (white) or 0 (black) when no tone reaches the ratio.
double lighterToneOrWhite(double tone, double ratio);
double darkerToneOrBlack(double tone, double ratio);

} // namespace quillet::theme::contrast
