/*
 * Flies a ballistic model tick by tick and pins its results: the landing tick, the landing pixel
 * and, for some shots, the exact bits of the stored floats. Settings builds a model that still
 * needs LaunchFlight; Fly launches it, steps it until it has landed and returns the tick count,
 * last pixel and final state. Tests that watch a flight on its way launch and step the model
 * themselves, while those on pixel rounding or the landing rule set positions on a fresh model and
 * never launch it.
 */
#include "flight/flight_model.h"
#include "support/launched_flight.h"

#include <QTest>

using flight::FlightModel;
using flight::ScreenPoint;

namespace {

// Result of one flight: tick counts the steps taken, point is the pixel after the last step, and
// model is the state at that moment, kept so that tests can read the stored floats.
struct Landing {
    int tick = 0;
    ScreenPoint point;
    FlightModel model;
};

FlightModel Settings(float speed, float elevation, float altitude, float gravity, float drag)
{
    // Callers pass speed and elevation first, but designated initialisers must follow the
    // declaration order of the struct, hence the different order here.
    return test_support::ReadyToLaunch(
        {.gravity = gravity, .drag = drag, .altitude = altitude, .speed = speed, .elevation = elevation});
}

// Flies as the window does: step, map to pixels, then test for the landing.
Landing Fly(FlightModel model, int32_t drawingHeight)
{
    Landing landing;
    model.LaunchFlight();
    do {
        model.StepFlight();
        landing.point = model.ToPixels(drawingHeight);
        // Stepping before testing means a shot from the ground takes at least one tick. The cap
        // turns a flight that never lands into a wrong tick count instead of a hang.
        ++landing.tick;
    } while (!model.Landed() && landing.tick < 100000);
    landing.model = model;
    return landing;
}

}  // namespace

class FlightModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void landsOnTheGivenTick_data();
    void landsOnTheGivenTick();
    void storedPositionsAreTheNearestFloats_data();
    void storedPositionsAreTheNearestFloats();
    void verticalShotKeepsTheColumnAtZero();
    void launchConvertsTheElevation();
    void groundRowFollowsTheDrawingHeight_data();
    void groundRowFollowsTheDrawingHeight();
    void pixelsRoundHalvesToEven_data();
    void pixelsRoundHalvesToEven();
    void landedCountsAnExactZero();
    void withoutAirTheHorizontalSpeedNeverChanges();
    void altitudeChangesInFlightTakeEffectNextTick();
    void moonGravityIsTheNearestFloat();
};

void FlightModelTest::landsOnTheGivenTick_data()
{
    QTest::addColumn<float>("speed");
    QTest::addColumn<float>("elevation");
    QTest::addColumn<float>("altitude");
    QTest::addColumn<float>("gravity");
    QTest::addColumn<float>("drag");
    QTest::addColumn<int>("tick");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");

    // A landing row can exceed 428 because the last step ends below the ground: 15 m/s at 30°
    // stops at z = -0.0704, or 0.7 pixels down, which rounds to row 429.
    const float earth = flight::kEarthGravity;
    const float moon = flight::kMoonGravity;
    const float air = flight::kAirDrag;
    // Rows are for a drawing area 430 pixels tall, whose ground row is 428.
    QTest::newRow("15 m/s 30°") << 15.F << 30.F << 0.F << earth << 0.F << 153 << 199 << 429;
    QTest::newRow("15 m/s 30° with air") << 15.F << 30.F << 0.F << earth << air << 151 << 189 << 429;
    QTest::newRow("15 m/s 30° on the Moon") << 15.F << 30.F << 0.F << moon << 0.F << 918 << 1193 << 428;
    QTest::newRow("20 m/s 45°") << 20.F << 45.F << 0.F << earth << 0.F << 288 << 407 << 429;
    QTest::newRow("15 m/s 90°") << 15.F << 90.F << 0.F << earth << 0.F << 306 << 0 << 429;
    // Gravity is applied to the speed before the position, so n ticks drop 0.00098 × n(n+1)/2
    // metres: 29.77 after 246 ticks and 30.02 after 247.
    QTest::newRow("drop from 30 m") << 0.F << 0.F << 30.F << earth << 0.F << 247 << 0 << 428;
    QTest::newRow("10 m/s 0° from 30 m") << 10.F << 0.F << 30.F << earth << 0.F << 247 << 247 << 428;
    // One tick of gravity already puts z at -0.00098, so a level shot from the ground lands at
    // once. Its x of 0.14999999 gives 1.4999999 pixels and column 1, where a product rounded to
    // 1.5 would give 2.
    QTest::newRow("15 m/s 0° from the ground") << 15.F << 0.F << 0.F << earth << 0.F << 1 << 1 << 428;
    QTest::newRow("0 m/s 0° from the ground") << 0.F << 0.F << 0.F << earth << 0.F << 1 << 0 << 428;
    QTest::newRow("35 m/s 0°: extended product") << 35.F << 0.F << 0.F << earth << 0.F << 1 << 3 << 428;
    QTest::newRow("14 m/s 52° with air") << 14.F << 52.F << 0.F << earth << air << 220 << 180 << 428;
    // Falling at about 70 m/s covers 0.7 m per tick, so the last point may lie up to 7 rows below
    // the ground row, as it does here.
    QTest::newRow("100 m/s 45°") << 100.F << 45.F << 0.F << earth << 0.F << 1443 << 10203 << 435;
}

void FlightModelTest::landsOnTheGivenTick()
{
    QFETCH(float, speed);
    QFETCH(float, elevation);
    QFETCH(float, altitude);
    QFETCH(float, gravity);
    QFETCH(float, drag);
    QFETCH(int, tick);
    QFETCH(int, column);
    QFETCH(int, row);

    const Landing landing = Fly(Settings(speed, elevation, altitude, gravity, drag), 430);
    QCOMPARE(landing.tick, tick);
    QCOMPARE(landing.point.column, column);
    QCOMPARE(landing.point.row, row);
    QVERIFY2(landing.point.row >= 428, "the last point lies at or below the ground row");
}

void FlightModelTest::storedPositionsAreTheNearestFloats_data()
{
    QTest::addColumn<float>("speed");
    QTest::addColumn<float>("elevation");
    QTest::addColumn<float>("drag");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("z");

    // The nearest 32-bit floats to the extended results, bit for bit.
    QTest::newRow("15 m/s 30°") << 15.F << 30.F << 0.F << 19.875282F << -0.070385009F;
    QTest::newRow("15 m/s 0°") << 15.F << 0.F << 0.F << 0.14999999F << -0.00097999989F;
    QTest::newRow("35 m/s 0°") << 35.F << 0.F << 0.F << 0.34999999F << -0.00097999989F;
    QTest::newRow("14 m/s 52° with air")
        << 14.F << 52.F << flight::kAirDrag << 17.951918F << -0.0000074053096F;
}

void FlightModelTest::storedPositionsAreTheNearestFloats()
{
    QFETCH(float, speed);
    QFETCH(float, elevation);
    QFETCH(float, drag);
    QFETCH(float, x);
    QFETCH(float, z);

    const Landing landing = Fly(Settings(speed, elevation, 0, flight::kEarthGravity, drag), 430);
    QCOMPARE(landing.model.x, x);  // QCOMPARE on floats is fuzzy; the bit patterns must match too
    QCOMPARE(std::bit_cast<uint32_t>(landing.model.x), std::bit_cast<uint32_t>(x));
    QCOMPARE(std::bit_cast<uint32_t>(landing.model.z), std::bit_cast<uint32_t>(z));
}

void FlightModelTest::verticalShotKeepsTheColumnAtZero()
{
    FlightModel model = Settings(15, 90, 0, flight::kEarthGravity, 0);
    model.LaunchFlight();
    // 90° converted to radians is not exactly a right angle, so the cosine is tiny but not zero.
    // The sideways drift it causes stays far below the 0.05 m that would round to column 1.
    QVERIFY(model.cosinus != 0);
    QVERIFY(std::abs(static_cast<long double>(model.cosinus)) < 1e-18L);
    do {
        model.StepFlight();
        QCOMPARE(model.ToPixels(430).column, 0);
    } while (!model.Landed());
}

void FlightModelTest::launchConvertsTheElevation()
{
    FlightModel model = Settings(20, 45, 0, flight::kEarthGravity, 0);
    // Leftovers of an earlier flight, which LaunchFlight must clear.
    model.x = 7;
    model.z = 3;
    model.LaunchFlight();
    QVERIFY(model.rad == flight::Extended{45.F} * flight::kDegreesToRadians);
    QCOMPARE(model.x, 0.F);
    QCOMPARE(model.z, 0.F);
    // The speeds are the extended products rounded once to float, with 20 being the launch speed.
    QCOMPARE(model.vx, static_cast<float>(model.cosinus * 20));
    QCOMPARE(model.vz, static_cast<float>(model.sinus * 20));
}

void FlightModelTest::groundRowFollowsTheDrawingHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<float>("altitude");
    QTest::addColumn<int>("row");

    // The ground row is the drawing height minus 2, and each metre of altitude lifts the point 10
    // rows: 429 - 125 = 304 for 12.5 m.
    QTest::newRow("design height, ground") << 431 << 0.F << 429;
    QTest::newRow("100 taller, ground") << 531 << 0.F << 529;
    QTest::newRow("design height, 12.5 m") << 431 << 12.5F << 304;
    QTest::newRow("design height, 30 m") << 431 << 30.F << 129;
}

void FlightModelTest::groundRowFollowsTheDrawingHeight()
{
    QFETCH(int, height);
    QFETCH(float, altitude);
    QFETCH(int, row);

    FlightModel model;
    model.alt = altitude;
    QCOMPARE(model.ToPixels(height), (ScreenPoint{0, row}));
}

void FlightModelTest::pixelsRoundHalvesToEven_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<int>("column");

    QTest::newRow("0.25 m") << 0.25F << 2;
    // 0.35F is about 0.34999999, so the extended product stays below 3.5 and gives 3. A product
    // rounded to float would become 3.5 and give 4.
    QTest::newRow("0.35 m, just below the half") << 0.35F << 3;
    QTest::newRow("0.45 m, whose float lies below the half") << 0.45F << 4;
    QTest::newRow("1.25 m") << 1.25F << 12;
    QTest::newRow("-0.25 m") << -0.25F << -2;
    QTest::newRow("0.75 m") << 0.75F << 8;
}

void FlightModelTest::pixelsRoundHalvesToEven()
{
    QFETCH(float, x);
    QFETCH(int, column);

    FlightModel model;
    model.x = x;
    QCOMPARE(model.ToPixels(430).column, column);
}

void FlightModelTest::landedCountsAnExactZero()
{
    FlightModel model;
    model.alt = 2.5F;
    model.z = -2.5F;
    QVERIFY(model.Landed());
    // The next float towards zero from -2.5, leaving the smallest height above ground that these
    // operands can show.
    model.z = -2.4999998F;
    QVERIFY(!model.Landed());
}

void FlightModelTest::withoutAirTheHorizontalSpeedNeverChanges()
{
    FlightModel model = Settings(37, 41, 0, flight::kEarthGravity, 0);
    model.LaunchFlight();
    const float launchSpeed = model.vx;
    do {
        model.StepFlight();
        // Bits are compared because the fuzzy QCOMPARE on floats would let a small drift pass.
        QCOMPARE(std::bit_cast<uint32_t>(model.vx), std::bit_cast<uint32_t>(launchSpeed));
    } while (!model.Landed());
}

void FlightModelTest::altitudeChangesInFlightTakeEffectNextTick()
{
    FlightModel model = Settings(15, 30, 0, flight::kEarthGravity, 0);
    model.LaunchFlight();
    model.StepFlight();
    const ScreenPoint before = model.ToPixels(430);
    model.alt = 10;
    const ScreenPoint after = model.ToPixels(430);
    QCOMPARE(after.column, before.column);
    // ToPixels reads alt afresh, so 10 m more moves the same point up 100 rows without another
    // step.
    QCOMPARE(after.row, before.row - 100);
    QCOMPARE(Fly(Settings(0, 0, 10, flight::kEarthGravity, 0), 430).tick, 143);
}

void FlightModelTest::moonGravityIsTheNearestFloat()
{
    QCOMPARE(flight::kMoonGravity, 1.63333F);
    QVERIFY(flight::kMoonGravity != static_cast<float>(9.8 / 6));
    // Both values are positive with the same exponent, so subtracting their bit patterns counts
    // the float steps between them.
    QCOMPARE(std::bit_cast<uint32_t>(static_cast<float>(9.8 / 6)) -
                 std::bit_cast<uint32_t>(flight::kMoonGravity),
             28U);
}

QTEST_APPLESS_MAIN(FlightModelTest)
#include "test_flight_model.moc"
