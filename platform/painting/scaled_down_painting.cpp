#include "scaled_down_painting.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace platform {

ScaledDownPainting::ScaledDownPainting(QObject* application) : QObject{application}
{
    application->installEventFilter(this);
}

void ScaledDownPainting::InstallOnce()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr &&
        application->findChild<ScaledDownPainting*>(QString{}, Qt::FindDirectChildrenOnly) == nullptr) {
        new ScaledDownPainting{application};
    }
}

bool ScaledDownPainting::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || !watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->devicePixelRatioF() >= 1.0 || widget->inherits("platform::Container") ||
        rendering_.contains(widget)) {
        return false;
    }
    paintScaledDown(*widget, static_cast<QPaintEvent*>(event)->region());
    return true;
}

void ScaledDownPainting::paintScaledDown(QWidget& widget, const QRegion& region)
{
    QPainter painter{&widget};
    QImage picture{widget.size(), QImage::Format_ARGB32_Premultiplied};
    picture.fill(Qt::transparent);
    rendering_.insert(&widget);
    // Qt has no public way to render a widget from its own paint event: Qt's internal mark of a
    // widget in its paint event makes the render a recursive repaint that Qt warns of. The mark
    // is off for the render, as checked against Qt 6.4.2 (tests/window/test_qt_behaviour.cpp).
    const bool inPaint = widget.testAttribute(Qt::WA_WState_InPaintEvent);
    widget.setAttribute(Qt::WA_WState_InPaintEvent, false);
    widget.render(&picture, QPoint{}, region, QWidget::DrawWindowBackground);
    widget.setAttribute(Qt::WA_WState_InPaintEvent, inPaint);
    rendering_.erase(&widget);

    // The device transform holds where the widget lies in its window, unscaled.
    const qreal ratio = widget.devicePixelRatioF();
    const QTransform device = painter.deviceTransform();
    const QPointF corner = device.map(QPointF{0, 0}) * (ratio / std::max<qreal>(1, device.m11()));
    painter.setWorldTransform(QTransform{ratio, 0, 0, ratio, corner.x(), corner.y()} * device.inverted());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPointF{0, 0}, picture);
}

}  // namespace platform
