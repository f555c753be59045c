#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

class QImage;
class QPainter;
class QWidget;

namespace platform {

class DeviceGrid;
class GraphicControl;

// The graphic controls of one windowed control, its surface: their order, which of them lies
// under a point, which holds the pointer while the left button is down, and the cursor the
// surface shows over them.
class GraphicHost {
public:
    explicit GraphicHost(QWidget& surface) : surface_{surface} {}
    GraphicHost(const GraphicHost&) = delete;
    GraphicHost& operator=(const GraphicHost&) = delete;

    void add(GraphicControl* control);
    void remove(GraphicControl* control);
    // Deletes every control, the last made first; meanwhile isClosing() holds.
    void deleteAll();
    [[nodiscard]] bool isClosing() const { return closing_; }

    [[nodiscard]] const std::vector<GraphicControl*>& controls() const { return controls_; }
    // The topmost visible control under a point, if any.
    [[nodiscard]] GraphicControl* controlAt(QPoint point) const;

    // Paints, in creation order, the visible controls that cross `rect`, each clipped to its part
    // of it: the painter draws in the surface's own pixels, through `grid`, clipped to `rect`.
    void paint(QPainter& painter, const QRect& rect, const DeviceGrid& grid) const;

    // A control's picture placed on the device pixels, to be copied where it covers `pixels`.
    struct PlacedLook {
        const QImage* picture = nullptr;
        QPoint at;
        QRect pixels;
    };
    // Adds the looks of the visible controls that cross `rect`, in creation order, each to be
    // copied on the device pixels of its part of it (see GraphicControl::deviceLook); false when
    // one of them has to be painted.
    bool addLooksIn(const QRect& rect, const DeviceGrid& grid, std::vector<PlacedLook>& looks) const;

    // The pointer, in the surface's own coordinates.
    void pointerEntered(QPoint point);
    void pointerMoved(QPoint point);
    void leftButtonPressed(QPoint point);
    void leftButtonReleased(QPoint point);
    // The second press of a double click captures the pointer as a press does, but its release
    // is no second click.
    void leftButtonPressedAgain(QPoint point);

private:
    // The control under a point that is not covered by a windowed child.
    [[nodiscard]] GraphicControl* uncoveredControlAt(QPoint point) const;
    void updateCursor(const GraphicControl* control);

    QWidget& surface_;
    std::vector<GraphicControl*> controls_;
    GraphicControl* captured_ = nullptr;
    GraphicControl* pressed_ = nullptr;
    bool closing_ = false;
};

}  // namespace platform
