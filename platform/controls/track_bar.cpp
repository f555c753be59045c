#include "track_bar.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The application's style with a thumb of the track bar's length.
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
