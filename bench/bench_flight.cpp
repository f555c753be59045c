#include "flight/flight_model.h"
#include "support/launched_flight.h"

#include <benchmark/benchmark.h>

namespace {

template <typename Real> flight::BasicFlightModel<Real> Launched(float speed, float elevation)
{
    return test_support::Launched<Real>({.speed = speed, .elevation = elevation});
}

// One tick as the window runs it: step, map to pixels, test for the landing; with the x87
// hardware (where there is one) and with the software extended type.
template <typename Real> void BM_ModelTick(benchmark::State& state)
{
    flight::BasicFlightModel<Real> model = Launched<Real>(100, 45);
    const flight::BasicFlightModel<Real> launch = model;
    for (auto _ : state) {
        model.StepFlight();
        benchmark::DoNotOptimize(model.ToPixels(431));
        if (model.Landed()) {
            model = launch;
        }
        benchmark::ClobberMemory();
    }
}
#if BALISTROPHE_NATIVE_EXTENDED
BENCHMARK(BM_ModelTick<long double>);
#endif
BENCHMARK(BM_ModelTick<flight::SoftwareExtended>);

// The whole 100 m/s, 45° flight: 1443 ticks.
template <typename Real> void BM_WholeFlight(benchmark::State& state)
{
    for (auto _ : state) {
        flight::BasicFlightModel<Real> model = Launched<Real>(100, 45);
        flight::ScreenPoint point;
        do {
            model.StepFlight();
            point = model.ToPixels(431);
        } while (!model.Landed());
        benchmark::DoNotOptimize(point);
    }
}
#if BALISTROPHE_NATIVE_EXTENDED
BENCHMARK(BM_WholeFlight<long double>);
#endif
BENCHMARK(BM_WholeFlight<flight::SoftwareExtended>);

}  // namespace
