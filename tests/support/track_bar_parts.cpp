#include "track_bar_parts.h"

#include "platform/controls/track_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace test_support {

namespace {

// QSlider keeps the description of its parts to itself; this reads it for any track bar.
struct SliderOptionReader : platform::TrackBar {
    using QSlider::initStyleOption;
};

}  // namespace

QRect ThumbRect(const platform::TrackBar& bar)
{
    QStyleOptionSlider option;
    (bar.*(&SliderOptionReader::initStyleOption))(&option);
    return bar.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &bar);
}

}  // namespace test_support
