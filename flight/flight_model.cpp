#include "flight_model.h"

#include <cmath>

namespace flight {

namespace {

using Extended = long double;

// Nearest integer, ties to even (the default rounding mode).
int32_t RoundToPixel(Extended value)
{
    return static_cast<int32_t>(std::lrint(value));
}

}  // namespace

void FlightModel::LaunchFlight()
{
    rad = Extended{angle} * kDegreesToRadians;
    sinus = std::sin(rad);
    cosinus = std::cos(rad);
    x = 0;
    z = 0;
    vx = static_cast<float>(cosinus * vitesse);
    vz = static_cast<float>(sinus * vitesse);
}

// A semi-implicit Euler step: the new velocities move the projectile. Drag is a fraction per
// tick, not scaled by dt. Each statement is rounded to a 32-bit float only where it is stored.
void FlightModel::StepFlight()
{
    vz = static_cast<float>((Extended{vz} - Extended{g} * dt) - Extended{kair} * vz);
    vx = static_cast<float>(Extended{vx} - Extended{kair} * vx);
    x = static_cast<float>(Extended{vx} * dt + x);
    z = static_cast<float>(Extended{vz} * dt + z);
}

bool FlightModel::Landed() const
{
    return Extended{z} + alt <= 0;
}

ScreenPoint FlightModel::ToPixels(int32_t drawingHeight) const
{
    ScreenPoint point;
    point.column = RoundToPixel(Extended{x} * kPixelsPerMetre);
    point.row = drawingHeight - RoundToPixel((Extended{z} + alt) * kPixelsPerMetre) - 2;
    return point;
}

}  // namespace flight
