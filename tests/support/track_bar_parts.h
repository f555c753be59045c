#pragma once

#include <QRect>

namespace platform {
class TrackBar;
}

namespace test_support {

// Where the bar's thumb is, in the bar's own coordinates, as its style draws it.
[[nodiscard]] QRect ThumbRect(const platform::TrackBar& bar);

}  // namespace test_support
