#include "notice.h"

#include "accessibility.h"

namespace platform {

Notice::Notice(Container* parent) : GraphicControl{parent}
{
    setAccessibleRole(QAccessible::Notification);
}

void Notice::announce(const QString& news)
{
    setAccessibleName(news);
    if (QAccessible::isActive()) {
        // Made now if nobody has asked for it yet: the news is for whoever listens.
        AccessibleObjectOf(this);
        NotifyAccessibleObject(this, QAccessible::ObjectShow);
    }
}

}  // namespace platform
