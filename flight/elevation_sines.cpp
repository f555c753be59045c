/*
 * Takes whole-degree elevations from 0 to 90 from a table and computes the rest in double.
 */
#include "elevation_sines.h"

#include <cmath>

namespace flight {

SoftwareSineAndCosine ElevationSineAndCosine(float angle, SoftwareExtended rad)
{
    // The signbit test sends -0.0, which passes angle >= 0, to the computed path; NaN goes there
    // too.
    if (angle >= 0 && angle <= 90 && angle == std::floor(angle) && !std::signbit(angle)) {
        const ElevationSine& entry = kElevationSines[static_cast<size_t>(angle)];
        return {SoftwareExtended::FromBits(entry.sine.signExponent, entry.sine.significand),
                SoftwareExtended::FromBits(entry.cosine.signExponent, entry.cosine.significand)};
    }
    const auto radians = static_cast<double>(rad);
    return {SoftwareExtended{std::sin(radians)}, SoftwareExtended{std::cos(radians)}};
}

}  // namespace flight
