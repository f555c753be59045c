// The software extended type against the x87 hardware, operation by operation, on the cases
// where rounding is hardest. Built only where long double is the x87 extended type.
#include "flight/software_extended.h"
#include "flight_grid.h"

#include <QTest>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

using flight::SoftwareExtended;
using flight_grid::BitsOf;

// Lets Qt Test keep long double in its data tables; it has to stand at global scope, ahead of the
// first addColumn or QFETCH of that type.
Q_DECLARE_METATYPE(long double)

namespace {

using Limits = std::numeric_limits<long double>;

// Copies the bit pattern instead of converting the value, so an operand reaches the software type
// unchanged even when it is a NaN, and the conversions under test play no part in building it.
SoftwareExtended Software(long double value)
{
    const flight::ExtendedBits bits = BitsOf(value);
    return SoftwareExtended::FromBits(bits.signExponent, bits.significand);
}

// The same bits, NaNs included.
bool SameBits(SoftwareExtended software, long double hardware)
{
    // Comparing fields rather than values tells -0 from +0 and one NaN from another, which ==
    // cannot do.
    const flight::ExtendedBits bits = BitsOf(hardware);
    return software.SignExponent() == bits.signExponent && software.Significand() == bits.significand;
}

// Failure text: the sign and exponent word, then the significand, for both sides, followed by the
// hardware value with 21 digits, enough to tell neighbouring extended values apart.
QByteArray Describe(SoftwareExtended software, long double hardware)
{
    char text[160];
    std::snprintf(text, sizeof text, "software %04X:%016llX, hardware %04X:%016llX (%.21Lg)",
                  software.SignExponent(), static_cast<unsigned long long>(software.Significand()),
                  BitsOf(hardware).signExponent,
                  static_cast<unsigned long long>(BitsOf(hardware).significand), hardware);
    return text;
}

// 1 + k × 2^-63: k units in the last place above one.
long double AboveOne(int units)
{
    return 1.0L + std::ldexp(static_cast<long double>(units), -63);
}

// Setting the top bit puts the significand in 2^63 to 2^64, so the magnitude lies from 2^exponent
// up to 2^(exponent + 1). Exponents outside the normal range are welcome: ldexp then yields a
// subnormal, or infinity above 16383.
long double Random(std::mt19937_64& generator, int smallestExponent, int largestExponent)
{
    const uint64_t significand = generator() | 0x8000000000000000U;
    const int exponent = std::uniform_int_distribution<int>{smallestExponent, largestExponent}(generator);
    const long double value = std::ldexp(static_cast<long double>(significand), exponent - 63);
    return (generator() & 1U) != 0 ? -value : value;
}

// Builds any encoding, including ones arithmetic never produces. The x87 layout puts the 8
// significand bytes first and the sign and exponent word in the next two.
long double FromBits(uint16_t signExponent, uint64_t significand)
{
    long double value = 0;
    std::memcpy(&value, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<char*>(&value) + sizeof significand, &signExponent, sizeof signExponent);
    return value;
}

// A NaN, quiet or signalling, of either sign; one in eight draws is an encoding without the integer
// bit (an unnormal, a pseudo-infinity or a pseudo-NaN) and one in eight a number. The low bits of
// the significand come from a narrow range so that equal significands occur.
long double RandomNaNOperand(std::mt19937_64& generator)
{
    // One draw supplies several fields: bit 0 the sign, bit 8 the narrow range, bits 9 to 11 its
    // low bits, and bits 12 to 14 the kind of operand. Moving one field may make it overlap
    // another and tie the choices together.
    const uint64_t draw = generator();
    const uint16_t sign = (draw & 1U) != 0 ? 0x8000 : 0;
    uint64_t significand = (draw & 0xC000000000000000U) | ((draw >> 2) & 0x3FFFFFFFFFFFFFFFU);
    if ((draw & 0x100U) != 0) {
        // Keeps the top two bits, which include the quiet bit, and leaves only eight possible
        // tails. Two operands then often share a significand, the case in which the x87 can no
        // longer pick the NaN with the larger one.
        significand = (significand & 0xC000000000000000U) | ((draw >> 9) & 0x7U);
    }
    switch ((draw >> 12) & 7U) {
    case 0:
        return Random(generator, -16400, 16400);
    case 1:
        // Clears the integer bit under an arbitrary exponent. An exponent field of 0 makes this an
        // ordinary zero or subnormal instead of an invalid encoding.
        return FromBits(sign | static_cast<uint16_t>((draw >> 16) & 0x7FFFU),
                        significand & ~0x8000000000000000U);
    default:
        significand |= 0x8000000000000000U;
        // With the top exponent, a significand holding just the integer bit means infinity. Adding
        // 1 turns it into a signalling NaN.
        if (significand == 0x8000000000000000U) {
            ++significand;  // infinity's encoding
        }
        return FromBits(sign | 0x7FFF, significand);
    }
}

}  // namespace

// Each operation is run once in software and once on the x87, and the results must agree. Tables
// hold the chosen edge cases; the random tests add wide coverage of numbers and of NaN operands.
class SoftwareExtendedTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void arithmeticMatchesTheHardware_data();
    void arithmeticMatchesTheHardware();
    void randomArithmeticMatchesTheHardware();
    void randomNaNOperandsMatchTheHardware();
    void comparisonsMatchTheHardware_data();
    void comparisonsMatchTheHardware();
    void conversionsToFloatMatchTheHardware_data();
    void conversionsToFloatMatchTheHardware();
    void conversionsFromFloatAndIntAreExact();
    void roundingToIntegerMatchesTheHardware_data();
    void roundingToIntegerMatchesTheHardware();
    void degreesToRadiansIsTheHardwareConstant();
};

void SoftwareExtendedTest::arithmeticMatchesTheHardware_data()
{
    QTest::addColumn<long double>("left");
    QTest::addColumn<long double>("right");

    const long double ulp = std::ldexp(1.0L, -63);
    const long double halfUlp = std::ldexp(1.0L, -64);
    const long double tiny = Limits::denorm_min();
    const long double smallest = Limits::min();
    QTest::newRow("plain") << 1.5L << 0.25L;
    // 1 + 2^-64 lies halfway between 1 and the next value, 1 + 2^-63, so the even neighbour 1
    // wins.
    QTest::newRow("tie below one stays even") << 1.0L << halfUlp;
    // Here the lower neighbour 1 + 2^-63 is odd, so the same half unit rounds up to 1 + 2^-62.
    QTest::newRow("tie above odd goes up") << AboveOne(1) << halfUlp;
    // The extra 2^-100 is far too small to be stored, yet it must break the tie and round the sum
    // up. An implementation that drops the shifted-out bits would return 1.
    QTest::newRow("just above a tie") << 1.0L << halfUlp + std::ldexp(1.0L, -100);
    QTest::newRow("sticky far below") << 1.0L << std::ldexp(1.0L, -200);
    // The sum 2 - 2^-64 is a tie whose even neighbour is 2, so rounding overflows the significand
    // and the exponent has to go up by one.
    QTest::newRow("carry into the exponent") << 2.0L - ulp << halfUlp;
    QTest::newRow("largest significand squared") << 2.0L - ulp << 2.0L - ulp;
    // Subtracting leaves exactly 2^-64, so the result must be shifted up by 64 places and its
    // exponent lowered to match.
    QTest::newRow("cancellation") << 1.0L << 1.0L - halfUlp;
    QTest::newRow("x minus x") << 3.25L << 3.25L;
    QTest::newRow("negative zero and zero") << -0.0L << 0.0L;
    QTest::newRow("two negative zeros") << -0.0L << -0.0L;
    QTest::newRow("zero and a value") << 0.0L << -7.5L;
    // The sum is -(1 - 0.75 × 2^-64). Below one the spacing halves to 2^-64, so it rounds to -(1 -
    // 2^-64) and not to -1.
    QTest::newRow("negative and positive") << -1.0L << std::ldexp(3.0L, -66);
    QTest::newRow("tenth") << 1.0L << 10.0L;
    QTest::newRow("third") << 2.0L << 3.0L;
    // The difference is the largest subnormal, so the result crosses from the normal encoding into
    // the one without an integer bit.
    QTest::newRow("between the subnormals") << smallest << tiny;
    QTest::newRow("smallest subnormals") << tiny << tiny;
    QTest::newRow("underflow to a subnormal") << smallest << 0.75L;
    QTest::newRow("underflow to zero") << tiny << std::ldexp(1.0L, -80);
    QTest::newRow("overflow") << Limits::max() << Limits::max();
    QTest::newRow("infinity and a value") << Limits::infinity() << 2.0L;
    // Adding these is invalid, and the x87 answers with its default quiet NaN, whose sign bit is
    // set; the bit comparison demands that sign as well.
    QTest::newRow("infinities") << Limits::infinity() << -Limits::infinity();
    QTest::newRow("zero and infinity") << 0.0L << Limits::infinity();
    QTest::newRow("NaN") << Limits::quiet_NaN() << 1.0L;
    QTest::newRow("cosine of 90° times the speed") << -2.50827880633416601173e-20L << 100.0L;
}

// +, −, × and ÷, each both ways round.
void SoftwareExtendedTest::arithmeticMatchesTheHardware()
{
    QFETCH(long double, left);
    QFETCH(long double, right);

    // Subtraction and division depend on the order of the operands, so a row such as 1 and 10
    // tests both 1/10 and 10/1.
    for (const auto& [a, b] : {std::pair{left, right}, std::pair{right, left}}) {
        const SoftwareExtended x = Software(a);
        const SoftwareExtended y = Software(b);
        const std::array<std::pair<SoftwareExtended, long double>, 4> results{
            {{x + y, a + b}, {x - y, a - b}, {x * y, a * b}, {x / y, a / b}}};
        for (size_t i = 0; i < results.size(); ++i) {
            QVERIFY2(SameBits(results[i].first, results[i].second),
                     QByteArray("+-*/"[i] + QByteArray(": ") + Describe(results[i].first, results[i].second))
                         .constData());
        }
    }
}

void SoftwareExtendedTest::randomArithmeticMatchesTheHardware()
{
    // A fixed seed replays the same generator sequence on every run, so a failure can be
    // reproduced.
    std::mt19937_64 generator{20261221};
    for (int i = 0; i < 200000; ++i) {
        // Mostly close exponents, where rounding and cancellation happen; some far apart.
        const int spread = i % 4 == 0 ? 16400 : 70;
        // The wide spread goes past both ends of the normal range, so infinities and subnormals
        // occur too. Even the narrow one allows exponents 140 apart, where the smaller operand
        // falls wholly below the 64-bit significand.
        const long double a = Random(generator, -spread, spread);
        const long double b = Random(generator, -spread, spread);
        const SoftwareExtended x = Software(a);
        const SoftwareExtended y = Software(b);
        QVERIFY2(SameBits(x + y, a + b), Describe(x + y, a + b).constData());
        QVERIFY2(SameBits(x - y, a - b), Describe(x - y, a - b).constData());
        QVERIFY2(SameBits(x * y, a * b), Describe(x * y, a * b).constData());
        QVERIFY2(SameBits(x / y, a / b), Describe(x / y, a / b).constData());
        QCOMPARE(x < y, a < b);
        QCOMPARE(BitsOf(static_cast<float>(x)), BitsOf(static_cast<float>(a)));
        // QCOMPARE on doubles is fuzzy, so the bits are compared.
        QCOMPARE(std::bit_cast<uint64_t>(static_cast<double>(x)),
                 std::bit_cast<uint64_t>(static_cast<double>(a)));
    }
}

void SoftwareExtendedTest::randomNaNOperandsMatchTheHardware()
{
    std::mt19937_64 generator{20261222};
    for (int i = 0; i < 200000; ++i) {
        // volatile forces a load at each use, so the compiler cannot work out the hardware results
        // in advance from known values.
        const volatile long double a = RandomNaNOperand(generator);
        const volatile long double b = RandomNaNOperand(generator);
        const SoftwareExtended x = Software(a);
        const SoftwareExtended y = Software(b);
        const std::array<std::pair<SoftwareExtended, long double>, 4> results{
            {{x + y, a + b}, {x - y, a - b}, {x * y, a * b}, {x / y, a / b}}};
        for (size_t k = 0; k < results.size(); ++k) {
            if (!SameBits(results[k].first, results[k].second)) {
                // Random operands have no row name, so the message gives both of them along with
                // the two results.
                QFAIL(QByteArray("+-*/"[k] + QByteArray(" of ") + Describe(x, a) + " and " + Describe(y, b) +
                                 ": " + Describe(results[k].first, results[k].second))
                          .constData());
            }
        }
    }
}

void SoftwareExtendedTest::comparisonsMatchTheHardware_data()
{
    QTest::addColumn<long double>("left");
    QTest::addColumn<long double>("right");

    QTest::newRow("equal") << 2.5L << 2.5L;
    QTest::newRow("one unit apart") << 1.0L << AboveOne(1);
    QTest::newRow("signs") << -1.0L << 1.0L;
    // For two negative values the order of the magnitudes is reversed: -3 is the smaller one.
    QTest::newRow("both negative") << -3.0L << -2.0L;
    QTest::newRow("zeros of both signs") << -0.0L << 0.0L;
    // Both have an exponent field of 0, so only the significand tells them apart.
    QTest::newRow("zero and a subnormal") << 0.0L << Limits::denorm_min();
    QTest::newRow("negative zero and a negative value") << -0.0L << -Limits::denorm_min();
    QTest::newRow("exponents differ") << 0.75L << 1.5L;
    QTest::newRow("infinity") << Limits::infinity() << Limits::max();
    QTest::newRow("negative infinity") << -Limits::infinity() << -Limits::max();
    QTest::newRow("NaN") << Limits::quiet_NaN() << 1.0L;
    QTest::newRow("NaNs") << Limits::quiet_NaN() << Limits::quiet_NaN();
}

void SoftwareExtendedTest::comparisonsMatchTheHardware()
{
    QFETCH(long double, left);
    QFETCH(long double, right);

    for (const auto& [a, b] : {std::pair{left, right}, std::pair{right, left}}) {
        const SoftwareExtended x = Software(a);
        const SoftwareExtended y = Software(b);
        // All six operators are checked because none can be inferred from another once a NaN is
        // involved: then only != is true, and <= is not the opposite of >.
        QCOMPARE(x == y, a == b);
        QCOMPARE(x != y, a != b);
        QCOMPARE(x < y, a < b);
        QCOMPARE(x <= y, a <= b);
        QCOMPARE(x > y, a > b);
        QCOMPARE(x >= y, a >= b);
    }
}

void SoftwareExtendedTest::conversionsToFloatMatchTheHardware_data()
{
    QTest::addColumn<long double>("value");

    QTest::newRow("tenth") << 1.0L / 10;
    // Floats near 1 are 2^-23 apart, so 2^-24 is a tie and goes to 1. In the next row the tie lies
    // above an odd neighbour and goes up to 1 + 2^-22.
    QTest::newRow("tie stays even") << 1.0L + std::ldexp(1.0L, -24);
    QTest::newRow("tie goes up from odd") << 1.0L + std::ldexp(3.0L, -24);
    // Catches rounding twice: passing through double would lose the 2^-63, leave an exact tie and
    // give 1 instead of 1 + 2^-23.
    QTest::newRow("just above a tie") << 1.0L + std::ldexp(1.0L, -24) + std::ldexp(1.0L, -63);
    QTest::newRow("carry into the exponent") << 2.0L - std::ldexp(1.0L, -25);
    QTest::newRow("largest float") << static_cast<long double>(FLT_MAX);
    QTest::newRow("tie above the largest float")
        << static_cast<long double>(FLT_MAX) * (1.0L + std::ldexp(1.0L, -24));
    QTest::newRow("beyond the floats") << 1e39L;
    QTest::newRow("smallest normal float") << static_cast<long double>(FLT_MIN);
    QTest::newRow("subnormal float") << static_cast<long double>(FLT_MIN) / 3;
    // The smallest float is 2^-149, so this is halfway between 0 and it, and the even choice is 0.
    // The next row, at 1.5 units, goes to 2 units.
    QTest::newRow("tie at half the smallest subnormal") << std::ldexp(1.0L, -150);
    QTest::newRow("three halves of the smallest subnormal") << std::ldexp(3.0L, -150);
    QTest::newRow("below every float") << 1e-50L;
    // Underflow must keep the sign and give -0, which the bit comparison notices.
    QTest::newRow("negative below every float") << -1e-50L;
    QTest::newRow("negative zero") << -0.0L;
    QTest::newRow("tie stays even, double") << 1.0L + std::ldexp(1.0L, -53);
    // 1.25 units of the smallest double, 2^-1074, which rounds to one unit.
    QTest::newRow("subnormal double") << std::ldexp(5.0L, -1076);
    QTest::newRow("beyond the doubles") << 1e310L;
    QTest::newRow("cosine of 90°") << -2.50827880633416601173e-20L;
    QTest::newRow("infinity") << -Limits::infinity();
    QTest::newRow("NaN") << Limits::quiet_NaN();
}

void SoftwareExtendedTest::conversionsToFloatMatchTheHardware()
{
    QFETCH(long double, value);

    QCOMPARE(BitsOf(static_cast<float>(Software(value))), BitsOf(static_cast<float>(value)));
    QCOMPARE(std::bit_cast<uint64_t>(static_cast<double>(Software(value))),
             std::bit_cast<uint64_t>(static_cast<double>(value)));
    const long double back = static_cast<long double>(Software(value));
    // Converting back must lose nothing, so numbers, infinities and zeros are compared bit by bit;
    // a NaN need only remain a NaN.
    QVERIFY(std::isnan(value) ? std::isnan(back)
                              : BitsOf(back).significand == BitsOf(value).significand &&
                                    BitsOf(back).signExponent == BitsOf(value).signExponent);
}

void SoftwareExtendedTest::conversionsFromFloatAndIntAreExact()
{
    // A 64-bit significand holds every float, double and int exactly, so no rounding is allowed
    // here. Subnormal floats and doubles become normal extended values, which means shifting the
    // leading bit up and adjusting the exponent.
    const float floats[] = {0.0F,
                            -0.0F,
                            1.0F,
                            -9.8F,
                            0.01F,
                            1.63333F,
                            FLT_MAX,
                            FLT_MIN,
                            FLT_TRUE_MIN,
                            -FLT_TRUE_MIN * 3,
                            std::numeric_limits<float>::infinity()};
    for (const float value : floats) {
        QVERIFY2(SameBits(SoftwareExtended{value}, static_cast<long double>(value)),
                 QByteArray::number(value).constData());
    }
    const double doubles[] = {0.1, -0.0, DBL_MAX, DBL_MIN, DBL_TRUE_MIN, -DBL_TRUE_MIN * 5};
    for (const double value : doubles) {
        QVERIFY2(SameBits(SoftwareExtended{value}, static_cast<long double>(value)),
                 QByteArray::number(value).constData());
    }
    // The smallest int has a magnitude of 2^31, which no int can hold, so a conversion that
    // negates it as an int would overflow.
    const int ints[] = {
        0, 1, -1, 10, 300, -299, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (const int value : ints) {
        QVERIFY2(SameBits(SoftwareExtended{value}, static_cast<long double>(value)),
                 QByteArray::number(value).constData());
    }
    QVERIFY(std::isnan(static_cast<long double>(SoftwareExtended{std::numeric_limits<float>::quiet_NaN()})));
}

void SoftwareExtendedTest::roundingToIntegerMatchesTheHardware_data()
{
    QTest::addColumn<long double>("value");

    // Halves go to the even integer: 0.5 gives 0, while 1.5 and 2.5 both give 2.
    for (const long double value : {0.5L, 1.5L, 2.5L, -0.5L, -2.5L, 3.4999999L, 4.5000001L, 0.49L, -0.0L}) {
        QTest::addRow("%Lg", value) << value;
    }
    QTest::newRow("just below a half") << 0.5L - std::ldexp(1.0L, -64);
    QTest::newRow("largest with a half") << std::ldexp(1.0L, 62) - 0.5L;
    QTest::newRow("largest integer") << std::ldexp(1.0L, 63) - 1;
    // A tie between 2^63 - 1 and 2^63. The even one wins and no longer fits in 64 signed bits,
    // although the value itself is below the limit.
    QTest::newRow("rounds up past the largest") << std::ldexp(1.0L, 63) - 0.5L;
    QTest::newRow("two to the 63") << std::ldexp(1.0L, 63);
    QTest::newRow("minus two to the 63") << -std::ldexp(1.0L, 63);
    QTest::newRow("far beyond") << 1e30L;
    QTest::newRow("infinity") << Limits::infinity();
    QTest::newRow("NaN") << Limits::quiet_NaN();
    QTest::newRow("subnormal") << Limits::denorm_min();
}

void SoftwareExtendedTest::roundingToIntegerMatchesTheHardware()
{
    QFETCH(long double, value);

    // For NaN, infinity and values out of range the x87 stores the smallest 64-bit integer, and
    // RoundToInteger has to return the same. The cast gives both sides one type, as QCOMPARE
    // requires.
    QCOMPARE(RoundToInteger(Software(value)), static_cast<int64_t>(std::llrint(value)));
}

void SoftwareExtendedTest::degreesToRadiansIsTheHardwareConstant()
{
    QVERIFY(SameBits(flight::DegreesToRadians<SoftwareExtended>(), flight::DegreesToRadians<long double>()));
}

QTEST_APPLESS_MAIN(SoftwareExtendedTest)
#include "test_software_extended.moc"
