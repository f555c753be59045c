#include "flight_model.h"

#include "elevation_sines.h"

namespace flight {

namespace {

// Nearest integer, ties to even.
template <typename Real> int32_t RoundToPixel(Real value)
{
    return static_cast<int32_t>(RoundToInteger(value));
}

}  // namespace

template <typename Real> void BasicFlightModel<Real>::LaunchFlight()
{
    rad = Real{angle} * DegreesToRadians<Real>();
    const auto [sine, cosine] = ElevationSineAndCosine(angle, rad);
    sinus = sine;
    cosinus = cosine;
    x = 0;
    z = 0;
    vx = static_cast<float>(cosinus * vitesse);
    vz = static_cast<float>(sinus * vitesse);
}

// A semi-implicit Euler step: the new velocities move the projectile. Drag is a fraction per
// tick, not scaled by dt. Each statement is rounded to a 32-bit float only where it is stored.
template <typename Real> void BasicFlightModel<Real>::StepFlight()
{
    vz = static_cast<float>((Real{vz} - Real{g} * dt) - Real{kair} * vz);
    vx = static_cast<float>(Real{vx} - Real{kair} * vx);
    x = static_cast<float>(Real{vx} * dt + x);
    z = static_cast<float>(Real{vz} * dt + z);
}

template <typename Real> bool BasicFlightModel<Real>::Landed() const
{
    return Real{z} + alt <= 0;
}

template <typename Real> ScreenPoint BasicFlightModel<Real>::ToPixels(int32_t drawingHeight) const
{
    ScreenPoint point;
    point.column = RoundToPixel(Real{x} * kPixelsPerMetre);
    point.row = drawingHeight - RoundToPixel((Real{z} + alt) * kPixelsPerMetre) - kGroundRowsAboveBottom;
    return point;
}

template struct BasicFlightModel<SoftwareExtended>;
#if BALISTROPHE_NATIVE_EXTENDED
template struct BasicFlightModel<long double>;
#endif

}  // namespace flight
