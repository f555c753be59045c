// The program's window as a Qt developer would write it from stock widgets, to measure the program
// against: sliders, push buttons, a colour list of 50 entries, a group box with two radio buttons
// and a check box, and labels, placed by geometry where the program places its controls; a
// drawing area that draws the trail segment by segment into its image and updates the segment's
// rectangle; and the two markers, small antialiased ellipses, riding on outlined rails along the
// drawing area's left and bottom edges. It flies the program's default flight (15 m/s at 30° on
// the Earth, no air) with the program's flight model on a 10 ms precise timer.
//
// With --tuned the window keeps each marker as a pixmap and paints a rail's edges only where the
// paint region touches them; otherwise it draws the ellipses and the rails afresh in every paint.
//
// Usage: stock_window [--tuned]                 shows the window until it is closed or killed
//        stock_window [--tuned] default...      each "default" flies one default flight
//        stock_window [--tuned] resize N        N resize steps to 1600×1000 and back
//        stock_window [--tuned] pointer S       the pointer moved over the drawing area for S s
// It prints the same figures as measure_realtime does for the program: for each flight its ticks,
// CPU per second and ShmPutImage requests (with count_x_requests preloaded), then the threads and
// resident memory; under callgrind each flight is dumped on its own.

#include "flight/flight_model.h"
#include "process_figures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The window's layout: the panel keeps 10 pixels to the right edge, the drawing area takes the
// rest of the width and all of the height but the bottom 65 pixels.
constexpr QSize kWindowSize{790, 496};
constexpr int kPanelWidth = 101;
constexpr int kPanelRightMargin = 10;
constexpr int kDrawingBottomMargin = 65;
constexpr QPoint kDrawingTopLeft{24, -1};
constexpr int kMarkerHalfWidth = 2;

const QColor kYellow{255, 255, 0};
const QColor kLime{0, 255, 0};
const QColor kGreen{0, 128, 0};

// The drawing area: the trail is drawn into an image of the area's size in device pixels, and a
// paint copies the image's rectangles that the paint asks for.
class TrailArea : public QWidget {
    Q_OBJECT

public:
    explicit TrailArea(QWidget* parent) : QWidget{parent}
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setCursor(Qt::CrossCursor);
    }

    void setPenColor(const QColor& color) { penColor_ = color; }

    void moveTo(QPoint point) { penAt_ = point; }

    void lineTo(QPoint point)
    {
        const QPoint from = penAt_;
        penAt_ = point;
        {
            QPainter painter{&image_};
            painter.setPen(QPen{penColor_, 1});
            painter.drawLine(from, point);
        }
        constexpr int kReach = 2;
        update(QRect{from, point}.normalized().adjusted(-kReach, -kReach, kReach, kReach));
    }

Q_SIGNALS:
    void pointerMoved(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter{this};
        const qreal ratio = image_.devicePixelRatio();
        for (const QRect& rect : event->region()) {
            painter.drawImage(rect, image_,
                              QRectF{QPointF{rect.topLeft()} * ratio, QSizeF{rect.size()} * ratio});
        }
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        growImage();
    }

    void mouseMoveEvent(QMouseEvent* event) override { Q_EMIT pointerMoved(event->position().toPoint()); }

private:
    // The image grows with the area and keeps the trail drawn so far; it never shrinks.
    void growImage()
    {
        const qreal ratio = devicePixelRatioF();
        const QSize logical = image_.deviceIndependentSize().toSize();
        if (image_.devicePixelRatio() == ratio && logical.width() >= width() &&
            logical.height() >= height()) {
            return;
        }
        const QSize wanted = size().expandedTo(logical);
        QImage grown{(QSizeF{wanted} * ratio).toSize(), QImage::Format_RGB32};
        grown.setDevicePixelRatio(ratio);
        grown.fill(palette().color(QPalette::Window));
        if (!image_.isNull()) {
            QPainter painter{&grown};
            painter.drawImage(QPoint{0, 0}, image_);
        }
        image_ = grown;
    }

    QImage image_;
    QColor penColor_{Qt::red};
    QPoint penAt_;
};

// A marker as the window paints it: a black-edged ellipse filling its rectangle.
void PaintMarker(QPainter& painter, const QRectF& rect, const QColor& fill)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(fill);
    painter.drawEllipse(rect.adjusted(0.5, 0.5, -0.5, -0.5));
}

// A rail's outline: its four one-pixel edges.
std::vector<QRect> Edges(const QRect& rail)
{
    return {{rail.left(), rail.top(), rail.width(), 1},
            {rail.left(), rail.bottom(), rail.width(), 1},
            {rail.left(), rail.top(), 1, rail.height()},
            {rail.right(), rail.top(), 1, rail.height()}};
}

QIcon Swatch(const QColor& color)
{
    QPixmap swatch{12, 12};
    swatch.fill(color);
    return QIcon{swatch};
}

QPixmap Badge()
{
    QPixmap badge{45, 45};
    badge.fill(Qt::transparent);
    QPainter painter{&badge};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor{40, 90, 160});
    painter.drawEllipse(QRectF{2, 2, 41, 41});
    return badge;
}

QLabel* MakeLabel(QWidget* parent, QRect geometry, const QString& text,
                  Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* label = new QLabel{text, parent};
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

QSlider* MakeSlider(QWidget* parent, QRect geometry, Qt::Orientation orientation, int maximum, int value,
                    int pageStep, int tickInterval)
{
    auto* slider = new QSlider{orientation, parent};
    slider->setGeometry(geometry);
    slider->setRange(0, maximum);
    slider->setValue(value);
    slider->setPageStep(pageStep);
    slider->setTickInterval(tickInterval);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

QPushButton* MakeButton(QWidget* parent, QRect geometry, const QString& text)
{
    auto* button = new QPushButton{text, parent};
    button->setGeometry(geometry);
    return button;
}

class StockWindow : public QWidget {
    Q_OBJECT

public:
    explicit StockWindow(bool tuned) : tuned_{tuned}, area_{new TrailArea{this}}
    {
        setWindowTitle(QStringLiteral("Tir Balistrophe"));
        QFont font{QStringLiteral("MS Sans Serif")};
        font.setPixelSize(11);
        font.setStyleHint(QFont::SansSerif);
        setFont(font);
        area_->move(kDrawingTopLeft);
        readoutX_ = new QLabel{QStringLiteral("x"), this};
        readoutX_->move(291, 453);
        readoutZ_ = new QLabel{QStringLiteral("z"), this};
        readoutZ_->setAlignment(Qt::AlignCenter);
        readoutZ_->move(2, 110);
        createPanel();

        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &StockWindow::tick);
        connect(start_, &QPushButton::clicked, this, &StockWindow::startFlight);
        connect(clear_, &QPushButton::clicked, area_, [this] { area_->update(); });
        connect(colors_, &QComboBox::currentIndexChanged, this,
                [this](int index) { area_->setPenColor(colors_->itemData(index).value<QColor>()); });
        connect(area_, &TrailArea::pointerMoved, this, &StockWindow::showPointer);
        resize(kWindowSize);
    }

    QPushButton* startButton() const { return start_; }
    TrailArea* drawingArea() const { return area_; }
    int ticks() const { return ticks_; }

Q_SIGNALS:
    void landed();

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        panel_->move(width() - kPanelWidth - kPanelRightMargin, panel_->y());
        area_->resize(width() - kPanelWidth, height() - kDrawingBottomMargin);
        const int h = area_->height();
        setArea(horizontalRail_, {kDrawingTopLeft.x(), h, area_->width(), 14});
        setArea(verticalRail_, {9, 2, 15, h});
        setArea(horizontalMarker_, horizontalMarker_.isNull()
                                       ? QRect{23, h, 5, 13}
                                       : horizontalMarker_.translated(0, h - horizontalMarker_.top()));
        setArea(verticalMarker_, {9, h - 10, 13, 5});
        readoutX_->move(readoutX_->x(), h + 20);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter{this};
        if (tuned_) {
            paintTuned(painter, event->region());
            return;
        }
        PaintMarker(painter, horizontalMarker_, kYellow);
        PaintMarker(painter, verticalMarker_, kLime);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(kYellow);
        painter.drawRect(horizontalRail_.adjusted(0, 0, -1, -1));
        painter.setPen(kGreen);
        painter.drawRect(verticalRail_.adjusted(0, 0, -1, -1));
    }

private:
    void createPanel()
    {
        panel_ = new QFrame{this};
        panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel_->setGeometry(677, 4, kPanelWidth, 465);

        auto* speedValue = MakeLabel(panel_, {10, 25, 12, 13}, QStringLiteral("15"), Qt::AlignRight);
        MakeLabel(panel_, {21, 7, 61, 13}, QStringLiteral("Vitesse (m/s)"));
        auto* elevationValue = MakeLabel(panel_, {8, 83, 16, 13}, QStringLiteral("30°"), Qt::AlignRight);
        MakeLabel(panel_, {28, 61, 50, 13}, QStringLiteral("Inclinaison"));
        auto* altitudeValue = MakeLabel(panel_, {55, 144, 26, 13}, QStringLiteral("0.0 m"));
        auto* altitudeCaption =
            MakeLabel(panel_, {47, 114, 38, 26}, QStringLiteral("Altitude départ"), Qt::AlignHCenter);
        altitudeCaption->setWordWrap(true);
        auto* badge = new QLabel{panel_};
        badge->setGeometry(27, 409, 45, 45);
        badge->setPixmap(Badge());
        badge->setCursor(Qt::PointingHandCursor);

        speed_ = MakeSlider(panel_, {27, 21, 66, 29}, Qt::Horizontal, 100, 15, 1, 10);
        elevation_ = MakeSlider(panel_, {27, 79, 66, 29}, Qt::Horizontal, 90, 30, 1, 10);
        start_ = MakeButton(panel_, {16, 289, 73, 28}, QStringLiteral("Start"));

        colors_ = new QComboBox{panel_};
        colors_->setGeometry(16, 257, 73, 22);
        QStringList names = QColor::colorNames();
        names.removeAll(QStringLiteral("red"));
        names.prepend(QStringLiteral("red"));
        for (const QString& name : names.first(50)) {
            const QColor color = QColor::fromString(name);
            colors_->addItem(Swatch(color), name, color);
        }

        place_ = new QGroupBox{QStringLiteral("Où ça?"), panel_};
        place_->setGeometry(16, 168, 73, 76);
        auto* earth = new QRadioButton{QStringLiteral("Terre"), place_};
        earth->setGeometry(13, 16, 47, 19);
        earth->setChecked(true);
        auto* moon = new QRadioButton{QStringLiteral("Lune"), place_};
        moon->setGeometry(13, 53, 47, 19);
        auto* air = new QCheckBox{QStringLiteral("Air"), place_};
        air->setGeometry(31, 35, 38, 17);

        auto* target = MakeButton(panel_, {16, 364, 73, 28}, QStringLiteral("Cible?"));
        target->setIcon(Swatch(QColor{255, 0, 255}));
        altitude_ = MakeSlider(panel_, {19, 113, 29, 46}, Qt::Vertical, 300, 300, 2, 50);
        altitude_->setInvertedAppearance(true);
        clear_ = MakeButton(panel_, {16, 326, 73, 28}, QStringLiteral("Effacer"));

        connect(speed_, &QSlider::valueChanged, speedValue,
                [speedValue](int value) { speedValue->setText(QString::number(value)); });
        connect(elevation_, &QSlider::valueChanged, elevationValue,
                [elevationValue](int value) { elevationValue->setText(QString::number(value) + u'°'); });
        connect(altitude_, &QSlider::valueChanged, altitudeValue, [altitudeValue](int value) {
            altitudeValue->setText(QString::number((300 - value) / 10.0, 'f', 1) + QStringLiteral(" m"));
        });
        connect(moon, &QRadioButton::toggled, air, [air](bool onMoon) { air->setEnabled(!onMoon); });
        moon_ = moon;
        air_ = air;
    }

    // Moves one of the areas the window paints itself, repainting where it was and where it is.
    void setArea(QRect& area, const QRect& to)
    {
        if (area == to) {
            return;
        }
        update(area);
        area = to;
        update(area);
    }

    void startFlight()
    {
        flight_.vitesse = static_cast<float>(speed_->value());
        flight_.angle = static_cast<float>(elevation_->value());
        flight_.alt = static_cast<float>((300 - altitude_->value()) / 10.0);
        flight_.g = moon_->isChecked() ? flight::kMoonGravity : flight::kEarthGravity;
        flight_.kair = air_->isChecked() && !moon_->isChecked() ? flight::kAirDrag : 0.0F;
        flight_.dt = flight::kTick;
        flight_.LaunchFlight();
        ticks_ = 0;
        area_->moveTo({0, area_->height() - flight::kGroundRowsAboveBottom});
        place_->setEnabled(false);
        start_->setEnabled(false);
        timer_.start();
    }

    void tick()
    {
        ++ticks_;
        flight_.StepFlight();
        const flight::ScreenPoint point = flight_.ToPixels(area_->height());
        area_->lineTo({point.column, point.row});
        setArea(horizontalMarker_,
                {point.column + area_->x() - kMarkerHalfWidth, horizontalMarker_.top(), 5, 13});
        setArea(verticalMarker_, {verticalMarker_.left(), area_->y() + point.row - kMarkerHalfWidth, 13, 5});
        if (!flight_.Landed()) {
            return;
        }
        timer_.stop();
        place_->setEnabled(true);
        start_->setEnabled(true);
        Q_EMIT landed();
    }

    void showPointer(QPoint position)
    {
        readoutX_->move(position.x() + area_->x(), readoutX_->y());
        readoutZ_->move(readoutZ_->x(), position.y() - 20);
        readoutX_->setText(QStringLiteral("x: ") + QString::number(position.x() / 10.0, 'f', 1) +
                           QStringLiteral(" m"));
        readoutZ_->setText(QStringLiteral("z: ") +
                           QString::number((area_->height() - position.y()) / 10.0, 'f', 1) +
                           QStringLiteral(" m"));
        readoutX_->adjustSize();
        readoutZ_->adjustSize();
    }

    const QPixmap& markerPixmap(QPixmap& kept, QSize size, const QColor& fill)
    {
        const qreal ratio = devicePixelRatioF();
        if (kept.isNull() || kept.devicePixelRatio() != ratio) {
            kept = QPixmap{(QSizeF{size} * ratio).toSize()};
            kept.setDevicePixelRatio(ratio);
            kept.fill(Qt::transparent);
            QPainter painter{&kept};
            PaintMarker(painter, QRectF{QPointF{0, 0}, QSizeF{size}}, fill);
        }
        return kept;
    }

    void paintTuned(QPainter& painter, const QRegion& region)
    {
        if (region.intersects(horizontalMarker_)) {
            painter.drawPixmap(horizontalMarker_.topLeft(),
                               markerPixmap(horizontalLook_, horizontalMarker_.size(), kYellow));
        }
        if (region.intersects(verticalMarker_)) {
            painter.drawPixmap(verticalMarker_.topLeft(),
                               markerPixmap(verticalLook_, verticalMarker_.size(), kLime));
        }
        for (const auto& [rail, color] :
             {std::pair{horizontalRail_, kYellow}, std::pair{verticalRail_, kGreen}}) {
            for (const QRect& edge : Edges(rail)) {
                if (region.intersects(edge)) {
                    painter.fillRect(edge, color);
                }
            }
        }
    }

    bool tuned_;
    TrailArea* area_;
    QLabel* readoutX_ = nullptr;
    QLabel* readoutZ_ = nullptr;
    QFrame* panel_ = nullptr;
    QSlider* speed_ = nullptr;
    QSlider* elevation_ = nullptr;
    QSlider* altitude_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* clear_ = nullptr;
    QComboBox* colors_ = nullptr;
    QGroupBox* place_ = nullptr;
    QRadioButton* moon_ = nullptr;
    QCheckBox* air_ = nullptr;
    QRect horizontalRail_;
    QRect verticalRail_;
    QRect horizontalMarker_;
    QRect verticalMarker_;
    QPixmap horizontalLook_;
    QPixmap verticalLook_;
    QTimer timer_;
    flight::FlightModel flight_;
    int ticks_ = 0;
};

// Flies one default flight from a click on Start to its landing and prints its figures.
bool Fly(StockWindow& window, const char* who)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point landedAt;
    double cpuAtLanding = 0;
    QEventLoop loop;
    const QMetaObject::Connection landing = QObject::connect(&window, &StockWindow::landed, &loop, [&] {
        landedAt = Clock::now();
        cpuAtLanding = bench::CpuSeconds();
        loop.quit();
    });
    const long shmBefore = bench::ShmPutImages();
    const double cpuBefore = bench::CpuSeconds();
    const Clock::time_point startedAt = Clock::now();
    bench::StartCounting();
    window.startButton()->click();
    loop.exec();
    bench::StopCounting("flight");
    QObject::disconnect(landing);
    // The last segment reaches the screen once the loop has run once more.
    bench::RunFor(100);

    const double wall = std::chrono::duration<double>(landedAt - startedAt).count();
    const double simulated = window.ticks() * static_cast<double>(flight::kTick);
    std::printf("%-9s %6d ticks  simulated %7.2f s  wall %7.3f s  ratio %.3f  %6.1f ticks/s  "
                "cpu %5.1f ms per s  shm %ld\n",
                who, window.ticks(), simulated, wall, wall / simulated, window.ticks() / wall,
                1000 * (cpuAtLanding - cpuBefore) / wall, bench::ShmPutImages() - shmBefore);
    std::fflush(stdout);
    return window.ticks() > 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    int qtArgc = 1;
    QApplication application{qtArgc, argv};
    int first = 1;
    const bool tuned = argc > first && std::strcmp(argv[first], "--tuned") == 0;
    if (tuned) {
        ++first;
    }
    const char* who = tuned ? "tuned" : "stock";
    StockWindow window{tuned};
    window.show();
    if (argc <= first) {
        return QApplication::exec();
    }
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
    bench::RunFor(200);

    if (argc > first + 1 && std::strcmp(argv[first], "resize") == 0) {
        bench::MeasureResize(who, std::atoi(argv[first + 1]), [&](bool big) {
            window.resize(big ? QSize{1600, 1000} : kWindowSize);
        });
        return 0;
    }
    if (argc > first + 1 && std::strcmp(argv[first], "pointer") == 0) {
        const TrailArea* area = window.drawingArea();
        bench::MeasurePointer(who, std::atof(argv[first + 1]),
                              QRect{area->mapToGlobal(QPoint{0, 0}), QSize{700, 400}} &
                                  QRect{area->mapToGlobal(QPoint{0, 0}), area->size()});
        return 0;
    }
    for (int i = first; i < argc; ++i) {
        if (std::strcmp(argv[i], "default") != 0) {
            std::fprintf(stderr, "stock_window: unknown flight \"%s\" (default)\n", argv[i]);
            return 2;
        }
        if (!Fly(window, who)) {
            return 1;
        }
    }
    bench::PrintAfterFlight(who);
    return 0;
}

#include "stock_window.moc"
