#pragma once

#include "look_cache.h"

#include <QGroupBox>

namespace platform {

// A group box whose every look is kept, so that it looks so again by a copy.
class GroupBox : public QGroupBox {
    Q_OBJECT

public:
    GroupBox(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LookCache looks_;
};

}  // namespace platform
