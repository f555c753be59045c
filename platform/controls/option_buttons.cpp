#include "option_buttons.h"

#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

CheckBox::CheckBox(const QString& text, QWidget* parent) : QCheckBox{text, parent}
{
}

// Qt would take the second press for a press of its own, and its release for a second click.
void CheckBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void CheckBox::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.palette = marks_.applied(option.palette);
    QStylePainter{this}.drawControl(QStyle::CE_CheckBox, option);
}

RadioButton::RadioButton(const QString& text, QWidget* parent) : QRadioButton{text, parent}
{
}

void RadioButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void RadioButton::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.palette = marks_.applied(option.palette);
    QStylePainter{this}.drawControl(QStyle::CE_RadioButton, option);
}

}  // namespace platform
