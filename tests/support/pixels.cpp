/*
 * Counts exact colour matches, alpha included.
 */
#include "pixels.h"

namespace test_support {

int PixelsOfColour(const QImage& image, const QRegion& region, QRgb colour)
{
    int count = 0;
    // Clipping keeps pixel() inside the image, and the rectangles of a QRegion do not overlap, so
    // no pixel counts twice.
    for (const QRect& rect : region& image.rect()) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                count += image.pixel(x, y) == colour ? 1 : 0;
            }
        }
    }
    return count;
}

int PixelsOfColour(const QImage& image, QRgb colour)
{
    return PixelsOfColour(image, image.rect(), colour);
}

}  // namespace test_support
