/*
 * Draws both controls through the current style from a freshly filled option, changing only its
 * palette.
 */
#include "option_buttons.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

CheckBox::CheckBox(const QString& text, QWidget* parent) : QCheckBox{text, parent}
{
}

void CheckBox::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // Must follow initStyleOption, which would overwrite the palette with the widget's own.
    option.palette = marks_.applied(option.palette);
    QStylePainter{this}.drawControl(QStyle::CE_CheckBox, option);
}

RadioButton::RadioButton(const QString& text, QWidget* parent) : QRadioButton{text, parent}
{
}

void RadioButton::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only this local option changes, so each paint starts from the widget's own palette.
    option.palette = marks_.applied(option.palette);
    QStylePainter{this}.drawControl(QStyle::CE_RadioButton, option);
}

}  // namespace platform
