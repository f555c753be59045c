#pragma once

#include <cstdint>

namespace flight {

// The strip on the ground that a flight may land on. `ciblex` is in window coordinates, where
// the drawing area's own left edge is picLeft.
struct TargetState {
    int32_t ciblex = 0;
    int32_t ciblew = 0;
    bool visible = false;

    // Chooses a new target 5..34 pixels wide whose left edge lies 10..709 pixels right of the
    // drawing area's left edge, whatever the drawing area's current width.
    void PlaceTarget(int32_t picLeft);

    // Whether a flight that landed on `column` of the drawing area hit the target; both ends count.
    [[nodiscard]] bool IsHit(int32_t column, int32_t picLeft) const;
};

}  // namespace flight
