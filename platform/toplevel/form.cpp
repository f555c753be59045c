#include "form.h"

#include "desktop_pixels.h"
#include "device_pixels.h"
#include "platform/controls/graphic_control.h"
#include "platform/painting/scaling.h"
#include "window_frame.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <chrono>

namespace platform {

namespace {

using namespace std::chrono_literals;

// A manager that offers to tell its frame in advance answers within milliseconds; a busy one
// that misses this is still followed when it reports the frame later.
constexpr auto kFrameAnswerWait = 1s;

// A manager that is starting may read a request (a new geometry, the first map) and then wait for
// its next event before it acts on it, and nothing tells that it waits. Until the window is where
// it was asked, the manager is given such an event this long after each request of ours, doubling,
// this many times, which covers a start of several seconds on a busy machine; once the window is
// there, the reminders stop.
constexpr auto kFirstReminder = 50ms;
constexpr int kReminders = 8;
// How many times a geometry asked for is asked again when the window is found elsewhere.
constexpr int kInsistences = 3;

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
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    QFont font{QStringLiteral("MS Sans Serif")};
    font.setPixelSize(std::max(1, ScaledBy(kDesignFontPixels, logicalDpiY(), 96)));
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    watchScreens();
    limitToDesktop();
    resize(designOuterSize_);
    frameAwaited_.setSingleShot(true);
    frameAwaited_.setInterval(kFrameAnswerWait);
    connect(&frameAwaited_, &QTimer::timeout, this, &Form::showNow);
    reminder_.setSingleShot(true);
    connect(&reminder_, &QTimer::timeout, this, &Form::remindManager);
    limitCheck_.setSingleShot(true);
    limitCheck_.setInterval(0);
    connect(&limitCheck_, &QTimer::timeout, this, &Form::keepWithinLimit);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* /*now*/) {
        if (old != nullptr && old->window() == this && old != this && !old->isEnabled()) {
            focusLostToDisabling(old);
        }
    });
}

// The desktop's size is followed as the window system tells of its changes: a monitor added,
// removed, moved or resized.
void Form::watchScreens()
{
    const auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::virtualGeometryChanged, this, &Form::limitToDesktop, Qt::UniqueConnection);
        connect(screen, &QScreen::geometryChanged, this, &Form::limitToDesktop, Qt::UniqueConnection);
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        watch(screen);
    }
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        limitToDesktop();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &Form::limitToDesktop, Qt::QueuedConnection);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &Form::limitToDesktop);
}

// As on the desktop the window was designed for, the client area is at most as large as the whole
// desktop, to the device pixel, so that the outer size is at most the desktop and the frame.
void Form::limitToDesktop()
{
    const QRect desktop = DesktopInDevicePixels();
    if (!desktop.isEmpty()) {
        setMaximumSize(LogicalWithin(desktop.width(), ratio()), LogicalWithin(desktop.height(), ratio()));
    }
}

qreal Form::ratio() const
{
    return UsableRatio(devicePixelRatio());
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

// Client and frame are added in device pixels, where the frame need not be a whole number of the
// toolkit's pixels.
QSize Form::outerSize() const
{
    const QMargins margins = frame();
    const qreal ratio = this->ratio();
    return {LogicalNearest(DevicePixels(width(), ratio) + margins.left() + margins.right(), ratio),
            LogicalNearest(DevicePixels(height(), ratio) + margins.top() + margins.bottom(), ratio)};
}

void Form::setOuterSize(QSize size)
{
    const QMargins margins = frame();
    const qreal ratio = this->ratio();
    resize(LogicalWithin(DevicePixels(size.width(), ratio) - margins.left() - margins.right(), ratio),
           LogicalWithin(DevicePixels(size.height(), ratio) - margins.top() - margins.bottom(), ratio));
}

void Form::watchFrame()
{
    winId();
    frame_ = new WindowFrame{windowHandle()};
    connect(frame_, &WindowFrame::reported, this, &Form::frameReported);
    connect(frame_, &WindowFrame::configured, this, [this] {
        if (atPlaceAsked()) {
            reminder_.stop();
        }
    });
    // Gone from the server, the window cannot be shown again: the program ends as when it is closed.
    connect(frame_, &WindowFrame::windowDestroyed, this, &Form::close);
}

// The first show asks the window manager for its frame and waits for the answer in the event loop,
// so that the window comes up at its outer size and centred; a frame that the manager reports only
// later is followed too.
void Form::setVisible(bool visible)
{
    if (visible && !frame_) {
        watchFrame();
        if (frame_->askForFrame()) {
            frameAwaited_.start();
            return;
        }
    }
    if (!visible) {
        frameAwaited_.stop();
    }
    Container::setVisible(visible);
}

void Form::showNow()
{
    Container::setVisible(true);
}

void Form::frameReported()
{
    if (frameAwaited_.isActive()) {
        frameAwaited_.stop();
        showNow();
        return;
    }
    followFrame();
    notifyResize();
}

void Form::placeOnDesktop()
{
    if (!frame_) {
        watchFrame();
    }
    placement_.emplace(designOuterSize_, DesktopInDevicePixels(), ratio());
    frameSeen_ = frame();
    askForClient(*placement_->follow(frameSeen_));
}

void Form::showEvent(QShowEvent* event)
{
    Container::showEvent(event);
    if (!placement_) {
        placeOnDesktop();
        notifyResize();
        // A size given on the command line may have reached the server beyond the limit.
        limitCheck_.start();
    }
}

void Form::askForClient(const QRect& client)
{
    clientAsked_ = client;
    insistencesLeft_ = kInsistences;
    setGeometry(client);
    remindersLeft_ = kReminders;
    reminder_.start(kFirstReminder);
}

// Asking the manager for its frame again gives it an event, on which it also acts on what it has
// left waiting; its answer is a report like any other.
void Form::remindManager()
{
    if (!frame_ || !placement_ || !placement_->following() || atPlaceAsked()) {
        return;
    }
    frame_->askForFrame();
    if (--remindersLeft_ > 0) {
        reminder_.start(reminder_.intervalAsDuration() * 2);
    }
}

// The toolkit takes a geometry asked for as the window's own at once; the server tells whether
// the manager has carried it out.
bool Form::atPlaceAsked() const
{
    if (!clientAsked_ || !frame_) {
        return false;
    }
    if (const auto server = frame_->serverSize()) {
        return *server == QSize{DevicePixels(clientAsked_->width(), ratio()),
                                DevicePixels(clientAsked_->height(), ratio())};
    }
    return windowHandle()->isExposed() && geometry() == *clientAsked_;
}

// Tells of each outer size the window takes once.
void Form::notifyResize()
{
    const QSize outer = outerSize();
    if (outer != outerNotified_) {
        outerNotified_ = outer;
        Q_EMIT outerSizeChanged(outer.width(), outer.height());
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
        askForClient(*client);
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
        // A place asked for earlier, that a manager which was being replaced carried out late,
        // is not the place wanted now.
        if (placement_->following() && clientAsked_ && geometry() != *clientAsked_ && insistencesLeft_ > 0) {
            --insistencesLeft_;
            setGeometry(*clientAsked_);
        }
    }
    followFrame();
    notifyResize();
}

void Form::resizeEvent(QResizeEvent* event)
{
    // Another client may size the window beyond the desktop, which the manager, if any, does
    // not prevent; it is brought back before anything is laid out or drawn at that size. When
    // the window system reports two sizes at once, Qt gives the window the later one but tells
    // of the earlier one only, so the window's own size is what is checked.
    const QSize limited = size().boundedTo(maximumSize());
    if (limited != size()) {
        resize(limited);
        // Our request and the other client's may cross on the server, which then keeps the
        // larger size; asked again once the events that came meanwhile are handled, the
        // window ends at its limit whatever their order.
        limitCheck_.start();
        return;
    }
    Container::resizeEvent(event);
    // Until the window is first shown its size is not yet the one the user will see.
    if (placement_) {
        geometryChanged();
    }
}

void Form::keepWithinLimit()
{
    if (windowHandle() == nullptr) {
        return;
    }
    resize(size().boundedTo(maximumSize()));
    if (frame_) {
        frame_->boundOnServer(
            {DevicePixels(maximumWidth(), ratio()), DevicePixels(maximumHeight(), ratio())});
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
    return focusLeftBy_ && !focusLeftBy_->isEnabled() && (focusWidget() == nullptr || focusWidget() == this);
}

// The next (or previous) control after `place` in the Tab chain that takes the focus by Tab.
QWidget* Form::tabStopBeside(QWidget* place, bool next) const
{
    const auto takesTab = [this](const QWidget* widget) {
        return widget != this && widget->window() == this &&
               (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->focusProxy() == nullptr &&
               widget->isEnabled() && widget->isVisibleTo(this);
    };
    for (QWidget* widget = next ? place->nextInFocusChain() : place->previousInFocusChain(); widget != place;
         widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain()) {
        if (takesTab(widget)) {
            return widget;
        }
    }
    return nullptr;
}

// A control disabled while it has the focus gives it up without passing it on. Qt moves it on to
// the next control when the control itself is disabled (then asks this), and clears it when the
// control's group is (then tells of the change of focus). Tab or Shift+Tab then moves on from the
// place the control holds. Qt focuses the first control of a window activated while none has the
// focus: the window itself holds it meanwhile, silently, since it is not active.
void Form::focusLostToDisabling(QWidget* control)
{
    if (focusLeftBy_ != control) {
        if (focusLeftBy_) {
            focusLeftBy_->removeEventFilter(this);
        }
        focusLeftBy_ = control;
        control->installEventFilter(this);
    }
    if (!isActiveWindow()) {
        setFocus(Qt::OtherFocusReason);
    }
}

bool Form::focusNextPrevChild(bool next)
{
    QWidget* focused = focusWidget();
    if (focused != nullptr && focused != this && !focused->isEnabled()) {
        focused->clearFocus();
        focusLostToDisabling(focused);
        return true;
    }
    if (focusRestsOnWindow()) {
        if (QWidget* stop = tabStopBeside(focusLeftBy_, next)) {
            stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
        return true;
    }
    return Container::focusNextPrevChild(next);
}

// A control enabled again takes the focus back unless another control took it meanwhile.
bool Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange && watched == focusLeftBy_ && focusLeftBy_->isEnabled()) {
        QWidget* control = focusLeftBy_;
        focusLeftBy_ = nullptr;
        control->removeEventFilter(this);
        const QWidget* focused = focusWidget();
        if ((focused == nullptr || focused == this) && control->isVisible()) {
            control->setFocus(Qt::OtherFocusReason);
        }
    }
    return Container::eventFilter(watched, event);
}

void Form::changeEvent(QEvent* event)
{
    Container::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && focusRestsOnWindow()) {
        setFocus(Qt::OtherFocusReason);
    }
    if (event->type() == QEvent::LocaleChange) {
        Q_EMIT localeChanged();
    }
}

}  // namespace platform
