// The read-out of the position under the pointer: the real window, driven by pointer events that
// go through Qt's own routing (the window system's entry point), so that Qt decides which widget
// gets each event and holds its implicit grab while a button is down.

#include "platform/controls/color_box.h"
#include "platform/controls/glyph_button.h"
#include "platform/controls/label.h"
#include "platform/controls/paint_box.h"
#include "platform/controls/panel.h"
#include "platform/controls/picture.h"
#include "platform/controls/shape.h"
#include "platform/controls/track_bar.h"
#include "platform/painting/color.h"
#include "support/offscreen_platform.h"
#include "support/pixels.h"
#include "support/window_fixture.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;

using platform::Label;

namespace {

QChar Separator()
{
    return QLocale::system().decimalPoint().at(0);
}

// A number written with a point, as the user's locale writes it.
QString Localised(QString number)
{
    return number.replace(QLatin1Char('.'), Separator());
}

QString DistanceCaption(const QString& metres)
{
    return QStringLiteral("x: ") + Localised(metres) + QStringLiteral(" m");
}

QString HeightCaption(const QString& metres)
{
    return QStringLiteral("z: ") + Localised(metres) + QStringLiteral(" m");
}

QStringList Localised(QStringList lines)
{
    for (QString& line : lines) {
        line = Localised(line);
    }
    return lines;
}

// The mouse as the window system reports it to the window. QTest's window overloads take a
// null point for "the window's centre", so no test points at the window's top-left pixel.
class Pointer {
public:
    explicit Pointer(QWindow* window) : window_{window} {}
    ~Pointer()
    {
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            if (held_.testFlag(button)) {
                release(button);
            }
        }
    }
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    void moveTo(QPoint point)
    {
        expectWarningWhenOutside(point);
        QTest::mouseMove(window_, point);
        position_ = point;
    }
    void press(Qt::MouseButton button)
    {
        expectWarningWhenOutside(position_);
        QTest::mousePress(window_, button, {}, position_);
        held_ |= button;
    }
    void release(Qt::MouseButton button)
    {
        expectWarningWhenOutside(position_);
        QTest::mouseRelease(window_, button, {}, position_);
        held_ &= ~Qt::MouseButtons{button};
    }

private:
    // QTest warns about events right of or below the window; the window still gets them.
    void expectWarningWhenOutside(QPoint point) const
    {
        if (point.x() >= window_->width() || point.y() >= window_->height()) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression{QStringLiteral("outside target window")});
        }
    }

    QWindow* window_;
    QPoint position_{1, 1};
    Qt::MouseButtons held_;
};

// What a label shows and where.
struct LabelState {
    QString caption;
    QRect bounds;

    explicit LabelState(const Label& label) : caption{label.caption()}, bounds{label.bounds()} {}
    friend bool operator==(const LabelState&, const LabelState&) = default;
};

char* toString(const LabelState& state)
{
    const QRect& r = state.bounds;
    return QTest::toString(QStringLiteral("\"%1\" at %2,%3 %4x%5")
                               .arg(state.caption)
                               .arg(r.left())
                               .arg(r.top())
                               .arg(r.width())
                               .arg(r.height()));
}

QRgb Rgb(platform::Color color)
{
    return color.resolve().rgb();
}

int Area(const QRegion& region)
{
    int area = 0;
    for (const QRect& rect : region) {
        area += rect.width() * rect.height();
    }
    return area;
}

using test_support::PixelsOfColour;

// The columns of a band of rows that hold anything but the background.
std::pair<int, int> InkColumns(const QImage& image, const QRect& band, QRgb background)
{
    int first = band.right() + 1;
    int last = band.left() - 1;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            if (image.pixel(x, y) != background) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

// A point of the window's face that no test path goes through.
constexpr QPoint kNowhereInParticular{3, 3};

enum class Place {
    DrawingArea,
    Badge,
    PanelFace,
    WindowFace,
    StartButton,
    TargetButton,
    GroupBoxFace,
    RadioButton,
    ColourList,
    SpeedBar,
};

}  // namespace

Q_DECLARE_METATYPE(Place)

class PointerReadoutTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private:
    std::optional<ShownWindow> window_;
    std::optional<Pointer> pointer_;

    TForm1& form() { return *window_->form; }

    // A pixel of the drawing area, in window coordinates; it may lie outside the area.
    QPoint onDrawingArea(int column, int row) { return QPoint{column, row} + form().pic->bounds().topLeft(); }

    QPoint windowPoint(Place place)
    {
        const QPoint panel = form().Panel1->pos();
        switch (place) {
        case Place::DrawingArea:
            return onDrawingArea(300, 200);
        case Place::Badge:
            return panel + form().Image1->bounds().center();
        case Place::PanelFace:
            return panel + QPoint{5, 400};
        case Place::WindowFace:
            break;
        case Place::StartButton:
            return centreOf(form().comstart);
        case Place::TargetButton:
            return centreOf(form().BitBtn1);
        case Place::GroupBoxFace:
            return form().GroupBox1->mapTo(&form(), QPoint{4, 45});
        case Place::RadioButton:
            return centreOf(form().planet1);
        case Place::ColourList:
            return centreOf(form().ColorBox1);
        case Place::SpeedBar:
            return centreOf(form().vbar);
        }
        return {300, 480};
    }

    QPoint centreOf(const QWidget* widget) { return widget->mapTo(&form(), widget->rect().center()); }

    // The cursor the widget under a window point shows: its own, or the nearest one set on its
    // way up to the window.
    Qt::CursorShape cursorShownAt(QPoint point)
    {
        const QWidget* under = form().childAt(point);
        return (under != nullptr ? under : &form())->cursor().shape();
    }

    int lineHeight() { return QFontMetrics{form().font()}.height(); }
    int advance(const QString& text) { return QFontMetrics{form().font()}.horizontalAdvance(text); }

    void checkReadOut(int column, int row, const QString& metresAcross, const QString& metresUp,
                      int label4Top)
    {
        const Label& across = *form().Label4;
        QCOMPARE(across.caption(), DistanceCaption(metresAcross));
        QCOMPARE(across.bounds(),
                 QRect(column + form().pic->left(), label4Top, advance(across.caption()), lineHeight()));
        const Label& up = *form().Label5;
        QCOMPARE(up.caption(), HeightCaption(metresUp));
        QCOMPARE(up.left(), 2);
        QCOMPARE(up.top(), row - 20);
    }

private Q_SLOTS:
    void init()
    {
        window_.emplace();
        pointer_.emplace(form().windowHandle());
    }

    void cleanup()
    {
        pointer_.reset();
        window_.reset();
    }

    // The tables below are written for the window at its design size, in the window's font.
    void windowHasItsDesignLayout()
    {
        QCOMPARE(form().pic->bounds(), QRect(24, -1, 689, 431));
        QCOMPARE(form().Label4->top(), 451);
        QCOMPARE(QFontInfo{form().font()}.family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(lineHeight(), 13);
    }

    void hoverReadsThePixelUnderThePointer_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("metresAcross");
        QTest::addColumn<QString>("metresUp");

        QTest::newRow("column 0") << 0 << 200 << QStringLiteral("0.0") << QStringLiteral("23.1");
        QTest::newRow("column 123") << 123 << 200 << QStringLiteral("12.3") << QStringLiteral("23.1");
        QTest::newRow("last row") << 300 << 430 << QStringLiteral("30.0") << QStringLiteral("0.1");
        QTest::newRow("ground row") << 300 << 429 << QStringLiteral("30.0") << QStringLiteral("0.2");
        QTest::newRow("top row in the window")
            << 300 << 1 << QStringLiteral("30.0") << QStringLiteral("43.0");
        QTest::newRow("last column left of the panel")
            << 654 << 100 << QStringLiteral("65.4") << QStringLiteral("33.1");
    }

    void hoverReadsThePixelUnderThePointer()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, metresAcross);
        QFETCH(QString, metresUp);

        const int label4Top = form().Label4->top();
        pointer_->moveTo(onDrawingArea(column, row));
        checkReadOut(column, row, metresAcross, metresUp, label4Top);
    }

    // Pressed over the drawing area, the left button keeps its moves coming wherever the
    // pointer goes, and the read-out follows it, measured the same way.
    void heldLeftButtonFollowsBeyondTheArea_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("metresAcross");
        QTest::addColumn<QString>("metresUp");

        QTest::newRow("left of the area") << -5 << 200 << QStringLiteral("-0.5") << QStringLiteral("23.1");
        QTest::newRow("left of the window") << -64 << 200 << QStringLiteral("-6.4") << QStringLiteral("23.1");
        QTest::newRow("below the area, over the rail")
            << 100 << 441 << QStringLiteral("10.0") << QStringLiteral("-1.0");
        QTest::newRow("below the window") << 100 << 601 << QStringLiteral("10.0") << QStringLiteral("-17.0");
        QTest::newRow("above the window") << 100 << -29 << QStringLiteral("10.0") << QStringLiteral("46.0");
        QTest::newRow("over the panel") << 726 << 101 << QStringLiteral("72.6") << QStringLiteral("33.0");
        QTest::newRow("right of the window")
            << 876 << 101 << QStringLiteral("87.6") << QStringLiteral("33.0");
    }

    void heldLeftButtonFollowsBeyondTheArea()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, metresAcross);
        QFETCH(QString, metresUp);

        const int label4Top = form().Label4->top();
        pointer_->moveTo(onDrawingArea(200, 200));
        pointer_->press(Qt::LeftButton);
        pointer_->moveTo(onDrawingArea(column, row));
        checkReadOut(column, row, metresAcross, metresUp, label4Top);

        // Once the button is up, moves outside the area are no longer read out.
        pointer_->release(Qt::LeftButton);
        const LabelState across{*form().Label4};
        const LabelState up{*form().Label5};
        pointer_->moveTo(onDrawingArea(-5, 300));
        pointer_->moveTo(onDrawingArea(300, 460));
        QCOMPARE(LabelState{*form().Label4}, across);
        QCOMPARE(LabelState{*form().Label5}, up);
    }

    // With no button, or with another button than the left one, a move that is not over the
    // drawing area is not its own: the labels keep their last caption and place.
    void otherMovesAreNotReadOut_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");

        const std::pair<const char*, Qt::MouseButton> buttons[] = {{"no button", Qt::NoButton},
                                                                   {"right button", Qt::RightButton},
                                                                   {"middle button", Qt::MiddleButton}};
        // Window coordinates.
        const std::tuple<const char*, QPoint, bool> places[] = {
            {"over the vertical rail", {19, 199}, true},
            {"over the horizontal rail", {124, 437}, true},
            {"under the rails", {124, 480}, true},
            {"over the panel where it covers the area", {690, 200}, true},
            {"over the panel's controls", {760, 200}, true},
            {"left of the window", {-40, 199}, false},
            {"above the window", {124, -30}, false},
            {"below the window", {124, 600}, false},
        };
        for (const auto& [buttonName, button] : buttons) {
            for (const auto& [placeName, place, insideWindow] : places) {
                // Without a button held, the window system reports no move outside the window.
                if (button == Qt::NoButton && !insideWindow) {
                    continue;
                }
                QTest::addRow("%s, %s", buttonName, placeName) << button << place.x() << place.y();
            }
        }
    }

    void otherMovesAreNotReadOut()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, x);
        QFETCH(int, y);

        pointer_->moveTo(onDrawingArea(200, 200));
        if (button != Qt::NoButton) {
            pointer_->press(button);
        }
        const LabelState across{*form().Label4};
        const LabelState up{*form().Label5};
        QCOMPARE(across.caption, DistanceCaption(QStringLiteral("20.0")));

        pointer_->moveTo({x, y});
        QCOMPARE(LabelState{*form().Label4}, across);
        QCOMPARE(LabelState{*form().Label5}, up);

        if (button != Qt::NoButton) {
            pointer_->release(button);
            QCOMPARE(LabelState{*form().Label4}, across);
            QCOMPARE(LabelState{*form().Label5}, up);
        }
    }

    // The height label starts narrower than any word: its first read-out stands on three lines
    // and it takes the width of the number.
    void firstHeightReadOutStandsOnThreeLines()
    {
        pointer_->moveTo(onDrawingArea(100, 230));
        const Label& up = *form().Label5;
        QCOMPARE(up.lines(), Localised({QStringLiteral("z:"), QStringLiteral("20.1"), QStringLiteral("m")}));
        QCOMPARE(up.bounds(), QRect(2, 210, advance(Localised(QStringLiteral("20.1"))), 3 * 13));
    }

    // Every later caption breaks within the width the previous one left.
    void laterHeightCaptionsWrapWithinThePreviousWidth_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("lines");

        // Rows of the drawing area visited with the left button held, after a first read-out; the
        // lines of the last caption.
        QTest::newRow("narrow after narrow")
            << QList<int>{430, 429} << QStringList{u"z:"_s, u"0.2"_s, u"m"_s};
        QTest::newRow("wide after narrow") << QList<int>{430, 1} << QStringList{u"z:"_s, u"43.0"_s, u"m"_s};
        QTest::newRow("narrow after wide") << QList<int>{10001, 430} << QStringList{u"z: 0.1"_s, u"m"_s};
        QTest::newRow("two lines keep two lines")
            << QList<int>{10001, 430, 429} << QStringList{u"z: 0.2"_s, u"m"_s};
        QTest::newRow("wider than the two-line width")
            << QList<int>{10001, 430, 1} << QStringList{u"z:"_s, u"43.0"_s, u"m"_s};
        QTest::newRow("wider than the wide number")
            << QList<int>{10001, 1} << QStringList{u"z:"_s, u"43.0"_s, u"m"_s};
        QTest::newRow("wider still") << QList<int>{430, 10001} << QStringList{u"z:"_s, u"-957.0"_s, u"m"_s};
    }

    void laterHeightCaptionsWrapWithinThePreviousWidth()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, lines);
        lines = Localised(lines);

        // The first read-out, "z: 23.1 m", leaves the label as wide as "23.1".
        pointer_->moveTo(onDrawingArea(100, 200));
        pointer_->press(Qt::LeftButton);
        for (const int row : rows) {
            pointer_->moveTo(onDrawingArea(100, row));
        }
        const Label& up = *form().Label5;
        QCOMPARE(up.lines(), lines);
        int widest = 0;
        for (const QString& line : lines) {
            widest = std::max(widest, advance(line));
        }
        QCOMPARE(up.bounds(), QRect(2, rows.back() - 20, widest, static_cast<int>(lines.size()) * 13));
    }

    // Each line of the height label is centred on the label.
    void heightLinesAreCentred()
    {
        pointer_->moveTo(onDrawingArea(100, 230));
        const QRect bounds = form().Label5->bounds();
        const QImage screen = window_->screen();
        const QRgb face = Rgb(platform::colors::clBtnFace);
        // The third line, "m", is the narrowest.
        const auto [first, last] =
            InkColumns(screen, {bounds.left(), bounds.top() + 26, bounds.width(), 13}, face);
        QVERIFY2(first <= last, "the unit is not drawn");
        const double inkCentre = (first + last + 1) / 2.0;
        const double labelCentre = bounds.left() + bounds.width() / 2.0;
        QVERIFY2(std::abs(inkCentre - labelCentre) <= 1.5,
                 qPrintable(QStringLiteral("the unit's ink spans columns %1..%2 of a label over %3..%4")
                                .arg(first)
                                .arg(last)
                                .arg(bounds.left())
                                .arg(bounds.right())));
    }

    // The height label fills its rectangle and hides the vertical rail and the z marker under it.
    void heightLabelHidesTheRailAndTheMarker()
    {
        pointer_->moveTo(onDrawingArea(100, 430));
        const QRect label = form().Label5->bounds();
        const QRect marker = form().shapevert->bounds();
        const QRect rail = form().vertic->bounds();
        QVERIFY(label.intersects(marker));
        QVERIFY(label.intersects(rail));

        const QImage screen = window_->screen();
        const QRgb lime = Rgb(platform::colors::clLime);
        const QRgb green = Rgb(platform::colors::clGreen);
        QCOMPARE(PixelsOfColour(screen, label, lime), 0);
        QCOMPARE(PixelsOfColour(screen, label, green), 0);
        // Outside the label both are still there.
        QVERIFY(PixelsOfColour(screen, QRegion{marker} - label, lime) > 0);
        QVERIFY(PixelsOfColour(screen, QRegion{rail} - label, green) > 0);
    }

    // On a window background of another colour, the distance label shows that background around
    // its text, while the height label shows its own colour.
    void distanceLabelIsTransparentHeightLabelOpaque()
    {
        const platform::Color background = platform::colors::clWhite;
        QVERIFY(Rgb(background) != Rgb(platform::colors::clBtnFace));
        form().setColor(background);
        pointer_->moveTo(onDrawingArea(123, 230));

        const QImage screen = window_->screen();
        const QRect across = form().Label4->bounds();
        const QRect up = form().Label5->bounds();
        const int acrossArea = Area(across);
        const int acrossBackground = PixelsOfColour(screen, across, Rgb(background));
        QVERIFY2(acrossBackground > acrossArea / 2, "the distance label hides the background");
        QVERIFY2(acrossBackground < acrossArea, "the distance label shows no text");
        QCOMPARE(PixelsOfColour(screen, up, Rgb(background)), 0);
        QVERIFY(PixelsOfColour(screen, up, Rgb(platform::colors::clBtnFace)) > Area(up) / 2);
    }

    // A label that moves or shrinks leaves nothing behind.
    void movedLabelsLeaveNoTrace()
    {
        pointer_->moveTo(onDrawingArea(123, 230));
        const QRect oldAcross = form().Label4->bounds();
        const QRect oldUp = form().Label5->bounds();
        pointer_->moveTo(onDrawingArea(400, 330));

        const QImage screen = window_->screen();
        const QRgb face = Rgb(platform::colors::clBtnFace);
        const QRegion leftAcross = QRegion{oldAcross} - form().Label4->bounds();
        const QRegion leftUp = QRegion{oldUp} - form().Label5->bounds() - form().vertic->bounds();
        QVERIFY(!leftAcross.isEmpty());
        QVERIFY(!leftUp.isEmpty());
        QCOMPARE(PixelsOfColour(screen, leftAcross, face), Area(leftAcross));
        QCOMPARE(PixelsOfColour(screen, leftUp, face), Area(leftUp));
    }

    // The cursor changes as the pointer goes from one place to another.
    void cursorShowsWhatLiesUnderThePointer_data()
    {
        QTest::addColumn<Place>("from");
        QTest::addColumn<Place>("to");
        QTest::addColumn<Qt::CursorShape>("shape");

        QTest::newRow("onto the drawing area") << Place::WindowFace << Place::DrawingArea << Qt::CrossCursor;
        QTest::newRow("off the drawing area") << Place::DrawingArea << Place::WindowFace << Qt::ArrowCursor;
        QTest::newRow("onto the badge") << Place::PanelFace << Place::Badge << Qt::PointingHandCursor;
        QTest::newRow("off the badge") << Place::Badge << Place::PanelFace << Qt::ArrowCursor;
        QTest::newRow("from the drawing area onto the badge")
            << Place::DrawingArea << Place::Badge << Qt::PointingHandCursor;
    }

    void cursorShowsWhatLiesUnderThePointer()
    {
        QFETCH(Place, from);
        QFETCH(Place, to);
        QFETCH(Qt::CursorShape, shape);

        pointer_->moveTo(windowPoint(from));
        pointer_->moveTo(windowPoint(to));
        QWidget* const widget = to == Place::Badge || to == Place::PanelFace
                                    ? static_cast<QWidget*>(form().Panel1)
                                    : static_cast<QWidget*>(&form());
        QCOMPARE(form().childAt(windowPoint(to)),
                 to == Place::Badge || to == Place::PanelFace ? widget : nullptr);
        QCOMPARE(widget->cursor().shape(), shape);
    }

    // Whatever path the pointer took, only the drawing area shows the crosshair and only the
    // badge the hand; everything else shows the arrow.
    void cursorDependsOnlyOnWhereThePointerIs_data()
    {
        QTest::addColumn<QList<Place>>("path");
        QTest::addColumn<Qt::CursorShape>("shape");

        using P = Place;
        QTest::newRow("drawing area, panel") << QList{P::DrawingArea, P::PanelFace} << Qt::ArrowCursor;
        QTest::newRow("drawing area, Start") << QList{P::DrawingArea, P::StartButton} << Qt::ArrowCursor;
        QTest::newRow("drawing area, Cible?") << QList{P::DrawingArea, P::TargetButton} << Qt::ArrowCursor;
        QTest::newRow("drawing area, group box") << QList{P::DrawingArea, P::GroupBoxFace} << Qt::ArrowCursor;
        QTest::newRow("drawing area, radio button")
            << QList{P::DrawingArea, P::RadioButton} << Qt::ArrowCursor;
        QTest::newRow("drawing area, colour list") << QList{P::DrawingArea, P::ColourList} << Qt::ArrowCursor;
        QTest::newRow("drawing area, speed bar") << QList{P::DrawingArea, P::SpeedBar} << Qt::ArrowCursor;
        QTest::newRow("drawing area, window, panel")
            << QList{P::DrawingArea, P::WindowFace, P::PanelFace} << Qt::ArrowCursor;
        QTest::newRow("drawing area, Start, drawing area")
            << QList{P::DrawingArea, P::StartButton, P::DrawingArea} << Qt::CrossCursor;
        QTest::newRow("drawing area, group box, drawing area")
            << QList{P::DrawingArea, P::GroupBoxFace, P::DrawingArea} << Qt::CrossCursor;
        QTest::newRow("drawing area, badge") << QList{P::DrawingArea, P::Badge} << Qt::PointingHandCursor;
        QTest::newRow("drawing area, badge, Start")
            << QList{P::DrawingArea, P::Badge, P::StartButton} << Qt::ArrowCursor;
        QTest::newRow("drawing area, badge, Cible?")
            << QList{P::DrawingArea, P::Badge, P::TargetButton} << Qt::ArrowCursor;
        QTest::newRow("drawing area, badge, panel")
            << QList{P::DrawingArea, P::Badge, P::PanelFace} << Qt::ArrowCursor;
        QTest::newRow("drawing area, badge, drawing area")
            << QList{P::DrawingArea, P::Badge, P::DrawingArea} << Qt::CrossCursor;
        QTest::newRow("group box, badge") << QList{P::GroupBoxFace, P::Badge} << Qt::PointingHandCursor;
        QTest::newRow("badge, group box") << QList{P::Badge, P::GroupBoxFace} << Qt::ArrowCursor;
        QTest::newRow("badge, drawing area, Start, panel")
            << QList{P::Badge, P::DrawingArea, P::StartButton, P::PanelFace} << Qt::ArrowCursor;
        QTest::newRow("Start, drawing area") << QList{P::StartButton, P::DrawingArea} << Qt::CrossCursor;
    }

    void cursorDependsOnlyOnWhereThePointerIs()
    {
        QFETCH(QList<Place>, path);
        QFETCH(Qt::CursorShape, shape);

        // Qt drops a move to where the pointer already is, which the last test may have left it.
        pointer_->moveTo(kNowhereInParticular);
        for (const Place place : path) {
            pointer_->moveTo(windowPoint(place));
        }
        QCOMPARE(cursorShownAt(windowPoint(path.back())), shape);
        QCOMPARE(form().windowHandle()->cursor().shape(), shape);
    }

    // While the left button pressed over the drawing area is held, the crosshair may stay; once
    // it is released over a control of the panel, that control shows its own cursor.
    void releasedCaptureShowsTheCursorUnderThePointer_data()
    {
        QTest::addColumn<Place>("releasedOver");
        QTest::addColumn<Qt::CursorShape>("shape");

        QTest::newRow("panel") << Place::PanelFace << Qt::ArrowCursor;
        QTest::newRow("Start") << Place::StartButton << Qt::ArrowCursor;
        QTest::newRow("group box") << Place::GroupBoxFace << Qt::ArrowCursor;
        QTest::newRow("badge") << Place::Badge << Qt::PointingHandCursor;
        QTest::newRow("window") << Place::WindowFace << Qt::ArrowCursor;
        QTest::newRow("drawing area") << Place::DrawingArea << Qt::CrossCursor;
    }

    void releasedCaptureShowsTheCursorUnderThePointer()
    {
        QFETCH(Place, releasedOver);
        QFETCH(Qt::CursorShape, shape);

        pointer_->moveTo(kNowhereInParticular);
        pointer_->moveTo(onDrawingArea(200, 200));
        pointer_->press(Qt::LeftButton);
        pointer_->moveTo(windowPoint(releasedOver));
        pointer_->release(Qt::LeftButton);
        QCOMPARE(cursorShownAt(windowPoint(releasedOver)), shape);
        QCOMPARE(form().windowHandle()->cursor().shape(), shape);
    }
};

QTEST_MAIN(PointerReadoutTest)
#include "test_pointer_readout.moc"
