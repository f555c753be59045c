#pragma once

// Every setting the controls allow, for the tests that compare flights across the two kinds of
// extended float and across CPUs: every speed, every elevation, a spread of altitude bar
// positions, on the Earth without and with air and on the Moon.
#include "flight/flight_model.h"
#include "support/launched_flight.h"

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

template <typename Real>
flight::BasicFlightModel<Real> Launched(const Environment& environment, int speed, int elevation)
{
    return test_support::Launched<Real>(
        {.gravity = environment.gravity,
         .drag = environment.drag,
         .altitude = test_support::AltitudeOf<Real>(kAltitudePositions.front()),
         .speed = static_cast<float>(speed),
         .elevation = static_cast<float>(elevation)});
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
