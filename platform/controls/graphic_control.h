#pragma once

#include <QAccessible>
#include <QColor>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

class QImage;
class QPainter;
class QTransform;

namespace platform {

class Container;

// A control without a window of its own: its container paints it, in creation order, into the
// container's picture, and routes the pointer to it. Changing its bounds or visibility repaints
// its old and new rectangles on the container, which owns it.
class GraphicControl : public QObject {
    Q_OBJECT

public:
    explicit GraphicControl(Container* container);
    ~GraphicControl() override;

    [[nodiscard]] Container* container() const { return container_; }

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

    // Whether anything listens to the control's clicks.
    [[nodiscard]] bool takesClicks() const;
    // Clicks the control, as the pointer, the keyboard or assistive technology does.
    void click();
    // Tells the control the pointer moved to `position`, in its own coordinates.
    void movePointer(QPoint position);

    // Paints the control; the painter's origin is the control's top-left corner and it is
    // clipped to the control's rectangle. Its pen, brush and font are as the control painted
    // before left them: a control sets those it uses.
    virtual void paint(QPainter& painter) const = 0;

    // What a control shows when it is one picture copied unscaled onto the device pixels: the
    // picture, none for a control that shows nothing of its own, and the device pixel its corner
    // goes to. The picture is the control's own and lasts until the control is next painted.
    struct DeviceLook {
        const QImage* picture = nullptr;
        QPoint at;
    };
    // The control's look for a painter that maps its pixels onto device pixels by `toDevice`, a
    // scale and a translation; none for a control that has to be painted.
    [[nodiscard]] virtual std::optional<DeviceLook> deviceLook(const QTransform& /*toDevice*/) const
    {
        return std::nullopt;
    }

Q_SIGNALS:
    // Pointer events, in the control's own coordinates.
    void pointerMoved(QPoint position);
    void clicked();

protected:
    // Tells assistive technology of a change, when it is listening and sees the control.
    void tellAssistiveTechnology(QAccessible::Event event);
    // The one colour the control is painted on, when it lies on a plain part of its container's
    // face that no control painted before it crosses.
    [[nodiscard]] std::optional<QColor> plainFaceBeneath() const;
    // A look painted on the face moves by the whole device pixels `toDevice` moves the control's
    // corner by; the painting itself takes the rest, the fraction of a device pixel.
    [[nodiscard]] static QPoint WholeDeviceShift(const QTransform& toDevice);
    // The control painted on `face` into a small picture, as the container paints it under
    // `toDevice` but for the whole device pixels, with a margin that takes whatever the scaled
    // edges round onto.
    [[nodiscard]] QImage paintedOnFace(const QColor& face, const QTransform& toDevice) const;
    // Where a picture paintedOnFace made lands under `toDevice`; the container copies only the
    // control's own device pixels of it.
    [[nodiscard]] static DeviceLook LookOnFace(const QImage& picture, const QTransform& toDevice);

private:
    Container* container_;
    QRect bounds_;
    bool visible_ = true;
    Qt::CursorShape cursor_ = Qt::ArrowCursor;
    QAccessible::Role accessibleRole_ = QAccessible::NoRole;
    QString accessibleName_;
    QString accessibleDescription_;
};

}  // namespace platform
