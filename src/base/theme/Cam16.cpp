/*
 * Converts colours to CAM16 appearance values and back. The forward path linearises the channels,
 * forms XYZ, moves to cone responses, scales them for the white, compresses them and reads hue,
 * lightness and chroma from the opponent axes. toXyz runs those steps in reverse from j, chroma
 * and hue alone. Both directions depend on a ViewingConditions filled by make, since a
 * default-constructed one holds zeros that end up as divisors. A round trip needs the same
 * conditions both ways.
 */
#include "Cam16.h"

#include <algorithm>
#include <cmath>

namespace quillet::theme {

namespace {

// XYZ to the CAT16 cone space, and back.
constexpr Matrix3 kConesFromXyz{
    {{0.401288, 0.650173, -0.051461}, {-0.250268, 1.204414, 0.045854}, {-0.002079, 0.048952, 0.953127}}};
// The inverse of kConesFromXyz rounded to eight decimals, so the two must change together and a
// round trip is close rather than exact.
constexpr Matrix3 kXyzFromCones{{{1.86206786, -1.01125463, 0.14918677},
                                 {0.38752654, 0.62144744, -0.00897398},
                                 {-0.01584150, -0.03412294, 1.04996444}}};

// Zero maps to 0, so a zero cone response stays zero through compression and its inverse.
double sign(double x) { return x < 0 ? -1.0 : x == 0 ? 0.0 : 1.0; }

double lerp(double from, double to, double amount) { return (1.0 - amount) * from + amount * to; }

// The cone space row by row, written out so the sums run in a fixed order.
Vec3 applyRows(const Matrix3 &m, const Vec3 &v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The post-adaptation non-linear compression of one cone response.
double compressed(double discounted, double luminanceAdaptation) {
    // pow with a fractional exponent gives NaN for a negative base, so the magnitude is compressed
    // and the sign put back afterwards. The result stays within -400 to 400, the bound that
    // toXyz's inverse relies on.
    const double factor = std::pow(luminanceAdaptation * std::abs(discounted) / 100.0, 0.42);
    return sign(discounted) * 400.0 * factor / (factor + 27.13);
}

// 1.64 - 0.29^n raised to 0.73, the chroma's dependence on the background.
double backgroundChromaFactor(const ViewingConditions &vc) {
    return std::pow(1.64 - std::pow(0.29, vc.backgroundRatio), 0.73);
}

// The eccentricity factor of a hue.
double eccentricity(double hueRadians) { return 0.25 * (std::cos(hueRadians + 2.0) + 3.8); }

} // namespace

// Needs an adapting luminance and a background L* above 0, and a white whose cone responses are
// positive; otherwise the divisions and powers below give infinities or NaN.
ViewingConditions ViewingConditions::make(const Vec3 &whitePoint, double adaptingLuminance, double backgroundLstar,
                                          double surround, bool discountingIlluminant) {
    const Vec3 whiteCones = applyRows(kConesFromXyz, whitePoint);
    const double f = 0.8 + surround / 10.0;
    // The two ranges meet at f = 0.9 with 0.59. Surround 0, 1 and 2 give f = 0.8, 0.9 and 1.0,
    // hence c = 0.525, 0.59 and 0.69.
    const double c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    double d = discountingIlluminant ? 1.0 : f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = std::clamp(d, 0.0, 1.0);

    ViewingConditions vc;
    vc.chromaticInduction = f;
    vc.exponent = c;
    // Blends between full and no adaptation: d = 1 scales each cone so that the white reaches 100,
    // d = 0 leaves a factor of 1.
    for (int i = 0; i < 3; ++i) vc.discount[i] = d * (100.0 / whiteCones[i]) + 1.0 - d;

    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    vc.luminanceAdaptation = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    vc.luminanceAdaptationRoot = std::pow(vc.luminanceAdaptation, 0.25);

    // For L* 50 and a white Y of 100 the ratio is about 0.184, which makes the base exponent about
    // 1.91.
    vc.backgroundRatio = yFromLstar(backgroundLstar) / whitePoint[1];
    vc.baseExponent = 1.48 + std::sqrt(vc.backgroundRatio);
    vc.backgroundInduction = 0.725 / std::pow(vc.backgroundRatio, 0.2);

    Vec3 adaptedWhite;
    for (int i = 0; i < 3; ++i) {
        const double factor = std::pow(vc.luminanceAdaptation * vc.discount[i] * whiteCones[i] / 100.0, 0.42);
        adaptedWhite[i] = 400.0 * factor / (factor + 27.13);
    }
    // The same 2 : 1 : 0.05 weighting as p2 in fromXyz, so the white point itself comes out at j =
    // 100.
    vc.achromaticWhite = (2.0 * adaptedWhite[0] + adaptedWhite[1] + 0.05 * adaptedWhite[2]) * vc.backgroundInduction;
    return vc;
}

// Built on the first call and shared from then on, so the reference stays valid for use as a
// default argument.
const ViewingConditions &ViewingConditions::standard() {
    static const ViewingConditions conditions =
        make(kWhitePointD65, (200.0 / kPi) * yFromLstar(50.0) / 100.0, 50.0, 2.0, false);
    return conditions;
}

// Alpha is dropped. The coefficients repeat kXyzFromLinearSrgb and have to stay equal to it, or
// toArgb no longer undoes this conversion.
Cam16 Cam16::fromArgb(Argb argb, const ViewingConditions &vc) {
    const double r = linearChannel(redOf(argb));
    const double g = linearChannel(greenOf(argb));
    const double b = linearChannel(blueOf(argb));
    const Vec3 xyz{0.41233895 * r + 0.35762064 * g + 0.18051042 * b, 0.2126 * r + 0.7152 * g + 0.0722 * b,
                   0.01932141 * r + 0.11916382 * g + 0.95034478 * b};
    return fromXyz(xyz, vc);
}

Cam16 Cam16::fromXyz(const Vec3 &xyz, const ViewingConditions &vc) {
    const Vec3 cones{kConesFromXyz[0][0] * xyz[0] + kConesFromXyz[0][1] * xyz[1] + kConesFromXyz[0][2] * xyz[2],
                     kConesFromXyz[1][0] * xyz[0] + kConesFromXyz[1][1] * xyz[1] + kConesFromXyz[1][2] * xyz[2],
                     kConesFromXyz[2][0] * xyz[0] + kConesFromXyz[2][1] * xyz[1] + kConesFromXyz[2][2] * xyz[2]};
    const double rA = compressed(vc.discount[0] * cones[0], vc.luminanceAdaptation);
    const double gA = compressed(vc.discount[1] * cones[1], vc.luminanceAdaptation);
    const double bA = compressed(vc.discount[2] * cones[2], vc.luminanceAdaptation);

    // Opponent axes: redness-greenness a, yellowness-blueness b.
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double bb = (rA + gA - 2.0 * bA) / 9.0;
    // u appears only in the divisor of t, while p2 carries the achromatic signal that becomes
    // lightness.
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;

    const double degrees = std::atan2(bb, a) * 180.0 / kPi;
    // atan2 yields -180 to 180 degrees, so -30 becomes 330.
    const double hue = degrees < 0 ? degrees + 360.0 : degrees >= 360 ? degrees - 360.0 : degrees;
    const double hueRadians = hue * kPi / 180.0;

    const double achromatic = p2 * vc.backgroundInduction;
    Cam16 cam;
    cam.hue = hue;
    // Black has an achromatic signal of 0 and gets j = 0; a signal equal to the white's gets 100.
    cam.j = 100.0 * std::pow(achromatic / vc.achromaticWhite, vc.exponent * vc.baseExponent);
    cam.q = (4.0 / vc.exponent) * std::sqrt(cam.j / 100.0) * (vc.achromaticWhite + 4.0) * vc.luminanceAdaptationRoot;

    // A full turn leaves the cosine in eccentricity unchanged apart from rounding, which is why
    // toXyz can pass the plain hue.
    const double huePrime = hue < 20.14 ? hue + 360 : hue;
    const double p1 =
        (50000.0 / 13.0) * eccentricity(huePrime * kPi / 180.0) * vc.chromaticInduction * vc.backgroundInduction;
    // The 0.305 keeps the divisor above zero for black, where u is 0. The same constant returns in
    // toXyz's gamma.
    const double t = p1 * std::sqrt(a * a + bb * bb) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * backgroundChromaFactor(vc);
    // Chroma shrinks with the root of lightness: at j = 25 it is half of alpha. toXyz divides this
    // factor out again.
    cam.chroma = alpha * std::sqrt(cam.j / 100.0);
    cam.m = cam.chroma * vc.luminanceAdaptationRoot;
    cam.s = 50.0 * std::sqrt(alpha * vc.exponent / (vc.achromaticWhite + 4.0));

    // Bends the lightness scale but keeps its ends: 0 stays 0, 100 stays 100, and 50 becomes about
    // 63.
    cam.jstar = (1.0 + 100.0 * 0.007) * cam.j / (1.0 + 0.007 * cam.j);
    const double mstar = (1.0 / 0.0228) * std::log(1.0 + 0.0228 * cam.m);
    cam.astar = mstar * std::cos(hueRadians);
    cam.bstar = mstar * std::sin(hueRadians);
    return cam;
}

// Takes the three values as given, without wrapping the hue or checking that sRGB can show the
// colour. The other fields repeat fromXyz's formulas, so a change there belongs here too.
Cam16 Cam16::fromJch(double j, double chroma, double hue, const ViewingConditions &vc) {
    Cam16 cam;
    cam.hue = hue;
    cam.chroma = chroma;
    cam.j = j;
    cam.q = (4.0 / vc.exponent) * std::sqrt(j / 100.0) * (vc.achromaticWhite + 4.0) * vc.luminanceAdaptationRoot;
    cam.m = chroma * vc.luminanceAdaptationRoot;
    // Used for s alone, which is finite only for j above 0.
    const double alpha = chroma / std::sqrt(j / 100.0);
    cam.s = 50.0 * std::sqrt(alpha * vc.exponent / (vc.achromaticWhite + 4.0));
    const double hueRadians = hue * kPi / 180.0;
    cam.jstar = (1.0 + 100.0 * 0.007) * j / (1.0 + 0.007 * j);
    const double mstar = (1.0 / 0.0228) * std::log(1.0 + 0.0228 * cam.m);
    cam.astar = mstar * std::cos(hueRadians);
    cam.bstar = mstar * std::sin(hueRadians);
    return cam;
}

// Reads only j, chroma and hue; changing q, m, s or the starred fields of a Cam16 has no effect on
// the result.
Vec3 Cam16::toXyz(const ViewingConditions &vc) const {
    // Black and greys skip the division, which would be 0/0 at j = 0. An alpha of 0 makes t,
    // gamma, a and b zero.
    const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(j / 100.0);
    const double t = std::pow(alpha / backgroundChromaFactor(vc), 1.0 / 0.9);
    const double hueRadians = hue * kPi / 180.0;
    const double achromatic = vc.achromaticWhite * std::pow(j / 100.0, 1.0 / vc.exponent / vc.baseExponent);
    const double p1 = eccentricity(hueRadians) * (50000.0 / 13.0) * vc.chromaticInduction * vc.backgroundInduction;
    const double p2 = achromatic / vc.backgroundInduction;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);
    // Solves fromXyz's equation for t for the length of the opponent vector, given its direction
    // from the hue and p2 from the lightness.
    const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
    const double a = gamma * hCos;
    const double b = gamma * hSin;
    // Inverts the sums for a, bb and p2. With a and b at 0 all three responses equal p2 / 3.05,
    // matching the weights 2 + 1 + 0.05.
    const Vec3 adapted{(460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0, (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
                       (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0};
    Vec3 cones;
    for (int i = 0; i < 3; ++i) {
        // Solves the compression curve for its factor. A magnitude beyond 400 makes the quotient
        // negative, and max stops that from reaching pow as a NaN.
        const double base = std::max(0.0, 27.13 * std::abs(adapted[i]) / (400.0 - std::abs(adapted[i])));
        const double response = sign(adapted[i]) * (100.0 / vc.luminanceAdaptation) * std::pow(base, 1.0 / 0.42);
        cones[i] = response / vc.discount[i];
    }
    return applyRows(kXyzFromCones, cones);
}

// A colour outside sRGB has each channel clamped on its own, which can shift its hue; the result
// is opaque.
Argb Cam16::toArgb(const ViewingConditions &vc) const { return argbFromXyz(toXyz(vc)); }

} // namespace quillet::theme
