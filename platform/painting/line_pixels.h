#pragma once

#include <QPoint>

#include <vector>

namespace platform {

// The pixels Qt's painter sets for a solid one-pixel line with square caps from (0, 0) to
// `end`, both ends included, where one device pixel is one pixel. They depend only on how far
// the end lies from the start, so each line found is kept; nullptr for a line longer than those
// kept, which a painter then draws.
[[nodiscard]] const std::vector<QPoint>* LinePixels(QPoint end);

}  // namespace platform
