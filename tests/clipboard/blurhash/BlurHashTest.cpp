// The encoder and decoder on their own, on the test thread.
//
// The expected hashes below are worked out by hand from the algorithm:
//
// * Digits: "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz#$%*+,-.:;=?@[]^_{|}~",
//   base 83, most significant first.
// * Size flag (cx - 1) + (cy - 1) * 9: 1 x 1 -> 0 "0", 2 x 1 -> 1 "1", 4 x 3 -> 21 "L".
// * The DC digits are the average colour as 24-bit sRGB. sRGB -> linear -> sRGB gives every
//   8-bit level back, so a solid colour keeps its own value: 0xFF0000 = 29 * 83^3 + 18 * 83^2
//   + 70 * 83 + 45 -> "TI:j"; 0x00FF00 -> "09dg"; 0x0000FF -> "0036"; 0xFFFFFF -> "TSUA";
//   0x123456 -> "27F4"; 0 -> "0000".
// * With no AC components the max digit is "0". Otherwise max = the largest |AC channel|,
//   stored q = clamp(floor(max * 166 - 0.5), 0, 82), and AC channels are divided by
//   (q + 1) / 166 before step = clamp(floor(signPow(v, 0.5) * 9 + 9.5), 0, 18). An AC value is
//   r * 361 + g * 19 + b in two digits: 9/9/9 = 3429 -> "fQ".
// * The basis is sampled at x = 0 .. width - 1, cos(pi * i * x / width), and for odd i the sum
//   over x of that cosine is exactly 1 (and 0 for even i). So a flat image of linear colour c is
//   not flat in this basis: AC(i, 0) = 2c / width and AC(0, j) = 2c / height for odd i, j, and
//   AC(i, j) = 2c / (width * height) when both are odd; every other AC is 0.

#include "clipboard/blurhash/BlurHash.h"
#include "model/Errors.h"

#include "BlurHashTestSupport.h"

#include <QColor>

using namespace quillet;
using namespace quillet::blurhashtest;

// ---- Exact hashes of images whose hash follows from the formula ----

struct ExactHashCase {
    std::string name;
    std::function<QImage()> image;
    int componentsX;
    int componentsY;
    QString expected;
};

class BlurHashExact : public ::testing::TestWithParam<ExactHashCase> {};

TEST_P(BlurHashExact, EncodesTheHashWorkedOutByHand) {
    const ExactHashCase &c = GetParam();
    EXPECT_EQ(encodeBlurHash(c.image(), c.componentsX, c.componentsY), c.expected);
}

TEST_P(BlurHashExact, TheHashChecksOutWithItsComponentCounts) {
    const ExactHashCase &c = GetParam();
    const BlurHashComponents components = checkBlurHash(c.expected);
    EXPECT_EQ(components.x, c.componentsX);
    EXPECT_EQ(components.y, c.componentsY);
}

INSTANTIATE_TEST_SUITE_P(
    , BlurHashExact,
    ::testing::Values(
        // One component: the size flag, "0" for no AC, the colour.
        ExactHashCase{"SolidRedOneComponent", [] { return solidImage(6, 4, kRed); }, 1, 1, "00TI:j"},
        ExactHashCase{"SolidGreenOneComponent", [] { return solidImage(6, 4, QColor(0, 255, 0)); }, 1, 1, "0009dg"},
        ExactHashCase{"SolidBlueOneComponent", [] { return solidImage(6, 4, kBlue); }, 1, 1, "000036"},
        ExactHashCase{"SolidWhiteOneComponent", [] { return solidImage(3, 7, Qt::white); }, 1, 1, "00TSUA"},
        ExactHashCase{"SolidBlackOneComponent", [] { return solidImage(5, 5, Qt::black); }, 1, 1, "000000"},
        ExactHashCase{"SolidMixedColourOneComponent", [] { return solidImage(9, 2, QColor(0x12, 0x34, 0x56)); }, 1, 1,
                      "0027F4"},
        ExactHashCase{"SinglePixelOneComponent", [] { return solidImage(1, 1, QColor(0x12, 0x34, 0x56)); }, 1, 1,
                      "0027F4"},
        // Black is 0 in linear light: every AC is exactly 0, q = 0, every AC step is 9.
        ExactHashCase{"SolidBlackFourByThree", [] { return solidImage(8, 6, Qt::black); }, 4, 3,
                      "L00000" + repeated("fQ", 11)},
        // Red (linear 1, 0, 0) on 20 x 10: AC red (1,0) = (3,0) = 2/20 = 0.1, (0,1) = 2/10 = 0.2,
        // (1,1) = (3,1) = 2/200 = 0.01, the rest 0. max 0.2 -> q = floor(32.7) = 32 "W", divisor
        // 33/166. Red steps: 0.1 -> floor(sqrt(0.50303) * 9 + 9.5) = 15, 0.2 -> 18 (from 18.53),
        // 0.01 -> 11 (from 11.52), 0 -> 9; green and blue 9. Values 15/9/9 = 5595 ",Y",
        // 18/9/9 = 6678 "|c", 11/9/9 = 4151 "o1", 9/9/9 "fQ"; in the order (1,0) (2,0) (3,0)
        // (0,1) (1,1) (2,1) (3,1) (0,2) .. (3,2).
        ExactHashCase{"SolidRedFourByThree", [] { return solidImage(20, 10, kRed); }, 4, 3,
                      "LWTI:j,YfQ,Y|co1fQo1fQfQfQfQ"},
        // Red on the left two columns, blue on the right two of 4: DC red = blue = linear 0.5
        // -> level 188 (187.5 + 0.5 rounds to 188), so 0xBC00BC "LjfL". AC(1,0) red =
        // 2/4 * (cos 0 + cos pi/4) = 0.8536, blue = 2/4 * (cos pi/2 + cos 3pi/4) = -0.3536.
        // q = floor(141.2) -> clamped to 82 "~", divisor 0.5. Red: sqrt(1.707) * 9 + 9.5 = 21.3
        // -> 18; blue: -sqrt(0.7071) * 9 + 9.5 = 1.93 -> 1; green 9. 18/9/1 = 6670 "|U".
        ExactHashCase{"RedBlueSplitTwoByOne", [] { return splitImage(4, 2, kRed, kBlue); }, 2, 1, "1~LjfL|U"},
        // The vertical direction has only its DC term, so the height does not change it.
        ExactHashCase{"RedBlueSplitTallerTwoByOne", [] { return splitImage(4, 9, kRed, kBlue); }, 2, 1, "1~LjfL|U"}),
    CaseName());

TEST(BlurHashEncoder, IgnoresAlpha) {
    QImage translucent(6, 4, QImage::Format_ARGB32);
    translucent.fill(QColor(255, 0, 0, 80));
    EXPECT_EQ(encodeBlurHash(translucent, 1, 1), QStringLiteral("00TI:j"));
}

TEST(BlurHashEncoder, TheLengthIsFourPlusTwoPerComponent) {
    const QImage image = gradientImage(30, 20);
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            const QString hash = encodeBlurHash(image, x, y);
            EXPECT_EQ(hash.size(), 4 + 2 * x * y) << x << " x " << y;
            EXPECT_NO_THROW(checkBlurHash(hash)) << x << " x " << y;
        }
}

struct BadEncodeCase {
    std::string name;
    QImage image;
    int componentsX;
    int componentsY;
};

class BlurHashEncoderArguments : public ::testing::TestWithParam<BadEncodeCase> {};

TEST_P(BlurHashEncoderArguments, AreRejected) {
    const BadEncodeCase &c = GetParam();
    EXPECT_THROW(encodeBlurHash(c.image, c.componentsX, c.componentsY), ArgumentError);
}

INSTANTIATE_TEST_SUITE_P(, BlurHashEncoderArguments,
                         ::testing::Values(BadEncodeCase{"NoHorizontalComponents", solidImage(4, 4, kRed), 0, 3},
                                           BadEncodeCase{"NoVerticalComponents", solidImage(4, 4, kRed), 4, 0},
                                           BadEncodeCase{"TenHorizontalComponents", solidImage(4, 4, kRed), 10, 3},
                                           BadEncodeCase{"TenVerticalComponents", solidImage(4, 4, kRed), 4, 10},
                                           BadEncodeCase{"NullImage", QImage(), 4, 3}),
                         CaseName());

// ---- Decoding ----

struct SolidDecodeCase {
    std::string name;
    QString hash;
    QRgb colour;
};

class BlurHashDecodeSolid : public ::testing::TestWithParam<SolidDecodeCase> {};

TEST_P(BlurHashDecodeSolid, AHashWithOnlyItsAverageDrawsThatColourEverywhere) {
    const QImage image = decodeBlurHash(GetParam().hash, 35, 20);
    ASSERT_EQ(image.size(), QSize(35, 20));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), GetParam().colour) << "at " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(, BlurHashDecodeSolid,
                         ::testing::Values(SolidDecodeCase{"Red", "00TI:j", qRgb(255, 0, 0)},
                                           SolidDecodeCase{"White", "00TSUA", qRgb(255, 255, 255)},
                                           SolidDecodeCase{"Black", "000000", qRgb(0, 0, 0)},
                                           SolidDecodeCase{"Mixed", "0027F4", qRgb(0x12, 0x34, 0x56)},
                                           // 4 x 3 with every AC step at 9, which means 0.
                                           SolidDecodeCase{"BlackFourByThree", "L00000" + repeated("fQ", 11),
                                                           qRgb(0, 0, 0)}),
                         CaseName());

struct DecodeSizeCase {
    std::string name;
    int width;
    int height;
};

class BlurHashDecodeSize : public ::testing::TestWithParam<DecodeSizeCase> {};

TEST_P(BlurHashDecodeSize, RebuildsAnOpaqueImageOfTheAskedSize) {
    const QString hash = encodeBlurHash(gradientImage(40, 30), 4, 3);
    const QImage image = decodeBlurHash(hash, GetParam().width, GetParam().height);
    EXPECT_EQ(image.size(), QSize(GetParam().width, GetParam().height));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(qAlpha(image.pixel(x, y)), 255);
}

INSTANTIATE_TEST_SUITE_P(, BlurHashDecodeSize,
                         ::testing::Values(DecodeSizeCase{"Placeholder", 35, 20}, DecodeSizeCase{"OnePixel", 1, 1},
                                           DecodeSizeCase{"Tall", 3, 17}, DecodeSizeCase{"Wide", 64, 2}),
                         CaseName());

TEST(BlurHashDecoder, ASplitDrawsItsLeftColourOnTheLeftAndItsRightColourOnTheRight) {
    const QImage image = decodeBlurHash(QStringLiteral("1~LjfL|U"), 32, 4);
    const QRgb left = image.pixel(0, 0);
    const QRgb right = image.pixel(31, 0);
    EXPECT_GT(qRed(left), qRed(right));
    EXPECT_LT(qBlue(left), qBlue(right));
    EXPECT_LT(qGreen(left), 8);
}

struct RoundTripCase {
    std::string name;
    std::function<QImage()> image;
};

class BlurHashRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The DC term is the average in linear light, and the AC terms add little to a decoded image's
// average, so the placeholder keeps the image's average colour.
TEST_P(BlurHashRoundTrip, ThePlaceholderKeepsTheAverageColour) {
    const QImage original = GetParam().image();
    const QImage decoded = decodeBlurHash(encodeBlurHash(original, 4, 3), 32, 24);
    const MeanColour expected = meanColour(original);
    const MeanColour actual = meanColour(decoded);
    constexpr double kTolerance = 8; // levels of 255
    EXPECT_NEAR(actual.red, expected.red, kTolerance);
    EXPECT_NEAR(actual.green, expected.green, kTolerance);
    EXPECT_NEAR(actual.blue, expected.blue, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(, BlurHashRoundTrip,
                         ::testing::Values(RoundTripCase{"Noise", [] { return noiseImage(48, 32, 7); }},
                                           RoundTripCase{"OtherNoise", [] { return noiseImage(17, 29, 1234); }},
                                           RoundTripCase{"Gradient", [] { return gradientImage(40, 30); }},
                                           RoundTripCase{"SolidMixed",
                                                         [] { return solidImage(50, 40, QColor(200, 120, 40)); }}),
                         CaseName());

TEST(BlurHashDecoder, PunchScalesTheContrast) {
    const QString hash = QStringLiteral("1~LjfL|U");
    const QImage plain = decodeBlurHash(hash, 32, 1);
    const QImage punched = decodeBlurHash(hash, 32, 1, 2.0);
    EXPECT_GE(qRed(punched.pixel(0, 0)), qRed(plain.pixel(0, 0)));
    EXPECT_GT(qBlue(punched.pixel(31, 0)) - qBlue(punched.pixel(0, 0)),
              qBlue(plain.pixel(31, 0)) - qBlue(plain.pixel(0, 0)));
}

TEST(BlurHashDecoder, RejectsAnEmptySizeAndAPunchThatIsNotPositive) {
    EXPECT_THROW(decodeBlurHash(QStringLiteral("00TI:j"), 0, 20), ArgumentError);
    EXPECT_THROW(decodeBlurHash(QStringLiteral("00TI:j"), 35, -1), ArgumentError);
    EXPECT_THROW(decodeBlurHash(QStringLiteral("00TI:j"), 35, 20, 0), ArgumentError);
}

// ---- Checking hashes from outside ----

class BlurHashCheck : public ::testing::TestWithParam<BadHashCase> {};

TEST_P(BlurHashCheck, RejectsTheHashBeforeDecodingIt) {
    const BadHashCase &c = GetParam();
    try {
        checkBlurHash(c.hash);
        FAIL() << "the hash was accepted";
    } catch (const FormatError &error) {
        EXPECT_TRUE(error.message().contains(c.messagePart)) << error.what();
    }
    EXPECT_THROW(decodeBlurHash(c.hash, 35, 20), FormatError);
}

INSTANTIATE_TEST_SUITE_P(, BlurHashCheck, ::testing::ValuesIn(badHashCases()), CaseName());
