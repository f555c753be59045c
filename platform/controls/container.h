#pragma once

#include "platform/painting/color.h"
#include "platform/painting/device_grid.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace platform {

class GraphicControl;

// A windowed control that hosts graphic controls. It keeps one image of what it shows:
// repainting a rectangle renders its background and graphic controls there afresh, while
// drawing on a canvas writes straight into the image and only sends the touched rectangle to
// the screen. Its windowed children lie above every graphic control. It owns its graphic
// controls and deletes them with itself.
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

    // Draws straight into the image, clipped to `clip` and to the parts of the container that
    // no windowed child covers, then sends the touched rectangle to the screen. The pixels of
    // `kept` stay as they were. The painter works in the container's own pixels; on a scaled
    // screen its transform carries the scale.
    void drawOnImage(const QRect& clip, const QRect& kept, const std::function<QRect(QPainter&)>& draw);

    // Sets single pixels of the image to an opaque colour, clipped as drawOnImage clips, and
    // sends the part of `reach` inside the clip to the screen. The pixels are the container's
    // own, so this only works where one device pixel is one pixel: elsewhere it does nothing
    // and answers false.
    bool setPixelsOnImage(const QRect& clip, const std::vector<QPoint>& pixels, QRgb value,
                          const QRect& reach);

    // The topmost visible graphic control under a point, if any.
    [[nodiscard]] GraphicControl* graphicControlAt(QPoint point) const;

    [[nodiscard]] const std::vector<GraphicControl*>& graphicControls() const { return controls_; }

    // What the container shows now, in device pixels, as the screen would get it (for tests and
    // screenshots).
    [[nodiscard]] QImage renderedImage();

    // Whether repaints, canvas lines, copies to the screen and kept looks of controls may write
    // pixels straight; otherwise a painter draws everything. Tests compare the two.
    static void setStraightPixelWrites(bool allowed);

protected:
    // Paints the container's own face under its graphic controls.
    virtual void paintBackground(QPainter& painter, const QRect& rect);
    // The one colour paintBackground fills with, if it does no more than that.
    [[nodiscard]] virtual std::optional<QColor> plainBackground() const;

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
    friend class GraphicControl;
    void addGraphicControl(GraphicControl* control);
    void removeGraphicControl(GraphicControl* control);

    [[nodiscard]] DeviceGrid currentGrid() const;
    void ensureImage();
    void renderStale(const QRegion& region);
    void renderStaleRect(const QRect& rect, std::optional<QPainter>& painter);
    void foldStaleRects();
    bool copiedStraight(const QPaintEvent& event);
    [[nodiscard]] QRegion uncoveredByChildren(const QRect& rect) const;
    // The part of `clip` inside the container that no windowed child covers.
    [[nodiscard]] QRegion drawableIn(const QRect& clip) const;
    void updateCursor(const GraphicControl* control);

    std::vector<GraphicControl*> controls_;
    QImage image_;  // in device pixels, laid out by grid_
    DeviceGrid grid_;
    QRegion stale_;
    // Stale rectangles not yet in stale_: most paints cover them whole.
    std::vector<QRect> staleRects_;
    Color color_;
    GraphicControl* captured_ = nullptr;
    GraphicControl* pressed_ = nullptr;
    bool destroying_ = false;
};

}  // namespace platform
