#include "flight/flight_model.h"

#include <benchmark/benchmark.h>

namespace {

flight::FlightModel Launched(float speed, float elevation)
{
    flight::FlightModel model;
    model.g = flight::kEarthGravity;
    model.dt = flight::kTick;
    model.vitesse = speed;
    model.angle = elevation;
    model.LaunchFlight();
    return model;
}

// One tick as the window runs it: step, map to pixels, test for the landing.
void BM_ModelTick(benchmark::State& state)
{
    flight::FlightModel model = Launched(100, 45);
    const flight::FlightModel launch = model;
    for (auto _ : state) {
        model.StepFlight();
        benchmark::DoNotOptimize(model.ToPixels(431));
        if (model.Landed()) {
            model = launch;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ModelTick);

// The whole 100 m/s, 45° flight: 1443 ticks.
void BM_WholeFlight(benchmark::State& state)
{
    for (auto _ : state) {
        flight::FlightModel model = Launched(100, 45);
        flight::ScreenPoint point;
        do {
            model.StepFlight();
            point = model.ToPixels(431);
        } while (!model.Landed());
        benchmark::DoNotOptimize(point);
    }
}
BENCHMARK(BM_WholeFlight);

}  // namespace
