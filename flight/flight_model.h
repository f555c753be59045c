#pragma once

#include "flight/extended.h"

#include <cstdint>

namespace flight {

inline constexpr float kEarthGravity = 9.8F;
inline constexpr float kMoonGravity = 1.63333F;
inline constexpr float kTick = 0.01F;
inline constexpr float kAirDrag = 0.0005F;
inline constexpr float kPixelsPerMetre = 10.0F;
// The ground, where a flight starts and lands, lies this many rows above the drawing area's
// bottom edge: on row drawingHeight - 2.
inline constexpr int32_t kGroundRowsAboveBottom = 2;
inline constexpr Extended kDegreesToRadians = DegreesToRadians<Extended>();

// A pixel of the drawing area: origin at its top-left corner, rows growing downwards.
struct ScreenPoint {
    int32_t column = 0;
    int32_t row = 0;

    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The launch settings and the state of the one projectile in flight. The whole flight is computed
// with extended intermediates (`Real`) and stored in 32-bit floats; the landing tick and pixel of
// many settings depend on exactly that mix. FlightModel is the one the program uses; both kinds
// of extended exist side by side where the hardware has one, so that they can be compared.
template <typename Real> struct BasicFlightModel {
    float vitesse = 0;  // launch speed, m/s
    float angle = 0;    // launch elevation, degrees
    float alt = 0;      // launch altitude above the ground, m
    float g = 0;        // gravitational acceleration, m/s²
    float dt = 0;       // simulated time per tick, s
    float kair = 0;     // fraction of each velocity component removed per tick
    float x = 0;        // horizontal distance from the launch point, m
    float z = 0;        // height relative to the launch point, m
    float vx = 0;       // horizontal velocity, m/s
    float vz = 0;       // vertical velocity, upwards positive, m/s
    Real rad{};
    Real sinus{};
    Real cosinus{};

    void LaunchFlight();
    void StepFlight();
    [[nodiscard]] bool Landed() const;
    [[nodiscard]] ScreenPoint ToPixels(int32_t drawingHeight) const;
};

extern template struct BasicFlightModel<SoftwareExtended>;
#if BALISTROPHE_NATIVE_EXTENDED
extern template struct BasicFlightModel<long double>;
#endif

using FlightModel = BasicFlightModel<Extended>;

}  // namespace flight
