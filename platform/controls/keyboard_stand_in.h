#pragma once

#include <QWidget>

namespace platform {

class GraphicControl;

// Gives a graphic control that can be clicked a stop in its window's Tab chain, which a graphic
// control has not, having no window of its own. It is a windowed control over the graphic one
// that lets the pointer through and shows nothing but, while it has the focus, the style's focus
// rectangle; with the focus, Return, Enter or Space runs the control's click. Assistive
// technology sees it as the graphic control itself.
class KeyboardStandIn : public QWidget {
    Q_OBJECT

public:
    // Made on the control's container at the control's place; `control` outlives it.
    explicit KeyboardStandIn(GraphicControl* control);
    ~KeyboardStandIn() override;

    [[nodiscard]] GraphicControl* control() const { return control_; }
    // The stand-in of `control`, if it has one.
    [[nodiscard]] static KeyboardStandIn* of(const GraphicControl* control);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    GraphicControl* control_;
};

}  // namespace platform
