#pragma once

#include <QPointer>
#include <QPushButton>

namespace platform {

// A push button as the desktop's own buttons behave. With the focus, Space, Return and Enter
// click it, without it being anybody's default button. The second press of a double click is no
// second click. A button that loses the focus because it
// is disabled (Qt then moves the focus on to the next control) takes it back when it is enabled
// again, unless the focus has been put elsewhere meanwhile.
class PushButton : public QPushButton {
    Q_OBJECT

public:
    explicit PushButton(QWidget* parent);
    PushButton(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool focusLostToDisabling_ = false;
    QPointer<QWidget> focusTakenBy_;
};

}  // namespace platform
