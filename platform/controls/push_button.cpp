#include "push_button.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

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

// Qt would take the second press for a press of its own, and its release for a second click.
void PushButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void PushButton::focusOutEvent(QFocusEvent* event)
{
    // Qt disables a widget before it moves the focus away from it.
    if (!isEnabled()) {
        focusLostToDisabling_ = true;
    }
    QPushButton::focusOutEvent(event);
}

void PushButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() != QEvent::EnabledChange || !focusLostToDisabling_) {
        return;
    }
    if (!isEnabled()) {
        focusTakenBy_ = window()->focusWidget();
        return;
    }
    focusLostToDisabling_ = false;
    if (window()->focusWidget() == focusTakenBy_ && isVisible()) {
        setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace platform
