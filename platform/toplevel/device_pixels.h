#pragma once

#include <QtGlobal>

namespace platform {

// The display server counts in device pixels, the toolkit in its own pixels, which it turns into
// device pixels by multiplying each position and each size on its own by the device pixel ratio
// and rounding. These make that step in 64 bits, within the toolkit's largest widget size, so that
// no value another client or the environment gives can overflow it.

// The ratio, or 1 where it is not a positive finite number.
[[nodiscard]] qreal UsableRatio(qreal ratio);

// `logical` toolkit pixels as device pixels.
[[nodiscard]] int DevicePixels(int logical, qreal ratio);

// The largest length in toolkit pixels whose device pixels are no more than `devicePixels`; at
// least 1.
[[nodiscard]] int LogicalWithin(int devicePixels, qreal ratio);

// The smallest coordinate in toolkit pixels whose device pixel is at or after `devicePixel`.
[[nodiscard]] int LogicalFrom(int devicePixel, qreal ratio);

// `devicePixels` in toolkit pixels, to the nearest.
[[nodiscard]] int LogicalNearest(int devicePixels, qreal ratio);

}  // namespace platform
