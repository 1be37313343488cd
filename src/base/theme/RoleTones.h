#pragma once

// The tone of each colour role in a scheme: the role's own tone for the variant and
// brightness, moved where needed so that it keeps its contrast against what it is drawn on
// and its distance from its partner role. QtCore only.

#include "base/theme/ColorRole.h"
#include "base/theme/DynamicScheme.h"

#include <array>
#include <optional>

namespace quillet::theme {

// Answers each role once and remembers it; the scheme must outlive it.
class RoleTones {
public:
    explicit RoleTones(const DynamicScheme &scheme) : m_scheme(scheme) {}

    double tone(ColorRole role);
    Argb argb(ColorRole role);

    // The tone, on a background of `backgroundTone`, that reaches `ratio` or comes as close
    // as it can, lighter or darker as suits the background.
    static double foregroundTone(double backgroundTone, double ratio);

private:
    double adjustedTone(ColorRole role);
    double pairedTone(ColorRole role);
    double backgroundTone(ColorRole role);

    const DynamicScheme &m_scheme;
    std::array<std::optional<double>, kColorRoleCount> m_tones;
};

} // namespace quillet::theme
