#pragma once

#include "graphic_control.h"
#include "platform/painting/color.h"

#include <QString>
#include <QStringList>

namespace platform {

enum class Alignment { Left, Right, Center };

// A caption in the container's font. It fits itself to its text whenever the caption changes:
// a right-aligned label keeps its right edge, any other label its left edge; with word wrap it
// breaks the text at spaces within its current width (a longer word stands on a line of its own)
// and then takes the width of its longest line and the height of all its lines.
class Label : public GraphicControl {
    Q_OBJECT

public:
    explicit Label(Container* parent);

    [[nodiscard]] const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);

    void setAlignment(Alignment alignment) { alignment_ = alignment; }
    void setWordWrap(bool wordWrap) { wordWrap_ = wordWrap; }
    void setTransparent(bool transparent) { transparent_ = transparent; }
    [[nodiscard]] bool isTransparent() const { return transparent_; }
    void setColor(Color color) { color_ = color; }

    // The lines the caption stands on at the current width.
    [[nodiscard]] QStringList lines() const;

    // Fits the label to its caption, as a change of caption does.
    void adjustBounds();

    void paint(QPainter& painter) const override;

    // Assistive technology reads the label as static text: its name is the caption, unless one
    // is given.
    [[nodiscard]] QString accessibleName() const override;

private:
    QString caption_;
    Alignment alignment_ = Alignment::Left;
    bool wordWrap_ = false;
    bool transparent_ = false;
    Color color_ = colors::clBtnFace;
};

}  // namespace platform
