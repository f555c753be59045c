#include "scaled_down_painting.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

QtMessageHandler g_nextHandler = nullptr;
// A widget's render paints its children, each rendered in turn: the outermost render installs.
int g_renderDepth = 0;

// Qt renders a widget from its own paint event as it renders it anywhere else, but takes it for a
// recursive repaint and warns of it: that one warning is dropped, every other message goes on.
void DropRecursiveRepaintWarning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text == u"QWidget::repaint: Recursive repaint detected") {
        return;
    }
    g_nextHandler(type, context, text);
}

class RecursiveRepaintWarningDropped {
public:
    RecursiveRepaintWarningDropped()
    {
        if (g_renderDepth++ == 0) {
            g_nextHandler = qInstallMessageHandler(DropRecursiveRepaintWarning);
        }
    }
    ~RecursiveRepaintWarningDropped()
    {
        if (--g_renderDepth == 0) {
            qInstallMessageHandler(g_nextHandler);
        }
    }
    RecursiveRepaintWarningDropped(const RecursiveRepaintWarningDropped&) = delete;
    RecursiveRepaintWarningDropped& operator=(const RecursiveRepaintWarningDropped&) = delete;
};

}  // namespace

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
    {
        const RecursiveRepaintWarningDropped dropped;
        widget.render(&picture, QPoint{}, region, QWidget::DrawWindowBackground);
    }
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
