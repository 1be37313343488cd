/*
 * Finds the sRGB colour for a hue, chroma and tone. solveHct answers greys at once, turns the tone
 * into a luminance and lets solveInsideGamut invert the CAM16 model by Newton's method. If that
 * finds no colour inside the RGB cube, boundaryPointAtHue searches the cube's surface at the same
 * luminance, so hue and tone are kept and chroma gives way. Both searches work on linear RGB from
 * 0 to 100 with hues in radians, and the functions share nothing but constants and the standard
 * viewing conditions.
 */
#include "HctSolver.h"

#include "base/theme/Cam16.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quillet::theme {

namespace {

// Linear RGB (0..100) straight to the cone responses of the standard viewing conditions,
// discounted and scaled by F_L / 100, so that only the compression remains; and back.
constexpr Matrix3 kScaledConesFromLinearRgb{{
    {0.001200833568784504, 0.002389694492170889, 0.0002795742885861124},
    {0.0005891086651375999, 0.0029785502573438758, 0.0003270666104008398},
    {0.00010146692491640572, 0.0005364214359186694, 0.0032979401770712076},
}};
// The inverse of the matrix above. The two must change together, or the colours solved for would
// no longer have the hue that hueRadiansOf measures.
constexpr Matrix3 kLinearRgbFromScaledCones{{
    {1373.2198709594231, -1100.4251190754821, -7.278681089101213},
    {-271.815969077903, 559.6580465940733, -32.46047482791194},
    {1.9622899599665666, -57.173814538844006, 308.7233197812385},
}};
// The relative luminance Y of linear RGB.
constexpr Vec3 kLuminanceOfLinearRgb{0.2126, 0.7152, 0.0722};

// The linear-light values (0..100) at which an 8-bit channel steps from k to k + 1, that is
// where the unrounded channel is k + 0.5, for k = 0..254.
constexpr double kChannelSteps[255] = {
    0.015176349177441876, 0.045529047532325624, 0.07588174588720938, 0.10623444424209313, 0.13658714259697685,
    0.16693984095186062,  0.19729253930674434,  0.2276452376616281,  0.2579979360165119,  0.28835063437139563,
    0.3188300904430532,   0.350925934958123,    0.3848314933096426,  0.42057480301049466, 0.458183274052838,
    0.4976837250274023,   0.5391024159806381,   0.5824650784040898,  0.6277969426914107,  0.6751227633498623,
    0.7244668422128921,   0.775853049866786,    0.829304845476233,   0.8848452951698498,  0.942497089126609,
    1.0022825574869039,   1.0642236851973577,   1.1283421258858297,  1.1946592148522128,  1.2631959812511864,
    1.3339731595349034,   1.407011200216447,    1.4823302800086415,  1.5599503113873272,  1.6398909516233677,
    1.7221716113234105,   1.8068114625156377,   1.8938294463134073,  1.9832442801866852,  2.075074464868551,
    2.1693382909216234,   2.2660538449872063,   2.36523901573795,    2.4669114995532007,  2.5710888059345764,
    2.6777882626779785,   2.7870270208169257,   2.898822059350997,   3.0131901897720907,  3.1301480604002863,
    3.2497121605402226,   3.3718988244681087,   3.4967242352587946,  3.624204428461639,   3.754355295633311,
    3.887192587735158,    4.022731918402185,    4.160988767090289,   4.301978482107941,   4.445716283538092,
    4.592217266055746,    4.741496401646282,    4.893568542229298,   5.048448422192488,   5.20615066083972,
    5.3666897647573375,   5.5300801301023865,   5.696336044816294,   5.865471690767354,   6.037501145825082,
    6.212438385869475,    6.390297286737924,    6.571091626112461,   6.7548350853498045,  6.941541251256611,
    7.131223617812143,    7.323895587840543,    7.5195704746346665,  7.7182615035334345,  7.919981813454504,
    8.124744458384042,    8.332562408825165,    8.543448553206703,   8.757415699253682,   8.974476575321063,
    9.194643831691977,    9.417930041841839,    9.644347703669503,   9.873909240696694,   10.106627003236781,
    10.342513269534024,   10.58158024687427,    10.8238400726681,    11.069304815507364,  11.317986476196008,
    11.569896988756009,   11.825048221409341,   12.083451977536606,  12.345119996613247,  12.610063955123938,
    12.878295467455942,   13.149826086772048,   13.42466730586372,   13.702830557985108,  13.984327217668513,
    14.269168601521828,   14.55736596900856,    14.848930523210871,  15.143873411576273,  15.44220572664832,
    15.743938506781891,   16.04908273684337,    16.35764934889634,   16.66964922287304,   16.985093187232053,
    17.30399201960269,    17.62635644741625,    17.95219714852476,   18.281524751807332,  18.614349837764564,
    18.95068293910138,    19.290534541298456,   19.633915083172692,  19.98083495742689,   20.331304511189067,
    20.685334046541502,   21.042933821039977,   21.404114048223256,  21.76888489811322,   22.137256497705877,
    22.50923893145328,    22.884842241736916,   23.264076429332462,  23.6469514538663,    24.033477234264016,
    24.42366364919083,    24.817520537484558,   25.21505769858089,   25.61628489293138,   26.021211842414342,
    26.429848230738664,   26.842203703840827,   27.258287870275353,  27.678110301598522,  28.10168053274597,
    28.529008062403893,   28.96010235337422,    29.39497283293396,   29.83362889318845,   30.276079891419332,
    30.722335150426627,   31.172403958865512,   31.62629557157785,   32.08401920991837,   32.54558406207592,
    33.010999283389665,   33.4802739966603,     33.953417292456834,  34.430438229418264,  34.911345834551085,
    35.39614910352207,    35.88485700094671,    36.37747846067349,   36.87402238606382,   37.37449765026789,
    37.87891309649659,    38.38727753828926,    38.89959975977785,   39.41588851594697,   39.93615253289054,
    40.460400508064545,   40.98864111053629,    41.520882981230194,  42.05713473317016,   42.597404951718396,
    43.141702194811224,   43.6900349931913,     44.24241185063697,   44.798841244188324,  45.35933162437017,
    45.92389141541209,    46.49252901546552,    47.065252796817916,  47.64207110610409,   48.22299226451468,
    48.808024568002054,   49.3971762874833,     49.9904556690408,    50.587870934119984,  51.189430279724725,
    51.79514187861014,    52.40501387947288,    53.0190544071392,    53.637271562750364,  54.259673423945976,
    54.88626804504493,    55.517063457223934,   56.15206766869424,   56.79128866487574,   57.43473440856916,
    58.08241284012621,    58.734331877617365,   59.39049941699807,   60.05092333227251,   60.715611475655585,
    61.38457167773311,    62.057811747619894,   62.7353394731159,    63.417162620860914,  64.10328893648692,
    64.79372614476921,    65.48848194977529,    66.18756403501224,   66.89098006357258,   67.59873767827808,
    68.31084450182222,    69.02730813691093,    69.74813616640164,   70.47333615344107,   71.20291564160104,
    71.93688215501312,    72.67524319850172,    73.41800625771542,   74.16517879925733,   74.9167682708136,
    75.67278210128072,    76.43322770089146,    77.1981124613393,    77.96744375590167,   78.74122893956174,
    79.51947534912904,    80.30219030335869,    81.08938110306934,   81.88105503125999,   82.67721935322541,
    83.4778813166706,     84.28304815182372,    85.09272707154808,   85.90692527145302,   86.72564993000343,
    87.54890820862819,    88.3767072518277,     89.2090541872801,    90.04595612594655,   90.88742016217518,
    91.73345337380438,    92.58406282226491,    93.43925555268066,   94.29903859396902,   95.16341895893969,
    96.03240364439274,    96.9059996312159,     97.78421388448044,   98.6670533535366,    99.55452497210776,
};

// Zero has its own case, so that compress and decompress map 0 to 0.
double sign(double x) { return x < 0 ? -1.0 : x == 0 ? 0.0 : 1.0; }

// An angle in radians brought into [0, 2π).
double wrapRadians(double angle) { return std::fmod(angle + kPi * 8, kPi * 2); }

// Whether, turning counter-clockwise from `a`, one meets `b` before `c`.
bool isCounterClockwiseBetween(double a, double b, double c) { return wrapRadians(b - a) < wrapRadians(c - a); }

// The power is taken of the magnitude and the sign put back afterwards, because std::pow of a
// negative base with a fractional exponent is NaN. The result stays within -400..400; a cone of 1
// gives 400 / 28.13, about 14.22.
double compress(double cone) {
    const double factor = std::pow(std::abs(cone), 0.42);
    return sign(cone) * 400.0 * factor / (factor + 27.13);
}

// Undoes compress: 14.22 gives 27.13 * 14.22 / 385.78, which is 1 again. A magnitude above 400 has
// no counterpart and makes the quotient negative; the clamp to 0 keeps std::pow from answering
// NaN.
double decompress(double adapted) {
    const double magnitude = std::abs(adapted);
    const double base = std::max(0.0, 27.13 * magnitude / (400.0 - magnitude));
    return sign(adapted) * std::pow(base, 1.0 / 0.42);
}

// The CAM16 hue angle, in radians in (-π, π], of a linear RGB colour.
double hueRadiansOf(const Vec3 &linear) {
    const Vec3 cones = multiply(kScaledConesFromLinearRgb, linear);
    const double rA = compress(cones[0]);
    const double gA = compress(cones[1]);
    const double bA = compress(cones[2]);
    // The red-green and yellow-blue signals, whose angle is the hue. The weights of each add up to
    // zero (11 - 12 + 1 and 1 + 1 - 2), so equal cone responses, a grey, give 0 for both.
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    return std::atan2(b, a);
}

// Both limits belong to the range, so a polygon corner that falls on a corner of the cube is not
// lost. It may then turn up on several edges, which the walk over the edges tolerates.
bool isInUnitRange(double x) { return 0.0 <= x && x <= 100.0; }

// The point of luminance `y` on edge `edge` (0..11) of the linear RGB cube [0, 100]³, if the
// plane of that luminance crosses the edge. Edges 0-3 run along red, 4-7 along green and
// 8-11 along blue; the other two channels sit at 0 or 100.
std::optional<Vec3> edgePointAtLuminance(double y, int edge) {
    const auto &k = kLuminanceOfLinearRgb;
    // `first` and `second` run through the four pairs of 0 and 100 for each direction. Edge 6
    // gives first = 100 and second = 0, that is red 0 and blue 100 with green free; at y = 50
    // green becomes (50 - 7.22) / 0.7152, about 59.8.
    const double first = edge % 4 <= 1 ? 0.0 : 100.0;
    const double second = edge % 2 == 0 ? 0.0 : 100.0;
    Vec3 point;
    if (edge < 4) {
        point = {(y - first * k[1] - second * k[2]) / k[0], first, second};
        // At y = 50 the plane misses all four red edges: edge 0 would need a red of about 235,
        // edge 3 one of about -135.
        if (!isInUnitRange(point[0])) return std::nullopt;
    } else if (edge < 8) {
        point = {second, (y - second * k[0] - first * k[2]) / k[1], first};
        if (!isInUnitRange(point[1])) return std::nullopt;
    } else {
        point = {first, second, (y - first * k[0] - second * k[1]) / k[2]};
        if (!isInUnitRange(point[2])) return std::nullopt;
    }
    return point;
}

// Two points on the boundary polygon. Going counter-clockwise by hue from `from` to `to`, one
// passes the target hue, and the narrowing steps below keep it so.
struct Segment {
    Vec3 from;
    Vec3 to;
};

// The polygon where the plane of luminance `y` cuts the cube has its corners on the cube's
// edges. Walks those corners and keeps the two that enclose `targetHue`.
Segment enclosingBoundarySegment(double y, double targetHue) {
    // The -1 values only fill the space until the first corner is found. The caller's luminance
    // lies strictly between that of black and that of white, so the plane does cut the cube and a
    // corner turns up.
    Segment segment{{-1.0, -1.0, -1.0}, {-1.0, -1.0, -1.0}};
    double fromHue = 0.0;
    double toHue = 0.0;
    bool started = false;
    bool narrowed = false;
    for (int edge = 0; edge < 12; ++edge) {
        const std::optional<Vec3> corner = edgePointAtLuminance(y, edge);
        if (!corner) continue;
        const double cornerHue = hueRadiansOf(*corner);
        if (!started) {
            // With one corner known, both ends sit on it and the span between them stands for the
            // whole circle.
            segment = {*corner, *corner};
            fromHue = toHue = cornerHue;
            started = true;
            continue;
        }
        // While both ends are equal the between test is false for any corner, so `narrowed` lets
        // the second corner in without it. From then on only corners inside the current span
        // count.
        if (!narrowed || isCounterClockwiseBetween(fromHue, cornerHue, toHue)) {
            narrowed = true;
            // The corner replaces the end that keeps the target enclosed. In degrees, with a first
            // corner at 20 and a target of 100, a corner at 150 becomes `to`, one at 60 then
            // becomes `from`, and one at 200 is passed over.
            if (isCounterClockwiseBetween(fromHue, targetHue, cornerHue)) {
                segment.to = *corner;
                toHue = cornerHue;
            } else {
                segment.from = *corner;
                fromHue = cornerHue;
            }
        }
    }
    return segment;
}

// Luminance is linear in these channels, so a point between two points of equal luminance has that
// luminance too. The whole boundary search relies on this to keep the tone.
Vec3 pointOnSegment(const Vec3 &from, const Vec3 &to, double amount) {
    return {from[0] + (to[0] - from[0]) * amount, from[1] + (to[1] - from[1]) * amount,
            from[2] + (to[2] - from[2]) * amount};
}

// The point between `from` and `to` whose channel `axis` equals `value`.
Vec3 pointWithChannel(const Vec3 &from, const Vec3 &to, int axis, double value) {
    // The ends must differ on `axis`, or this divides by zero; boundaryPointAtHue skips an axis on
    // which they are equal.
    return pointOnSegment(from, to, (value - from[axis]) / (to[axis] - from[axis]));
}

// The gamut boundary at luminance `y` and `targetHue`: narrows the enclosing segment of the
// boundary polygon, channel by channel, between the planes where that channel's 8-bit value
// steps, until the ends lie within one step; answers the middle of what is left.
Vec3 boundaryPointAtHue(double y, double targetHue) {
    Segment segment = enclosingBoundarySegment(y, targetHue);
    double fromHue = hueRadiansOf(segment.from);
    // Each axis goes on with the segment the one before it left, and fromHue stays in step with
    // segment.from throughout.
    for (int axis = 0; axis < 3; ++axis) {
        if (segment.from[axis] == segment.to[axis]) continue;
        const double fromChannel = gammaChannel(segment.from[axis]);
        const double toChannel = gammaChannel(segment.to[axis]);
        double fromStep = 0;
        double toStep = 0;
        // The steps are rounded outwards so that they enclose the segment. Channels from 10.2 up
        // to 20.7 give the steps 9 and 21, which stand for 9.5 and 21.5. A falling channel needs
        // the roundings the other way round.
        if (segment.from[axis] < segment.to[axis]) {
            fromStep = std::floor(fromChannel - 0.5);
            toStep = std::ceil(toChannel - 0.5);
        } else {
            fromStep = std::ceil(fromChannel - 0.5);
            toStep = std::floor(toChannel - 0.5);
        }
        // The widest span, from -1 to 255, is 256 steps, and eight halvings bring it down to 1.
        for (int round = 0; round < 8 && std::abs(toStep - fromStep) > 1; ++round) {
            // The ends may be -1 or 255, which lie outside the table. They are never used as an
            // index: the middle of two steps more than 1 apart lies strictly between them, so
            // within 0..254.
            const double midStep = std::floor((fromStep + toStep) / 2.0);
            const Vec3 mid = pointWithChannel(segment.from, segment.to, axis, kChannelSteps[int(midStep)]);
            const double midHue = hueRadiansOf(mid);
            // The same choice as for the polygon's corners: the half that still holds the target
            // hue is kept.
            if (isCounterClockwiseBetween(fromHue, targetHue, midHue)) {
                segment.to = mid;
                toStep = midStep;
            } else {
                segment.from = mid;
                fromHue = midHue;
                fromStep = midStep;
            }
        }
    }
    return {(segment.from[0] + segment.to[0]) / 2, (segment.from[1] + segment.to[1]) / 2,
            (segment.from[2] + segment.to[2]) / 2};
}

// Inverts the CAM16 forward model for the hue and chroma at the luminance `y`: Newton's
// method on the lightness J, starting from J ≈ 11·√Y. Answers the colour when the request
// is inside the sRGB gamut, none when it is not.
std::optional<Argb> solveInsideGamut(double hueRadians, double chroma, double y) {
    const ViewingConditions &vc = ViewingConditions::standard();
    double j = std::sqrt(y) * 11.0;
    // This and the values below depend only on the hue and the viewing conditions, so they are
    // worked out once; the rounds change nothing but J.
    const double chromaScale = 1 / std::pow(1.64 - std::pow(0.29, vc.backgroundRatio), 0.73);
    const double eccentricity = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = eccentricity * (50000.0 / 13.0) * vc.chromaticInduction * vc.backgroundInduction;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        const double jUnit = j / 100.0;
        // Chroma 0 or J 0 would otherwise lead to a needless or an undefined division. An alpha of
        // 0 makes t and gamma 0, which gives a grey.
        const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jUnit);
        const double t = std::pow(alpha * chromaScale, 1.0 / 0.9);
        const double achromatic = vc.achromaticWhite * std::pow(jUnit, 1.0 / vc.exponent / vc.baseExponent);
        const double p2 = achromatic / vc.backgroundInduction;
        // The length of the vector (a, b) that yields this t at the wanted hue. The cone responses
        // depend on a and b in their turn, and this is that equation solved for the length.
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11 * t * hCos + 108.0 * t * hSin);
        const double a = gamma * hCos;
        const double b = gamma * hSin;
        // Back from the achromatic response and a, b to the three cone responses. With a = b = 0
        // each one is 460 * p2 / 1403, so all are equal.
        const Vec3 cones{decompress((460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0),
                         decompress((460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0),
                         decompress((460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0)};
        const Vec3 linear = multiply(kLinearRgbFromScaledCones, cones);
        // A negative channel lies outside the gamut. Giving up here sends solveHct on to the
        // boundary search.
        if (linear[0] < 0 || linear[1] < 0 || linear[2] < 0) return std::nullopt;
        const auto &k = kLuminanceOfLinearRgb;
        const double luminance = k[0] * linear[0] + k[1] * linear[1] + k[2] * linear[2];
        // The Newton step divides by the luminance, so it has to be positive.
        if (luminance <= 0) return std::nullopt;
        // Done when Y is within 0.002 of the target; the fifth round takes what it has. The upper
        // limit of the channels is tested only now, since an earlier estimate of J may still be
        // too bright. Its slack of 0.01 lets a channel at full strength pass in spite of small
        // errors.
        if (round == kRounds - 1 || std::abs(luminance - y) < 0.002) {
            if (linear[0] > 100.01 || linear[1] > 100.01 || linear[2] > 100.01) return std::nullopt;
            return argbFromLinearRgb(linear);
        }
        // Y grows about as J², so dY/dJ ≈ 2·Y/J.
        j = j - (luminance - y) * j / (2 * luminance);
    }
    return std::nullopt;
}

} // namespace

Argb solveHct(double hue, double chroma, double tone) {
    // The limits are written as negations because a comparison with NaN is false, so a NaN chroma
    // or tone ends up here as well. What passes has a luminance strictly between black and white,
    // as the boundary search needs.
    if (!std::isfinite(hue) || !(chroma >= 0.0001) || !(tone >= 0.0001) || !(tone <= 99.9999))
        return greyOfLstar(std::isnan(tone) ? 0.0 : tone);
    // A hue outside the circle is welcome: 375 counts as 15.
    const double hueRadians = wrapDegrees(hue) / 180 * kPi;
    const double y = yFromLstar(tone);
    if (const std::optional<Argb> inside = solveInsideGamut(hueRadians, chroma, y)) return *inside;
    // The chroma is not passed on: outside the gamut the answer is the boundary colour, whatever
    // the excess was.
    return argbFromLinearRgb(boundaryPointAtHue(y, hueRadians));
}

} // namespace quillet::theme
