#include "form.h"

#include "graphic_control.h"
#include "scaled_down_painting.h"
#include "scaling.h"
#include "window_frame.h"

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

QMargins Form::frame() const
{
    return frame_ ? frame_->margins() : QMargins{};
}

QSize Form::frameExtra() const
{
    const QMargins margins = frame();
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

// Asks the window manager for its frame before the window appears, so that the window comes up
// at its outer size and centred; a frame that the manager reports only later is followed too.
void Form::placeOnDesktop()
{
    frame_ = new WindowFrame{windowHandle()};
    frame_->onReport = [this] {
        followFrame();
        notifyResize();
    };
    frame_->requestBeforeMapping();
    const QScreen* screen = QGuiApplication::primaryScreen();
    placement_.emplace(designOuterSize_, screen != nullptr ? screen->virtualGeometry() : QRect{});
    frameSeen_ = frame();
    setGeometry(*placement_->follow(frameSeen_));
}

void Form::showEvent(QShowEvent* event)
{
    Container::showEvent(event);
    if (!placement_) {
        placeOnDesktop();
        notifyResize();
    }
}

// Calls onResize once for each outer size the window takes.
void Form::notifyResize()
{
    const QSize outer = outerSize();
    if (outer != outerNotified_) {
        outerNotified_ = outer;
        if (onResize) {
            onResize(outer.width(), outer.height());
        }
    }
}

// A new frame gives the window its outer size and centred place again, as long as nobody else has
// moved or resized it. A manager that has maximised the window is somebody else, even when its
// new frame is heard of before the new size.
void Form::followFrame()
{
    const QMargins frame = this->frame();
    if (!frame_ || frame == frameSeen_) {
        return;
    }
    frameSeen_ = frame;
    if (frame_->heldByManager()) {
        placement_->letGo();
    }
    if (const auto client = placement_->follow(frame)) {
        setGeometry(*client);
    }
}

// A move or resize tells whether somebody else has placed the window; it is also where a frame
// turns up that a manager does not report by itself.
void Form::geometryChanged()
{
    // While the manager takes the window in, before it is on screen, the toolkit may report
    // places that the window only passes through; nobody else can move it before it shows.
    if (windowHandle()->isExposed()) {
        placement_->observe(geometry());
    }
    followFrame();
    notifyResize();
}

void Form::resizeEvent(QResizeEvent* event)
{
    Container::resizeEvent(event);
    // Until the window is first shown its size is not yet the one the user will see.
    if (placement_) {
        geometryChanged();
    }
}

void Form::moveEvent(QMoveEvent* event)
{
    Container::moveEvent(event);
    if (placement_) {
        geometryChanged();
    }
}

bool Form::focusRestsOnWindow() const
{
    return focusLeftBy_ && !focusLeftBy_->isEnabled() && focusWidget() == nullptr;
}

// Qt moves the focus of a control being disabled on to the next one; here it stays on the window,
// where neither Tab nor any other key moves it while it rests there.
bool Form::focusNextPrevChild(bool next)
{
    QWidget* focused = focusWidget();
    if (focused != nullptr && focused != this && !focused->isEnabled()) {
        if (focusLeftBy_) {
            focusLeftBy_->removeEventFilter(this);
        }
        focusLeftBy_ = focused;
        focused->installEventFilter(this);
        focused->clearFocus();
        return true;
    }
    if (focusRestsOnWindow()) {
        return true;
    }
    return Container::focusNextPrevChild(next);
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && watched == focusLeftBy_ && focusLeftBy_->isEnabled()) {
        QWidget* control = focusLeftBy_;
        focusLeftBy_ = nullptr;
        control->removeEventFilter(this);
        if (focusWidget() == nullptr && control->isVisible()) {
            control->setFocus(Qt::OtherFocusReason);
        }
    }
    return Container::eventFilter(watched, event);
}

void Form::changeEvent(QEvent* event)
{
    Container::changeEvent(event);
    if (event->type() == QEvent::LocaleChange && onLocaleChange) {
        onLocaleChange();
    }
}

}  // namespace platform
