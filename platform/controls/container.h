#pragma once

#include "graphic_host.h"
#include "kept_picture.h"
#include "platform/painting/color.h"

#include <QImage>
#include <QMargins>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace platform {

class GraphicControl;

// A windowed control that hosts graphic controls. It keeps a picture of what it shows:
// repainting a rectangle renders its background and graphic controls there afresh, while
// drawing on a canvas draws into the picture and only sends the touched rectangle to the screen.
// Its windowed children lie above every graphic control. It owns its graphic controls and
// deletes them with itself.
class Container : public QWidget {
    Q_OBJECT

public:
    explicit Container(QWidget* parent = nullptr);
    ~Container() override;

    [[nodiscard]] Color color() const { return color_; }
    void setColor(Color color);

    // Marks a rectangle for repainting: whatever was drawn there is lost.
    void invalidateRect(const QRect& rect);
    void invalidateRegion(const QRegion& region);

    // Draws into the picture, clipped to `clip` and to the parts of the container that no
    // windowed child covers, and sends the part of `reach` so drawn on to the screen. The pixels
    // of `kept` stay as they were. The painter works in the container's own pixels; on a scaled
    // screen its transform carries the scale. The drawing is done by the time the picture next
    // reaches the screen.
    void drawOnImage(const QRect& clip, const QRect& kept, const QRect& reach,
                     std::function<void(QPainter&)> draw);

    [[nodiscard]] GraphicHost& graphicHost() { return host_; }
    [[nodiscard]] GraphicControl* graphicControlAt(QPoint point) const { return host_.controlAt(point); }
    [[nodiscard]] const std::vector<GraphicControl*>& graphicControls() const { return host_.controls(); }

    // What the container shows now, in device pixels, as the screen would get it (for tests and
    // screenshots).
    [[nodiscard]] QImage renderedImage();

    // The one colour the container's face is under `rect`, if it is plain there (see
    // plainBackground and faceEdges).
    [[nodiscard]] std::optional<QColor> plainFaceUnder(const QRect& rect) const;

protected:
    // Paints the container's own face under its graphic controls.
    virtual void paintBackground(QPainter& painter, const QRect& rect);
    // The one colour paintBackground fills with, if it does no more than that.
    [[nodiscard]] virtual std::optional<QColor> plainBackground() const;
    // Paints what the face shows along its edges over its background, such as a bevel, within
    // `rect`: the painter draws on the device pixels that `grid` lays the container's pixels on.
    virtual void paintFaceEdges(QPainter& /*painter*/, const QRect& /*rect*/,
                                const DeviceGrid& /*grid*/) const
    {
    }
    // How far in from each side paintFaceEdges paints.
    [[nodiscard]] virtual QMargins faceEdges() const { return {}; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void layOutPicture();
    void renderPart(QPainter& painter, const QRect& rect);
    // Paints the part of `painted` the picture does not hold up to date on the painter, whose
    // world is the picture's device pixels laid one for one on its own, when the background and
    // the controls there are pictures to copy; the part so painted, none when it is left to the
    // picture.
    [[nodiscard]] QRegion paintOutOfDate(QPainter& painter, const QRegion& painted);
    // The part of `clip` inside the container that no windowed child covers.
    [[nodiscard]] QRegion drawableIn(const QRect& clip) const;

    KeptPicture picture_{[this](QPainter& painter, const QRect& rect) { renderPart(painter, rect); }};
    // The looks paintOutOfDate copies, and where each rectangle's looks end among them.
    std::vector<GraphicHost::PlacedLook> looks_;
    std::vector<std::size_t> lookEnds_;
    GraphicHost host_{*this};
    Color color_;
};

}  // namespace platform
