/*
 * Encodes an image as a short base-83 string of cosine components and paints a blurred placeholder
 * from such a string. The string holds one digit for the component counts, one for the AC maximum,
 * four for the average colour (DC) and two for each further (AC) component, so 4 x 3 components
 * take 4 + 2 * 12 = 28 characters. Encoding and decoding both calculate in linear light and share
 * the digit, level and cosine tables. Decoding runs checkBlurHash first, because the digit reader
 * does no checks of its own.
 */
#include "clipboard/blurhash/BlurHash.h"

#include "model/Errors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace quillet {

namespace {

constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz#$%*+,-.:;=?@[]^_{|}~";
constexpr int kBase = 83;
// sizeof also counts the terminating zero of the literal, hence the minus one.
static_assert(sizeof(kDigits) - 1 == kBase);

// Three quantised channels of 0..18 make an AC value of at most 18 * 19 * 19 + 18 * 19 + 18.
constexpr int kAcSteps = 19;
// This is 6858, while two base-83 digits reach 6888, so some digit pairs are invalid and
// checkBlurHash has to look for them.
constexpr int kMaxAcValue = kAcSteps * kAcSteps * kAcSteps - 1;
// Four digits reach 47458320, far above this 24-bit limit, so the average colour needs a range
// check too.
constexpr int kMaxDcValue = 0xFFFFFF;
// The maximum AC value is stored as (max * 166 - 0.5) rounded down, 0..82.
constexpr double kMaxAcScale = 166.0;

using Rgb = std::array<double, 3>;

// The value of each digit, -1 for a character outside the alphabet; ASCII only.
const std::array<int, 128> &digitValues() {
    // Built once, on first use; initialising a local static is thread-safe.
    static const std::array<int, 128> values = [] {
        std::array<int, 128> table{};
        table.fill(-1);
        for (int i = 0; i < kBase; ++i) table[static_cast<unsigned char>(kDigits[i])] = i;
        return table;
    }();
    return values;
}

// Writes exactly `length` digits, highest first, padded with "0"; a value too large for them would
// lose its upper digits. 100 in two digits: 100 / 83 = 1 gives "1", 100 % 83 = 17 gives "H", so
// "1H" is appended.
void appendBase83(QString &out, int value, int length) {
    int divisor = 1;
    for (int i = 1; i < length; ++i) divisor *= kBase;
    for (int i = 0; i < length; ++i) {
        out += QLatin1Char(kDigits[(value / divisor) % kBase]);
        divisor /= kBase;
    }
}

// The hash must have been checked: every character is a digit.
int readBase83(const QString &hash, qsizetype from, qsizetype length) {
    // At most four digits are read at once, so the value fits an int. "1H" reads back as 1 * 83 +
    // 17 = 100.
    int value = 0;
    for (qsizetype i = from; i < from + length; ++i) value = value * kBase + digitValues()[hash[i].unicode()];
    return value;
}

// The sRGB curve for a level of 0..255: a straight line for dark values, a power curve above.
double srgbToLinear(int channel) {
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The linear value of each 8-bit sRGB level.
const std::array<double, 256> &linearLevels() {
    // Computed once, so that encoding does a table lookup per channel and not a power function.
    static const std::array<double, 256> levels = [] {
        std::array<double, 256> table{};
        for (int i = 0; i < 256; ++i) table[i] = srgbToLinear(i);
        return table;
    }();
    return levels;
}

int linearToSrgb(double value) {
    // Sums of cosines can go below 0 or above 1; without the clamp the result would not fit 8
    // bits.
    const double v = std::clamp(value, 0.0, 1.0);
    const double level = v <= 0.0031308 ? v * 12.92 * 255 + 0.5 : (1.055 * std::pow(v, 1 / 2.4) - 0.055) * 255 + 0.5;
    return static_cast<int>(level); // 0.5 was added: this rounds to nearest
}

// Works on the magnitude and puts the sign back: a root of a negative number would be NaN, and a
// square would lose the sign.
double signPow(double value, double exponent) { return std::copysign(std::pow(std::abs(value), exponent), value); }

// cos(pi * component * position / size) for every component below `components` and every
// position below `size`, component-major.
std::vector<double> cosineTable(int components, int size) {
    // Component 0 is 1 at every position. Precomputing the rest leaves only multiplications in the
    // pixel loops.
    std::vector<double> table(static_cast<size_t>(components) * size);
    for (int c = 0; c < components; ++c)
        for (int p = 0; p < size; ++p)
            table[static_cast<size_t>(c) * size + p] = std::cos(std::numbers::pi * c * p / size);
    return table;
}

void checkComponentCount(int count, const char *direction) {
    if (count < 1 || count > kBlurHashMaxComponents)
        throw ArgumentError(QStringLiteral("A blur hash takes 1 to %1 %2 components, not %3")
                                .arg(kBlurHashMaxComponents)
                                .arg(QLatin1String(direction))
                                .arg(count));
}

// Packs the channels as 0xRRGGBB; white gives 16777215, the largest allowed value.
int encodeDc(const Rgb &colour) {
    return (linearToSrgb(colour[0]) << 16) + (linearToSrgb(colour[1]) << 8) + linearToSrgb(colour[2]);
}

int encodeAc(const Rgb &colour, double maximum) {
    int value = 0;
    for (double channel : colour) {
        // The square root gives small values finer steps, and 9 stands for zero. A quarter of the
        // maximum gives 0.5 * 9 + 9.5 = 14, the negative maximum gives 0.5, so 0.
        const double step = std::floor(signPow(channel / maximum, 0.5) * 9 + 9.5);
        // The clamp is needed because the maximum passed in is rounded and can be a little smaller
        // than the largest channel. A step of 19 would spill into the neighbouring channel.
        value = value * kAcSteps + static_cast<int>(std::clamp(step, 0.0, 18.0));
    }
    return value;
}

Rgb decodeDc(int value) {
    return {linearLevels()[(value >> 16) & 0xFF], linearLevels()[(value >> 8) & 0xFF], linearLevels()[value & 0xFF]};
}

Rgb decodeAc(int value, double maximum) {
    // Undoes the base-19 packing: 3429 = 9 * 361 + 9 * 19 + 9 splits into 9, 9, 9, which is no
    // change in any channel.
    const int steps[3] = {value / (kAcSteps * kAcSteps), (value / kAcSteps) % kAcSteps, value % kAcSteps};
    Rgb colour{};
    // The square undoes the root taken in encodeAc, so step 14 gives (5 / 9)², about 0.31 of the
    // maximum, for an original 0.25.
    for (int c = 0; c < 3; ++c) colour[c] = signPow((steps[c] - 9) / 9.0, 2.0) * maximum;
    return colour;
}

} // namespace

QString encodeBlurHash(const QImage &image, int componentsX, int componentsY) {
    checkComponentCount(componentsX, "horizontal");
    checkComponentCount(componentsY, "vertical");
    if (image.isNull()) throw ArgumentError(QStringLiteral("A blur hash needs an image with pixels"));

    // Non-premultiplied, so the colour of a translucent pixel is its own; alpha is not used.
    const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888);
    const int width = pixels.width();
    const int height = pixels.height();
    // One table per axis is enough, as each basis function is a product of a horizontal and a
    // vertical cosine.
    const std::vector<double> cosX = cosineTable(componentsX, width);
    const std::vector<double> cosY = cosineTable(componentsY, height);
    const auto &linear = linearLevels();

    // factor(i, j) = normalisation / (width * height) * sum over the pixels of
    // cos(pi * i * x / width) * cos(pi * j * y / height) * linear colour, with normalisation
    // 1 for the DC component and 2 for the others.
    std::vector<Rgb> factors(static_cast<size_t>(componentsX) * componentsY, Rgb{});
    for (int y = 0; y < height; ++y) {
        // Fetched for each row, so no assumption is made about how the rows lie in memory.
        const uchar *row = pixels.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const Rgb colour{linear[row[4 * x]], linear[row[4 * x + 1]], linear[row[4 * x + 2]]};
            // The work grows with pixels times components, so a large image is costly to encode.
            for (int j = 0; j < componentsY; ++j) {
                const double basisY = cosY[static_cast<size_t>(j) * height + y];
                for (int i = 0; i < componentsX; ++i) {
                    const double basis = cosX[static_cast<size_t>(i) * width + x] * basisY;
                    Rgb &factor = factors[static_cast<size_t>(j) * componentsX + i];
                    for (int c = 0; c < 3; ++c) factor[c] += basis * colour[c];
                }
            }
        }
    }
    const double pixelCount = static_cast<double>(width) * height;
    for (size_t k = 0; k < factors.size(); ++k) {
        const double scale = (k == 0 ? 1.0 : 2.0) / pixelCount;
        for (double &channel : factors[k]) channel *= scale;
    }

    QString hash;
    hash.reserve(4 + 2 * static_cast<qsizetype>(factors.size()));
    // 4 x 3 components give 3 + 2 * 9 = 21, the digit "L".
    appendBase83(hash, (componentsX - 1) + (componentsY - 1) * 9, 1);

    double maximum = 1;
    if (factors.size() > 1) {
        double actualMaximum = 0;
        for (size_t k = 1; k < factors.size(); ++k)
            for (double channel : factors[k]) actualMaximum = std::max(actualMaximum, std::abs(channel));
        // A largest channel of 0.2 gives 0.2 * 166 - 0.5 = 32.7, so 32 is stored and 33 / 166,
        // about 0.199, is used below. Encoding with the rounded maximum matches what the decoder
        // will calculate. For an all-zero result the clamp gives 0 and the maximum is 1 / 166, so
        // encodeAc does not divide by zero.
        const int quantised = static_cast<int>(std::clamp(std::floor(actualMaximum * kMaxAcScale - 0.5), 0.0, 82.0));
        maximum = (quantised + 1) / kMaxAcScale;
        appendBase83(hash, quantised, 1);
    } else {
        // The digit is written even without AC components, so the average colour still starts at
        // position 2.
        appendBase83(hash, 0, 1);
    }

    appendBase83(hash, encodeDc(factors[0]), 4);
    // The order is row by row, the horizontal component running fastest; the decoder indexes its
    // colours the same way.
    for (size_t k = 1; k < factors.size(); ++k) appendBase83(hash, encodeAc(factors[k], maximum), 2);
    return hash;
}

// The order of the checks matters: the digits are checked before any is read, and the lengths
// before the positions that depend on them.
BlurHashComponents checkBlurHash(const QString &hash) {
    for (qsizetype i = 0; i < hash.size(); ++i) {
        const char16_t unit = hash[i].unicode();
        // The range test comes first, as the digit table has only 128 entries.
        if (unit >= 128 || digitValues()[unit] < 0)
            throw FormatError(
                QStringLiteral("The blur hash has a character outside its alphabet at position %1").arg(i));
    }
    // Six characters are the size digit, the maximum and the average colour, the whole of a 1 x 1
    // hash.
    if (hash.size() < 6)
        throw FormatError(
            QStringLiteral("The blur hash is too short: %1 characters, at least 6 are needed").arg(hash.size()));

    const int sizeFlag = readBase83(hash, 0, 1);
    // Reverses the encoder's packing: 21 gives 21 % 9 + 1 = 4 across and 21 / 9 + 1 = 3 down.
    const BlurHashComponents components{sizeFlag % 9 + 1, sizeFlag / 9 + 1};
    // Only the vertical count is tested: the remainder keeps the horizontal one within 9, while
    // the highest digit, 82, would give 10 down.
    if (components.y > kBlurHashMaxComponents)
        throw FormatError(QStringLiteral("The blur hash asks for %1 vertical components; 1 to %2 are allowed")
                              .arg(components.y)
                              .arg(kBlurHashMaxComponents));
    const qsizetype expectedLength = 4 + 2 * components.x * components.y;
    if (hash.size() != expectedLength)
        throw FormatError(QStringLiteral("The blur hash has %1 characters; %2 x %3 components need %4")
                              .arg(hash.size())
                              .arg(components.x)
                              .arg(components.y)
                              .arg(expectedLength));

    if (readBase83(hash, 2, 4) > kMaxDcValue)
        throw FormatError(QStringLiteral("The blur hash's average colour is out of range"));
    // Component k starts at 4 + 2 * k, so the first AC component is at position 6. "~~" reads as
    // 6888 and is refused.
    for (int k = 1; k < components.x * components.y; ++k)
        if (readBase83(hash, 4 + 2 * k, 2) > kMaxAcValue)
            throw FormatError(QStringLiteral("The blur hash's component %1 is out of range").arg(k));
    return components;
}

QImage decodeBlurHash(const QString &hash, int width, int height, double punch) {
    if (width < 1 || height < 1)
        throw ArgumentError(
            QStringLiteral("A blur hash placeholder needs at least 1 x 1 pixels, not %1 x %2").arg(width).arg(height));
    // Written as a negation so that NaN is refused as well.
    if (!(punch > 0)) throw ArgumentError(QStringLiteral("A blur hash's punch must be positive"));
    const BlurHashComponents components = checkBlurHash(hash);

    // The same formula as in the encoder. Punch scales only the AC components, so it changes the
    // contrast around the average colour and not that colour itself.
    const double maximum = (readBase83(hash, 1, 1) + 1) / kMaxAcScale * punch;
    std::vector<Rgb> colours(static_cast<size_t>(components.x) * components.y);
    colours[0] = decodeDc(readBase83(hash, 2, 4));
    for (size_t k = 1; k < colours.size(); ++k)
        colours[k] = decodeAc(readBase83(hash, 4 + 2 * static_cast<qsizetype>(k), 2), maximum);

    const std::vector<double> cosX = cosineTable(components.x, width);
    const std::vector<double> cosY = cosineTable(components.y, height);
    QImage image(width, height, QImage::Format_RGBA8888);
    // QImage is null when its memory could not be allocated; writing to its rows would then be
    // invalid.
    if (image.isNull())
        throw ArgumentError(
            QStringLiteral("A blur hash placeholder of %1 x %2 pixels is too large").arg(width).arg(height));
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Summed in linear light and converted once at the end. The DC component has a basis
            // of 1 everywhere, so each pixel starts from the average colour.
            Rgb pixel{};
            for (int j = 0; j < components.y; ++j) {
                const double basisY = cosY[static_cast<size_t>(j) * height + y];
                for (int i = 0; i < components.x; ++i) {
                    const double basis = cosX[static_cast<size_t>(i) * width + x] * basisY;
                    const Rgb &colour = colours[static_cast<size_t>(j) * components.x + i];
                    for (int c = 0; c < 3; ++c) pixel[c] += colour[c] * basis;
                }
            }
            for (int c = 0; c < 3; ++c) row[4 * x + c] = static_cast<uchar>(linearToSrgb(pixel[c]));
            // The hash stores no alpha, so the placeholder is opaque throughout.
            row[4 * x + 3] = 255;
        }
    }
    return image;
}

} // namespace quillet
