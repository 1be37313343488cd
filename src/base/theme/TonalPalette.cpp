#include "TonalPalette.h"

#include <array>
#include <cmath>
#include <optional>

namespace quillet::theme {

namespace {

// The chroma that each whole tone can reach at one hue, asked of the solver with a chroma
// beyond any sRGB colour and remembered, since the search asks for most tones twice.
class ReachableChroma {
public:
    explicit ReachableChroma(double hue) : m_hue(hue) {}

    double at(int tone) {
        std::optional<double> &known = m_byTone[std::size_t(tone)];
        if (!known) known = Hct::from(m_hue, kBeyondGamut, tone).chroma();
        return *known;
    }

private:
    static constexpr double kBeyondGamut = 200.0;
    double m_hue;
    std::array<std::optional<double>, 102> m_byTone;
};

// The key colour of a hue and chroma: binary search over the whole tones for the tone that
// reaches the chroma and lies nearest to 50, where the most chroma is usually available.
// Where the chroma is out of reach, the search climbs towards the peak of reachable chroma.
Hct findKeyColor(double hue, double chroma) {
    constexpr int kPivotTone = 50;
    constexpr double kTolerance = 0.01;
    ReachableChroma reachable(hue);
    int low = 0;
    int high = 100;
    while (low < high) {
        const int mid = (low + high) / 2;
        const bool rising = reachable.at(mid) < reachable.at(mid + 1);
        if (reachable.at(mid) >= chroma - kTolerance) {
            // Both halves hold a tone that reaches the chroma: keep the half nearer the pivot.
            if (std::abs(low - kPivotTone) < std::abs(high - kPivotTone)) {
                high = mid;
            } else {
                if (low == mid) return Hct::from(hue, chroma, low);
                low = mid;
            }
        } else if (rising) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return Hct::from(hue, chroma, low);
}

} // namespace

TonalPalette::TonalPalette(double hue, double chroma, Hct keyColor)
    : m_hue(hue), m_chroma(chroma), m_keyColor(keyColor) {}

TonalPalette TonalPalette::ofColor(const Hct &color) { return TonalPalette(color.hue(), color.chroma(), color); }

TonalPalette TonalPalette::ofHueAndChroma(double hue, double chroma) {
    return TonalPalette(hue, chroma, findKeyColor(hue, chroma));
}

} // namespace quillet::theme
