/*
 * Makes the button's icon from a picture once its transparency is worked out, at the picture's own
 * size and with one pixmap for both modes.
 */
#include "glyph_button.h"

#include "picture.h"

#include <QIcon>
#include <QPixmap>

namespace platform {

GlyphButton::GlyphButton(QWidget* parent) : PushButton{parent}
{
}

void GlyphButton::setGlyph(const QImage& glyph)
{
    glyph_ = WithBottomLeftTransparent(glyph);
    const QPixmap pixmap = QPixmap::fromImage(glyph_);
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Active);
    setIcon(icon);
    setIconSize(glyph_.size());
}

}  // namespace platform
