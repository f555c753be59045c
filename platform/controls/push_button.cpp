#include "push_button.h"

#include <QKeyEvent>

namespace platform {

PushButton::PushButton(QWidget* parent) : QPushButton{parent}
{
}

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton{text, parent}
{
}

// QPushButton takes Return and Enter only as a dialog's default button; here the focused button
// takes them, with no modifier but the keypad's. Like a default button it clicks on the press
// (Space clicks on the release).
void PushButton::keyPressEvent(QKeyEvent* event)
{
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (returnKey && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace platform
