/*
 * Paints a group box through its look cache, which falls back on Qt's own painting when no kept
 * look fits.
 */
#include "group_box.h"

#include <QStyleOptionGroupBox>

namespace platform {

GroupBox::GroupBox(const QString& title, QWidget* parent) : QGroupBox{title, parent}
{
}

void GroupBox::paintEvent(QPaintEvent* event)
{
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    looks_.paint(*this, *event, option, [&] { QGroupBox::paintEvent(event); });
}

}  // namespace platform
