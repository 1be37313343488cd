#pragma once

// A finished colour scheme: one ARGB colour for every role, generated from a seed colour
// with a scheme variant for light or dark brightness. QtCore/QtGui only.

#include "base/theme/ColorRole.h"
#include "base/theme/ColorSpaces.h"
#include "model/AppConfig.h"
#include "model/Enums.h"

#include <QColor>

#include <array>
#include <utility>

namespace quillet::theme {

enum class Brightness { light, dark };

// The default seed colour of the app: the settings' default theme colour.
inline constexpr Argb kDefaultSeedColor = Argb(kDefaultThemeColor);

struct ColorScheme {
    Argb seed = kDefaultSeedColor;
    SchemeVariant variant = SchemeVariant::tonalSpot;
    Brightness brightness = Brightness::light;
    double contrastLevel = 0.0;
    std::array<Argb, kColorRoleCount> colors{};

    // The scheme of `seed` (its alpha is ignored) at `contrastLevel`, from -1 (reduced) over
    // 0 (standard) to 1 (high).
    static ColorScheme fromSeed(Argb seed, SchemeVariant variant, Brightness brightness, double contrastLevel = 0.0);

    // Both brightnesses at standard contrast; faster than two calls of fromSeed, since the
    // tonal palettes are derived once.
    static std::pair<ColorScheme, ColorScheme> lightAndDarkFromSeed(Argb seed, SchemeVariant variant);

    bool isDark() const { return brightness == Brightness::dark; }
    Argb argb(ColorRole role) const { return colors[std::size_t(role)]; }
    QColor color(ColorRole role) const { return QColor::fromRgba(argb(role)); }

    friend bool operator==(const ColorScheme &, const ColorScheme &) = default;
};

} // namespace quillet::theme
