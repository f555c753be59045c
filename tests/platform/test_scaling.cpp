// The integer scaling of the form definition to another screen resolution: every position and
// size is multiplied by a ratio and rounded to the nearest integer, halves away from zero.

#include "platform/painting/scaling.h"

#include <QTest>

#include <climits>

class ScalingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundsToNearestHalvesAwayFromZero_data();
    void roundsToNearestHalvesAwayFromZero();
};

void ScalingTest::roundsToNearestHalvesAwayFromZero_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<int>("expected");

    // Thirteenths, the design text height: each remainder of 13 + r over 13, on both sides of
    // zero. Up to 6/13 the remainder is below a half and drops; from 7/13 on it rounds up.
    for (int remainder = 0; remainder < 13; ++remainder) {
        const int expected = remainder <= 6 ? 1 : 2;
        QTest::addRow("(13 + %d) / 13", remainder) << 13 + remainder << 1 << 13 << expected;
        QTest::addRow("-(13 + %d) / 13", remainder) << -(13 + remainder) << 1 << 13 << -expected;
    }

    // An even denominator has an exact half, which goes away from zero.
    QTest::newRow("1 / 2") << 1 << 1 << 2 << 1;
    QTest::newRow("3 / 2") << 3 << 1 << 2 << 2;
    QTest::newRow("-1 / 2") << -1 << 1 << 2 << -1;
    QTest::newRow("-3 / 2") << -3 << 1 << 2 << -2;
    QTest::newRow("zero") << 0 << 7 << 13 << 0;

    // The font's 11 pixels at 96 dots per inch, set to other resolutions.
    QTest::newRow("font at 96 dpi") << 11 << 96 << 96 << 11;
    QTest::newRow("font at 120 dpi (13.75)") << 11 << 120 << 96 << 14;
    QTest::newRow("font at 144 dpi (16.5)") << 11 << 144 << 96 << 17;
    QTest::newRow("font at 72 dpi (8.25)") << 11 << 72 << 96 << 8;
    QTest::newRow("-11 at 144 dpi (-16.5)") << -11 << 144 << 96 << -17;
    QTest::newRow("-11 at 120 dpi (-13.75)") << -11 << 120 << 96 << -14;

    // Positions of the form definition, from a text height of 13 to 16: the drawing area's top
    // (-1), the panel's left (677) and the window's outer height (496).
    QTest::newRow("-1 * 16 / 13 (-1.23)") << -1 << 16 << 13 << -1;
    QTest::newRow("-1 * 20 / 13 (-1.54)") << -1 << 20 << 13 << -2;
    QTest::newRow("677 * 16 / 13 (833.23)") << 677 << 16 << 13 << 833;
    QTest::newRow("496 * 16 / 13 (610.46)") << 496 << 16 << 13 << 610;

    // The product is taken in 64 bits.
    QTest::newRow("large value") << 2'000'000'000 << 3 << 4 << 1'500'000'000;
    QTest::newRow("large negative value") << INT_MIN << 1 << 2 << INT_MIN / 2;
}

void ScalingTest::roundsToNearestHalvesAwayFromZero()
{
    QFETCH(int, value);
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(int, expected);

    QCOMPARE(platform::ScaledBy(value, numerator, denominator), expected);
}

QTEST_APPLESS_MAIN(ScalingTest)
#include "test_scaling.moc"
