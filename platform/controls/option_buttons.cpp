#include "option_buttons.h"

#include <QMouseEvent>

namespace platform {

CheckBox::CheckBox(const QString& text, QWidget* parent) : QCheckBox{text, parent}
{
}

// Qt would take the second press for a press of its own, and its release for a second click.
void CheckBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

RadioButton::RadioButton(const QString& text, QWidget* parent) : QRadioButton{text, parent}
{
}

void RadioButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

}  // namespace platform
