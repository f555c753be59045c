#pragma once

#include <QAccessible>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QPainter;
class QTransform;

namespace platform {

class Container;
class PixelBuffer;

// A control without a window of its own: its container paints it, in creation order, into the
// container's picture, and routes the pointer to it. Changing its bounds or visibility repaints
// its old and new rectangles on the container. It is an object of its own, without an owner
// among the objects, so that assistive technology sees it as one.
class GraphicControl : public QObject {
    Q_OBJECT

public:
    explicit GraphicControl(Container* parent);
    ~GraphicControl() override;

    [[nodiscard]] Container* parent() const { return parent_; }

    [[nodiscard]] QRect bounds() const { return bounds_; }
    [[nodiscard]] int left() const { return bounds_.left(); }
    [[nodiscard]] int top() const { return bounds_.top(); }
    [[nodiscard]] int width() const { return bounds_.width(); }
    [[nodiscard]] int height() const { return bounds_.height(); }
    void setBounds(const QRect& bounds);
    void setLeft(int left) { setBounds({left, top(), width(), height()}); }
    void setTop(int top) { setBounds({left(), top, width(), height()}); }
    void setWidth(int width) { setBounds({left(), top(), width, height()}); }
    void setHeight(int height) { setBounds({left(), top(), width(), height}); }

    [[nodiscard]] bool isVisible() const { return visible_; }
    void setVisible(bool visible);

    [[nodiscard]] Qt::CursorShape cursor() const { return cursor_; }
    void setCursor(Qt::CursorShape cursor) { cursor_ = cursor; }

    // Repaints the control's rectangle on its container.
    void invalidate();

    // How assistive technology sees the control, as an object its container provides: a control
    // whose role is NoRole stays out of its container's accessible children.
    [[nodiscard]] QAccessible::Role accessibleRole() const { return accessibleRole_; }
    void setAccessibleRole(QAccessible::Role role) { accessibleRole_ = role; }
    [[nodiscard]] virtual QString accessibleName() const { return accessibleName_; }
    void setAccessibleName(const QString& name);
    [[nodiscard]] const QString& accessibleDescription() const { return accessibleDescription_; }
    void setAccessibleDescription(const QString& description);

    // Pointer events, in the control's own coordinates.
    std::function<void(QPoint)> onMouseMove;
    std::function<void()> onClick;

    // Paints the control; the painter's origin is the control's top-left corner and it is
    // clipped to the control's rectangle.
    virtual void paint(QPainter& painter) const = 0;

    // Paints the control without a painter, straight into its container's picture, where
    // `toDevice` maps the control's pixels onto the picture's device pixels; only the pixels of
    // `deviceClip` may change. A control that cannot leaves the picture as it was and answers
    // false: it is then painted with a painter.
    virtual bool paintPixels(PixelBuffer& /*picture*/, const QTransform& /*toDevice*/,
                             const QRect& /*deviceClip*/) const
    {
        return false;
    }

protected:
    // Tells assistive technology of a change, when it is listening and sees the control.
    void tellAssistiveTechnology(QAccessible::Event event);

private:
    Container* parent_;
    QRect bounds_;
    bool visible_ = true;
    Qt::CursorShape cursor_ = Qt::ArrowCursor;
    QAccessible::Role accessibleRole_ = QAccessible::NoRole;
    QString accessibleName_;
    QString accessibleDescription_;
};

}  // namespace platform
