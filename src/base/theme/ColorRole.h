#pragma once

// The colour roles of a scheme. The names are the ones the app uses everywhere, e.g. in the
// application properties "quillet.color.<name>". QtCore only.

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace quillet::theme {

// clang-format off
#define QUILLET_COLOR_ROLES(X) \
    X(primary) \
    X(onPrimary) \
    X(primaryContainer) \
    X(onPrimaryContainer) \
    X(inversePrimary) \
    X(secondary) \
    X(onSecondary) \
    X(secondaryContainer) \
    X(onSecondaryContainer) \
    X(tertiary) \
    X(onTertiary) \
    X(tertiaryContainer) \
    X(onTertiaryContainer) \
    X(error) \
    X(onError) \
    X(errorContainer) \
    X(onErrorContainer) \
    X(background) \
    X(onBackground) \
    X(surface) \
    X(onSurface) \
    X(surfaceVariant) \
    X(onSurfaceVariant) \
    X(inverseSurface) \
    X(onInverseSurface) \
    X(outline) \
    X(outlineVariant) \
    X(shadow) \
    X(scrim) \
    X(surfaceTint) \
    X(surfaceDim) \
    X(surfaceBright) \
    X(surfaceContainerLowest) \
    X(surfaceContainerLow) \
    X(surfaceContainer) \
    X(surfaceContainerHigh) \
    X(surfaceContainerHighest) \
    X(primaryFixed) \
    X(primaryFixedDim) \
    X(onPrimaryFixed) \
    X(onPrimaryFixedVariant) \
    X(secondaryFixed) \
    X(secondaryFixedDim) \
    X(onSecondaryFixed) \
    X(onSecondaryFixedVariant) \
    X(tertiaryFixed) \
    X(tertiaryFixedDim) \
    X(onTertiaryFixed) \
    X(onTertiaryFixedVariant)
// clang-format on

#define QUILLET_COLOR_ROLE_VALUE(name) name,
enum class ColorRole { QUILLET_COLOR_ROLES(QUILLET_COLOR_ROLE_VALUE) };
#undef QUILLET_COLOR_ROLE_VALUE

#define QUILLET_COLOR_ROLE_ONE(name) +1
inline constexpr std::size_t kColorRoleCount = 0 QUILLET_COLOR_ROLES(QUILLET_COLOR_ROLE_ONE);
#undef QUILLET_COLOR_ROLE_ONE

// Every role, in declaration order.
const std::array<ColorRole, kColorRoleCount> &allColorRoles();

// "onPrimaryContainer"
QString colorRoleName(ColorRole role);
// The role of exactly this name, or none.
std::optional<ColorRole> colorRoleFromName(QStringView name);

} // namespace quillet::theme
