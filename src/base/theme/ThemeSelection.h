#pragma once

// What the app view follows from the settings: the theme mode, the locale and the light
// and dark colour schemes. QtCore/QtGui only.

#include "base/theme/ColorScheme.h"
#include "model/AppConfig.h"

#include <QString>

namespace quillet::theme {

struct ThemeSelection {
    ThemeMode mode = ThemeMode::system;
    QString locale;
    ColorScheme light;
    ColorScheme dark;

    // A new selection equal to the current one needs no rebuild of the view.
    friend bool operator==(const ThemeSelection &, const ThemeSelection &) = default;
};

// The seed colour of the settings: `themeColor` when it is not negative, otherwise the
// default 0xFF7469B6; the low 32 bits are the ARGB value.
Argb seedColorOf(const AppConfig &config);

ColorScheme lightColorScheme(const AppConfig &config);
ColorScheme darkColorScheme(const AppConfig &config);

// The selection of the settings; the locale is the effective one (an empty one is "en").
ThemeSelection selectThemeSettings(const AppConfig &config);

} // namespace quillet::theme
