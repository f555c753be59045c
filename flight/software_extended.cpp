#include "software_extended.h"

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace flight {

namespace {

constexpr int kBias = 16383;
constexpr int kInfinityExponent = 0x7FFF;
constexpr uint16_t kSignBit = 0x8000;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr uint64_t kQuietBit = uint64_t{1} << 62;
constexpr uint64_t kHalf = uint64_t{1} << 63;

// An unsigned 128-bit integer: the exact significand of a sum, product or quotient.
struct Wide {
    uint64_t high = 0;
    uint64_t low = 0;
};

bool IsZero(Wide value)
{
    return value.high == 0 && value.low == 0;
}

int CountLeadingZeros(Wide value)
{
    return value.high != 0 ? std::countl_zero(value.high) : 64 + std::countl_zero(value.low);
}

// count >= 0; every bit is shifted out from 128 on.
Wide ShiftLeft(Wide value, int count)
{
    if (count == 0) {
        return value;
    }
    if (count >= 128) {
        return {0, 0};
    }
    if (count >= 64) {
        return {value.low << (count - 64), 0};
    }
    return {(value.high << count) | (value.low >> (64 - count)), value.low << count};
}

// Shifts right by count >= 0; if any one bit is shifted out, the lowest bit of the result is set
// (it "jams"), which keeps the rounding decision exact as long as rounding happens above it.
Wide ShiftRightJamming(Wide value, int count)
{
    if (count == 0) {
        return value;
    }
    if (count >= 128) {
        return {0, IsZero(value) ? 0U : 1U};
    }
    Wide shifted;
    uint64_t lost = 0;
    if (count >= 64) {
        shifted = {0, count == 64 ? value.high : value.high >> (count - 64)};
        lost = value.low | (count == 64 ? 0 : value.high << (128 - count));
    } else {
        shifted = {value.high >> count, (value.low >> count) | (value.high << (64 - count))};
        lost = value.low << (64 - count);
    }
    shifted.low |= lost != 0 ? 1U : 0U;
    return shifted;
}

// Returns the sum and whether it carried out of the 128 bits.
std::pair<Wide, bool> Add(Wide left, Wide right)
{
    Wide sum{left.high + right.high, left.low + right.low};
    const bool lowCarry = sum.low < left.low;
    sum.high += lowCarry ? 1U : 0U;
    const bool carry = sum.high < left.high || (lowCarry && sum.high == left.high);
    return {sum, carry};
}

// left >= right.
Wide Subtract(Wide left, Wide right)
{
    const uint64_t borrow = left.low < right.low ? 1U : 0U;
    return {left.high - right.high - borrow, left.low - right.low};
}

// The exact 128-bit product, from 32-bit halves so that no compiler extension is needed.
Wide Multiply(uint64_t left, uint64_t right)
{
    const uint64_t leftLow = left & 0xFFFFFFFFU;
    const uint64_t leftHigh = left >> 32;
    const uint64_t rightLow = right & 0xFFFFFFFFU;
    const uint64_t rightHigh = right >> 32;
    const uint64_t lowLow = leftLow * rightLow;
    const uint64_t lowHigh = leftLow * rightHigh;
    const uint64_t highLow = leftHigh * rightLow;
    const uint64_t highHigh = leftHigh * rightHigh;
    const uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFU) + (highLow & 0xFFFFFFFFU);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xFFFFFFFFU)};
}

// value / 2^count rounded to the nearest integer, ties to even, for count >= 1.
uint64_t RoundShiftRight(uint64_t value, int count)
{
    if (count > 64) {
        return 0;  // below a half
    }
    if (count == 64) {
        return value > kHalf ? 1 : 0;
    }
    uint64_t integer = value >> count;
    const uint64_t rest = value << (64 - count);
    if (rest > kHalf || (rest == kHalf && (integer & 1U) != 0)) {
        ++integer;
    }
    return integer;
}

// kUnsupported: an encoding without its integer bit where the exponent is not zero, which the
// hardware rejects as an operand.
enum class Kind { kZero, kFinite, kInfinity, kNaN, kUnsupported };

// A finite non-zero value is significand × 2^(exponent − 63) with the significand's top bit set.
struct Unpacked {
    Kind kind = Kind::kZero;
    bool negative = false;
    int exponent = 0;
    uint64_t significand = 0;
};

Unpacked Unpack(SoftwareExtended value)
{
    Unpacked unpacked;
    unpacked.negative = (value.SignExponent() & kSignBit) != 0;
    const int field = value.SignExponent() & kInfinityExponent;
    const uint64_t significand = value.Significand();
    if (field != 0 && (significand & kIntegerBit) == 0) {
        // An unnormal, a pseudo-infinity or a pseudo-NaN, which the hardware rejects as invalid.
        unpacked.kind = Kind::kUnsupported;
    } else if (field == kInfinityExponent) {
        unpacked.kind = significand == kIntegerBit ? Kind::kInfinity : Kind::kNaN;
    } else if (significand == 0) {
        unpacked.kind = Kind::kZero;
    } else {
        const int shift = std::countl_zero(significand);
        unpacked.kind = Kind::kFinite;
        unpacked.exponent = (field == 0 ? 1 : field) - kBias - shift;
        unpacked.significand = significand << shift;
    }
    return unpacked;
}

uint16_t SignOf(bool negative)
{
    return negative ? kSignBit : 0;
}

SoftwareExtended Zero(bool negative)
{
    return SoftwareExtended::FromBits(SignOf(negative), 0);
}

SoftwareExtended Infinity(bool negative)
{
    return SoftwareExtended::FromBits(SignOf(negative) | kInfinityExponent, kIntegerBit);
}

// The hardware's answer to an invalid operation (0 × ∞, ∞ − ∞, 0 / 0, ∞ / ∞).
SoftwareExtended DefaultNaN()
{
    return SoftwareExtended::FromBits(kSignBit | kInfinityExponent, kIntegerBit | kQuietBit);
}

SoftwareExtended Quieted(SoftwareExtended nan)
{
    return SoftwareExtended::FromBits(nan.SignExponent(), nan.Significand() | kIntegerBit | kQuietBit);
}

bool IsQuiet(SoftwareExtended nan)
{
    return (nan.Significand() & kQuietBit) != 0;
}

// Of two NaNs, the one the hardware passes on: a quiet one over a signalling one, then the one
// with the larger significand, then the positive one.
SoftwareExtended PreferredNaN(SoftwareExtended left, SoftwareExtended right)
{
    if (IsQuiet(left) != IsQuiet(right)) {
        return IsQuiet(left) ? left : right;
    }
    if (left.Significand() != right.Significand()) {
        return left.Significand() > right.Significand() ? left : right;
    }
    return (left.SignExponent() & kSignBit) == 0 ? left : right;
}

// The result of an operation with an unsupported or a NaN operand, as the operands stand (the
// right one of a subtraction not negated): the default NaN for an unsupported one, else the NaN,
// quieted, or the preferred one of two.
std::optional<SoftwareExtended> SpecialOperand(const Unpacked& a, SoftwareExtended left, const Unpacked& b,
                                               SoftwareExtended right)
{
    if (a.kind == Kind::kUnsupported || b.kind == Kind::kUnsupported) {
        return DefaultNaN();
    }
    if (a.kind == Kind::kNaN && b.kind == Kind::kNaN) {
        return Quieted(PreferredNaN(left, right));
    }
    if (a.kind == Kind::kNaN) {
        return Quieted(left);
    }
    if (b.kind == Kind::kNaN) {
        return Quieted(right);
    }
    return std::nullopt;
}

// Rounds the exact value significand × 2^(exponent − 127) once to the format. The significand is
// not zero; its lowest bit may be a sticky one.
SoftwareExtended Round(bool negative, int exponent, Wide significand)
{
    const int shift = CountLeadingZeros(significand);
    significand = ShiftLeft(significand, shift);
    int field = exponent - shift + kBias;
    if (field >= kInfinityExponent) {
        return Infinity(negative);
    }
    if (field < 1) {
        // Subnormal: the last place stays at that of the smallest normal.
        significand = ShiftRightJamming(significand, 1 - field);
        field = 0;
    }
    uint64_t result = significand.high;
    const uint64_t rest = significand.low;
    if (rest > kHalf || (rest == kHalf && (result & 1U) != 0)) {
        ++result;
        if (result == 0) {  // carried into the exponent
            result = kIntegerBit;
            ++field;
        }
    }
    if (field == 0 && (result & kIntegerBit) != 0) {
        field = 1;  // a subnormal rounded up to the smallest normal
    }
    if (field >= kInfinityExponent) {
        return Infinity(negative);
    }
    return SoftwareExtended::FromBits(static_cast<uint16_t>(SignOf(negative) | field), result);
}

SoftwareExtended Packed(const Unpacked& value)
{
    return Round(value.negative, value.exponent, Wide{value.significand, 0});
}

// The IEEE binary formats float and double, by their stored fraction bits and exponent bits.
template <typename Bits, int kFractionBits, int kExponentBits> struct Binary {
    static constexpr int kMaxField = (1 << kExponentBits) - 1;
    static constexpr int kBinaryBias = kMaxField / 2;
    static constexpr Bits kFractionMask = (Bits{1} << kFractionBits) - 1;
    static constexpr Bits kSign = Bits{1} << (kFractionBits + kExponentBits);

    static SoftwareExtended ToExtended(Bits bits)
    {
        const bool negative = (bits & kSign) != 0;
        const int field = static_cast<int>((bits >> kFractionBits) & static_cast<Bits>(kMaxField));
        const uint64_t fraction = static_cast<uint64_t>(bits & kFractionMask) << (63 - kFractionBits);
        if (field == kMaxField) {
            if (fraction == 0) {
                return Infinity(negative);
            }
            return SoftwareExtended::FromBits(SignOf(negative) | kInfinityExponent,
                                              kIntegerBit | kQuietBit | fraction);
        }
        if (field == 0 && fraction == 0) {
            return Zero(negative);
        }
        // Exact: every float and double is a normal extended value.
        const uint64_t significand = field == 0 ? fraction : kIntegerBit | fraction;
        const int shift = std::countl_zero(significand);
        const int exponent = (field == 0 ? 1 : field) - kBinaryBias - shift;
        return SoftwareExtended::FromBits(static_cast<uint16_t>(SignOf(negative) | (exponent + kBias)),
                                          significand << shift);
    }

    static Bits FromExtended(SoftwareExtended extended)
    {
        const Unpacked value = Unpack(extended);
        const Bits sign = value.negative ? kSign : 0;
        const Bits infinity = sign | (static_cast<Bits>(kMaxField) << kFractionBits);
        switch (value.kind) {
        case Kind::kZero:
            return sign;
        case Kind::kInfinity:
            return infinity;
        case Kind::kUnsupported:  // the format's default NaN
            return kSign | (static_cast<Bits>(kMaxField) << kFractionBits) | (Bits{1} << (kFractionBits - 1));
        case Kind::kNaN:
            return infinity | (Bits{1} << (kFractionBits - 1)) |
                   static_cast<Bits>((extended.Significand() >> (63 - kFractionBits)) & kFractionMask);
        case Kind::kFinite:
            break;
        }
        int field = value.exponent + kBinaryBias;
        if (field >= kMaxField) {
            return infinity;
        }
        int dropped = 63 - kFractionBits;
        if (field < 1) {
            dropped += 1 - field;
            field = 1;
        }
        // The rounded significand carries the hidden bit, which adds one to the exponent field;
        // so a subnormal gets field 0 and a carry out of the fraction moves to the next exponent.
        const Bits rounded = static_cast<Bits>(RoundShiftRight(value.significand, dropped));
        const Bits bits = (static_cast<Bits>(field - 1) << kFractionBits) + rounded;
        if ((bits >> kFractionBits) >= static_cast<Bits>(kMaxField)) {
            return infinity;
        }
        return sign | bits;
    }
};

using Single = Binary<uint32_t, 23, 8>;
using Double = Binary<uint64_t, 52, 11>;

SoftwareExtended Negated(SoftwareExtended value)
{
    return SoftwareExtended::FromBits(value.SignExponent() ^ kSignBit, value.Significand());
}

enum class Order { kLess, kEqual, kGreater, kUnordered };

// -1, 0 or 1 for a negative value, a zero or a positive value.
int Signum(const Unpacked& value)
{
    if (value.kind == Kind::kZero) {
        return 0;
    }
    return value.negative ? -1 : 1;
}

Order Compare(SoftwareExtended left, SoftwareExtended right)
{
    const Unpacked a = Unpack(left);
    const Unpacked b = Unpack(right);
    const auto unordered = [](const Unpacked& value) {
        return value.kind == Kind::kNaN || value.kind == Kind::kUnsupported;
    };
    if (unordered(a) || unordered(b)) {
        return Order::kUnordered;
    }
    const int aSign = Signum(a);
    const int bSign = Signum(b);
    if (aSign != bSign) {
        return aSign < bSign ? Order::kLess : Order::kGreater;
    }
    if (aSign == 0) {
        return Order::kEqual;  // +0 and −0
    }
    // Same sign, both non-zero: compare the magnitudes, infinity above every finite value.
    const auto magnitude = [](const Unpacked& value) {
        const bool infinite = value.kind == Kind::kInfinity;
        return std::tuple{infinite, infinite ? 0 : value.exponent, infinite ? 0 : value.significand};
    };
    if (magnitude(a) == magnitude(b)) {
        return Order::kEqual;
    }
    return (magnitude(a) < magnitude(b)) == (aSign > 0) ? Order::kLess : Order::kGreater;
}

}  // namespace

SoftwareExtended::SoftwareExtended(float value)
    : SoftwareExtended{Single::ToExtended(std::bit_cast<uint32_t>(value))}
{
}

SoftwareExtended::SoftwareExtended(double value)
    : SoftwareExtended{Double::ToExtended(std::bit_cast<uint64_t>(value))}
{
}

SoftwareExtended::SoftwareExtended(int value)
{
    if (value == 0) {
        return;
    }
    const bool negative = value < 0;
    const uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(static_cast<int64_t>(value))
                                        : static_cast<uint64_t>(value);
    const int shift = std::countl_zero(magnitude);
    signExponent_ = static_cast<uint16_t>(SignOf(negative) | (63 - shift + kBias));
    significand_ = magnitude << shift;
}

SoftwareExtended::operator float() const
{
    return std::bit_cast<float>(Single::FromExtended(*this));
}

SoftwareExtended::operator double() const
{
    return std::bit_cast<double>(Double::FromExtended(*this));
}

SoftwareExtended::operator long double() const
{
    const Unpacked value = Unpack(*this);
    long double magnitude = 0;
    switch (value.kind) {
    case Kind::kZero:
        break;
    case Kind::kInfinity:
        magnitude = std::numeric_limits<long double>::infinity();
        break;
    case Kind::kNaN:
        magnitude = std::numeric_limits<long double>::quiet_NaN();
        break;
    case Kind::kUnsupported:
        return -std::numeric_limits<long double>::quiet_NaN();  // the default NaN is negative
    case Kind::kFinite:
        magnitude = std::ldexp(static_cast<long double>(value.significand), value.exponent - 63);
        break;
    }
    return value.negative ? -magnitude : magnitude;
}

SoftwareExtended operator+(SoftwareExtended left, SoftwareExtended right)
{
    Unpacked a = Unpack(left);
    Unpacked b = Unpack(right);
    if (const auto special = SpecialOperand(a, left, b, right)) {
        return *special;
    }
    if (a.kind == Kind::kInfinity || b.kind == Kind::kInfinity) {
        if (a.kind == b.kind && a.negative != b.negative) {
            return DefaultNaN();
        }
        return Infinity(a.kind == Kind::kInfinity ? a.negative : b.negative);
    }
    if (a.kind == Kind::kZero || b.kind == Kind::kZero) {
        if (a.kind == b.kind) {
            return Zero(a.negative && b.negative);
        }
        return Packed(a.kind == Kind::kZero ? b : a);
    }
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
        std::swap(a, b);  // |a| >= |b|
    }
    const Wide larger{a.significand, 0};
    const Wide smaller = ShiftRightJamming(Wide{b.significand, 0}, a.exponent - b.exponent);
    if (a.negative == b.negative) {
        const auto [sum, carry] = Add(larger, smaller);
        if (carry) {
            Wide halved = ShiftRightJamming(sum, 1);
            halved.high |= kIntegerBit;
            return Round(a.negative, a.exponent + 1, halved);
        }
        return Round(a.negative, a.exponent, sum);
    }
    const Wide difference = Subtract(larger, smaller);
    if (IsZero(difference)) {
        return Zero(false);  // x − x is +0 when rounding to nearest
    }
    return Round(a.negative, a.exponent, difference);
}

SoftwareExtended operator-(SoftwareExtended left, SoftwareExtended right)
{
    if (const auto special = SpecialOperand(Unpack(left), left, Unpack(right), right)) {
        return *special;
    }
    return left + Negated(right);
}

SoftwareExtended operator*(SoftwareExtended left, SoftwareExtended right)
{
    const Unpacked a = Unpack(left);
    const Unpacked b = Unpack(right);
    if (const auto special = SpecialOperand(a, left, b, right)) {
        return *special;
    }
    const bool negative = a.negative != b.negative;
    if (a.kind == Kind::kInfinity || b.kind == Kind::kInfinity) {
        if (a.kind == Kind::kZero || b.kind == Kind::kZero) {
            return DefaultNaN();
        }
        return Infinity(negative);
    }
    if (a.kind == Kind::kZero || b.kind == Kind::kZero) {
        return Zero(negative);
    }
    // Each significand lies in [2^63, 2^64), so the product lies in [2^126, 2^128).
    return Round(negative, a.exponent + b.exponent + 1, Multiply(a.significand, b.significand));
}

SoftwareExtended operator/(SoftwareExtended left, SoftwareExtended right)
{
    const Unpacked a = Unpack(left);
    const Unpacked b = Unpack(right);
    if (const auto special = SpecialOperand(a, left, b, right)) {
        return *special;
    }
    const bool negative = a.negative != b.negative;
    if (a.kind == b.kind && (a.kind == Kind::kInfinity || a.kind == Kind::kZero)) {
        return DefaultNaN();
    }
    if (a.kind == Kind::kInfinity || b.kind == Kind::kZero) {
        return Infinity(negative);
    }
    if (a.kind == Kind::kZero || b.kind == Kind::kInfinity) {
        return Zero(negative);
    }
    // Long division, one quotient bit at a time: quotient = floor(a × 2^127 / b), which lies in
    // (2^126, 2^128) because a / b lies in (1/2, 2).
    uint64_t remainder = a.significand;
    Wide quotient;
    for (int bit = 127; bit >= 0; --bit) {
        bool subtract = remainder >= b.significand;
        if (bit != 127) {
            const bool carry = (remainder & kIntegerBit) != 0;
            remainder <<= 1;
            subtract = carry || remainder >= b.significand;
        }
        if (subtract) {
            remainder -= b.significand;  // modulo 2^64 when the doubled remainder carried
            if (bit >= 64) {
                quotient.high |= uint64_t{1} << (bit - 64);
            } else {
                quotient.low |= uint64_t{1} << bit;
            }
        }
    }
    quotient.low |= remainder != 0 ? 1U : 0U;
    return Round(negative, a.exponent - b.exponent, quotient);
}

bool operator==(SoftwareExtended left, SoftwareExtended right)
{
    return Compare(left, right) == Order::kEqual;
}

bool operator!=(SoftwareExtended left, SoftwareExtended right)
{
    return Compare(left, right) != Order::kEqual;
}

bool operator<(SoftwareExtended left, SoftwareExtended right)
{
    return Compare(left, right) == Order::kLess;
}

bool operator<=(SoftwareExtended left, SoftwareExtended right)
{
    const Order order = Compare(left, right);
    return order == Order::kLess || order == Order::kEqual;
}

bool operator>(SoftwareExtended left, SoftwareExtended right)
{
    return Compare(left, right) == Order::kGreater;
}

bool operator>=(SoftwareExtended left, SoftwareExtended right)
{
    const Order order = Compare(left, right);
    return order == Order::kGreater || order == Order::kEqual;
}

int64_t RoundToInteger(SoftwareExtended value)
{
    constexpr int64_t kInvalid = std::numeric_limits<int64_t>::min();
    const Unpacked unpacked = Unpack(value);
    if (unpacked.kind == Kind::kZero) {
        return 0;
    }
    if (unpacked.kind != Kind::kFinite || unpacked.exponent >= 63) {
        return kInvalid;  // −2^63 itself is kInvalid too
    }
    const uint64_t magnitude = RoundShiftRight(unpacked.significand, 63 - unpacked.exponent);
    if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return kInvalid;
    }
    const auto integer = static_cast<int64_t>(magnitude);
    return unpacked.negative ? -integer : integer;
}

}  // namespace flight
