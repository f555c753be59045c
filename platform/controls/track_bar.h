#pragma once

#include <QSlider>
#include <QString>

#include <functional>

namespace platform {

// A track bar: a thumb moved along a range by the mouse, the wheel or the keys, with tick marks
// every tickSpacing() positions below a horizontal bar or to the right of a vertical one.
//
// A vertical bar has its minimum at the top: the thumb at the bottom is the maximum, and Up,
// PageUp and the wheel turned away from the user move the thumb up, towards the minimum; Home
// goes to the minimum, End to the maximum. A horizontal bar keeps Qt's keys: Right, Up and
// PageUp increase the position.
//
// changed() is emitted for every change notification: each change of position, whatever made
// it, and once more when the user lets go of the thumb after a drag, even if the drag ended
// where it began. setPosition() and setRange() made by code also notify when they change the
// position; wrap them in a QSignalBlocker to keep them quiet.
//
// The thumb is 15 pixels long along the groove where the style lets the length be chosen (the
// styles shipped with Qt do); its thickness is the style's.
class TrackBar : public QSlider {
    Q_OBJECT

public:
    static constexpr int kThumbLength = 15;

    explicit TrackBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // QSlider::setOrientation is not virtual: change the orientation through this one, which
    // also puts a vertical bar's minimum at the top.
    void setOrientation(Qt::Orientation orientation);

    void setPosition(int position) { setValue(position); }
    [[nodiscard]] int position() const { return value(); }

    // The step of a click in the groove and of PageUp/PageDown.
    void setPageSize(int size) { setPageStep(size); }
    [[nodiscard]] int pageSize() const { return pageStep(); }

    // The step of an arrow key; 1 unless set.
    void setLineSize(int size) { setSingleStep(size); }
    [[nodiscard]] int lineSize() const { return singleStep(); }

    void setTickSpacing(int spacing) { setTickInterval(spacing); }
    [[nodiscard]] int tickSpacing() const { return tickInterval(); }

    // The value in the units the user sees, origin + perPosition * position; the position itself
    // unless set. Assistive technology reads and sets the bar in these units.
    void setShownScale(double origin, double perPosition);
    [[nodiscard]] double shownValue() const { return shownValueAt(position()); }
    [[nodiscard]] double shownValueAt(int position) const { return origin_ + perPosition_ * position; }
    [[nodiscard]] double shownPerPosition() const { return perPosition_; }
    // Moves the thumb to the position nearest `value`, within the range, as the user's move
    // would: the change notification follows.
    void moveToShownValue(double value);

    // The text the window shows for the value; without one, the position as a number.
    std::function<QString()> valueText;
    [[nodiscard]] QString shownText() const;

Q_SIGNALS:
    void changed();

private:
    double origin_ = 0.0;
    double perPosition_ = 1.0;
};

}  // namespace platform
