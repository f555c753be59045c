#include "option_buttons.h"

#include <QMouseEvent>
#include <QStyleOptionButton>

namespace platform {

CheckBox::CheckBox(const QString& text, QWidget* parent) : QCheckBox{text, parent}
{
}

// Qt would take the second press for a press of its own, and its release for a second click.
void CheckBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void CheckBox::paintEvent(QPaintEvent* event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    looks_.paint(*this, *event, option, [&] { QCheckBox::paintEvent(event); });
}

RadioButton::RadioButton(const QString& text, QWidget* parent) : QRadioButton{text, parent}
{
}

void RadioButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void RadioButton::paintEvent(QPaintEvent* event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    looks_.paint(*this, *event, option, [&] { QRadioButton::paintEvent(event); });
}

}  // namespace platform
