// A container is seen with its graphic controls as children of their own, before its windowed
// children; each graphic control that has a role is an object with its name, its place on the
// screen and, when it can be clicked, the click as its action. A graphic control with a keyboard
// stand-in is seen through the stand-in, which can take the focus, in the graphic control's place.
#include "accessible_objects.h"
#include "platform/controls/container.h"
#include "platform/controls/graphic_control.h"
#include "platform/controls/keyboard_stand_in.h"

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <vector>

namespace platform {

namespace {

// Controls without a role drop out here, while hidden ones stay and are only marked invisible in
// their state, so hiding a control does not shift the indices of the others. The order is the
// container's own, and childCount(), child(), indexOfChild() and childAt() below all build on it.
std::vector<GraphicControl*> AccessibleControls(const Container* container)
{
    std::vector<GraphicControl*> shown;
    std::ranges::copy_if(
        container->graphicControls(), std::back_inserter(shown),
        [](const GraphicControl* control) { return control->accessibleRole() != QAccessible::NoRole; });
    return shown;
}

class GraphicControlAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The lambda asks the control for its name at every read, so a changed name needs no update
    // here.
    explicit GraphicControlAccessible(GraphicControl* control)
        : control_{control}, text_{[control] { return control->accessibleName(); }}
    {
    }

    // Qt's accessibility drops the object when its control goes.
    bool isValid() const override { return true; }
    QObject* object() const override { return control_; }
    // The handle is null until the top-level widget has a native window.
    QWindow* window() const override { return control_->container()->window()->windowHandle(); }

    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(control_->container());
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            return control_->accessibleName();
        }
        return kind == QAccessible::Description ? control_->accessibleDescription() : QString{};
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}

    QRect rect() const override
    {
        const QRect bounds = control_->bounds();
        // Bounds are relative to the container, so only the corner is mapped: bounds at (10, 20)
        // sized 80 by 16, in a container whose origin is at (300, 200) on the screen, give (310,
        // 220) with the same size.
        return {control_->container()->mapToGlobal(bounds.topLeft()), bounds.size()};
    }

    QAccessible::Role role() const override { return control_->accessibleRole(); }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !control_->isVisible() || !control_->container()->isVisible();
        state.disabled = !control_->container()->isEnabled();
        state.linked = role() == QAccessible::Link;
        state.readOnly = role() == QAccessible::StaticText;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface && control_->takesClicks()) {
            // The cast must come before the conversion to void*: the action interface is the
            // second base, at another address than the object itself, and the caller casts the
            // bare pointer straight back to it.
            return static_cast<QAccessibleActionInterface*>(this);
        }
        if (type == QAccessible::TextInterface && role() == QAccessible::StaticText) {
            // The text object is a member, so it lives exactly as long as this one and the caller
            // must not delete it.
            return &text_;
        }
        return nullptr;
    }

    QStringList actionNames() const override
    {
        return control_->takesClicks() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& actionName) override
    {
        // The conditions are checked again because a caller may pass any name at any time; a
        // disabled container still lists the press action but does not carry it out.
        if (actionName == pressAction() && control_->takesClicks() && control_->container()->isEnabled()) {
            control_->click();
        }
    }

    QStringList keyBindingsForAction(const QString& /*actionName*/) const override { return {}; }

private:
    GraphicControl* control_;
    ReadOnlyText text_;
};

// A keyboard stand-in, seen as the graphic control it stands in for, with the focus as its own.
class StandInAccessible : public QAccessibleWidget {
public:
    explicit StandInAccessible(KeyboardStandIn* standIn)
        : QAccessibleWidget{standIn, standIn->control()->accessibleRole()}
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            return control()->accessibleName();
        }
        if (kind == QAccessible::Description) {
            return control()->accessibleDescription();
        }
        return {};
    }

    QAccessible::State state() const override
    {
        // The base supplies what holds for the real widget, such as focusable and focused; only
        // the link mark has to be added.
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = role() == QAccessible::Link;
        return state;
    }

    QStringList actionNames() const override
    {
        return control()->takesClicks() ? QStringList{pressAction()} << setFocusAction()
                                        : QStringList{setFocusAction()};
    }

    void doAction(const QString& actionName) override
    {
        // A press that is refused falls through to the comparison with the focus action, fails it
        // and so does nothing.
        if (actionName == pressAction() && control()->takesClicks() && widget()->isEnabled()) {
            control()->click();
        } else if (actionName == setFocusAction()) {
            widget()->setFocus(Qt::OtherFocusReason);
        }
    }

private:
    [[nodiscard]] GraphicControl* control() const
    {
        // The cast holds because the constructor accepts nothing but a KeyboardStandIn.
        return static_cast<KeyboardStandIn*>(widget())->control();
    }
};

// The windowed children that assistive technology sees: all but keyboard stand-ins, which are
// seen among the graphic controls.
std::vector<QAccessibleInterface*> WindowedChildren(const QWidget* container)
{
    std::vector<QAccessibleInterface*> shown;
    for (QObject* object : container->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget == nullptr || widget->isWindow() || qobject_cast<KeyboardStandIn*>(widget) != nullptr) {
            continue;
        }
        // Widgets without an accessible object are left out, so the list holds no null and
        // childAt() can use each entry unchecked.
        if (QAccessibleInterface* child = QAccessible::queryAccessibleInterface(widget)) {
            shown.push_back(child);
        }
    }
    return shown;
}

// Both child() and childAt() go through here, so a control is represented by the same object
// whether it is reached by index or by position.
QAccessibleInterface* SeenAs(GraphicControl* control)
{
    if (KeyboardStandIn* standIn = KeyboardStandIn::of(control)) {
        return QAccessible::queryAccessibleInterface(standIn);
    }
    return QAccessible::queryAccessibleInterface(control);
}

class ContainerAccessible : public QAccessibleWidget {
public:
    explicit ContainerAccessible(Container* container)
        : QAccessibleWidget{container, container->isWindow() ? QAccessible::Window : QAccessible::Pane}
    {
    }

    int childCount() const override
    {
        return static_cast<int>(AccessibleControls(container()).size() +
                                WindowedChildren(container()).size());
    }

    // Graphic controls take the first indices and windowed children follow. With three controls
    // and two windowed children, index 1 is the second control, index 4 is windowed child 4 - 3 =
    // 1, and index 5 gives null.
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<GraphicControl*> controls = AccessibleControls(container());
        // A negative index would pass the signed comparison below and then become a huge unsigned
        // one.
        if (index < 0) {
            return nullptr;
        }
        if (index < static_cast<int>(controls.size())) {
            return SeenAs(controls[static_cast<std::size_t>(index)]);
        }
        const std::vector<QAccessibleInterface*> windowed = WindowedChildren(container());
        const auto windowedIndex = static_cast<std::size_t>(index) - controls.size();
        return windowedIndex < windowed.size() ? windowed[windowedIndex] : nullptr;
    }

    // The inverse of child(): with three graphic controls, the second windowed child gets 1 + 3 =
    // 4. A null child has no object, matches nothing in either list and gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<GraphicControl*> controls = AccessibleControls(container());
        QObject* object = child == nullptr ? nullptr : child->object();
        const GraphicControl* graphicControl = qobject_cast<GraphicControl*>(object);
        if (const auto* standIn = qobject_cast<KeyboardStandIn*>(object)) {
            graphicControl = standIn->control();
        }
        if (graphicControl != nullptr) {
            const auto found = std::ranges::find(controls, graphicControl);
            return found == controls.end() ? -1 : static_cast<int>(found - controls.begin());
        }
        const std::vector<QAccessibleInterface*> windowed = WindowedChildren(container());
        // Comparing addresses works because Qt keeps one accessible object per widget and returns
        // it for each query.
        const auto found = std::ranges::find(windowed, child);
        return found == windowed.end() ? -1 : static_cast<int>(found - windowed.begin() + controls.size());
    }

    // Windowed children lie above every graphic control; among those, the last made is on top.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (QAccessibleInterface* windowed : WindowedChildren(container())) {
            // Both the point and rect() are in screen coordinates here, so nothing is mapped yet.
            if (!windowed->state().invisible && windowed->rect().contains(x, y)) {
                return windowed;
            }
        }
        // Control bounds are relative to the container, so the point is brought there: with the
        // origin at (300, 200), screen point (315, 225) becomes (15, 25).
        const QPoint point = container()->mapFromGlobal(QPoint{x, y});
        const std::vector<GraphicControl*> controls = AccessibleControls(container());
        const auto topmost =
            std::find_if(controls.rbegin(), controls.rend(), [point](const GraphicControl* control) {
                return control->isVisible() && control->bounds().contains(point);
            });
        return topmost == controls.rend() ? nullptr : SeenAs(*topmost);
    }

private:
    [[nodiscard]] Container* container() const { return static_cast<Container*>(widget()); }
};

}  // namespace

// The result is a new object that the caller owns; Qt's accessibility takes over and deletes those
// its factory returns.
QAccessibleInterface* MakeContainerAccessible(Container* container)
{
    return new ContainerAccessible{container};
}

QAccessibleInterface* MakeKeyboardStandInAccessible(KeyboardStandIn* standIn)
{
    return new StandInAccessible{standIn};
}

QAccessibleInterface* MakeGraphicControlAccessible(GraphicControl* control)
{
    return new GraphicControlAccessible{control};
}

}  // namespace platform
