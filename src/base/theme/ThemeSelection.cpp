/*
 * Derives the seed colour, the light and dark schemes and the view's selection from the settings,
 * keeping no state between calls.
 */
#include "ThemeSelection.h"

namespace quillet::theme {

Argb seedColorOf(const AppConfig &config) {
    if (config.themeColor < 0) return kDefaultSeedColor;
    // The mask drops everything above 32 bits: 0x1FF000000 becomes 0xFF000000. The alpha byte is
    // kept as given.
    return Argb(quint64(config.themeColor) & 0xFFFFFFFFu);
}

ColorScheme lightColorScheme(const AppConfig &config) {
    return ColorScheme::fromSeed(seedColorOf(config), config.themeVariant, Brightness::light);
}

ColorScheme darkColorScheme(const AppConfig &config) {
    return ColorScheme::fromSeed(seedColorOf(config), config.themeVariant, Brightness::dark);
}

ThemeSelection selectThemeSettings(const AppConfig &config) {
    auto [light, dark] = ColorScheme::lightAndDarkFromSeed(seedColorOf(config), config.themeVariant);
    return {config.themeMode, config.effectiveLocale(), std::move(light), std::move(dark)};
}

} // namespace quillet::theme
