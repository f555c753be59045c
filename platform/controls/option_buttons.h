#pragma once

#include "visible_marks.h"

#include <QCheckBox>
#include <QRadioButton>

namespace platform {

// The check box and the radio button as the desktop's own behave: the second press of a double
// click is no second click, so a double click toggles a check box once. Each keeps its box or
// circle visible on a dark palette.
class CheckBox : public QCheckBox {
    Q_OBJECT

public:
    CheckBox(const QString& text, QWidget* parent);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    VisibleMarks marks_;
};

class RadioButton : public QRadioButton {
    Q_OBJECT

public:
    RadioButton(const QString& text, QWidget* parent);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    VisibleMarks marks_;
};

}  // namespace platform
