#pragma once

#include "look_cache.h"

#include <QCheckBox>
#include <QRadioButton>

namespace platform {

// The check box and the radio button. Like every windowed control they take each press of a double
// click as a press, so a double click toggles a check box twice. Each keeps its last few looks, so
// that looking so again is a copy.
class CheckBox : public QCheckBox {
    Q_OBJECT

public:
    CheckBox(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LookCache looks_;
};

class RadioButton : public QRadioButton {
    Q_OBJECT

public:
    RadioButton(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LookCache looks_;
};

}  // namespace platform
