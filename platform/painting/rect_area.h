#pragma once

#include <QRect>

namespace platform {

// How many pixels a rectangle holds: none when it is empty.
[[nodiscard]] inline long long AreaOf(const QRect& rect)
{
    return rect.isEmpty() ? 0LL : static_cast<long long>(rect.width()) * rect.height();
}

}  // namespace platform
