/*
 * Supplies the sine and cosine of a launch elevation in either kind of extended. Whole degrees
 * from 0 to 90 are read bit for bit from a table, so both kinds start from the same values; other
 * angles go to the math library. The angle picks the path and rad is used only on the second, so
 * callers must keep the two in step.
 */
#include "elevation_sines.h"

#include <cmath>
#include <cstring>

namespace flight {

namespace {

// The table's entry for a whole-degree elevation from 0 to 90, or none.
const ElevationSine* WholeDegreeEntry(float angle)
{
    // Negative zero passes the range test, so signbit sends it to the library, which keeps its
    // sign in the sine. NaN fails the comparisons, and 45.5 fails the floor test.
    if (angle >= 0 && angle <= 90 && angle == std::floor(angle) && !std::signbit(angle)) {
        return &kElevationSines[static_cast<size_t>(angle)];
    }
    return nullptr;
}

SoftwareExtended SoftwareFromBits(const ExtendedBits& bits)
{
    return SoftwareExtended::FromBits(bits.signExponent, bits.significand);
}

}  // namespace

SoftwareSineAndCosine ElevationSineAndCosine(float angle, SoftwareExtended rad)
{
    if (const ElevationSine* entry = WholeDegreeEntry(angle)) {
        return {SoftwareFromBits(entry->sine), SoftwareFromBits(entry->cosine)};
    }
    // Rounds to a 53-bit significand first, so these results carry only double precision.
    const auto radians = static_cast<double>(rad);
    return {SoftwareExtended{std::sin(radians)}, SoftwareExtended{std::cos(radians)}};
}

#if BALISTROPHE_NATIVE_EXTENDED
namespace {

// The x87 layout: the significand, then the sign and exponent.
long double NativeFromBits(const ExtendedBits& bits)
{
    long double value = 0;
    // Copying bytes avoids any conversion or rounding.
    std::memcpy(&value, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<char*>(&value) + sizeof bits.significand, &bits.signExponent,
                sizeof bits.signExponent);
    return value;
}

}  // namespace

NativeSineAndCosine ElevationSineAndCosine(float angle, long double rad)
{
    if (const ElevationSine* entry = WholeDegreeEntry(angle)) {
        return {NativeFromBits(entry->sine), NativeFromBits(entry->cosine)};
    }
    // Computed in long double, so at 12.5 degrees, say, the last bits can differ from the software
    // overload's.
    return {std::sin(rad), std::cos(rad)};
}
#endif

}  // namespace flight
