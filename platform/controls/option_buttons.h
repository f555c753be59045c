#pragma once

#include "visible_marks.h"

#include <QCheckBox>
#include <QRadioButton>

namespace platform {

// The check box and the radio button. Like every windowed control they take each press of a double
// click as a press, so a double click toggles a check box twice. Each keeps its box or circle
// visible on a dark palette.
class CheckBox : public QCheckBox {
    Q_OBJECT

public:
    CheckBox(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VisibleMarks marks_;
};

class RadioButton : public QRadioButton {
    Q_OBJECT

public:
    RadioButton(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VisibleMarks marks_;
};

}  // namespace platform
