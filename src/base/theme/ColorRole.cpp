/*
 * Translates roles to names and back through a table expanded from the same macro list as the
 * enum, so a role's value is its index and a new list entry extends both.
 */
#include "ColorRole.h"

namespace quillet::theme {

namespace {
#define QUILLET_COLOR_ROLE_NAME(name) #name,
constexpr std::array<const char *, kColorRoleCount> kRoleNames{QUILLET_COLOR_ROLES(QUILLET_COLOR_ROLE_NAME)};
#undef QUILLET_COLOR_ROLE_NAME
} // namespace

const std::array<ColorRole, kColorRoleCount> &allColorRoles() {
    static const auto roles = [] {
        std::array<ColorRole, kColorRoleCount> out{};
        for (std::size_t i = 0; i < kColorRoleCount; ++i) out[i] = ColorRole(i);
        return out;
    }();
    return roles;
}

QString colorRoleName(ColorRole role) {
    const auto index = std::size_t(role);
    // A value cast from outside the enum's range gives a null string.
    return index < kColorRoleCount ? QString::fromLatin1(kRoleNames[index]) : QString();
}

std::optional<ColorRole> colorRoleFromName(QStringView name) {
    // Matching is case-sensitive, so "Primary" finds nothing.
    for (std::size_t i = 0; i < kColorRoleCount; ++i)
        if (name == QLatin1String(kRoleNames[i])) return ColorRole(i);
    return std::nullopt;
}

} // namespace quillet::theme
