#pragma once

#include <cstdint>

namespace flight {

// The stored bits of an extended value.
struct ExtendedBits {
    uint16_t signExponent = 0;
    uint64_t significand = 0;
};

// The x87 80-bit extended float, computed with integers, for the compilers whose long double is
// something else (a 128-bit software type on aarch64, a plain double with MSVC and on Apple
// Silicon). It has the hardware's memory layout and gives the bits the hardware gives with its
// default control word: 64-bit precision, round to nearest, ties to even.
//
//   signExponent: bit 15 is the sign, bits 0..14 the exponent biased by 16383;
//   significand:  64 bits whose top bit is the explicit integer bit.
//
//   exponent 1..32766  normal: significand × 2^(exponent − 16383 − 63), integer bit set
//   exponent 0         zero (significand 0, either sign) or subnormal: significand × 2^(−16382 − 63)
//   exponent 32767     infinity (significand 2^63) or NaN (any other significand)
//
// Every operation forms its exact result in a 128-bit significand (a division's remainder, or
// bits shifted out when the operands are aligned, leave a "sticky" one in the lowest bit, so
// nothing below the rounding point is lost) and rounds it once to 64 bits, to nearest with ties
// to even, gradually into the subnormals and to infinity past the largest finite value, as the
// hardware does. The flight never leaves the normal range (its values come from floats, products
// of two of them and sums), but every input gives a defined result: an invalid operation gives
// the hardware's default NaN, and a NaN operand comes out quiet (of two, the quiet one over a
// signalling one, then the one with the larger significand, then the positive one). Encodings the
// hardware no longer accepts (an unnormal, a pseudo-infinity, a pseudo-NaN: a non-zero exponent
// without the integer bit) give the default NaN, FFFF:C000000000000000, and are unordered.
class SoftwareExtended {
public:
    constexpr SoftwareExtended() = default;   // +0
    SoftwareExtended(float value);            // NOLINT(google-explicit-constructor): exact
    SoftwareExtended(int value);              // NOLINT(google-explicit-constructor): exact
    explicit SoftwareExtended(double value);  // exact
    // The native long double may be another format; take its bits through FromBits where it is
    // the same one.
    SoftwareExtended(long double) = delete;

    static constexpr SoftwareExtended FromBits(uint16_t signExponent, uint64_t significand)
    {
        SoftwareExtended value;
        value.signExponent_ = signExponent;
        value.significand_ = significand;
        return value;
    }
    [[nodiscard]] constexpr uint16_t SignExponent() const { return signExponent_; }
    [[nodiscard]] constexpr uint64_t Significand() const { return significand_; }

    // Rounded to nearest, ties to even, into the subnormals and to infinity like the hardware.
    explicit operator float() const;
    explicit operator double() const;
    // Exact where long double has at least a 64-bit significand (x86, aarch64); the nearest
    // double where long double is a double.
    explicit operator long double() const;

    friend SoftwareExtended operator+(SoftwareExtended left, SoftwareExtended right);
    friend SoftwareExtended operator-(SoftwareExtended left, SoftwareExtended right);
    friend SoftwareExtended operator*(SoftwareExtended left, SoftwareExtended right);
    friend SoftwareExtended operator/(SoftwareExtended left, SoftwareExtended right);
    // +0 and −0 are equal; a NaN is unordered: every comparison with it is false but !=.
    friend bool operator==(SoftwareExtended left, SoftwareExtended right);
    friend bool operator!=(SoftwareExtended left, SoftwareExtended right);
    friend bool operator<(SoftwareExtended left, SoftwareExtended right);
    friend bool operator<=(SoftwareExtended left, SoftwareExtended right);
    friend bool operator>(SoftwareExtended left, SoftwareExtended right);
    friend bool operator>=(SoftwareExtended left, SoftwareExtended right);

    // llrint in the default rounding mode: the nearest integer, ties to even; a NaN, an infinity
    // or a value outside the 64-bit integers gives INT64_MIN, as on x86-64.
    friend int64_t RoundToInteger(SoftwareExtended value);

private:
    uint64_t significand_ = 0;
    uint16_t signExponent_ = 0;
};

}  // namespace flight
