#include "ColorTemperature.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quillet::theme {

namespace {

// On the circle of hues, whether `angle` lies on the arc from `from` to `to`.
bool isOnArc(double angle, double from, double to) {
    if (from < to) return from <= angle && angle <= to;
    return from <= angle || angle <= to;
}

} // namespace

ColorTemperature::ColorTemperature(const Hct &input) : m_input(input) {
    m_candidates.reserve(kHueCount + 1);
    for (int hue = 0; hue < kHueCount; ++hue) m_candidates.push_back(Hct::from(hue, input.chroma(), input.tone()));
    m_candidates.push_back(input);
    m_temperatures.reserve(m_candidates.size());
    for (const Hct &candidate : m_candidates) m_temperatures.push_back(rawTemperature(candidate));

    // The coldest and the warmest candidate; among equals the first in hue order.
    std::vector<int> byTemperature(m_candidates.size());
    std::iota(byTemperature.begin(), byTemperature.end(), 0);
    std::stable_sort(byTemperature.begin(), byTemperature.end(),
                     [this](int a, int b) { return m_temperatures[a] < m_temperatures[b]; });
    m_coldest = byTemperature.front();
    m_warmest = byTemperature.back();
}

double ColorTemperature::rawTemperature(const Hct &color) {
    const Vec3 lab = labFromArgb(color.argb());
    const double hue = wrapDegrees(std::atan2(lab[2], lab[1]) * 180.0 / kPi);
    const double chroma = std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]);
    return -0.5 + 0.02 * std::pow(chroma, 1.07) * std::cos(wrapDegrees(hue - 50.0) * kPi / 180.0);
}

double ColorTemperature::relativeTemperature(int candidate) const {
    const double range = m_temperatures[m_warmest] - m_temperatures[m_coldest];
    const double aboveColdest = m_temperatures[candidate] - m_temperatures[m_coldest];
    if (range == 0.0) return 0.5;
    return aboveColdest / range;
}

Hct ColorTemperature::complement() const {
    const double coldestHue = m_candidates[m_coldest].hue();
    const double warmestHue = m_candidates[m_warmest].hue();
    const double coldestTemperature = m_temperatures[m_coldest];
    const double range = m_temperatures[m_warmest] - coldestTemperature;
    // Walk from one extreme to the other over the side of the wheel the input is not on.
    const bool inputOnColdToWarm = isOnArc(m_input.hue(), coldestHue, warmestHue);
    const double startHue = inputOnColdToWarm ? warmestHue : coldestHue;
    const double endHue = inputOnColdToWarm ? coldestHue : warmestHue;
    const double wanted = 1.0 - relativeTemperature(kInputIndex);

    int best = int(roundHalfUp(m_input.hue()));
    double smallestError = 1000.0;
    for (double step = 0.0; step <= 360.0; step += 1.0) {
        const double hue = wrapDegrees(startHue + step);
        if (!isOnArc(hue, startHue, endHue)) continue;
        const int candidate = int(roundHalfUp(hue));
        const double error = std::abs(wanted - (m_temperatures[candidate] - coldestTemperature) / range);
        if (error < smallestError) {
            smallestError = error;
            best = candidate;
        }
    }
    return m_candidates[best];
}

QList<Hct> ColorTemperature::analogous(int count, int divisions) const {
    const int startHue = int(roundHalfUp(m_input.hue()));

    // How much the temperature changes, in total, once around the wheel.
    double wheelChange = 0.0;
    double previous = relativeTemperature(startHue);
    for (int i = 0; i < 360; ++i) {
        const double temperature = relativeTemperature(wrapDegrees(startHue + i));
        wheelChange += std::abs(temperature - previous);
        previous = temperature;
    }
    const double step = wheelChange / divisions;

    // Going round from the start, take a colour each time the accumulated change passes the
    // next multiple of the step.
    std::vector<int> stops{startHue};
    double accumulated = 0.0;
    previous = relativeTemperature(startHue);
    for (int offset = 1; int(stops.size()) < divisions; ++offset) {
        const int hue = wrapDegrees(startHue + offset);
        const double temperature = relativeTemperature(hue);
        accumulated += std::abs(temperature - previous);
        bool reached = accumulated >= double(stops.size()) * step;
        for (int extra = 1; reached && int(stops.size()) < divisions; ++extra) {
            stops.push_back(hue);
            reached = accumulated >= double(int(stops.size()) + extra) * step;
        }
        previous = temperature;
        if (offset + 1 > 360) {
            while (int(stops.size()) < divisions) stops.push_back(hue);
            break;
        }
    }

    // The input in the middle, stops before it counter-clockwise, after it clockwise.
    const auto stopAt = [&stops](int index) {
        const int size = int(stops.size());
        return ((index % size) + size) % size;
    };
    QList<Hct> answers{m_input};
    const int before = (count - 1) / 2;
    for (int i = 1; i <= before; ++i) answers.prepend(m_candidates[stops[stopAt(-i)]]);
    const int after = count - before - 1;
    for (int i = 1; i <= after; ++i) answers.append(m_candidates[stops[stopAt(i)]]);
    return answers;
}

} // namespace quillet::theme
