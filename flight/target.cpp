#include "target.h"

#include <chrono>
#include <random>

namespace flight {

namespace {

int32_t DrawBelow(std::mt19937& generator, int32_t bound)
{
    return std::uniform_int_distribution<int32_t>{0, bound - 1}(generator);
}

}  // namespace

void TargetState::PlaceTarget(int32_t picLeft)
{
    // Seeded afresh on every placement from the low 32 bits of the high-resolution clock.
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    std::mt19937 generator{
        static_cast<std::mt19937::result_type>(static_cast<uint64_t>(ticks) & 0xFFFFFFFFU)};
    ciblew = DrawBelow(generator, 30) + 5;
    ciblex = DrawBelow(generator, 700) + picLeft + 10;
}

bool TargetState::IsHit(int32_t column, int32_t picLeft) const
{
    return column >= ciblex - picLeft && column <= ciblex + ciblew - picLeft && visible;
}

}  // namespace flight
