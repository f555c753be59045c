// Prints one line per flight of the whole grid of settings, computed with the program's own
// extended type: the launch values' bits, a digest of the bits of x, z, vx, vz and the pixel on
// every tick, and the landing tick and pixel for each altitude. The same program built for
// another CPU must print the same lines. No Qt, so that it builds with a bare cross compiler.
// Usage: flight_grid_summary [speed step], 1 by default (every speed).
#include "flight_grid.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

// FNV-1a over 32-bit words.
struct Digest {
    uint64_t value = 0xCBF29CE484222325U;

    void Add(uint32_t word) { value = (value ^ word) * 0x100000001B3U; }
};

void PrintBits(const flight::ExtendedBits& bits)
{
    std::printf(" %04" PRIX16 ":%016" PRIX64, bits.signExponent, bits.significand);
}

}  // namespace

int main(int argc, char** argv)
{
    const int speedStep = argc > 1 ? std::atoi(argv[1]) : 1;
    if (speedStep < 1) {
        std::fprintf(stderr, "usage: flight_grid_summary [speed step]\n");
        return 2;
    }
    using flight_grid::BitsOf;
    using flight_grid::kAltitudePositions;
    std::array<float, kAltitudePositions.size()> altitudes{};
    for (size_t i = 0; i < altitudes.size(); ++i) {
        altitudes[i] = test_support::AltitudeOf<flight::Extended>(kAltitudePositions[i]);
        std::printf("altitude %d %08" PRIX32 "\n", kAltitudePositions[i], BitsOf(altitudes[i]));
    }
    for (const flight_grid::Environment& environment : flight_grid::kEnvironments) {
        for (int speed = 0; speed <= flight_grid::kMaxSpeed; speed += speedStep) {
            for (int elevation = 0; elevation <= flight_grid::kMaxElevation; ++elevation) {
                flight::FlightModel model =
                    flight_grid::Launched<flight::Extended>(environment, speed, elevation);
                std::printf("%s %d %d", environment.name, speed, elevation);
                PrintBits(BitsOf(model.rad));
                PrintBits(BitsOf(model.sinus));
                PrintBits(BitsOf(model.cosinus));
                std::printf(" %08" PRIX32 " %08" PRIX32, BitsOf(model.vx), BitsOf(model.vz));

                // One trajectory serves every altitude: only the landing test and the row use it.
                Digest digest;
                size_t flying = altitudes.size();  // the lowest ones land first
                for (int tick = 1; flying > 0 && tick <= flight_grid::kMostTicks; ++tick) {
                    model.StepFlight();
                    model.alt = altitudes.front();
                    const flight::ScreenPoint point = model.ToPixels(flight_grid::kDrawingHeight);
                    for (const float value : {model.x, model.z, model.vx, model.vz}) {
                        digest.Add(BitsOf(value));
                    }
                    digest.Add(static_cast<uint32_t>(point.column));
                    digest.Add(static_cast<uint32_t>(point.row));
                    while (flying > 0) {
                        model.alt = altitudes[flying - 1];
                        if (!model.Landed()) {
                            break;
                        }
                        const flight::ScreenPoint landing = model.ToPixels(flight_grid::kDrawingHeight);
                        std::printf(" %d@%d,%d", tick, landing.column, landing.row);
                        --flying;
                    }
                }
                std::printf(" %016" PRIX64 "\n", digest.value);
            }
        }
    }
    return 0;
}
