#pragma once

// The window's layout, in pixels. It knows no Qt, so that the drivers that check the real
// program under an X server read the same numbers as the window.
//
// The window is designed at an outer size of 790 x 496. Whenever its outer size becomes W x H,
// the panel of controls, 101 pixels wide, keeps a margin of 10 pixels to the right edge (its left
// is W - 101 - 10), and the drawing area takes the rest of the width (W - 101) and all of the
// height but the bottom 65 pixels (H - 65). The rest follows the drawing area's height h: the
// horizontal marker and its yellow rail sit at row h, the vertical marker rests at row h - 10,
// the x read-out at row h + 20, the target at row h - 1, and the green rail is h high.
//
// The ground of a flight, row h - 2 of the drawing area, belongs to the flight model
// (flight::kGroundRowsAboveBottom).
namespace window_layout {

inline constexpr int kDesignOuterWidth = 790;
inline constexpr int kDesignOuterHeight = 496;

inline constexpr int kPanelWidth = 101;
inline constexpr int kPanelRightMargin = 10;
inline constexpr int kDrawingBottomMargin = 65;

// Offsets from the drawing area's height.
inline constexpr int kVerticalMarkerRestAbove = 10;
inline constexpr int kReadoutBelow = 20;
inline constexpr int kTargetAbove = 1;

// The markers are 5 pixels across in the direction they move, centred on the point they mark.
inline constexpr int kMarkerHalfWidth = 2;

}  // namespace window_layout
