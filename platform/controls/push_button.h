#pragma once

#include <QPushButton>

namespace platform {

// A push button as the desktop's own buttons behave. With the focus, Space, Return and Enter
// click it, without it being anybody's default button. Each press of a double click is a press,
// so two quick clicks click it twice.
class PushButton : public QPushButton {
    Q_OBJECT

public:
    explicit PushButton(QWidget* parent);
    PushButton(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace platform
