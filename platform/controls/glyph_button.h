#pragma once

#include "push_button.h"

#include <QImage>

namespace platform {

// A push button that shows a small picture to the left of its caption; the colour of the
// picture's bottom-left pixel is transparent.
class GlyphButton : public PushButton {
    Q_OBJECT

public:
    explicit GlyphButton(QWidget* parent);

    // The button keeps its own copy of the picture.
    void setGlyph(const QImage& glyph);
    [[nodiscard]] const QImage& glyph() const { return glyph_; }

private:
    QImage glyph_;
};

}  // namespace platform
