/*
 * Turns toolkit pixels into device pixels and back, where the two bounding searches start from the
 * plain quotient and step until DevicePixels agrees, so that they follow its rounding.
 */
#include "device_pixels.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kLargest = QWIDGETSIZE_MAX;

int Bounded(double value)
{
    return static_cast<int>(std::clamp(value, -kLargest, kLargest));
}

}  // namespace

qreal UsableRatio(qreal ratio)
{
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

int DevicePixels(int logical, qreal ratio)
{
    // As qRound, halves away from zero.
    return Bounded(std::round(static_cast<double>(logical) * UsableRatio(ratio)));
}

int LogicalWithin(int devicePixels, qreal ratio)
{
    const qreal usable = UsableRatio(ratio);
    int logical = Bounded(std::floor(devicePixels / usable));
    // At ratio 1.25, 6 device pixels give 4 at first, but 5 makes 6.25, rounded to 6, so 5 is
    // returned.
    while (logical < QWIDGETSIZE_MAX && DevicePixels(logical + 1, usable) <= devicePixels) {
        ++logical;
    }
    while (logical > 1 && DevicePixels(logical, usable) > devicePixels) {
        --logical;
    }
    return std::max(1, logical);
}

int LogicalFrom(int devicePixel, qreal ratio)
{
    const qreal usable = UsableRatio(ratio);
    int logical = Bounded(std::floor(devicePixel / usable));
    // Rounding up can let a smaller coordinate reach the pixel: at ratio 0.5, pixel 1 starts at 2,
    // yet 1 makes 0.5, rounded to 1.
    while (logical > -QWIDGETSIZE_MAX && DevicePixels(logical - 1, usable) >= devicePixel) {
        --logical;
    }
    while (logical < QWIDGETSIZE_MAX && DevicePixels(logical, usable) < devicePixel) {
        ++logical;
    }
    return logical;
}

int LogicalNearest(int devicePixels, qreal ratio)
{
    return Bounded(std::round(devicePixels / UsableRatio(ratio)));
}

}  // namespace platform
