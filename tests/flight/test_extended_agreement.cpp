// The flight computed with the software extended type against the same flight computed by the
// x87 hardware, in one process, over every setting the controls allow: launch values, every
// tick's stored x, z, vx, vz, the pixel of every tick, and the landing tick and pixel for each
// altitude. Built only where long double is the x87 extended type.
#include "flight_grid.h"

#include <QTest>

#include <array>

using Hardware = flight::BasicFlightModel<long double>;
using Software = flight::BasicFlightModel<flight::SoftwareExtended>;
using flight_grid::BitsOf;

namespace {

// Under the sanitizers the code runs some ten times slower; there every third speed is flown,
// still with every elevation and altitude.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSpeedStep = 3;
#else
constexpr int kSpeedStep = 1;
#endif

bool SameBits(long double hardware, flight::SoftwareExtended software)
{
    const flight::ExtendedBits bits = BitsOf(hardware);
    return bits.signExponent == software.SignExponent() && bits.significand == software.Significand();
}

QByteArray Where(const char* what, const flight_grid::Environment& environment, int speed, int elevation,
                 int tick)
{
    return QString::asprintf("%s differs: %s, %d m/s, %d°, tick %d", what, environment.name, speed, elevation,
                             tick)
        .toUtf8();
}

}  // namespace

class ExtendedAgreementTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void altitudesAgree();
    void flightsAgree_data();
    void flightsAgree();
};

void ExtendedAgreementTest::altitudesAgree()
{
    for (int position = 0; position <= 300; ++position) {
        QCOMPARE(BitsOf(test_support::AltitudeOf<flight::SoftwareExtended>(position)),
                 BitsOf(test_support::AltitudeOf<long double>(position)));
    }
}

void ExtendedAgreementTest::flightsAgree_data()
{
    QTest::addColumn<int>("environment");
    QTest::addColumn<int>("firstSpeed");
    QTest::addColumn<int>("lastSpeed");

    // Bands of about equal work: a flight's ticks grow with its speed.
    for (int environment = 0; environment < static_cast<int>(flight_grid::kEnvironments.size());
         ++environment) {
        const char* name = flight_grid::kEnvironments[static_cast<size_t>(environment)].name;
        QTest::addRow("%s 0-59", name) << environment << 0 << 59;
        QTest::addRow("%s 60-84", name) << environment << 60 << 84;
        QTest::addRow("%s 85-100", name) << environment << 85 << 100;
    }
}

void ExtendedAgreementTest::flightsAgree()
{
    QFETCH(int, environment);
    QFETCH(int, firstSpeed);
    QFETCH(int, lastSpeed);

    const flight_grid::Environment& settings = flight_grid::kEnvironments[static_cast<size_t>(environment)];
    std::array<float, flight_grid::kAltitudePositions.size()> altitudes{};
    for (size_t i = 0; i < altitudes.size(); ++i) {
        altitudes[i] = test_support::AltitudeOf<long double>(flight_grid::kAltitudePositions[i]);
    }
    const int32_t height = flight_grid::kDrawingHeight;

    for (int speed = firstSpeed; speed <= lastSpeed; speed += kSpeedStep) {
        for (int elevation = 0; elevation <= flight_grid::kMaxElevation; ++elevation) {
            Hardware hardware = flight_grid::Launched<long double>(settings, speed, elevation);
            Software software = flight_grid::Launched<flight::SoftwareExtended>(settings, speed, elevation);
            const auto where = [&](const char* what, int tick) {
                return Where(what, settings, speed, elevation, tick);
            };
            if (!SameBits(hardware.rad, software.rad)) {
                QFAIL(where("rad", 0).constData());
            }
            if (!SameBits(hardware.sinus, software.sinus)) {
                QFAIL(where("sinus", 0).constData());
            }
            if (!SameBits(hardware.cosinus, software.cosinus)) {
                QFAIL(where("cosinus", 0).constData());
            }

            // One trajectory serves every altitude, which changes only the landing test and the row;
            // the lowest altitudes land first.
            size_t flying = altitudes.size();
            for (int tick = 1; flying > 0; ++tick) {
                if (tick > flight_grid::kMostTicks) {
                    QFAIL(where("landing", tick).constData());
                }
                hardware.StepFlight();
                software.StepFlight();
                const bool same =
                    BitsOf(hardware.x) == BitsOf(software.x) && BitsOf(hardware.z) == BitsOf(software.z) &&
                    BitsOf(hardware.vx) == BitsOf(software.vx) && BitsOf(hardware.vz) == BitsOf(software.vz);
                if (!same) {
                    QFAIL(where("x, z, vx or vz", tick).constData());
                }
                hardware.alt = software.alt = altitudes.front();
                if (hardware.ToPixels(height) != software.ToPixels(height)) {
                    QFAIL(where("pixel", tick).constData());
                }
                while (flying > 0) {
                    hardware.alt = software.alt = altitudes[flying - 1];
                    const bool landed = hardware.Landed();
                    if (software.Landed() != landed) {
                        QFAIL(where("landing", tick).constData());
                    }
                    if (!landed) {
                        break;
                    }
                    if (hardware.ToPixels(height) != software.ToPixels(height)) {
                        QFAIL(where("landing pixel", tick).constData());
                    }
                    --flying;
                }
            }
        }
    }
}

QTEST_APPLESS_MAIN(ExtendedAgreementTest)
#include "test_extended_agreement.moc"
