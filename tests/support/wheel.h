#pragma once

#include <QWidget>

namespace test_support {

// One notch of the wheel, turned away from the user when positive.
constexpr int kWheelNotch = 120;

// Turns the wheel by `angle` (in eighths of a degree) over the centre of `widget`.
void TurnWheel(QWidget& widget, int angle);

}  // namespace test_support
