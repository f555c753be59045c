#pragma once

// Every setting the controls allow, for the tests that compare flights across the two kinds of
// extended float and across CPUs: every speed, every elevation, a spread of altitude bar
// positions, on the Earth without and with air and on the Moon.
#include "flight/flight_model.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace flight_grid {

struct Environment {
    const char* name;
    float gravity;
    float drag;
};

inline constexpr std::array kEnvironments{
    Environment{"earth", flight::kEarthGravity, 0},
    Environment{"air", flight::kEarthGravity, flight::kAirDrag},
    Environment{"moon", flight::kMoonGravity, 0},
};

inline constexpr int kMaxSpeed = 100;
inline constexpr int kMaxElevation = 90;
inline constexpr int32_t kDrawingHeight = 431;

// Altitude bar positions, highest altitude (30 m) first.
inline constexpr std::array kAltitudePositions{0, 1, 2, 25, 150, 175, 277, 299, 300};

// The altitude the window stores for an altitude bar position: (300 − position) / 10 computed
// in extended precision.
template <typename Real> float Altitude(int position)
{
    return static_cast<float>(static_cast<Real>(300 - position) / 10);
}

template <typename Real>
flight::BasicFlightModel<Real> Launched(const Environment& environment, int speed, int elevation)
{
    flight::BasicFlightModel<Real> model;
    model.g = environment.gravity;
    model.dt = flight::kTick;
    model.kair = environment.drag;
    model.vitesse = static_cast<float>(speed);
    model.angle = static_cast<float>(elevation);
    model.alt = Altitude<Real>(kAltitudePositions.front());
    model.LaunchFlight();
    return model;
}

// No flight the controls allow lasts this long; a flight that does has gone wrong.
inline constexpr int kMostTicks = 100000;

inline flight::ExtendedBits BitsOf(flight::SoftwareExtended value)
{
    return {value.SignExponent(), value.Significand()};
}

#if BALISTROPHE_NATIVE_EXTENDED
inline flight::ExtendedBits BitsOf(long double value)
{
    flight::ExtendedBits bits;
    std::memcpy(&bits.significand, &value, sizeof bits.significand);
    std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&value) + sizeof bits.significand,
                sizeof bits.signExponent);
    return bits;
}
#endif

inline uint32_t BitsOf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace flight_grid
