// Building the light and the dark colour scheme from a seed: the work the app view does on
// every change of the theme colour or the scheme variant.

#include "base/theme/ColorScheme.h"
#include "base/theme/Hct.h"

#include <benchmark/benchmark.h>

using namespace quillet;
using namespace quillet::theme;

namespace {

constexpr Argb kSeeds[] = {0xFF7469B6, 0xFF4285F4, 0xFFFF5722, 0xFF00FF00, 0xFF808080};

// Both schemes of one variant, over a few seeds in turn.
// (Each call derives the tonal palettes once for both brightnesses.)
void BM_BothSchemesOfVariant(benchmark::State &state) {
    const auto variant = SchemeVariant(state.range(0));
    std::size_t next = 0;
    for (auto _ : state) {
        const Argb seed = kSeeds[next++ % std::size(kSeeds)];
        benchmark::DoNotOptimize(ColorScheme::lightAndDarkFromSeed(seed, variant));
    }
    state.SetLabel(enumName(variant).toStdString());
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_BothSchemesOfVariant)->DenseRange(0, int(enumCount<SchemeVariant>()) - 1)->Unit(benchmark::kMicrosecond);

// Both schemes of every variant, as a settings page that previews them all would need.
void BM_BothSchemesOfAllVariants(benchmark::State &state) {
    for (auto _ : state) {
        for (std::size_t v = 0; v < enumCount<SchemeVariant>(); ++v)
            benchmark::DoNotOptimize(ColorScheme::lightAndDarkFromSeed(kDefaultSeedColor, SchemeVariant(v)));
    }
    state.SetItemsProcessed(state.iterations() * 2 * qint64(enumCount<SchemeVariant>()));
}
BENCHMARK(BM_BothSchemesOfAllVariants)->Unit(benchmark::kMillisecond);

// The two schemes built one by one, each deriving its own palettes.
void BM_BothSchemesSeparately(benchmark::State &state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ColorScheme::fromSeed(kDefaultSeedColor, SchemeVariant::tonalSpot, Brightness::light));
        benchmark::DoNotOptimize(ColorScheme::fromSeed(kDefaultSeedColor, SchemeVariant::tonalSpot, Brightness::dark));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_BothSchemesSeparately)->Unit(benchmark::kMicrosecond);

// One HCT solve, the step every colour of a scheme goes through, for a colour inside the
// gamut and one that has to be mapped onto its boundary.
void BM_SolveHct(benchmark::State &state) {
    const double chroma = double(state.range(0));
    double hue = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Hct::from(hue, chroma, 50.0));
        hue = hue >= 359 ? 0 : hue + 1;
    }
}
BENCHMARK(BM_SolveHct)->Arg(16)->Arg(200);

} // namespace

BENCHMARK_MAIN();
