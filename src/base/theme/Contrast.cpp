/*
 * Computes contrast ratios between tones and inverts them to find a tone that reaches a wanted
 * ratio. The work is done in luminance, and -1 marks a ratio out of reach, which the OrWhite and
 * OrBlack forms turn into the extreme tone.
 */
#include "Contrast.h"

#include "base/theme/ColorSpaces.h"

#include <algorithm>
#include <cmath>

namespace quillet::theme::contrast {

namespace {
// Below this miss the inverted ratio counts as reached.
constexpr double kRatioSlack = 0.04;
// Moves an answer slightly past the exact solution, away from the starting tone.
constexpr double kToneNudge = 0.4;

bool isTone(double tone) { return tone >= 0.0 && tone <= 100.0; }
} // namespace

double ratioOfLuminances(double y1, double y2) {
    const double lighter = y1 > y2 ? y1 : y2;
    const double darker = lighter == y2 ? y1 : y2;
    // White on black gives 105 / 5 = 21, the largest ratio of two tones.
    return (lighter + 5.0) / (darker + 5.0);
}

double ratioOfTones(double toneA, double toneB) {
    return ratioOfLuminances(yFromLstar(std::clamp(toneA, 0.0, 100.0)), yFromLstar(std::clamp(toneB, 0.0, 100.0)));
}

double lighterTone(double tone, double ratio) {
    if (!isTone(tone)) return -1.0;
    const double darkY = yFromLstar(tone);
    const double lightY = ratio * (darkY + 5.0) - 5.0;
    const double reached = ratioOfLuminances(lightY, darkY);
    if (reached < ratio && std::abs(reached - ratio) > kRatioSlack) return -1.0;
    const double answer = lstarFromY(lightY) + kToneNudge;
    return isTone(answer) ? answer : -1.0;
}

double darkerTone(double tone, double ratio) {
    if (!isTone(tone)) return -1.0;
    const double lightY = yFromLstar(tone);
    const double darkY = ((lightY + 5.0) / ratio) - 5.0;
    const double reached = ratioOfLuminances(lightY, darkY);
    if (reached < ratio && std::abs(reached - ratio) > kRatioSlack) return -1.0;
    const double answer = lstarFromY(darkY) - kToneNudge;
    return isTone(answer) ? answer : -1.0;
}

double lighterToneOrWhite(double tone, double ratio) {
    const double lighter = lighterTone(tone, ratio);
    return lighter < 0.0 ? 100.0 : lighter;
}

double darkerToneOrBlack(double tone, double ratio) {
    const double darker = darkerTone(tone, ratio);
    // The fallback may miss the wanted ratio.
    return darker < 0.0 ? 0.0 : darker;
}

} // namespace quillet::theme::contrast
