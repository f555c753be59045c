#pragma once

#include "flight/software_extended.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numbers>

// The flight is computed in the x87 80-bit extended format (a 64-bit significand, round to
// nearest, ties to even) and its bits are the same on every CPU. Where long double is that format
// (g++ and clang on x86 and x86-64) the hardware computes it; elsewhere, or when the build defines
// BALISTROPHE_SOFTWARE_EXTENDED, SoftwareExtended does, bit for bit.
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define BALISTROPHE_NATIVE_EXTENDED 1
#else
#define BALISTROPHE_NATIVE_EXTENDED 0
#endif

namespace flight {

#if BALISTROPHE_NATIVE_EXTENDED && !defined(BALISTROPHE_SOFTWARE_EXTENDED)
using Extended = long double;
#else
using Extended = SoftwareExtended;
#endif

// π/180: π rounded to the 64-bit significand, divided by 180 and rounded again, as the x86-64
// compiler makes the constant.
template <typename Real> constexpr Real DegreesToRadians();

template <> constexpr SoftwareExtended DegreesToRadians<SoftwareExtended>()
{
    return SoftwareExtended::FromBits(0x3FF9, 0x8EFA351294E9C8AE);
}

#if BALISTROPHE_NATIVE_EXTENDED
template <> constexpr long double DegreesToRadians<long double>()
{
    return std::numbers::pi_v<long double> / 180.0L;
}

// The nearest integer, ties to even (the default rounding mode).
inline int64_t RoundToInteger(long double value)
{
    return std::llrint(value);
}
#endif

}  // namespace flight
