#include "track_bar.h"

#include "visible_marks.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The application's style with a thumb of the track bar's length, and tick marks that stand out
// from the window on a dark palette too.
class ThumbLengthStyle : public QProxyStyle {
public:
    ThumbLengthStyle() : QProxyStyle{QStyleFactory::create(QApplication::style()->name())} {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_SliderLength) {
            return TrackBar::kThumbLength;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    // On a dark palette the tick marks are drawn in a pass of their own, with the marks' palette:
    // drawn in one pass after the groove they would take the groove's outline, the darker of the
    // window's shade and the highlight's, which on a dark window is at best a dark blue. The groove
    // and the thumb keep their look.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_Slider || slider == nullptr || (option->subControls & SC_SliderTickmarks) == 0 ||
            !VisibleMarks::Needed(slider->palette)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider part{*slider};
        part.subControls = slider->subControls & SC_SliderGroove;
        QProxyStyle::drawComplexControl(control, &part, painter, widget);
        // With the focus the style would draw the marks in the highlight's shade too; the thumb
        // shows the focus.
        part.subControls = SC_SliderTickmarks;
        part.palette = marks_.applied(slider->palette);
        part.state &= ~State_HasFocus;
        QProxyStyle::drawComplexControl(control, &part, painter, widget);
        part.subControls = slider->subControls & ~(SC_SliderGroove | SC_SliderTickmarks);
        part.palette = slider->palette;
        part.state = slider->state;
        QProxyStyle::drawComplexControl(control, &part, painter, widget);
    }

private:
    mutable VisibleMarks marks_;
};

}  // namespace

TrackBar::TrackBar(Qt::Orientation orientation, QWidget* parent) : QSlider{orientation, parent}
{
    // A widget does not own the style it is given: the track bar keeps it as a child.
    auto* style = new ThumbLengthStyle;
    style->setParent(this);
    setStyle(style);

    setTickPosition(QSlider::TicksBelow);  // the same side as TicksRight on a vertical bar
    setSingleStep(1);
    setOrientation(orientation);

    connect(this, &QSlider::valueChanged, this, &TrackBar::changed);
    connect(this, &QSlider::sliderReleased, this, &TrackBar::changed);
}

void TrackBar::setOrientation(Qt::Orientation orientation)
{
    QSlider::setOrientation(orientation);
    // QSlider puts a vertical minimum at the bottom and moves up with Up and PageUp; turning
    // both the picture and the keys over puts the minimum at the top with Up still moving up.
    const bool vertical = orientation == Qt::Vertical;
    setInvertedAppearance(vertical);
    setInvertedControls(vertical);
}

void TrackBar::setShownScale(double origin, double perPosition)
{
    origin_ = origin;
    perPosition_ = perPosition;
}

void TrackBar::moveToShownValue(double value)
{
    if (!std::isfinite(value) || perPosition_ == 0.0) {
        return;
    }
    const double position = std::round((value - origin_) / perPosition_);
    setSliderPosition(static_cast<int>(
        std::clamp(position, static_cast<double>(minimum()), static_cast<double>(maximum()))));
}

QString TrackBar::shownText() const
{
    return valueText ? valueText() : QString::number(position());
}

}  // namespace platform
