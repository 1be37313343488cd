// HCT round trips and the solver's promises: an sRGB colour comes back from its own HCT
// coordinates, and an answer keeps the requested tone and hue, in gamut or not.

#include "base/theme/Hct.h"
#include "base/theme/Cam16.h"
#include "base/theme/Contrast.h"
#include "base/theme/TonalPalette.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quillet::theme;

namespace {

double hueDistance(double a, double b) { return 180.0 - std::abs(std::abs(a - b) - 180.0); }

TEST(Hct, SrgbColorsComeBackFromTheirOwnCoordinates) {
    const Argb colors[] = {0xFF7469B6, 0xFF4285F4, 0xFFFF5722, 0xFF00FF00, 0xFF808080, 0xFF000000, 0xFFFFFFFF,
                           0xFFFF0000, 0xFF0000FF, 0xFFFFFF00, 0xFF123456, 0xFFFEDCBA, 0xFF010101, 0xFFFEFEFE};
    for (Argb argb : colors) {
        const Hct hct = Hct::fromArgb(argb);
        EXPECT_EQ(Hct::from(hct.hue(), hct.chroma(), hct.tone()).argb(), argb) << std::hex << argb;
        // CAM16 forwards and backwards on its own, without the solver.
        const Cam16 cam = Cam16::fromArgb(argb);
        EXPECT_EQ(Cam16::fromJch(cam.j, cam.chroma, cam.hue).toArgb(), argb) << std::hex << argb;
    }
}

TEST(Hct, KnownCoordinatesOfPrimaries) {
    struct Case {
        Argb argb;
        double hue, chroma, tone;
    };
    // The CAM16 hue and chroma and the L* of the sRGB primaries under the standard
    // viewing conditions.
    const Case cases[] = {
        {0xFFFF0000, 27.4082, 113.3579, 53.2329},
        {0xFF00FF00, 142.1399, 108.4101, 87.7370},
        {0xFF0000FF, 282.7882, 87.2307, 32.3026},
        {0xFFFFFFFF, 209.4920, 2.8690, 100.0},
    };
    for (const Case &c : cases) {
        const Hct hct = Hct::fromArgb(c.argb);
        EXPECT_NEAR(hct.hue(), c.hue, 0.001) << std::hex << c.argb;
        EXPECT_NEAR(hct.chroma(), c.chroma, 0.001) << std::hex << c.argb;
        EXPECT_NEAR(hct.tone(), c.tone, 0.001) << std::hex << c.argb;
    }
}

TEST(Hct, SolverKeepsToneAndHueForRequestsInAndOutOfGamut) {
    for (double hue = 0; hue < 360; hue += 30) {
        for (double chroma : {5.0, 30.0, 60.0, 120.0, 200.0}) {
            for (double tone : {10.0, 30.0, 50.0, 70.0, 90.0}) {
                const Hct answer = Hct::from(hue, chroma, tone);
                SCOPED_TRACE(testing::Message() << "HCT(" << hue << ", " << chroma << ", " << tone << ")");
                // Within what 8 bits per channel can hit.
                EXPECT_NEAR(answer.tone(), tone, 0.5);
                // Rounding to 8 bits moves the hue of pale colours; vivid ones keep it.
                if (answer.chroma() > 15) {
                    EXPECT_LT(hueDistance(answer.hue(), hue), 2.0);
                }
                // Never more chroma than asked for, beyond what rounding adds.
                EXPECT_LT(answer.chroma(), chroma + 2.5);
            }
        }
    }
}

TEST(Hct, OutOfGamutRequestsGetTheMostChromaThereIs) {
    // Chroma 200 exists nowhere; the answer lies on the gamut's boundary, so asking for a
    // little more chroma than it has gives the same colour, and a little less stays close.
    for (double hue : {0.0, 45.0, 110.0, 200.0, 280.0}) {
        const Hct boundary = Hct::from(hue, 200.0, 50.0);
        EXPECT_GT(boundary.chroma(), 20.0) << hue;
        EXPECT_EQ(Hct::from(hue, boundary.chroma() + 10.0, 50.0).argb(), boundary.argb()) << hue;
        const Hct inside = Hct::from(hue, boundary.chroma() - 10.0, 50.0);
        EXPECT_NEAR(inside.chroma(), boundary.chroma() - 10.0, 1.0) << hue;
    }
}

TEST(Hct, ToneExtremesAndZeroChromaAreGreys) {
    EXPECT_EQ(Hct::from(120, 80, 0).argb(), 0xFF000000u);
    EXPECT_EQ(Hct::from(120, 80, 100).argb(), 0xFFFFFFFFu);
    EXPECT_EQ(Hct::from(120, 80, -20).argb(), 0xFF000000u);
    EXPECT_EQ(Hct::from(120, 80, 150).argb(), 0xFFFFFFFFu);
    const Argb grey = Hct::from(300, 0, 50).argb();
    EXPECT_EQ(redOf(grey), greenOf(grey));
    EXPECT_EQ(greenOf(grey), blueOf(grey));
    EXPECT_NEAR(Hct::fromArgb(grey).tone(), 50.0, 0.5);
    // A hue beyond the circle is the same hue.
    EXPECT_EQ(Hct::from(400, 40, 60).argb(), Hct::from(40, 40, 60).argb());
    EXPECT_EQ(Hct::from(-20, 40, 60).argb(), Hct::from(340, 40, 60).argb());
}

TEST(Hct, NonsenseRequestsGiveAColourAndNoCrash) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(alphaOf(Hct::from(nan, 40, 50).argb()), 255);
    EXPECT_EQ(alphaOf(Hct::from(40, nan, 50).argb()), 255);
    EXPECT_EQ(Hct::from(40, 40, nan).argb(), 0xFF000000u);
    EXPECT_EQ(alphaOf(Hct::from(inf, inf, 50).argb()), 255);
    EXPECT_EQ(alphaOf(TonalPalette::ofHueAndChroma(nan, nan).tone(50)), 255);
}

TEST(TonalPalette, TonesRunFromBlackToWhiteWithTheirOwnTone) {
    const TonalPalette palette = TonalPalette::ofHueAndChroma(270, 36);
    EXPECT_EQ(palette.tone(0), 0xFF000000u);
    EXPECT_EQ(palette.tone(100), 0xFFFFFFFFu);
    double previous = -1;
    for (int tone = 5; tone <= 95; tone += 5) {
        const Hct hct = palette.hctAt(tone);
        EXPECT_NEAR(hct.tone(), tone, 0.5);
        EXPECT_GT(hct.tone(), previous);
        previous = hct.tone();
    }
    // The key colour reaches the palette's chroma at the tone nearest 50 that can.
    EXPECT_NEAR(palette.keyColor().chroma(), 36, 1.0);
    EXPECT_NEAR(palette.keyColor().tone(), 50, 10);
}

TEST(Contrast, RatiosAndTheTonesThatReachThem) {
    EXPECT_DOUBLE_EQ(contrast::ratioOfTones(0, 100), 21.0);
    EXPECT_DOUBLE_EQ(contrast::ratioOfTones(50, 50), 1.0);
    EXPECT_DOUBLE_EQ(contrast::ratioOfTones(30, 80), contrast::ratioOfTones(80, 30));
    for (double tone : {10.0, 25.0, 40.0}) {
        const double lighter = contrast::lighterTone(tone, 4.5);
        ASSERT_GE(lighter, 0) << tone;
        EXPECT_GE(contrast::ratioOfTones(tone, lighter), 4.5) << tone;
    }
    // Nothing is 4.5 times lighter than near-white, nor darker than near-black.
    EXPECT_EQ(contrast::lighterTone(95, 4.5), -1.0);
    EXPECT_EQ(contrast::darkerTone(5, 4.5), -1.0);
    EXPECT_EQ(contrast::lighterToneOrWhite(95, 4.5), 100.0);
    EXPECT_EQ(contrast::darkerToneOrBlack(5, 4.5), 0.0);
    EXPECT_EQ(contrast::lighterTone(-5, 3), -1.0);
}

} // namespace
