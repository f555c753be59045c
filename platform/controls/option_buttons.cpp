#include "option_buttons.h"

#include <QStyleOptionButton>

namespace platform {

CheckBox::CheckBox(const QString& text, QWidget* parent) : QCheckBox{text, parent}
{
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

void RadioButton::paintEvent(QPaintEvent* event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    looks_.paint(*this, *event, option, [&] { QRadioButton::paintEvent(event); });
}

}  // namespace platform
