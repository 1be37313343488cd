#pragma once

// The colour spaces under the theme: 8-bit sRGB as ARGB integers, linear RGB and XYZ on a
// 0..100 scale (D65), CIE L*a*b* and the L* tone. QtCore only.

#include <QtGlobal>

#include <array>

namespace quillet::theme {

// An opaque or translucent colour as 0xAARRGGBB.
using Argb = quint32;

using Vec3 = std::array<double, 3>;
using Matrix3 = std::array<Vec3, 3>;

inline constexpr double kPi = 3.141592653589793;

// Each row of `m` times `v`.
constexpr Vec3 multiply(const Matrix3 &m, const Vec3 &v) {
    return {v[0] * m[0][0] + v[1] * m[0][1] + v[2] * m[0][2], v[0] * m[1][0] + v[1] * m[1][1] + v[2] * m[1][2],
            v[0] * m[2][0] + v[1] * m[2][1] + v[2] * m[2][2]};
}

constexpr int redOf(Argb argb) { return int((argb >> 16) & 0xFF); }
constexpr int greenOf(Argb argb) { return int((argb >> 8) & 0xFF); }
constexpr int blueOf(Argb argb) { return int(argb & 0xFF); }
constexpr int alphaOf(Argb argb) { return int(argb >> 24); }
constexpr Argb opaqueArgb(int red, int green, int blue) {
    return 0xFF000000u | (Argb(red & 0xFF) << 16) | (Argb(green & 0xFF) << 8) | Argb(blue & 0xFF);
}

// The linear-light sRGB primaries to XYZ, and back.
inline constexpr Matrix3 kXyzFromLinearSrgb{
    {{0.41233895, 0.35762064, 0.18051042}, {0.2126, 0.7152, 0.0722}, {0.01932141, 0.11916382, 0.95034478}}};
inline constexpr Matrix3 kLinearSrgbFromXyz{{{3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
                                             {-0.9691452513005321, 1.8758853451067872, 0.04156585616912061},
                                             {0.05562093689691305, -0.20395524564742123, 1.0571799111220335}}};
inline constexpr Vec3 kWhitePointD65{95.047, 100.0, 108.883};

// An 8-bit sRGB channel (0..255) as linear light, 0..100.
double linearChannel(int channel);
// Linear light (0..100) as an sRGB channel on the 0..255 scale, neither rounded nor clamped.
double gammaChannel(double linear);
// Linear light (0..100) as the nearest 8-bit sRGB channel, clamped to 0..255.
int srgbChannel(double linear);

Argb argbFromLinearRgb(const Vec3 &linear);
Vec3 xyzFromArgb(Argb argb);
Argb argbFromXyz(const Vec3 &xyz);
Vec3 labFromArgb(Argb argb);

// The L* tone (0..100) of a relative luminance Y (0..100), and back.
double lstarFromY(double y);
double yFromLstar(double lstar);
double lstarFromArgb(Argb argb);
// The neutral grey of a tone.
Argb greyOfLstar(double lstar);

// The nearest integer, halves rounding up (2.5 -> 3, -2.5 -> -2).
double roundHalfUp(double x);

// An angle in degrees brought into [0, 360).
double wrapDegrees(double degrees);
int wrapDegrees(int degrees);

} // namespace quillet::theme
