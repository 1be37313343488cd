#pragma once

// Warm and cool: a colour's temperature and the colours that are analogous to it or its
// complement by temperature, among the colours of the same chroma and tone at every whole
// hue. QtCore only.

#include "base/theme/Hct.h"

#include <QList>

#include <vector>

namespace quillet::theme {

class ColorTemperature {
public:
    explicit ColorTemperature(const Hct &input);

    // The colour of the same chroma and tone whose relative temperature mirrors the input's:
    // a warm colour's cool counterpart and the other way round.
    Hct complement() const;
    // `count` colours around the input (the input in the middle) whose temperatures step
    // evenly when the colour wheel is cut into `divisions` equal temperature steps.
    QList<Hct> analogous(int count = 5, int divisions = 12) const;

    // The temperature of a colour in Lab terms: about -0.5 for cool blues to 1.5 or more for
    // warm oranges.
    static double rawTemperature(const Hct &color);

private:
    // The input is candidate kInputIndex; candidate h (0..360) is the colour at hue h.
    static constexpr int kHueCount = 361;
    static constexpr int kInputIndex = kHueCount;

    double relativeTemperature(int candidate) const;

    Hct m_input;
    std::vector<Hct> m_candidates; // by hue, then the input
    std::vector<double> m_temperatures;
    int m_coldest = 0;
    int m_warmest = 0;
};

} // namespace quillet::theme
