#pragma once

#include <QColor>
#include <QPalette>

namespace test_support {

// Gives the application palette `colour` for `role` in `group`, the rest as it was.
void SetPaletteColour(QPalette::ColorGroup group, QPalette::ColorRole role, const QColor& colour);

}  // namespace test_support
