#pragma once

// The CAM16 colour appearance model: how a colour looks under given viewing conditions
// (hue angle, chroma, lightness J and the derived brightness, colourfulness, saturation and
// CAM16-UCS coordinates). QtCore only.

#include "base/theme/ColorSpaces.h"

namespace quillet::theme {

// The viewing conditions and the quantities derived from them once.
struct ViewingConditions {
    double backgroundRatio = 0;         // n: the background's luminance over the white's
    double achromaticWhite = 0;         // A_w: the achromatic response to the white
    double backgroundInduction = 0;     // N_bb, equal to the chromatic induction N_cb
    double exponent = 0;                // c: the impact of the surround
    double chromaticInduction = 0;      // N_c
    Vec3 discount{};                    // D_R, D_G, D_B: the degree of adaptation per cone
    double luminanceAdaptation = 0;     // F_L
    double luminanceAdaptationRoot = 0; // F_L^(1/4)
    double baseExponent = 0;            // z

    // `adaptingLuminance` in cd/m², the background's L*, the surround from 0 (dark) to 2
    // (average); with `discountingIlluminant` the eye fully adapts to the white.
    static ViewingConditions make(const Vec3 &whitePoint, double adaptingLuminance, double backgroundLstar,
                                  double surround, bool discountingIlluminant);
    // sRGB's D65 white, 200/π · Y(L* 50) / 100 cd/m², an L* 50 background, average surround.
    static const ViewingConditions &standard();
};

struct Cam16 {
    double hue = 0; // degrees, [0, 360)
    double chroma = 0;
    double j = 0;     // lightness
    double q = 0;     // brightness
    double m = 0;     // colourfulness
    double s = 0;     // saturation
    double jstar = 0; // CAM16-UCS coordinates
    double astar = 0;
    double bstar = 0;

    static Cam16 fromArgb(Argb argb, const ViewingConditions &vc = ViewingConditions::standard());
    static Cam16 fromXyz(const Vec3 &xyz, const ViewingConditions &vc = ViewingConditions::standard());
    // From lightness, chroma and hue.
    static Cam16 fromJch(double j, double chroma, double hue,
                         const ViewingConditions &vc = ViewingConditions::standard());

    // The XYZ that shows this appearance under `vc`.
    Vec3 toXyz(const ViewingConditions &vc = ViewingConditions::standard()) const;
    Argb toArgb(const ViewingConditions &vc = ViewingConditions::standard()) const;
};

} // namespace quillet::theme
