// The outline of a shape on a container, at the screen's scale (CTest runs this executable with
// QT_SCALE_FACTOR at 1, 1.25, 1.5, 1.75, 2, 0.75 and 0.5): each of its four edges shows in the
// pen colour, on the device pixels the shape covers at that edge.

#include "platform/controls/container.h"
#include "platform/controls/shape.h"
#include "platform/painting/color.h"
#include "support/offscreen_platform.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using platform::Shape;
namespace colors = platform::colors;

Q_DECLARE_METATYPE(Shape::Kind)
Q_DECLARE_METATYPE(platform::Color)

namespace {

// The first and last device pixel that a run of whole pixels [first, first + count) covers on a
// screen with `ratio` device pixels per pixel, each edge rounded to the nearest device edge.
struct DeviceSpan {
    int first = 0;
    int last = 0;
};

DeviceSpan DeviceSpanOf(int first, int count, qreal ratio)
{
    return {qRound(first * ratio), qRound((first + count) * ratio) - 1};
}

// The device pixels that show the outermost pixel of a run: those its pixel covers, even in
// part, inside the run's; at least the run's outermost device pixel, which on a screen scaled
// down may be all the run has there.
DeviceSpan FirstPixelBand(int first, int count, qreal ratio)
{
    const DeviceSpan whole = DeviceSpanOf(first, count, ratio);
    return {whole.first, std::clamp(qCeil((first + 1) * ratio) - 1, whole.first, whole.last)};
}

DeviceSpan LastPixelBand(int first, int count, qreal ratio)
{
    const DeviceSpan whole = DeviceSpanOf(first, count, ratio);
    return {std::clamp(qFloor((first + count - 1) * ratio), whole.first, whole.last), whole.last};
}

QString Describe(const QRect& band)
{
    return u"device columns %1 to %2, rows %3 to %4"_s.arg(band.left())
        .arg(band.right())
        .arg(band.top())
        .arg(band.bottom());
}

}  // namespace

class ShapeOutlinesTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
            QWidget probe;
            QCOMPARE(probe.devicePixelRatioF(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
        }
    }

    // A shape that moves, or changes kind, brush or colours, shows the same device pixels as a shape put
    // there from the start: at a fractional scale its corner falls on a different fraction of a
    // device pixel at each position.
    void movedShapeMatchesNewShape_data()
    {
        QTest::addColumn<Shape::Kind>("kind");
        QTest::addColumn<bool>("filled");
        QTest::newRow("outline") << Shape::Kind::Rectangle << false;
        QTest::newRow("filled rectangle") << Shape::Kind::Rectangle << true;
        QTest::newRow("marker") << Shape::Kind::Ellipse << true;
        QTest::newRow("ring") << Shape::Kind::Ellipse << false;
    }

    void movedShapeMatchesNewShape()
    {
        QFETCH(Shape::Kind, kind);
        QFETCH(bool, filled);

        const auto setUp = [](platform::Container& container) {
            container.setColor(colors::clBtnFace);
            container.resize(120, 90);
            container.show();
            return QTest::qWaitForWindowExposed(&container);
        };
        platform::Container moving;
        QVERIFY(setUp(moving));
        auto* moved = new Shape{&moving};
        // Drawn first as the other kind, with the other brush and other colours, then changed.
        moved->setPenColor(colors::clRed);
        moved->setKind(kind == Shape::Kind::Rectangle ? Shape::Kind::Ellipse : Shape::Kind::Rectangle);
        moved->setBrush(filled ? std::nullopt : std::optional{colors::clLime});
        moved->setBounds({50, 50, 7, 15});
        QVERIFY(!moving.grab().isNull());
        moved->setKind(kind);
        moved->setBrush(filled ? std::optional{colors::clLime} : std::nullopt);
        moved->setBounds({60, 50, 7, 15});
        QVERIFY(!moving.grab().isNull());
        moved->setPenColor(colors::clBlack);
        moved->setBrush(filled ? std::optional{colors::clYellow} : std::nullopt);

        for (const QPoint corner : {QPoint{10, 10}, QPoint{11, 10}, QPoint{12, 13}, QPoint{13, 11},
                                    QPoint{14, 14}, QPoint{11, 12}, QPoint{10, 10}, QPoint{33, 47}}) {
            moved->setBounds({corner, QSize{7, 15}});
            platform::Container fresh;
            QVERIFY(setUp(fresh));
            auto* placed = new Shape{&fresh};
            placed->setPenColor(colors::clBlack);
            placed->setKind(kind);
            placed->setBrush(filled ? std::optional{colors::clYellow} : std::nullopt);
            placed->setBounds({corner, QSize{7, 15}});
            QVERIFY2(moving.grab().toImage() == fresh.grab().toImage(),
                     qPrintable(u"corner at (%1, %2)"_s.arg(corner.x()).arg(corner.y())));
        }
    }

    void everyEdgeShows_data()
    {
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<Shape::Kind>("kind");
        QTest::addColumn<platform::Color>("pen");
        QTest::addColumn<bool>("filled");
        // The rails, the two markers and the target where the main window puts them.
        QTest::newRow("green rail") << QRect{9, 2, 15, 425} << Shape::Kind::Rectangle << colors::clGreen
                                    << false;
        QTest::newRow("yellow rail") << QRect{24, 426, 649, 14} << Shape::Kind::Rectangle << colors::clYellow
                                     << false;
        QTest::newRow("distance marker")
            << QRect{23, 427, 5, 13} << Shape::Kind::Ellipse << colors::clBlack << true;
        QTest::newRow("height marker")
            << QRect{9, 405, 13, 5} << Shape::Kind::Ellipse << colors::clBlack << true;
        QTest::newRow("target") << QRect{459, 426, 35, 6} << Shape::Kind::Rectangle << colors::clBlack
                                << true;
        // Odd places: a shape that starts on an odd pixel, a small square, a thin bar.
        QTest::newRow("odd square") << QRect{7, 7, 7, 7} << Shape::Kind::Rectangle << colors::clBlack << true;
        QTest::newRow("odd circle") << QRect{11, 13, 9, 9} << Shape::Kind::Ellipse << colors::clBlack << true;
        QTest::newRow("three pixel bar")
            << QRect{5, 21, 40, 3} << Shape::Kind::Rectangle << colors::clBlack << true;
    }

    void everyEdgeShows()
    {
        QFETCH(QRect, bounds);
        QFETCH(Shape::Kind, kind);
        QFETCH(platform::Color, pen);
        QFETCH(bool, filled);

        platform::Container container;
        container.setColor(colors::clBtnFace);
        container.resize(700, 450);
        auto* shape = new Shape{&container};
        shape->setBounds(bounds);
        shape->setKind(kind);
        shape->setPenColor(pen);
        shape->setBrush(filled ? std::optional{colors::clWhite} : std::nullopt);
        container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&container));

        const qreal ratio = container.devicePixelRatioF();
        const QImage image = container.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb colour = pen.resolve().rgb();
        const DeviceSpan columns = DeviceSpanOf(bounds.left(), bounds.width(), ratio);
        const DeviceSpan rows = DeviceSpanOf(bounds.top(), bounds.height(), ratio);
        const DeviceSpan left = FirstPixelBand(bounds.left(), bounds.width(), ratio);
        const DeviceSpan right = LastPixelBand(bounds.left(), bounds.width(), ratio);
        const DeviceSpan top = FirstPixelBand(bounds.top(), bounds.height(), ratio);
        const DeviceSpan bottom = LastPixelBand(bounds.top(), bounds.height(), ratio);

        // Nothing of the shape lies outside the device pixels it covers.
        const QRect covered{QPoint{columns.first, rows.first}, QPoint{columns.last, rows.last}};
        const QRect around = covered.adjusted(-3, -3, 3, 3) & image.rect();
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                if (!covered.contains(x, y)) {
                    QVERIFY2(
                        image.pixel(x, y) == colors::clBtnFace.resolve().rgb(),
                        qPrintable(u"device pixel (%1, %2) outside the shape is painted"_s.arg(x).arg(y)));
                }
            }
        }

        // Each edge is a band of device columns or rows. A rectangle's edge shows the pen on
        // every device row or column from its first corner to its last; an ellipse's shows it
        // somewhere, on its outermost device pixels or the next ones in.
        const bool rectangle = kind == Shape::Kind::Rectangle;
        const int deeper = rectangle ? 0 : 1;
        const struct {
            const char* name;
            QRect band;
            Qt::Orientation along;
        } edges[] = {
            {"left", QRect{QPoint{left.first, top.first}, QPoint{left.last + deeper, bottom.first}},
             Qt::Vertical},
            {"right", QRect{QPoint{right.first - deeper, top.first}, QPoint{right.last, bottom.first}},
             Qt::Vertical},
            {"top", QRect{QPoint{left.first, top.first}, QPoint{right.first, top.last + deeper}},
             Qt::Horizontal},
            {"bottom", QRect{QPoint{left.first, bottom.first - deeper}, QPoint{right.first, bottom.last}},
             Qt::Horizontal},
        };
        for (const auto& edge : edges) {
            const bool vertical = edge.along == Qt::Vertical;
            const int length = vertical ? edge.band.height() : edge.band.width();
            const int depth = vertical ? edge.band.width() : edge.band.height();
            int shown = 0;
            for (int along = 0; along < length; ++along) {
                bool found = false;
                for (int across = 0; across < depth && !found; ++across) {
                    const QPoint at =
                        edge.band.topLeft() + (vertical ? QPoint{across, along} : QPoint{along, across});
                    found = image.pixel(at) == colour;
                }
                shown += found ? 1 : 0;
            }
            QVERIFY2(shown >= (rectangle ? length : 1),
                     qPrintable(u"the %1 edge shows the pen on %2 of %3 places along %4"_s
                                    .arg(QString::fromLatin1(edge.name))
                                    .arg(shown)
                                    .arg(length)
                                    .arg(Describe(edge.band))));
        }
    }
};

QTEST_MAIN(ShapeOutlinesTest)
#include "test_shape_outlines.moc"
