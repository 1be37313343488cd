/*
 * Derives the named text styles from a caller's font, changing only pixel size and weight, so the
 * family and other traits such as italics carry over.
 */
#include "TextStyles.h"

namespace quillet::textstyle {

namespace {
QFont sized(QFont base, int pixels, QFont::Weight weight) {
    // A pixel size replaces any point size the base font had.
    base.setPixelSize(pixels);
    base.setWeight(weight);
    return base;
}
} // namespace

QFont headlineSmall(QFont base) { return sized(std::move(base), 24, QFont::Normal); }
QFont titleMedium(QFont base) { return sized(std::move(base), 16, QFont::Medium); }
QFont bodyLarge(QFont base) { return sized(std::move(base), 16, QFont::Normal); }
QFont bodyMedium(QFont base) { return sized(std::move(base), 14, QFont::Normal); }
QFont labelLarge(QFont base) { return sized(std::move(base), 14, QFont::Medium); }

} // namespace quillet::textstyle
