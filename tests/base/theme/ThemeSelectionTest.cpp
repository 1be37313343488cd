// What the app view follows from the settings.

#include "base/theme/ThemeSelection.h"

#include <gtest/gtest.h>

using namespace quillet;
using namespace quillet::theme;

namespace {

// Checks how the settings in an AppConfig turn into a ThemeSelection: mode, locale and a light and
// a dark scheme grown from one seed and variant. The tests derive a config with copyWith, naming
// just the fields that matter, and compare the results by value with schemes built directly from a
// seed. Equality is tested in both directions, because it decides whether a settings change counts
// as a new selection. The last two tests walk through the variants by index.
TEST(ThemeSelection, SeedIsTheThemeColorOrTheDefaultWhenNegative) {
    struct Case {
        qint64 themeColor;
        Argb seed;
    };
    // The sign has to be tested before the value is cut to 32 bits: the low bits of -1 are
    // 0xFFFFFFFF, which would be white instead of the default. 0x12FF00FF00 loses its 0x12 and
    // leaves 0xFF00FF00. Zero is not negative, so it stays 0x00000000 and does not fall back to
    // the default.
    const Case cases[] = {
        {-1, 0xFF7469B6},
        {std::numeric_limits<qint64>::min(), 0xFF7469B6},
        {kDefaultThemeColor, 0xFF7469B6},
        {0xFF4285F4, 0xFF4285F4},
        // Only the low 32 bits are the colour.
        {0x12FF00FF00LL, 0xFF00FF00},
        {0, 0x00000000},
    };
    for (const Case &c : cases) {
        const AppConfig config = AppConfig{}.copyWith({.themeColor = c.themeColor});
        EXPECT_EQ(seedColorOf(config), c.seed) << c.themeColor;
        // The seed must also arrive unchanged in the built scheme, alpha included, as the zero
        // case shows.
        EXPECT_EQ(selectThemeSettings(config).light.seed, c.seed) << c.themeColor;
    }
    // -1 gives exactly the default scheme.
    EXPECT_EQ(lightColorScheme(AppConfig{}.copyWith({.themeColor = -1})),
              ColorScheme::fromSeed(0xFF7469B6, SchemeVariant::tonalSpot, Brightness::light));
}

TEST(ThemeSelection, HoldsModeLocaleAndBothSchemesOfTheSettings) {
    const AppConfig config = AppConfig{}.copyWith({.themeMode = ThemeMode::dark,
                                                   .locale = QStringLiteral("de"),
                                                   .themeColor = 0xFFFF5722,
                                                   .themeVariant = SchemeVariant::vibrant});
    const ThemeSelection selection = selectThemeSettings(config);
    EXPECT_EQ(selection.mode, ThemeMode::dark);
    EXPECT_EQ(selection.locale, QStringLiteral("de"));
    // The expected schemes are built without a contrast argument, so the selection has to use the
    // default contrast as well.
    EXPECT_EQ(selection.light, ColorScheme::fromSeed(0xFFFF5722, SchemeVariant::vibrant, Brightness::light));
    EXPECT_EQ(selection.dark, ColorScheme::fromSeed(0xFFFF5722, SchemeVariant::vibrant, Brightness::dark));
    EXPECT_FALSE(selection.light.isDark());
    EXPECT_TRUE(selection.dark.isDark());
    EXPECT_NE(selection.light.argb(ColorRole::surface), selection.dark.argb(ColorRole::surface));
    // An empty stored locale shows English.
    EXPECT_EQ(selectThemeSettings(AppConfig{}.copyWith({.locale = QString()})).locale, QStringLiteral("en"));
}

// Guards equality from both sides: a selection that differs too easily causes needless rebuilds,
// and one that differs too rarely leaves the view showing old settings.
TEST(ThemeSelection, OnlyChangesOfItsOwnSettingsMakeANewSelection) {
    const AppConfig base;
    const ThemeSelection current = selectThemeSettings(base);
    // Settings the view does not use leave the selection equal: no rebuild.
    EXPECT_EQ(selectThemeSettings(base.copyWith({.enableSync = false, .autoSyncInterval = 0, .smartPaste = true})),
              current);
    // An empty locale and "en" show the same texts.
    EXPECT_EQ(selectThemeSettings(base.copyWith({.locale = QString()})), current);

    // Each of its own settings makes a different selection.
    const ThemeSelection variantChanged =
        selectThemeSettings(base.copyWith({.themeVariant = SchemeVariant::expressive}));
    EXPECT_NE(variantChanged, current);
    // Changing only the variant changes both schemes.
    EXPECT_NE(variantChanged.light, current.light);
    EXPECT_NE(variantChanged.dark, current.dark);
    // A scheme also carries its variant, so unequal schemes alone would not prove that a colour
    // moved; the primary role does.
    EXPECT_NE(variantChanged.light.argb(ColorRole::primary), current.light.argb(ColorRole::primary));
    EXPECT_NE(variantChanged.dark.argb(ColorRole::primary), current.dark.argb(ColorRole::primary));

    // These checks need values other than the defaults in base. Were light to become the default
    // mode, or "fr" the default locale, the selections would be equal and the test would fail.
    EXPECT_NE(selectThemeSettings(base.copyWith({.themeMode = ThemeMode::light})), current);
    EXPECT_NE(selectThemeSettings(base.copyWith({.locale = QStringLiteral("fr")})), current);
    const ThemeSelection colorChanged = selectThemeSettings(base.copyWith({.themeColor = 0xFF00FF00}));
    EXPECT_NE(colorChanged.light, current.light);
    EXPECT_NE(colorChanged.dark, current.dark);
}

TEST(ThemeSelection, BothSchemesAtOnceEqualTheSchemesBuiltOneByOne) {
    // Light and dark share their palettes; sharing must not change a colour.
    for (Argb seed : {0xFF7469B6u, 0xFF6B6B1Fu}) {
        for (std::size_t i = 0; i < enumCount<SchemeVariant>(); ++i) {
            // The cast relies on the enumerators running from 0 to the count minus one without
            // gaps; the same holds for the loop in the next test.
            const auto variant = SchemeVariant(i);
            // Light comes first in the returned pair; swapped halves would fail both comparisons
            // below.
            const auto [light, dark] = ColorScheme::lightAndDarkFromSeed(seed, variant);
            EXPECT_EQ(light, ColorScheme::fromSeed(seed, variant, Brightness::light))
                << enumName(variant).toStdString();
            EXPECT_EQ(dark, ColorScheme::fromSeed(seed, variant, Brightness::dark)) << enumName(variant).toStdString();
        }
    }
}

TEST(ThemeSelection, EveryVariantGivesItsOwnSchemes) {
    QList<ColorScheme> seen;
    for (std::size_t i = 0; i < enumCount<SchemeVariant>(); ++i) {
        // Only the variant is set, so all schemes here share the default seed and brightness, and
        // a difference can come from the variant alone.
        const ColorScheme scheme = lightColorScheme(AppConfig{}.copyWith({.themeVariant = SchemeVariant(i)}));
        EXPECT_EQ(scheme.variant, SchemeVariant(i));
        // Each scheme is compared with all earlier ones, so two variants that map to the same
        // scheme are caught wherever they stand in the enum.
        EXPECT_FALSE(seen.contains(scheme)) << enumName(SchemeVariant(i)).toStdString();
        seen.append(scheme);
    }
}

} // namespace
