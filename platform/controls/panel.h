#pragma once

#include "container.h"

namespace platform {

// A windowed container with a raised outer and a lowered inner bevel, each one pixel wide.
class Panel : public Container {
    Q_OBJECT

public:
    explicit Panel(QWidget* parent);

protected:
    void paintBackground(QPainter& painter, const QRect& rect) override;
    [[nodiscard]] std::optional<QColor> plainBackground() const override { return std::nullopt; }
};

}  // namespace platform
