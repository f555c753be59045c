#pragma once

#include "look_cache.h"
#include "visible_marks.h"

#include <QCheckBox>
#include <QRadioButton>

namespace platform {

// The check box and the radio button as the desktop's own behave: the second press of a double
// click is no second click, so a double click toggles a check box once. Each keeps its last few
// looks, so that looking so again is a copy, and keeps its box or circle visible on a dark palette.
class CheckBox : public QCheckBox {
    Q_OBJECT

public:
    CheckBox(const QString& text, QWidget* parent);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    LookCache looks_;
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
    LookCache looks_;
    VisibleMarks marks_;
};

}  // namespace platform
