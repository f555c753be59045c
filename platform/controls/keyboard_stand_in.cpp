/*
 * Keeps a lookup from graphic controls to the widgets that take keys for them. The constructor
 * enters the widget and the destructor takes it out, so a lookup in between finds it. Key presses
 * end in the control's own click, and painting depends on focus alone.
 */
#include "keyboard_stand_in.h"

#include "container.h"
#include "graphic_control.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <unordered_map>

namespace platform {

namespace {

std::unordered_map<const GraphicControl*, KeyboardStandIn*>& StandIns()
{
    static std::unordered_map<const GraphicControl*, KeyboardStandIn*> standIns;
    return standIns;
}

}  // namespace

KeyboardStandIn::KeyboardStandIn(GraphicControl* control) : QWidget{control->container()}, control_{control}
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::TabFocus);
    setGeometry(control->bounds());
    StandIns()[control] = this;
}

KeyboardStandIn::~KeyboardStandIn()
{
    // The pointer serves only as the map's key here; nothing is read from the control.
    StandIns().erase(control_);
}

KeyboardStandIn* KeyboardStandIn::of(const GraphicControl* control)
{
    const auto found = StandIns().find(control);
    return found == StandIns().end() ? nullptr : found->second;
}

void KeyboardStandIn::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A held key clicks once. Its repeats are still accepted below, so they do not go on to
        // the parent widget.
        if (!event->isAutoRepeat()) {
            control_->click();
        }
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void KeyboardStandIn::paintEvent(QPaintEvent* /*event*/)
{
    if (!hasFocus()) {
        return;
    }
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(backgroundRole());
    QPainter painter{this};
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

}  // namespace platform
