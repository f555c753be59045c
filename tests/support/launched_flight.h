#pragma once

// Flights built for comparison with the window's: the settings a launch takes, as numbers or as
// the controls give them. Flight only, no Qt, so that the flight tests, the benchmarks and the
// cross build can use it.
#include "flight/flight_model.h"

namespace test_support {

// What a launch needs, in the model's own units.
struct LaunchValues {
    float gravity = flight::kEarthGravity;
    float drag = 0;
    float altitude = 0;
    float speed = 15;
    float elevation = 30;
};

// The same, as the window's controls give it.
struct ControlSettings {
    int speed = 15;         // vbar
    int elevation = 30;     // abar
    int altitudeBar = 300;  // altbar: 300 is the ground, 0 is 30 m
    bool moon = false;      // planet2
    bool air = false;       // chkair, which the Moon switches off
};

// The altitude bar's position for an altitude in whole metres.
constexpr int AltitudeBar(int metres)
{
    return 300 - 10 * metres;
}

// The altitude the window's handler makes of a bar position: (300 − position) / 10 metres,
// computed in `Real`.
template <typename Real = long double> float AltitudeOf(int altitudeBar)
{
    return static_cast<float>(static_cast<Real>(300 - altitudeBar) / 10);
}

template <typename Real = long double> LaunchValues ValuesOf(const ControlSettings& settings)
{
    LaunchValues values;
    values.gravity = settings.moon ? flight::kMoonGravity : flight::kEarthGravity;
    values.drag = settings.air && !settings.moon ? flight::kAirDrag : 0.0F;
    values.altitude = AltitudeOf<Real>(settings.altitudeBar);
    values.speed = static_cast<float>(settings.speed);
    values.elevation = static_cast<float>(settings.elevation);
    return values;
}

// A model set up for a launch, with the tick the window uses, not launched yet.
template <typename Real = flight::Extended>
flight::BasicFlightModel<Real> ReadyToLaunch(const LaunchValues& values)
{
    flight::BasicFlightModel<Real> model;
    model.g = values.gravity;
    model.dt = flight::kTick;
    model.kair = values.drag;
    model.alt = values.altitude;
    model.vitesse = values.speed;
    model.angle = values.elevation;
    return model;
}

// The flight Start launches with those values.
template <typename Real = flight::Extended>
flight::BasicFlightModel<Real> Launched(const LaunchValues& values)
{
    flight::BasicFlightModel<Real> model = ReadyToLaunch<Real>(values);
    model.LaunchFlight();
    return model;
}

// The flight Start launches with the controls so set.
inline flight::FlightModel Launched(const ControlSettings& settings)
{
    return Launched(ValuesOf(settings));
}

}  // namespace test_support
