#pragma once

#include "look_cache.h"

#include <QGroupBox>

namespace platform {

// A group box that keeps its last few looks, so that looking so again is a copy.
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
