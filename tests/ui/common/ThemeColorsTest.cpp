// The colours the views draw with: every role of the current scheme by its role, and the
// default scheme's roles before any theme is published.

#include "ui/common/ThemeColors.h"
#include "base/theme/ColorScheme.h"
#include "base/theme/ThemeStyle.h"
#include "support/AppliedTheme.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace quillet {
namespace {

// The theme helper is a member, so it is made before each test and destroyed after it, even when
// an assertion ends the test early.
class ThemeColorsTest : public ::testing::Test {
private:
    testsupport::AppliedTheme m_theme;
};

TEST_F(ThemeColorsTest, EveryRoleIsTheCurrentSchemesColour) {
    for (const auto brightness : {theme::Brightness::light, theme::Brightness::dark}) {
        // A seed and variant of its own, so colours from a fallback scheme would not pass for the
        // applied one.
        const theme::ColorScheme scheme = theme::ColorScheme::fromSeed(0xFF4285F4, SchemeVariant::vibrant, brightness);
        theme::applyTheme(*qApp, scheme);
        for (ColorRole role : theme::allColorRoles())
            EXPECT_EQ(schemeColor(role, QApplication::palette()), scheme.color(role))
                << schemeRoleName(role).toStdString() << (scheme.isDark() ? " dark" : " light");
    }
}

// Applies no theme, so schemeColor has just the palette to go by: a white window gives the default
// light scheme, a window of 0x20 grey the dark one. The same role is asked with both palettes, so
// the answer must depend on the argument and not on the application's own palette.
TEST_F(ThemeColorsTest, WithoutAPublishedThemeTheDefaultSchemeOfThePalettesBrightness) {
    const auto [light, dark] =
        theme::ColorScheme::lightAndDarkFromSeed(theme::kDefaultSeedColor, SchemeVariant::tonalSpot);
    QPalette lightPalette;
    lightPalette.setColor(QPalette::Window, Qt::white);
    QPalette darkPalette;
    darkPalette.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    for (ColorRole role : {ColorRole::outlineVariant, ColorRole::primaryContainer, ColorRole::onPrimaryContainer,
                           ColorRole::tertiaryContainer, ColorRole::surfaceContainerLow}) {
        SCOPED_TRACE(schemeRoleName(role).toStdString());
        EXPECT_EQ(schemeColor(role, lightPalette), light.color(role));
        EXPECT_EQ(schemeColor(role, darkPalette), dark.color(role));
    }
}

} // namespace
} // namespace quillet
