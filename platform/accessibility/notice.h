#pragma once

#include "platform/controls/graphic_control.h"

#include <QString>

namespace platform {

// Shows nothing; tells assistive technology what has just happened, as a notification whose name
// is the latest news. Screen readers speak a notification when it shows, so each piece of news
// shows it anew.
class Notice : public GraphicControl {
public:
    explicit Notice(Container* parent);

    void announce(const QString& news);

    void paint(QPainter& /*painter*/) const override {}
};

}  // namespace platform
