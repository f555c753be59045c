/*
 * Changes one palette entry for the whole application, so callers must restore the palette
 * themselves.
 */
#include "palette_colour.h"

#include <QApplication>

namespace test_support {

void SetPaletteColour(QPalette::ColorGroup group, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = QApplication::palette();
    palette.setColor(group, role, colour);
    QApplication::setPalette(palette);
}

}  // namespace test_support
