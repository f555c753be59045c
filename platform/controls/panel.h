#pragma once

#include "container.h"

namespace platform {

// A windowed container with a raised outer and a lowered inner bevel, each one pixel wide.
class Panel : public Container {
    Q_OBJECT

public:
    explicit Panel(QWidget* parent);

protected:
    void paintFaceEdges(QPainter& painter, const QRect& rect, const DeviceGrid& grid) const override;
    [[nodiscard]] QMargins faceEdges() const override { return {2, 2, 2, 2}; }
};

}  // namespace platform
