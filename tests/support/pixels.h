#pragma once

#include <QImage>
#include <QRegion>

namespace test_support {

// How many pixels of `image` inside `region` are exactly `colour`; the part of the region
// outside the image counts for nothing.
[[nodiscard]] int PixelsOfColour(const QImage& image, const QRegion& region, QRgb colour);

// The same over the whole image.
[[nodiscard]] int PixelsOfColour(const QImage& image, QRgb colour);

}  // namespace test_support
