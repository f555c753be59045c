/*
 * Recolours a palette whose window is darker than its text, rebuilding the kept copy only when the
 * source's cache key changes.
 */
#include "visible_marks.h"

namespace platform {

bool VisibleMarks::Needed(const QPalette& palette)
{
    // Equal lightness counts as light, so such a palette stays unchanged.
    return palette.color(QPalette::Active, QPalette::Window).lightness() <
           palette.color(QPalette::Active, QPalette::WindowText).lightness();
}

QPalette VisibleMarks::applied(const QPalette& palette)
{
    if (!Needed(palette)) {
        return palette;
    }
    if (palette.cacheKey() != sourceKey_) {
        sourceKey_ = palette.cacheKey();
        made_ = palette;
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            made_.setColor(group, QPalette::Window, palette.color(group, QPalette::WindowText));
        }
    }
    QPalette result = made_;
    // The cache key ignores the current group, so the kept copy may carry an earlier one.
    result.setCurrentColorGroup(palette.currentColorGroup());
    return result;
}

}  // namespace platform
