/*
 * Checks the target's hit test and its random placement. ciblex includes the left offset of the
 * drawing area, so a column is compared with ciblex - picLeft, and a hit also needs visible to be
 * set. Placement is random, so its tests repeat PlaceTarget many times and check bounds and
 * coverage instead of exact values.
 */
#include "flight/target.h"

#include <QTest>

#include <set>

using flight::TargetState;

class TargetTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hitsIncludeBothEnds_data();
    void hitsIncludeBothEnds();
    void nothingIsHitBeforePlacement();
    void placementsStayWithinTheirRanges();
    void placementsCoverTheirRanges();
};

void TargetTest::hitsIncludeBothEnds_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("hit");

    // Target at 200..210 of the drawing area (ciblex - picLeft = 200, ciblew = 10).
    QTest::newRow("one left of the target") << 199 << false;
    QTest::newRow("left edge") << 200 << true;
    QTest::newRow("middle") << 205 << true;
    QTest::newRow("right edge, ciblew + 1 columns count") << 210 << true;
    QTest::newRow("one right of the target") << 211 << false;
}

void TargetTest::hitsIncludeBothEnds()
{
    QFETCH(int, column);
    QFETCH(bool, hit);

    const int32_t picLeft = 24;
    TargetState target;
    target.visible = true;
    target.ciblex = 200 + picLeft;
    target.ciblew = 10;
    QCOMPARE(target.IsHit(column, picLeft), hit);
}

void TargetTest::nothingIsHitBeforePlacement()
{
    const TargetState target;
    QCOMPARE(target.ciblex, 0);
    QCOMPARE(target.ciblew, 0);
    QVERIFY(!target.visible);
    // With every field zero, column -24 plus the offset 24 falls exactly on the zero-width target,
    // so only visible prevents a hit.
    for (int32_t column : {-24, -1, 0, 1, 24, 199}) {
        QVERIFY(!target.IsHit(column, 24));
    }

    // PlaceTarget leaves visible unset, so even the target's own left edge is no hit.
    TargetState placedButHidden;
    placedButHidden.PlaceTarget(24);
    QVERIFY(!placedButHidden.IsHit(placedButHidden.ciblex - 24, 24));
}

void TargetTest::placementsStayWithinTheirRanges()
{
    TargetState target;
    for (int i = 0; i < 5000; ++i) {
        // Odd rounds vary the offset from -299 to 399, to show that the range moves with it.
        const int32_t picLeft = i % 2 == 0 ? 24 : -300 + i % 700;
        target.PlaceTarget(picLeft);
        QVERIFY(target.ciblew >= 5 && target.ciblew <= 34);
        QVERIFY(target.ciblex - picLeft >= 10 && target.ciblex - picLeft <= 709);
    }
}

// Re-seeded from the clock on every call, placements still reach every width and both ends of
// the place range.
void TargetTest::placementsCoverTheirRanges()
{
    TargetState target;
    std::set<int32_t> widths;
    // Both start outside the place range of 10 to 709, so the first placement replaces them.
    int32_t nearest = 1000;
    int32_t farthest = 0;
    for (int i = 0; i < 20000; ++i) {
        target.PlaceTarget(0);
        widths.insert(target.ciblew);
        nearest = std::min(nearest, target.ciblex);
        farthest = std::max(farthest, target.ciblex);
    }
    // Widths 5 to 34 make 30 values.
    QCOMPARE(widths.size(), size_t{30});
    // Each end check accepts ten of the 700 places, which 20000 draws should reach easily.
    QVERIFY(nearest < 20);
    QVERIFY(farthest > 699);
}

QTEST_APPLESS_MAIN(TargetTest)
#include "test_target.moc"
