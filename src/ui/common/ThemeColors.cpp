/*
 * A colour role is resolved in two steps: a valid colour published on the application object wins,
 * and the built-in default scheme answers when there is none. Publisher and reader must agree on
 * the property name, so both should take it from schemeRolePropertyName.
 */
#include "ThemeColors.h"

#include "base/theme/ColorScheme.h"

#include <QCoreApplication>
#include <QVariant>

namespace quillet {

QString schemeRoleName(ColorRole role) { return theme::colorRoleName(role); }

QByteArray schemeRolePropertyName(ColorRole role) {
    return QByteArrayLiteral("quillet.color.") + theme::colorRoleName(role).toLatin1();
}

// Lightness runs from 0 to 255: 127 still counts as dark, 128 as light.
bool isDarkPalette(const QPalette &palette) { return palette.color(QPalette::Window).lightness() < 128; }

namespace {

const theme::ColorScheme &defaultScheme(bool dark) {
    // Built on the first fallback and then kept; the light scheme is the pair's first member.
    static const std::pair<theme::ColorScheme, theme::ColorScheme> schemes =
        theme::ColorScheme::lightAndDarkFromSeed(theme::kDefaultSeedColor, SchemeVariant::tonalSpot);
    return dark ? schemes.second : schemes.first;
}

} // namespace

QColor schemeColor(ColorRole role, const QPalette &palette) {
    if (const QCoreApplication *app = QCoreApplication::instance()) {
        const QVariant published = app->property(schemeRolePropertyName(role).constData());
        if (published.isValid() && published.canConvert<QColor>()) {
            const QColor color = published.value<QColor>();
            if (color.isValid()) return color;
        }
    }
    return defaultScheme(isDarkPalette(palette)).color(role);
}

} // namespace quillet
