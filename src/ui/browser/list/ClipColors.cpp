/*
 * Reads colours out of clip text and picks a text colour that stays legible on them. Parsing
 * normalises each accepted form to eight alpha-first digits. The contrast functions build on one
 * another: luminance feeds the ratio, and since both ignore alpha, translucent colours must be
 * flattened first.
 */
#include "ClipColors.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace quillet {

Opt<QColor> parseColorText(const QString &text) {
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    if (digits.size() == 3) {
        QString doubled = QStringLiteral("FF");
        // "1AF" becomes "FF11AAFF".
        for (QChar c : digits) doubled += QString(2, c);
        digits = doubled;
    } else if (digits.size() == 6) {
        digits.prepend(QStringLiteral("FF"));
    } else if (digits.size() != 8) {
        return std::nullopt;
    }
    // Checked before the conversion because toUInt takes more than bare digits: in base 16 it
    // would read the eight characters "0x123456" as a number.
    for (QChar c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 0x7f) return std::nullopt;
    bool ok = false;
    const uint argb = digits.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return QColor::fromRgba(argb);
}

Opt<QColor> parseColorClip(const ClipboardItem &item) {
    if (item.textCategory != TextCategory::color || !item.text) return std::nullopt;
    return parseColorText(*item.text);
}

double relativeLuminance(const QColor &color) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor &a, const QColor &b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The lighter colour goes on top, so argument order does not matter; black and white give 1.05
    // / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor shownOver(const QColor &color, const QColor &behind) {
    const QColor top = color.toRgb();
    const QColor under = behind.toRgb();
    const double alpha = top.alphaF();
    const auto mix = [alpha](double t, double u) { return t * alpha + u * (1 - alpha); };
    return QColor::fromRgbF(float(mix(top.redF(), under.redF())), float(mix(top.greenF(), under.greenF())),
                            float(mix(top.blueF(), under.blueF())));
}

QColor contrastTextColor(const QColor &background) {
    constexpr int kAlpha = 0x8A;
    constexpr double kReadable = 4.5;
    const QColor opaque = shownOver(background, Qt::white);
    const QColor muted = relativeLuminance(opaque) >= 0.35 ? QColor(0, 0, 0, kAlpha) : QColor(255, 255, 255, kAlpha);
    // The muted text is blended before it is measured, as its alpha would otherwise be ignored. On
    // white, black at 0x8A blends to a grey of about 4.6:1 and is kept.
    if (contrastRatio(shownOver(muted, opaque), opaque) >= kReadable) return muted;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // Pure red (luminance 0.2126) ends here: muted white reaches only about 1.8:1, and opaque
    // black at 5.25:1 beats white at 4:1.
    return contrastRatio(black, opaque) >= contrastRatio(white, opaque) ? black : white;
}

} // namespace quillet
