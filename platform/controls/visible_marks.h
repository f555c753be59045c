#pragma once

#include <QPalette>

#include <optional>

namespace platform {

// The palette a track bar's tick marks, a check box or a radio button is drawn with, so that the
// marks and the empty box or circle stand out from what lies behind them. The styles draw them
// in a shade a little darker than the palette's window colour, which is also the colour behind
// the control: on a light palette that is a grey on a light grey, but on a dark one (light text
// on a dark window) it is a near black on a dark grey, nearly invisible. There the controls are
// drawn with the text colour as the window colour, so that the marks are a shade darker than
// the text; these controls paint no background of their own, so nothing else changes. A light
// palette is given back as it is.
//
// The last palette made is kept, so that the same palette asked for again is the same palette,
// with the same cache key, for the looks that are kept by it.
class VisibleMarks {
public:
    // Whether `palette` is one on which the marks would fade into the window: light on dark.
    [[nodiscard]] static bool Needed(const QPalette& palette);

    [[nodiscard]] QPalette applied(const QPalette& palette);

private:
    std::optional<qint64> sourceKey_;
    QPalette made_;
};

}  // namespace platform
