#include "ThemeColors.h"

#include <QCoreApplication>
#include <QVariant>

namespace quillet {

QString schemeRoleName(SchemeRole role) {
    switch (role) {
    case SchemeRole::error:
        return QStringLiteral("error");
    case SchemeRole::onError:
        return QStringLiteral("onError");
    case SchemeRole::errorContainer:
        return QStringLiteral("errorContainer");
    case SchemeRole::onErrorContainer:
        return QStringLiteral("onErrorContainer");
    case SchemeRole::secondaryContainer:
        return QStringLiteral("secondaryContainer");
    case SchemeRole::onSecondaryContainer:
        return QStringLiteral("onSecondaryContainer");
    case SchemeRole::inverseSurface:
        return QStringLiteral("inverseSurface");
    case SchemeRole::onInverseSurface:
        return QStringLiteral("onInverseSurface");
    case SchemeRole::inversePrimary:
        return QStringLiteral("inversePrimary");
    case SchemeRole::surfaceContainerLow:
        return QStringLiteral("surfaceContainerLow");
    case SchemeRole::surfaceContainerHigh:
        return QStringLiteral("surfaceContainerHigh");
    case SchemeRole::shadow:
        return QStringLiteral("shadow");
    }
    return {};
}

QByteArray schemeRolePropertyName(SchemeRole role) {
    return QByteArrayLiteral("quillet.color.") + schemeRoleName(role).toLatin1();
}

bool isDarkPalette(const QPalette &palette) { return palette.color(QPalette::Window).lightness() < 128; }

namespace {

// Neutral colours in the spirit of the default scheme, for a theme that publishes none.
QColor fallbackColor(SchemeRole role, const QPalette &palette) {
    const bool dark = isDarkPalette(palette);
    const QColor window = palette.color(QPalette::Window);
    switch (role) {
    case SchemeRole::error:
        return dark ? QColor(0xFFF2B8B5) : QColor(0xFFB3261E);
    case SchemeRole::onError:
        return dark ? QColor(0xFF601410) : QColor(0xFFFFFFFF);
    case SchemeRole::errorContainer:
        return dark ? QColor(0xFF8C1D18) : QColor(0xFFF9DEDC);
    case SchemeRole::onErrorContainer:
        return dark ? QColor(0xFFF9DEDC) : QColor(0xFF410E0B);
    case SchemeRole::secondaryContainer:
        return dark ? QColor(0xFF4A4458) : QColor(0xFFE8DEF8);
    case SchemeRole::onSecondaryContainer:
        return dark ? QColor(0xFFE8DEF8) : QColor(0xFF1D192B);
    case SchemeRole::inverseSurface:
        return dark ? QColor(0xFFE6E1E5) : QColor(0xFF313033);
    case SchemeRole::onInverseSurface:
        return dark ? QColor(0xFF313033) : QColor(0xFFF4EFF4);
    case SchemeRole::inversePrimary:
        return dark ? QColor(0xFF6750A4) : QColor(0xFFD0BCFF);
    case SchemeRole::surfaceContainerLow:
        return dark ? window.lighter(115) : window.lighter(103);
    case SchemeRole::surfaceContainerHigh:
        return dark ? window.lighter(135) : window.darker(104);
    case SchemeRole::shadow:
        return QColor(0xFF000000);
    }
    return window;
}

} // namespace

QColor schemeColor(SchemeRole role, const QPalette &palette) {
    if (const QCoreApplication *app = QCoreApplication::instance()) {
        const QVariant published = app->property(schemeRolePropertyName(role).constData());
        if (published.isValid() && published.canConvert<QColor>()) {
            const QColor color = published.value<QColor>();
            if (color.isValid()) return color;
        }
    }
    return fallbackColor(role, palette);
}

} // namespace quillet
