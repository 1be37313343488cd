#pragma once

#include <QImage>
#include <QString>

namespace quillet {

// BlurHash: a short base-83 text that describes an image by a few cosine components, so a
// blurred placeholder can be drawn from it before the image itself is available.
//
// Layout of the text (every digit is base 83):
//   1 digit   size flag: (componentsX - 1) + (componentsY - 1) * 9
//   1 digit   quantised maximum of the AC components (0 when there are none)
//   4 digits  the DC component (the average colour) as 24-bit sRGB
//   2 digits  per AC component, row by row: three channels quantised to 0..18 each

// The components image items use.
inline constexpr int kBlurHashComponentsX = 4;
inline constexpr int kBlurHashComponentsY = 3;
// Each direction takes 1 to 9 components.
inline constexpr int kBlurHashMaxComponents = 9;

// The component counts a hash announces.
struct BlurHashComponents {
    int x = 0;
    int y = 0;
};

// Computes the hash of `image` from every one of its pixels; alpha is ignored. Callers that
// hash large images scale them down first (see BlurHashWorker.h). Throws ArgumentError for a
// null image or a component count outside 1..9.
QString encodeBlurHash(const QImage &image, int componentsX, int componentsY);

// Checks a hash that came from outside before anything is read from it: only base-83 digits,
// 1 to 9 components each way, exactly 4 + 2 x components characters, and component values a
// hash can hold. Answers the component counts; throws FormatError naming what is wrong.
BlurHashComponents checkBlurHash(const QString &hash);

// Draws the placeholder a hash describes, `width` x `height` pixels, RGBA with full alpha.
// `punch` scales the contrast of the AC components (1 keeps it). Throws FormatError for a bad
// hash (checkBlurHash), ArgumentError for a size below 1 x 1 or a punch that is not positive.
QImage decodeBlurHash(const QString &hash, int width, int height, double punch = 1.0);

} // namespace quillet
