#pragma once

#include <QCheckBox>
#include <QRadioButton>

namespace platform {

// The check box and the radio button as the desktop's own behave: the second press of a double
// click is no second click, so a double click toggles a check box once.
class CheckBox : public QCheckBox {
    Q_OBJECT

public:
    CheckBox(const QString& text, QWidget* parent);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class RadioButton : public QRadioButton {
    Q_OBJECT

public:
    RadioButton(const QString& text, QWidget* parent);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace platform
