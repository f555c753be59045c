#pragma once

#include <cfloat>
#include <cstdint>
#include <numbers>

// The whole flight is computed with 80-bit intermediates and stored in 32-bit floats; the
// landing tick and pixel of many settings depend on exactly that mix.
static_assert(LDBL_MANT_DIG == 64, "the flight model needs the 80-bit extended long double");

namespace flight {

inline constexpr float kEarthGravity = 9.8F;
inline constexpr float kMoonGravity = 1.63333F;
inline constexpr float kTick = 0.01F;
inline constexpr float kAirDrag = 0.0005F;
inline constexpr float kPixelsPerMetre = 10.0F;
inline constexpr long double kDegreesToRadians = std::numbers::pi_v<long double> / 180.0L;

// A pixel of the drawing area: origin at its top-left corner, rows growing downwards.
struct ScreenPoint {
    int32_t column = 0;
    int32_t row = 0;

    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The launch settings and the state of the one projectile in flight.
struct FlightModel {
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
    long double rad = 0;
    long double sinus = 0;
    long double cosinus = 0;

    void LaunchFlight();
    void StepFlight();
    [[nodiscard]] bool Landed() const;
    [[nodiscard]] ScreenPoint ToPixels(int32_t drawingHeight) const;
};

}  // namespace flight
