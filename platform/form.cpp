#include "form.h"

#include "graphic_control.h"
#include "scaled_down_painting.h"
#include "scaling.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

using platform::ScaledBy;

QRect ScaledBy(const QRect& rect, int numerator, int denominator)
{
    return {ScaledBy(rect.left(), numerator, denominator), ScaledBy(rect.top(), numerator, denominator),
            ScaledBy(rect.width(), numerator, denominator), ScaledBy(rect.height(), numerator, denominator)};
}

void ScaleChildren(QWidget* widget, int numerator, int denominator)
{
    if (auto* container = qobject_cast<Container*>(widget)) {
        for (GraphicControl* control : container->graphicControls()) {
            control->setBounds(ScaledBy(control->bounds(), numerator, denominator));
        }
    }
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child == nullptr || child->isWindow()) {
            continue;
        }
        child->setGeometry(ScaledBy(child->geometry(), numerator, denominator));
        ScaleChildren(child, numerator, denominator);
    }
}

}  // namespace

Form::Form(QSize designOuterSize) : designOuterSize_{designOuterSize}
{
    ScaledDownPainting::InstallOnce();
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    QFont font{QStringLiteral("MS Sans Serif")};
    font.setPixelSize(ScaledBy(kDesignFontPixels, logicalDpiY(), 96));
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    resize(designOuterSize_);
}

void Form::scaleToFont()
{
    const int textHeight = QFontMetrics{font()}.height();
    if (textHeight != kDesignTextHeight) {
        ScaleChildren(this, textHeight, kDesignTextHeight);
        designOuterSize_ = {ScaledBy(designOuterSize_.width(), textHeight, kDesignTextHeight),
                            ScaledBy(designOuterSize_.height(), textHeight, kDesignTextHeight)};
        resize(designOuterSize_);
    }
}

QSize Form::frameExtra() const
{
    const QWindow* window = windowHandle();
    if (window == nullptr) {
        return {};
    }
    const QMargins margins = window->frameMargins();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

QSize Form::outerSize() const
{
    return size() + frameExtra();
}

void Form::setOuterSize(QSize size)
{
    resize((size - frameExtra()).expandedTo({1, 1}));
}

void Form::placeOnDesktop()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen != nullptr ? screen->virtualGeometry() : QRect{};
    const QSize outer = outerSize();
    const int left = std::max(0, (desktop.width() - outer.width()) / 2);
    const int top = std::max(0, (desktop.height() - outer.height()) / 2);
    move(desktop.left() + left, desktop.top() + top);
}

void Form::showEvent(QShowEvent* event)
{
    Container::showEvent(event);
    if (!placed_) {
        placed_ = true;
        frameExtraSeen_ = frameExtra();
        setOuterSize(designOuterSize_);
        placeOnDesktop();
        notifyResize();
    }
}

void Form::notifyResize()
{
    if (onResize) {
        const QSize outer = outerSize();
        onResize(outer.width(), outer.height());
    }
}

// A window manager reports its frame only once the window is mapped, with a move or a resize:
// the window then takes its outer size and place afresh, as long as nobody resized it since.
bool Form::adoptNewFrame()
{
    const QSize extra = frameExtra();
    if (extra == frameExtraSeen_ || size() + frameExtraSeen_ != designOuterSize_) {
        return false;
    }
    frameExtraSeen_ = extra;
    setOuterSize(designOuterSize_);
    placeOnDesktop();
    return true;
}

void Form::resizeEvent(QResizeEvent* event)
{
    Container::resizeEvent(event);
    // Until the window is first shown its size is not yet the one the user will see.
    if (placed_ && !adoptNewFrame()) {
        notifyResize();
    }
}

void Form::moveEvent(QMoveEvent* event)
{
    Container::moveEvent(event);
    if (placed_) {
        adoptNewFrame();
    }
}

void Form::changeEvent(QEvent* event)
{
    Container::changeEvent(event);
    if (event->type() == QEvent::LocaleChange && onLocaleChange) {
        onLocaleChange();
    }
}

}  // namespace platform
