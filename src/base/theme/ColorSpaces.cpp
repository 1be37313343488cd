/*
 * Converts between 8-bit sRGB, linear light, XYZ, L*a*b* and tone. Linear light is the hub:
 * channels are decoded to it before a matrix is applied, and encoded, rounded and clamped only on
 * the way back to ARGB. Colours built here are opaque, whatever alpha the source had.
 */
#include "ColorSpaces.h"

#include <algorithm>
#include <cmath>

namespace quillet::theme {

namespace {

// The CIE L*a*b* companding function and its inverse, with the standard's exact constants.
constexpr double kLabEpsilon = 216.0 / 24389.0;
// Kappa times epsilon is exactly 8, so both branches of labCompand give 24/116 at the threshold
// and the curve has no jump.
constexpr double kLabKappa = 24389.0 / 27.0;

double labCompand(double t) {
    if (t > kLabEpsilon) return std::pow(t, 1.0 / 3.0);
    return (kLabKappa * t + 16) / 116;
}

double labExpand(double f) {
    const double cubed = f * f * f;
    if (cubed > kLabEpsilon) return cubed;
    return (116 * f - 16) / kLabKappa;
}

} // namespace

// Channels 0 to 10 fall on the straight segment, 11 and up on the power curve.
double linearChannel(int channel) {
    const double unit = channel / 255.0;
    if (unit <= 0.040449936) return unit / 12.92 * 100.0;
    return std::pow((unit + 0.055) / 1.055, 2.4) * 100.0;
}

double gammaChannel(double linear) {
    const double unit = linear / 100.0;
    // Negative light takes the linear branch, which keeps pow away from a negative base.
    const double encoded = unit <= 0.0031308 ? unit * 12.92 : 1.055 * std::pow(unit, 1.0 / 2.4) - 0.055;
    return encoded * 255.0;
}

int srgbChannel(double linear) {
    const double rounded = roundHalfUp(gammaChannel(linear));
    if (!(rounded > 0.0)) return 0; // also a NaN
    // Clamping comes before the cast because converting a double outside int's range is undefined.
    return rounded >= 255.0 ? 255 : int(rounded);
}

Argb argbFromLinearRgb(const Vec3 &linear) {
    return opaqueArgb(srgbChannel(linear[0]), srgbChannel(linear[1]), srgbChannel(linear[2]));
}

Vec3 xyzFromArgb(Argb argb) {
    const Vec3 linear{linearChannel(redOf(argb)), linearChannel(greenOf(argb)), linearChannel(blueOf(argb))};
    return multiply(kXyzFromLinearSrgb, linear);
}

Argb argbFromXyz(const Vec3 &xyz) {
    const auto &m = kLinearSrgbFromXyz;
    const Vec3 linear{m[0][0] * xyz[0] + m[0][1] * xyz[1] + m[0][2] * xyz[2],
                      m[1][0] * xyz[0] + m[1][1] * xyz[1] + m[1][2] * xyz[2],
                      m[2][0] * xyz[0] + m[2][1] * xyz[1] + m[2][2] * xyz[2]};
    return argbFromLinearRgb(linear);
}

Vec3 labFromArgb(Argb argb) {
    const double r = linearChannel(redOf(argb));
    const double g = linearChannel(greenOf(argb));
    const double b = linearChannel(blueOf(argb));
    const auto &m = kXyzFromLinearSrgb;
    const double x = m[0][0] * r + m[0][1] * g + m[0][2] * b;
    const double y = m[1][0] * r + m[1][1] * g + m[1][2] * b;
    const double z = m[2][0] * r + m[2][1] * g + m[2][2] * b;
    const double fx = labCompand(x / kWhitePointD65[0]);
    const double fy = labCompand(y / kWhitePointD65[1]);
    const double fz = labCompand(z / kWhitePointD65[2]);
    return {116.0 * fy - 16, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double lstarFromY(double y) { return labCompand(y / 100.0) * 116.0 - 16.0; }

// Tone 50 gives a Y of about 18.4, not 50.
double yFromLstar(double lstar) { return 100.0 * labExpand((lstar + 16.0) / 116.0); }

double lstarFromArgb(Argb argb) { return 116.0 * labCompand(xyzFromArgb(argb)[1] / 100.0) - 16.0; }

// Rounding to 8 bits means the tone read back may differ slightly. Tones outside 0 to 100 end as
// black or white.
Argb greyOfLstar(double lstar) {
    const int channel = srgbChannel(yFromLstar(lstar));
    return opaqueArgb(channel, channel, channel);
}

double roundHalfUp(double x) {
    const double below = std::floor(x);
    // Compares the fraction instead of flooring x + 0.5, a sum that rounds up to 1 for the largest
    // double below 0.5.
    return x - below >= 0.5 ? below + 1.0 : below;
}

double wrapDegrees(double degrees) {
    // fmod keeps the sign of its argument, so -30 stays -30 and needs the added turn to become
    // 330.
    const double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

int wrapDegrees(int degrees) {
    const int wrapped = degrees % 360;
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

} // namespace quillet::theme
