/*
 * Works out the tone and colour of a role from a table of rules, one rule for each role, built
 * once and shared by every scheme. A request first looks in the object's own store; on a miss the
 * role's rule sends it either down the path for a single role or down the one that settles two
 * partner roles together and stores both. Either path may need the tone of what the role is drawn
 * on, which comes back through the same lookup, so the backdrops in the rules must not form a
 * cycle. Whatever depends on the scheme is read at lookup, through functions the rules point to
 * and through the contrast level.
 */
#include "RoleTones.h"

#include "base/theme/Contrast.h"

#include <algorithm>
#include <cmath>

namespace quillet::theme {

namespace {

using R = ColorRole;
using P = PaletteKind;

// A value for each contrast level: reduced (-1), standard (0), medium (0.5) and high (1),
// linear in between.
struct ContrastCurve {
    // The rules use these values as contrast ratios, the surface functions use them as tones. As a
    // ratio, 1 is what two equal tones have, so a default curve demands nothing.
    double reduced = 1;
    double standard = 1;
    double medium = 1;
    double high = 1;

    // Levels beyond -1 and 1 are held at the end values. For the curve 4.5, 7, 11, 21 a level of
    // -0.5 gives 5.75, 0.25 gives 9 and 0.75 gives 16.
    double at(double level) const {
        const auto lerp = [](double from, double to, double amount) { return (1.0 - amount) * from + amount * to; };
        if (level <= -1.0) return reduced;
        if (level < 0.0) return lerp(reduced, standard, (level - (-1)) / 1);
        if (level < 0.5) return lerp(standard, medium, (level - 0) / 0.5);
        if (level < 1.0) return lerp(medium, high, (level - 0.5) / 0.5);
        return high;
    }
};

// Which of two paired roles sits nearer the background: the first one, or the lighter one
// (the first in a light scheme, the second in a dark one).
enum class Nearer { first, lighter };

// Two roles that keep at least `delta` tones apart, the farther one farther from the
// background. With `stayTogether`, a farther role that lands in the muddy middle (50..60)
// takes the nearer one along out of it.
struct TonePair {
    // Both partners' rules must name the same pair in the same order, since whichever role is
    // asked for first settles the tones of both.
    ColorRole first;
    ColorRole second;
    Nearer nearer = Nearer::first;
    bool stayTogether = false;
    double delta = 10;
};

struct Tones {
    double light = 0;
    double dark = 0;
};

using ToneFunction = double (*)(const DynamicScheme &);

// A role's own tone before any contrast adjustment.
struct ToneRule {
    Tones usual{};
    // Left empty, a monochrome scheme takes the usual tones.
    std::optional<Tones> monochrome{};
    ToneFunction followingSeed = nullptr; // fidelity and content, where given
    ToneFunction byContrast = nullptr;    // replaces the rest where given

    // The first source that applies wins, so the order of the tests matters. For primaryContainer
    // in a light scheme this gives the seed's tone when the scheme follows its seed closely,
    // otherwise 25 when it is monochrome and 90 when it is not.
    double at(const DynamicScheme &s) const {
        if (byContrast) return byContrast(s);
        if (followingSeed && s.followsSeedClosely()) return followingSeed(s);
        const Tones &tones = monochrome && s.isMonochrome() ? *monochrome : usual;
        return s.isDark() ? tones.dark : tones.light;
    }
};

// What a role is drawn on: nothing (no contrast rule), the highest surface of the scheme,
// or another role.
struct Backdrop {
    enum class Kind { none, highestSurface, role };
    Kind kind = Kind::none;
    // Read only when the kind is `role`.
    ColorRole role = ColorRole::surface;
};

// Stands for surfaceBright in dark schemes and surfaceDim in light ones, not for the role
// surfaceContainerHighest; backgroundTone makes the choice.
constexpr Backdrop kOnHighestSurface{Backdrop::Kind::highestSurface};
constexpr Backdrop on(ColorRole role) { return {Backdrop::Kind::role, role}; }

// The builders below name only the fields they need, so the defaults carry meaning: a rule with
// neither background nor pair keeps its own tone, and its contrast curve is not read.
struct RoleRule {
    PaletteKind palette = PaletteKind::neutral;
    ToneRule tone{};
    // Backgrounds stay out of the muddy middle tones.
    bool isBackground = false;
    Backdrop background{};
    // For text on two backgrounds (the fixed roles): a tone that suits both.
    std::optional<ColorRole> secondBackground{};
    ContrastCurve contrast{};
    // When set, pairedTone settles the role. It keeps out of the range 50..60 by its own steps and
    // reads neither `isBackground` nor `secondBackground`.
    std::optional<TonePair> pair{};
};

// The tone of the palette nearest to `tone`, in whole steps towards darker or lighter
// tones, whose chroma comes close to the palette's; for containers of vivid seeds, whose
// usual tone could not hold the seed's chroma.
double toneHoldingChroma(double hue, double chroma, double tone, bool towardsDarker) {
    double answer = tone;
    // The colour made can have less chroma than was asked for, because sRGB cannot show every
    // chroma at every tone. That shortfall is what the search tries to close.
    Hct closest = Hct::from(hue, chroma, tone);
    if (closest.chroma() >= chroma) return answer;
    double peak = closest.chroma();
    // Each round moves one tone and asks again for the full chroma. The answer is the last tone
    // tried, while `closest` only decides whether the loop goes on.
    while (closest.chroma() < chroma) {
        answer += towardsDarker ? -1.0 : 1.0;
        const Hct candidate = Hct::from(hue, chroma, answer);
        // The chroma a hue can show rises towards one tone and falls beyond it. Once a candidate
        // drops below the best so far, further steps would only lose more; this also ends the
        // search when the wanted chroma exists at no tone.
        if (peak > candidate.chroma()) break;
        // Close enough: waiting for an exact match could step past a good tone.
        if (std::abs(candidate.chroma() - chroma) < 0.4) break;
        if (std::abs(candidate.chroma() - chroma) < std::abs(closest.chroma() - chroma)) closest = candidate;
        peak = std::max(peak, candidate.chroma());
    }
    return answer;
}

double seedTone(const DynamicScheme &s) { return s.seed().tone(); }

double secondaryContainerFollowingSeed(const DynamicScheme &s) {
    const TonalPalette &palette = s.palettes().secondary;
    // The search runs from the usual container tone towards the middle: upwards from 30 in dark
    // schemes, downwards from 90 in light ones.
    return toneHoldingChroma(palette.hue(), palette.chroma(), s.isDark() ? 30 : 90, !s.isDark());
}

double tertiaryContainerFollowingSeed(const DynamicScheme &s) {
    // The colour may be moved to another tone on the way, so the tone is read back from the result
    // instead of reusing the seed's.
    return withoutDislikedTone(s.palettes().tertiary.hctAt(s.seed().tone())).tone();
}

// Declared ahead for the functions below, which look up a container's rule when they are called.
// buildRule only stores their addresses, so they do not enter the table while it is being built.
const RoleRule &ruleOf(ColorRole role);

double onPrimaryContainerFollowingSeed(const DynamicScheme &s) {
    // Starts from the container's tone before any contrast adjustment. adjustedTone later checks
    // the result against the container's final tone and moves it again if the ratio is missed.
    return RoleTones::foregroundTone(ruleOf(R::primaryContainer).tone.at(s), 4.5);
}
double onSecondaryContainerFollowingSeed(const DynamicScheme &s) {
    return RoleTones::foregroundTone(ruleOf(R::secondaryContainer).tone.at(s), 4.5);
}
double onTertiaryContainerFollowingSeed(const DynamicScheme &s) {
    return RoleTones::foregroundTone(ruleOf(R::tertiaryContainer).tone.at(s), 4.5);
}

// The surface tones that move with the contrast level.
double surfaceDimTone(const DynamicScheme &s) {
    // In this and the other surface curves the first two values are equal, so reduced contrast
    // leaves the surfaces at their standard tones.
    return s.isDark() ? 6 : ContrastCurve{87, 87, 80, 75}.at(s.contrastLevel());
}
double surfaceBrightTone(const DynamicScheme &s) {
    return s.isDark() ? ContrastCurve{24, 24, 29, 34}.at(s.contrastLevel()) : 98;
}
double surfaceContainerLowestTone(const DynamicScheme &s) {
    return s.isDark() ? ContrastCurve{4, 4, 2, 0}.at(s.contrastLevel()) : 100;
}
double surfaceContainerLowTone(const DynamicScheme &s) {
    return (s.isDark() ? ContrastCurve{10, 10, 11, 12} : ContrastCurve{96, 96, 96, 95}).at(s.contrastLevel());
}
double surfaceContainerTone(const DynamicScheme &s) {
    // At level 0.25, halfway from standard to medium, this gives 14 in a dark scheme and 93 in a
    // light one.
    return (s.isDark() ? ContrastCurve{12, 12, 16, 20} : ContrastCurve{94, 94, 92, 90}).at(s.contrastLevel());
}
double surfaceContainerHighTone(const DynamicScheme &s) {
    return (s.isDark() ? ContrastCurve{17, 17, 21, 25} : ContrastCurve{92, 92, 88, 85}).at(s.contrastLevel());
}
double surfaceContainerHighestTone(const DynamicScheme &s) {
    return (s.isDark() ? ContrastCurve{22, 22, 26, 30} : ContrastCurve{90, 90, 84, 80}).at(s.contrastLevel());
}

// Contrast curves shared by many roles.
constexpr ContrastCurve kTextCurve{4.5, 7, 11, 21};
constexpr ContrastCurve kContainerTextCurve{3, 4.5, 7, 11};
// Medium and high are both 7, so accents ask for no more contrast above level 0.5.
constexpr ContrastCurve kAccentCurve{3, 4.5, 7, 7};
// At the standard level any tone meets a ratio of 1, so contrast alone does not move a container
// there. At level 0.25 the curve already asks for 2.
constexpr ContrastCurve kContainerCurve{1, 1, 3, 4.5};

// An accent and its container on the highest surface, ten tones apart.
RoleRule accent(PaletteKind palette, ColorRole container, ColorRole self, ToneRule tone) {
    // The container comes first in the pair and so counts as the nearer role; the accent is the
    // one pushed away when the two are too close. container() must keep this order.
    return {.palette = palette,
            .tone = tone,
            .isBackground = true,
            .background = kOnHighestSurface,
            .contrast = kAccentCurve,
            .pair = TonePair{container, self}};
}
RoleRule container(PaletteKind palette, ColorRole self, ColorRole accentRole, ToneRule tone) {
    return {.palette = palette,
            .tone = tone,
            .isBackground = true,
            .background = kOnHighestSurface,
            .contrast = kContainerCurve,
            .pair = TonePair{self, accentRole}};
}
// Text and icons on another role.
RoleRule onRole(PaletteKind palette, ColorRole backdrop, ToneRule tone, ContrastCurve curve = kTextCurve) {
    // With the default curve the high level asks for 21, the ratio of black on white. On other
    // backgrounds foregroundTone settles for the closest it can reach.
    return {.palette = palette, .tone = tone, .background = on(backdrop), .contrast = curve};
}
// A fixed role (the same in light and dark schemes) and its dim partner.
RoleRule fixedRole(PaletteKind palette, ColorRole fixed, ColorRole dim, ToneRule tone) {
    // The lighter `fixed` role is the nearer one in light schemes and `dim` in dark ones, so the
    // order of the two tones stays the same in both: `fixed` lighter, `dim` darker.
    return {.palette = palette,
            .tone = tone,
            .isBackground = true,
            .background = kOnHighestSurface,
            .contrast = kContainerCurve,
            .pair = TonePair{fixed, dim, Nearer::lighter, true}};
}
RoleRule onFixed(PaletteKind palette, ColorRole dim, ColorRole fixed, ToneRule tone, ContrastCurve curve) {
    // The dim role is the main background and the plain fixed one the second; adjustedTone tests
    // the text against both.
    return {.palette = palette, .tone = tone, .background = on(dim), .secondBackground = fixed, .contrast = curve};
}
RoleRule surfaceRole(PaletteKind palette, ToneRule tone) {
    // With no background set, adjustedTone returns the rule's tone untouched. These roles are what
    // others are measured against, so this also ends the chain of lookups.
    return {.palette = palette, .tone = tone, .isBackground = true};
}
RoleRule onSurfaces(PaletteKind palette, Tones tones, ContrastCurve curve) {
    return {.palette = palette, .tone = {tones}, .background = kOnHighestSurface, .contrast = curve};
}
ToneRule same(double tone) { return {{tone, tone}}; }
// The same tone in light and dark, with another one in monochrome schemes.
ToneRule fixedTones(double usual, double monochrome) { return {{usual, usual}, Tones{monochrome, monochrome}}; }

// The switch has no default, so a compiler can warn when a role is added without a rule. `usual`
// and monochrome tones are given as light, then dark.
RoleRule buildRule(ColorRole role) {
    switch (role) {
    case R::primary:
        return accent(P::primary, R::primaryContainer, R::primary, {{40, 80}, Tones{0, 100}});
    case R::onPrimary:
        return onRole(P::primary, R::primary, {{100, 20}, Tones{90, 10}});
    case R::primaryContainer:
        return container(P::primary, R::primaryContainer, R::primary, {{90, 30}, Tones{25, 85}, &seedTone});
    case R::onPrimaryContainer:
        return onRole(P::primary, R::primaryContainer, {{30, 90}, Tones{100, 0}, &onPrimaryContainerFollowingSeed},
                      kContainerTextCurve);
    case R::inversePrimary:
        // The inverse surface is dark in light schemes and light in dark ones, so the tones here
        // run opposite to those of primary.
        return onRole(P::primary, R::inverseSurface, {{80, 40}}, kAccentCurve);

    case R::secondary:
        return accent(P::secondary, R::secondaryContainer, R::secondary, {{40, 80}});
    case R::onSecondary:
        return onRole(P::secondary, R::secondary, {{100, 20}, Tones{100, 10}});
    case R::secondaryContainer:
        return container(P::secondary, R::secondaryContainer, R::secondary,
                         {{90, 30}, Tones{85, 30}, &secondaryContainerFollowingSeed});
    case R::onSecondaryContainer:
        return onRole(P::secondary, R::secondaryContainer,
                      {{30, 90}, Tones{10, 90}, &onSecondaryContainerFollowingSeed}, kContainerTextCurve);

    case R::tertiary:
        return accent(P::tertiary, R::tertiaryContainer, R::tertiary, {{40, 80}, Tones{25, 90}});
    case R::onTertiary:
        return onRole(P::tertiary, R::tertiary, {{100, 20}, Tones{90, 10}});
    case R::tertiaryContainer:
        return container(P::tertiary, R::tertiaryContainer, R::tertiary,
                         {{90, 30}, Tones{49, 60}, &tertiaryContainerFollowingSeed});
    case R::onTertiaryContainer:
        return onRole(P::tertiary, R::tertiaryContainer, {{30, 90}, Tones{100, 0}, &onTertiaryContainerFollowingSeed},
                      kContainerTextCurve);

    case R::error:
        return accent(P::error, R::errorContainer, R::error, {{40, 80}});
    case R::onError:
        return onRole(P::error, R::error, {{100, 20}});
    case R::errorContainer:
        return container(P::error, R::errorContainer, R::error, {{90, 30}});
    case R::onErrorContainer:
        return onRole(P::error, R::errorContainer, {{30, 90}, Tones{10, 90}}, kContainerTextCurve);

    case R::background:
        return surfaceRole(P::neutral, {{98, 6}});
    case R::onBackground:
        return onRole(P::neutral, R::background, {{10, 90}}, {3, 3, 4.5, 7});
    case R::surface:
        return surfaceRole(P::neutral, {{98, 6}});
    case R::onSurface:
        return onSurfaces(P::neutral, {10, 90}, kTextCurve);
    case R::surfaceVariant:
        return surfaceRole(P::neutralVariant, {{90, 30}});
    case R::onSurfaceVariant:
        return onSurfaces(P::neutralVariant, {30, 80}, kContainerTextCurve);
    case R::inverseSurface:
        // No background, so the tone stays at 20 or 90 at every contrast level; the roles drawn on
        // it do the adjusting.
        return {.palette = P::neutral, .tone = {{20, 90}}};
    case R::onInverseSurface:
        return onRole(P::neutral, R::inverseSurface, {{95, 20}});
    case R::outline:
        return onSurfaces(P::neutralVariant, {50, 60}, {1.5, 3, 4.5, 7});
    case R::outlineVariant:
        return onSurfaces(P::neutralVariant, {80, 30}, kContainerCurve);
    case R::shadow:
    case R::scrim:
        return {.palette = P::neutral, .tone = same(0)};
    case R::surfaceTint:
        return surfaceRole(P::primary, {{40, 80}});
    case R::surfaceDim:
        return surfaceRole(P::neutral, {.byContrast = &surfaceDimTone});
    case R::surfaceBright:
        return surfaceRole(P::neutral, {.byContrast = &surfaceBrightTone});
    case R::surfaceContainerLowest:
        return surfaceRole(P::neutral, {.byContrast = &surfaceContainerLowestTone});
    case R::surfaceContainerLow:
        return surfaceRole(P::neutral, {.byContrast = &surfaceContainerLowTone});
    case R::surfaceContainer:
        return surfaceRole(P::neutral, {.byContrast = &surfaceContainerTone});
    case R::surfaceContainerHigh:
        return surfaceRole(P::neutral, {.byContrast = &surfaceContainerHighTone});
    case R::surfaceContainerHighest:
        return surfaceRole(P::neutral, {.byContrast = &surfaceContainerHighestTone});

    case R::primaryFixed:
        return fixedRole(P::primary, R::primaryFixed, R::primaryFixedDim, fixedTones(90, 40));
    case R::primaryFixedDim:
        return fixedRole(P::primary, R::primaryFixed, R::primaryFixedDim, fixedTones(80, 30));
    case R::onPrimaryFixed:
        return onFixed(P::primary, R::primaryFixedDim, R::primaryFixed, fixedTones(10, 100), kTextCurve);
    case R::onPrimaryFixedVariant:
        return onFixed(P::primary, R::primaryFixedDim, R::primaryFixed, fixedTones(30, 90), kContainerTextCurve);
    case R::secondaryFixed:
        return fixedRole(P::secondary, R::secondaryFixed, R::secondaryFixedDim, fixedTones(90, 80));
    case R::secondaryFixedDim:
        return fixedRole(P::secondary, R::secondaryFixed, R::secondaryFixedDim, fixedTones(80, 70));
    case R::onSecondaryFixed:
        return onFixed(P::secondary, R::secondaryFixedDim, R::secondaryFixed, same(10), kTextCurve);
    case R::onSecondaryFixedVariant:
        return onFixed(P::secondary, R::secondaryFixedDim, R::secondaryFixed, fixedTones(30, 25), kContainerTextCurve);
    case R::tertiaryFixed:
        return fixedRole(P::tertiary, R::tertiaryFixed, R::tertiaryFixedDim, fixedTones(90, 40));
    case R::tertiaryFixedDim:
        return fixedRole(P::tertiary, R::tertiaryFixed, R::tertiaryFixedDim, fixedTones(80, 30));
    case R::onTertiaryFixed:
        return onFixed(P::tertiary, R::tertiaryFixedDim, R::tertiaryFixed, fixedTones(10, 100), kTextCurve);
    case R::onTertiaryFixedVariant:
        return onFixed(P::tertiary, R::tertiaryFixedDim, R::tertiaryFixed, fixedTones(30, 90), kContainerTextCurve);
    }
    // Reached only by a value that matches no case; it gets the same rule as `surface`.
    return surfaceRole(P::neutral, {{98, 6}});
}

const RoleRule &ruleOf(ColorRole role) {
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid. The language makes this first initialisation safe across threads.
    static const auto rules = [] {
        std::array<RoleRule, kColorRoleCount> all;
        for (ColorRole r : allColorRoles()) all[std::size_t(r)] = buildRule(r);
        return all;
    }();
    // A value past the last role answers with the last role's rule instead of reading outside the
    // array. tone() limits its index in the same way.
    return rules[std::min(std::size_t(role), kColorRoleCount - 1)];
}

// Tones below 60 (rounded) want light text on them; those up to 49 allow it.
bool prefersLightForeground(double tone) { return roundHalfUp(tone) < 60.0; }

} // namespace

// Tries one candidate on each side of the background and picks by the background's tone first, by
// the ratios reached second. On tone 40 black gives only about 3.3 to 1, so a ratio of 4.5 has to
// come from the lighter side.
double RoleTones::foregroundTone(double backgroundTone, double ratio) {
    const double lighter = contrast::lighterToneOrWhite(backgroundTone, ratio);
    const double darker = contrast::darkerToneOrBlack(backgroundTone, ratio);
    const double lighterRatio = contrast::ratioOfTones(lighter, backgroundTone);
    const double darkerRatio = contrast::ratioOfTones(darker, backgroundTone);
    if (prefersLightForeground(backgroundTone)) {
        // When neither reaches the ratio and they are about as good, stay light.
        const bool aboutEqual =
            std::abs(lighterRatio - darkerRatio) < 0.1 && lighterRatio < ratio && darkerRatio < ratio;
        // The darker tone is taken only if the lighter one misses the ratio, is the weaker of the
        // two, and the gap between them is not negligible.
        return lighterRatio >= ratio || lighterRatio >= darkerRatio || aboutEqual ? lighter : darker;
    }
    // On light backgrounds a tie goes to the darker tone.
    return darkerRatio >= ratio || darkerRatio >= lighterRatio ? darker : lighter;
}

double RoleTones::tone(ColorRole role) {
    const std::size_t index = std::min(std::size_t(role), kColorRoleCount - 1);
    // pairedTone has already stored this role and its partner when it returns, so the assignment
    // repeats the same value. A stored tone is not worked out again, so an object serves one
    // unchanging scheme.
    if (!m_tones[index]) m_tones[index] = ruleOf(role).pair ? pairedTone(role) : adjustedTone(role);
    return *m_tones[index];
}

Argb RoleTones::argb(ColorRole role) { return m_scheme.palette(ruleOf(role).palette).tone(tone(role)); }

double RoleTones::backgroundTone(ColorRole role) {
    const Backdrop &backdrop = ruleOf(role).background;
    switch (backdrop.kind) {
    case Backdrop::Kind::none:
        return 0;
    case Backdrop::Kind::highestSurface:
        // The hardest surface to stand out from: the brightest for light content in a dark scheme,
        // the dimmest for dark content in a light one. At standard contrast these are tones 24 and
        // 87.
        return tone(m_scheme.isDark() ? R::surfaceBright : R::surfaceDim);
    case Backdrop::Kind::role:
        return tone(backdrop.role);
    }
    return 0;
}

double RoleTones::adjustedTone(ColorRole role) {
    const RoleRule &rule = ruleOf(role);
    double answer = rule.tone.at(m_scheme);
    if (rule.background.kind == Backdrop::Kind::none) return answer;

    const double background = backgroundTone(role);
    const double ratio = rule.contrast.at(m_scheme.contrastLevel());
    // The role's own tone stays as long as it reaches the ratio; only a miss replaces it.
    if (contrast::ratioOfTones(background, answer) < ratio) answer = foregroundTone(background, ratio);
    // Reduced contrast takes the tone that just reaches the lower ratio.
    if (m_scheme.contrastLevel() < 0) answer = foregroundTone(background, ratio);
    // 49 is preferred if it still reaches the ratio, otherwise 60 is taken without a check. A tone
    // of exactly 60 is left alone.
    if (rule.isBackground && 50 <= answer && answer < 60)
        answer = contrast::ratioOfTones(49, background) >= ratio ? 49 : 60;

    if (!rule.secondBackground) return answer;
    const double first = background;
    const double second = tone(*rule.secondBackground);
    const double upper = std::max(first, second);
    const double lower = std::min(first, second);
    // One tone has to work on both backgrounds, so it is tested against the lighter and the darker
    // one.
    if (contrast::ratioOfTones(upper, answer) >= ratio && contrast::ratioOfTones(lower, answer) >= ratio) return answer;
    // Otherwise lighter than both or darker than both.
    const double lightOption = contrast::lighterTone(upper, ratio);
    // Each option starts from the harder background for its side: lighter than the upper one,
    // darker than the lower one. A negative result means that no tone on that side reaches the
    // ratio.
    const double darkOption = contrast::darkerTone(lower, ratio);
    // One background that prefers light text is enough to choose the light side, with white as the
    // fallback.
    if (prefersLightForeground(first) || prefersLightForeground(second)) return lightOption < 0 ? 100 : lightOption;
    const int options = (lightOption != -1 ? 1 : 0) + (darkOption != -1 ? 1 : 0);
    if (options == 1) return lightOption != -1 ? lightOption : darkOption;
    // Here both sides work or neither does: dark wins if both do, and black is the fallback if
    // neither does.
    return darkOption < 0 ? 0 : darkOption;
}

// Settles both partners in three steps whose order matters: contrast against the background, then
// the distance between the two, then the way out of 50..60. The ratios are not tested again after
// the first step, so the later rules take precedence over them.
double RoleTones::pairedTone(ColorRole role) {
    const TonePair &pair = *ruleOf(role).pair;
    const bool firstIsNearer = pair.nearer == Nearer::first || !m_scheme.isDark();
    const ColorRole nearer = firstIsNearer ? pair.first : pair.second;
    const ColorRole farther = firstIsNearer ? pair.second : pair.first;
    const RoleRule &nearerRule = ruleOf(nearer);
    const RoleRule &fartherRule = ruleOf(farther);
    // Serves both partners, which therefore need the same backdrop in their rules.
    const double background = backgroundTone(role);
    // Away from the background: darker in light schemes, lighter in dark ones.
    const double away = m_scheme.isDark() ? 1 : -1;
    const double level = m_scheme.contrastLevel();
    const double delta = pair.delta;

    // Below level 0 the role's own tone is passed over even if it has enough contrast, so that
    // reduced contrast really lowers it.
    const auto initialTone = [&](const RoleRule &rule) {
        const double ratio = rule.contrast.at(level);
        const double own = rule.tone.at(m_scheme);
        if (level < 0) return foregroundTone(background, ratio);
        return contrast::ratioOfTones(background, own) >= ratio ? own : foregroundTone(background, ratio);
    };
    double nearTone = initialTone(nearerRule);
    double farTone = initialTone(fartherRule);

    // Keep the distance, moving the farther role first and the nearer one if that fails.
    if ((farTone - nearTone) * away < delta) {
        // In a dark scheme tones 30 and 35 become 30 and 40. With the nearer one at 95 the farther
        // one stops at 100, and the next line pulls the nearer one back to 90.
        farTone = std::clamp(nearTone + delta * away, 0.0, 100.0);
        if ((farTone - nearTone) * away < delta) nearTone = std::clamp(farTone - delta * away, 0.0, 100.0);
    }

    // Out of the muddy middle: the nearer role to 60 (dark) or 49 (light).
    const auto liftNearer = [&] {
        if (away > 0) {
            nearTone = 60;
            // The farther role moves only if it would otherwise be less than `delta` away: to at
            // least 70 here, to at most 39 in a light scheme.
            farTone = std::max(farTone, nearTone + delta * away);
        } else {
            nearTone = 49;
            farTone = std::min(farTone, nearTone + delta * away);
        }
    };
    if (50 <= nearTone && nearTone < 60) {
        liftNearer();
    } else if (50 <= farTone && farTone < 60) {
        // With tones 45 and 55 in a dark scheme, partners that stay together go to 60 and 70.
        // Otherwise only the farther one moves, to 60, which widens the distance and so cannot
        // break it.
        if (pair.stayTogether)
            liftNearer();
        else
            farTone = away > 0 ? 60 : 49;
    }

    // Storing both saves a second run for the partner and keeps the two tones consistent.
    m_tones[std::size_t(nearer)] = nearTone;
    m_tones[std::size_t(farther)] = farTone;
    return role == nearer ? nearTone : farTone;
}

} // namespace quillet::theme
