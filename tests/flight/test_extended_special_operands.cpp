// The software extended type with NaN operands and with the encodings the x87 no longer accepts,
// against the bits the hardware gives, written out so that the test holds on every CPU; where
// long double is the x87 extended type, against the hardware itself too.
#include "flight/extended.h"
#include "flight_grid.h"

#include <QTest>

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

using flight::SoftwareExtended;

namespace {

// The top bit of signExponent is the sign and the other 15 are the exponent. The significand holds
// its integer bit explicitly in bit 63, so encodings that contradict the exponent can be written
// down; bit 62 tells a quiet NaN from a signalling one.
struct Bits {
    uint16_t signExponent;
    uint64_t significand;
};

// The results of left + right, left − right, left × right and left ÷ right.
using Results = std::array<Bits, 4>;

SoftwareExtended Software(Bits bits)
{
    return SoftwareExtended::FromBits(bits.signExponent, bits.significand);
}

// Fixed widths make equal text mean equal bits: one reads 3FFF:8000000000000000, 21 characters and
// the terminator.
QByteArray Text(uint16_t signExponent, uint64_t significand)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016llX", signExponent,
                  static_cast<unsigned long long>(significand));
    return text;
}

QByteArray Text(SoftwareExtended value)
{
    return Text(value.SignExponent(), value.Significand());
}

#if BALISTROPHE_NATIVE_EXTENDED
// Builds the value from its bytes, significand first and then sign and exponent, as x87 memory
// lays them out. No numeric conversion takes part that could quiet a signalling NaN or reject an
// odd encoding.
long double Hardware(Bits bits)
{
    long double value = 0;
    std::memcpy(&value, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<char*>(&value) + sizeof bits.significand, &bits.signExponent,
                sizeof bits.signExponent);
    return value;
}

QByteArray Text(long double value)
{
    const flight::ExtendedBits bits = flight_grid::BitsOf(value);
    return Text(bits.signExponent, bits.significand);
}
#endif

}  // namespace

// Lets the test columns carry these types; the macro has to stand outside any namespace and before
// the first use in addColumn or QFETCH.
Q_DECLARE_METATYPE(Bits)
Q_DECLARE_METATYPE(Results)

class ExtendedSpecialOperandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void arithmeticGivesTheHardwareBits_data();
    void arithmeticGivesTheHardwareBits();
    void unsupportedEncodingsConvertToTheDefaultNaN_data();
    void unsupportedEncodingsConvertToTheDefaultNaN();
};

void ExtendedSpecialOperandsTest::arithmeticGivesTheHardwareBits_data()
{
    // The column names and types must match the QFETCH lines of the test that reads them.
    QTest::addColumn<Bits>("left");
    QTest::addColumn<Bits>("right");
    QTest::addColumn<Results>("results");

    // Where every operation gives the same NaN, in either order.
    const auto nan = [](const char* name, Bits left, Bits right, Bits result) {
        // One expected result serves all four operations, so each call adds two rows and eight
        // checks.
        const Results results{result, result, result, result};
        QTest::addRow("%s", name) << left << right << results;
        QTest::addRow("%s, swapped", name) << right << left << results;
    };
    const Bits one{0x3FFF, 0x8000000000000000};
    // The NaN the x87 produces itself for an invalid operation: sign set, exponent all ones, the
    // integer and quiet bits set and nothing below them.
    const Bits defaultNaN{0xFFFF, 0xC000000000000000};

    // Below the quiet bit the signalling operand is larger, 9 against 5, yet the quiet one is
    // returned unchanged.
    nan("quiet over signalling with a larger significand", {0x7FFF, 0xC000000000000005},
        {0x7FFF, 0x8000000000000009}, {0x7FFF, 0xC000000000000005});
    nan("negative quiet over positive signalling", {0xFFFF, 0xC000000000000005}, {0x7FFF, 0x8000000000000009},
        {0xFFFF, 0xC000000000000005});
    // The sign plays no part in the choice and comes along with the winner.
    nan("two quiet: the larger significand", {0x7FFF, 0xC000000000000005}, {0xFFFF, 0xC000000000000009},
        {0xFFFF, 0xC000000000000009});
    // Quieting sets bit 62 and keeps the rest: 0x8000000000000009 becomes 0xC000000000000009.
    nan("two signalling: the larger significand, quieted", {0x7FFF, 0x8000000000000005},
        {0x7FFF, 0x8000000000000009}, {0x7FFF, 0xC000000000000009});
    nan("two quiet with one significand: the positive one", {0xFFFF, 0xC000000000000005},
        {0x7FFF, 0xC000000000000005}, {0x7FFF, 0xC000000000000005});
    nan("two signalling with one significand: the positive one", {0xFFFF, 0x8000000000000005},
        {0x7FFF, 0x8000000000000005}, {0x7FFF, 0xC000000000000005});
    // The left operand is signalling, as bit 62 is clear. Quieted before the choice, it would
    // become 0xFFFFFFFFFFFFFFFF and beat the right one, so the kinds have to be compared first.
    nan("highest significands", {0x7FFF, 0xBFFFFFFFFFFFFFFF}, {0xFFFF, 0xFFFFFFFFFFFFFFFE},
        {0xFFFF, 0xFFFFFFFFFFFFFFFE});
    nan("signalling and a number", {0xFFFF, 0x8000000000000005}, one, {0xFFFF, 0xC000000000000005});
    nan("signalling and zero", {0x7FFF, 0x8000000000000001}, {0x0000, 0}, {0x7FFF, 0xC000000000000001});
    nan("quiet and infinity", {0x7FFF, 0xC000000000000005}, {0xFFFF, 0x8000000000000000},
        {0x7FFF, 0xC000000000000005});
    nan("quiet and a subnormal", {0xFFFF, 0xC00000000000ABCD}, {0x8000, 1}, {0xFFFF, 0xC00000000000ABCD});
    // A nonzero exponent with the integer bit clear is an invalid operand, even though a value of
    // one half could be read from it.
    nan("unnormal and a number", {0x3FFF, 0x4000000000000000}, one, defaultNaN);
    nan("unnormal and zero", {0xBFFF, 0x7FFFFFFFFFFFFFFF}, {0x8000, 0}, defaultNaN);
    nan("unnormal and infinity", {0x3FFF, 0x4000000000000000}, {0x7FFF, 0x8000000000000000}, defaultNaN);
    // Only a zero exponent makes a zero significand mean zero; with exponent 1 it is invalid.
    nan("unnormal with a zero significand", {0x0001, 0}, one, defaultNaN);
    // The invalid encoding outranks the NaN, whose 5 in the low bits is lost.
    nan("unnormal over a quiet NaN", {0x4000, 0x0000000000000001}, {0x7FFF, 0xC000000000000005}, defaultNaN);
    nan("unnormal over a signalling NaN", {0x3FFE, 0x1000000000000000}, {0x7FFF, 0x8000000000000009},
        defaultNaN);
    // With the exponent all ones, infinity needs the integer bit; without it the encoding is
    // invalid.
    nan("pseudo-infinity and a number", {0x7FFF, 0}, one, defaultNaN);
    nan("negative pseudo-infinity and infinity", {0xFFFF, 0}, {0x7FFF, 0x8000000000000000}, defaultNaN);
    nan("pseudo-infinity over a quiet NaN", {0x7FFF, 0}, {0x7FFF, 0xC000000000000005}, defaultNaN);
    nan("quiet pseudo-NaN and a number", {0x7FFF, 0x4000000000000003}, one, defaultNaN);
    nan("signalling pseudo-NaN over a signalling NaN", {0x7FFF, 0x0000000000000003},
        {0x7FFF, 0x8000000000000005}, defaultNaN);
    // Neither the quiet bit nor the size of the other significand matters once one operand is an
    // invalid encoding.
    nan("pseudo-NaN over a quiet NaN with a larger significand", {0xFFFF, 0x4000000000000001},
        {0x7FFF, 0xFFFFFFFFFFFFFFFF}, defaultNaN);
    // A zero exponent with the integer bit set (a pseudo-denormal) is still a number: the smallest
    // normal one's exponent with its own significand.
    QTest::newRow("pseudo-denormal and one") << Bits{0x0000, 0x8000000000000001} << one
                                             << Results{{{0x3FFF, 0x8000000000000000},
                                                         {0xBFFF, 0x8000000000000000},
                                                         {0x0001, 0x8000000000000001},
                                                         {0x0001, 0x8000000000000001}}};
    // Subtraction done as addition of the negated right operand would flip the NaN's sign and give
    // 0x7FFF in the second result.
    QTest::newRow("a number minus a signalling NaN keeps its sign")
        << one << Bits{0xFFFF, 0x8000000000000005}
        << Results{{{0xFFFF, 0xC000000000000005},
                    {0xFFFF, 0xC000000000000005},
                    {0xFFFF, 0xC000000000000005},
                    {0xFFFF, 0xC000000000000005}}};
}

// Runs once for each row: the software results are compared with the table, and where the hardware
// type exists, with what the CPU computes from the same bits.
void ExtendedSpecialOperandsTest::arithmeticGivesTheHardwareBits()
{
    QFETCH(Bits, left);
    QFETCH(Bits, right);
    QFETCH(Results, results);

    const SoftwareExtended x = Software(left);
    const SoftwareExtended y = Software(right);
    const std::array<SoftwareExtended, 4> software{x + y, x - y, x * y, x / y};
#if BALISTROPHE_NATIVE_EXTENDED
    // Volatile keeps the compiler from folding the operations, so that the CPU carries them out at
    // run time.
    const volatile long double a = Hardware(left);
    const volatile long double b = Hardware(right);
    const std::array<long double, 4> hardware{a + b, a - b, a * b, a / b};
#endif
    for (size_t i = 0; i < software.size(); ++i) {
        const QByteArray operation = QByteArray(1, "+-*/"[i]) + ": ";
        // Text is compared because a NaN is unequal even to itself; the operator in front, as in
        // "-: ", names the failing operation in the message.
        QCOMPARE(operation + Text(software[i]),
                 operation + Text(results[i].signExponent, results[i].significand));
#if BALISTROPHE_NATIVE_EXTENDED
        QCOMPARE(operation + Text(software[i]), operation + Text(hardware[i]));
#endif
    }
}

void ExtendedSpecialOperandsTest::unsupportedEncodingsConvertToTheDefaultNaN_data()
{
    QTest::addColumn<Bits>("value");

    QTest::newRow("unnormal") << Bits{0x3FFF, 0x4000000000000000};
    // Here the exponent is 0x4000 and only the lowest significand bit is set, far below the
    // integer bit.
    QTest::newRow("negative unnormal") << Bits{0xC000, 0x0000000000000001};
    QTest::newRow("pseudo-infinity") << Bits{0x7FFF, 0};
    QTest::newRow("pseudo-NaN") << Bits{0x7FFF, 0x4000000000000003};
}

// To float and to double the default NaN of each, and unordered, even with itself.
void ExtendedSpecialOperandsTest::unsupportedEncodingsConvertToTheDefaultNaN()
{
    QFETCH(Bits, value);

    const SoftwareExtended x = Software(value);
    // The sign is set even for the positive rows, and the low bits are dropped: the pseudo-NaN's 3
    // does not reach the result.
    QCOMPARE(flight_grid::BitsOf(static_cast<float>(x)), 0xFFC00000U);
    QCOMPARE(std::bit_cast<uint64_t>(static_cast<double>(x)), 0xFFF8000000000000U);
    QVERIFY(!(x == x));
    QVERIFY(x != x);
    // Both comparisons must be false, so >= cannot be had by negating <.
    QVERIFY(!(x < SoftwareExtended{1}) && !(x >= SoftwareExtended{1}));
#if BALISTROPHE_NATIVE_EXTENDED
    // Volatile again, so that the conversions and the comparison happen at run time.
    const volatile long double hardware = Hardware(value);
    QCOMPARE(flight_grid::BitsOf(static_cast<float>(hardware)), 0xFFC00000U);
    QCOMPARE(std::bit_cast<uint64_t>(static_cast<double>(hardware)), 0xFFF8000000000000U);
    QVERIFY(!(hardware == hardware));
#endif
}

// The main function creates no application object. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(ExtendedSpecialOperandsTest)
#include "test_extended_special_operands.moc"
