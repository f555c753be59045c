#pragma once

#include "graphic_control.h"
#include "platform/painting/color.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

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
    // On a plain face that no control beneath it crosses, the label is the picture of its
    // painting there.
    [[nodiscard]] std::optional<DeviceLook> deviceLook(const QTransform& toDevice) const override;

    // Assistive technology reads the label as static text: its name is the caption, unless one
    // is given.
    [[nodiscard]] QString accessibleName() const override;

private:
    // Everything the label's device pixels depend on but which whole device pixel its corner
    // falls on.
    struct Look {
        QString caption;
        QSize size;
        QFont font;
        QColor face;
        QColor fill;
        QColor text;
        Alignment alignment = Alignment::Left;
        bool wordWrap = false;
        bool transparent = false;
        qreal scaleX = 1;
        qreal scaleY = 1;
        qreal fractionX = 0;
        qreal fractionY = 0;
        bool operator==(const Look&) const = default;
    };

    QString caption_;
    Alignment alignment_ = Alignment::Left;
    bool wordWrap_ = false;
    bool transparent_ = false;
    Color color_ = colors::clBtnFace;
    // The last look asked for, painted on the face.
    mutable std::optional<Look> look_;
    mutable QImage lookPicture_;
};

}  // namespace platform
