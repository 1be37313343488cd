#include "ClipColors.h"

#include <cctype>
#include <cmath>

namespace quillet {

Opt<QColor> parseColorText(const QString &text) {
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    if (digits.size() == 3) {
        QString doubled = QStringLiteral("FF");
        for (QChar c : digits) doubled += QString(2, c);
        digits = doubled;
    } else if (digits.size() == 6) {
        digits.prepend(QStringLiteral("FF"));
    } else if (digits.size() != 8) {
        return std::nullopt;
    }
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

QColor contrastTextColor(const QColor &background) {
    constexpr int kAlpha = 0x8A;
    return relativeLuminance(background) >= 0.35 ? QColor(0, 0, 0, kAlpha) : QColor(255, 255, 255, kAlpha);
}

} // namespace quillet
