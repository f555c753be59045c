/*
 * Stores each piece of news as the accessible name before raising the show event.
 */
#include "notice.h"

namespace platform {

Notice::Notice(Container* parent) : GraphicControl{parent}
{
    setAccessibleRole(QAccessible::Notification);
}

void Notice::announce(const QString& news)
{
    setAccessibleName(news);
    tellAssistiveTechnology(QAccessible::ObjectShow);
}

}  // namespace platform
