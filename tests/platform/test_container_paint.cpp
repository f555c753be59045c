// What a container shows where a shape moved and a line was drawn, on the screen, grabbed and as
// its picture: a line drawn after the screen was painted shows over the place the shape left,
// while a shape moved over a line before the screen is painted covers it, and the place it left
// shows the background again. A label moved into the part a grown container gains shows on the
// screen as in the picture, over the face or over a shape beneath it. A line drawn over a shape
// that the screen shows straight from the control keeps the shape beneath it, and lines stay where
// they are when the container grows.

#include "platform/controls/container.h"
#include "platform/controls/label.h"
#include "platform/controls/paint_box.h"
#include "platform/controls/shape.h"
#include "platform/painting/color.h"
#include "support/offscreen_platform.h"

#include <QImage>
#include <QScreen>
#include <QTest>

namespace colors = platform::colors;

namespace {

constexpr QRgb kYellow = 0xffffff00;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;

// A yellow container, 100 × 60, with a paint box over all of it and, above it, a white
// rectangle with a black outline, 10 × 10 at (10, 10).
struct Scene {
    platform::Container container;
    platform::PaintBox* box = nullptr;
    platform::Shape* shape = nullptr;

    Scene()
    {
        container.resize(100, 60);
        container.setColor(colors::clYellow);
        box = new platform::PaintBox{&container};
        box->setBounds({0, 0, 100, 60});
        box->canvas().setPenColor(colors::clRed);
        shape = new platform::Shape{&container};
        shape->setBounds({10, 10, 10, 10});
        shape->setPenColor(colors::clBlack);
        shape->setBrush(colors::clWhite);
    }

    // The screen's, the grab's and the picture's pixel at `point`, as the screen is now.
    [[nodiscard]] QList<QRgb> pixelsAt(QPoint point)
    {
        QCoreApplication::processEvents();
        const QImage onScreen = container.screen()->grabWindow(container.winId()).toImage();
        const QImage grabbed = container.grab().toImage();
        const QImage picture = container.renderedImage();
        return {onScreen.pixel(point), grabbed.pixel(point), picture.pixel(point)};
    }
};

}  // namespace

class ContainerPaintTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private Q_SLOTS:
    void lineAfterThePaintShowsWhereTheShapeWas()
    {
        Scene scene;
        scene.container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.container));
        QCoreApplication::processEvents();
        scene.shape->setLeft(50);
        QCoreApplication::processEvents();
        scene.box->canvas().moveTo(0, 15);
        scene.box->canvas().lineTo(40, 15);

        const QList<QRgb> red{kRed, kRed, kRed};
        const QList<QRgb> yellow{kYellow, kYellow, kYellow};
        QCOMPARE(scene.pixelsAt({15, 15}), red);
        QCOMPARE(scene.pixelsAt({10, 15}), red);
        QCOMPARE(scene.pixelsAt({15, 12}), yellow);
        QCOMPARE(scene.pixelsAt({40, 15}), yellow);
        QCOMPARE(scene.pixelsAt({55, 15}), (QList<QRgb>{kWhite, kWhite, kWhite}));
        QCOMPARE(scene.pixelsAt({50, 15}), (QList<QRgb>{kBlack, kBlack, kBlack}));
    }

    void shapeMovedBeforeThePaintCoversTheLine()
    {
        Scene scene;
        scene.container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.container));
        QCoreApplication::processEvents();
        scene.box->canvas().moveTo(0, 15);
        scene.box->canvas().lineTo(90, 15);
        scene.shape->setLeft(70);

        QCOMPARE(scene.pixelsAt({75, 15}), (QList<QRgb>{kWhite, kWhite, kWhite}));
        QCOMPARE(scene.pixelsAt({70, 15}), (QList<QRgb>{kBlack, kBlack, kBlack}));
        QCOMPARE(scene.pixelsAt({15, 15}), (QList<QRgb>{kYellow, kYellow, kYellow}));
        QCOMPARE(scene.pixelsAt({30, 15}), (QList<QRgb>{kRed, kRed, kRed}));
        QCOMPARE(scene.pixelsAt({85, 15}), (QList<QRgb>{kRed, kRed, kRed}));
    }

    // The screen shows the shape straight from the control; the line then fills the rows it lands
    // in, with the shape in them, while the rows above stay as the screen shows them.
    void lineOverAShapeShownStraight_data()
    {
        QTest::addColumn<QRect>("shapeBounds");
        QTest::addColumn<int>("row");
        QTest::addColumn<QPoint>("inside");
        QTest::newRow("in the rows the line fills") << QRect{10, 35, 10, 10} << 40 << QPoint{12, 37};
        QTest::newRow("from the rows above into them") << QRect{10, 26, 10, 12} << 35 << QPoint{12, 29};
        QTest::newRow("in the last rows, cut short") << QRect{10, 52, 10, 10} << 57 << QPoint{12, 54};
    }

    void lineOverAShapeShownStraight()
    {
        QFETCH(QRect, shapeBounds);
        QFETCH(int, row);
        QFETCH(QPoint, inside);
        Scene scene;
        scene.shape->setBounds(shapeBounds);
        scene.container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.container));
        QCoreApplication::processEvents();
        scene.box->canvas().moveTo(0, row);
        scene.box->canvas().lineTo(90, row);

        const QList<QRgb> red{kRed, kRed, kRed};
        QCOMPARE(scene.pixelsAt({15, row}), red);
        QCOMPARE(scene.pixelsAt({50, row}), red);
        QCOMPARE(scene.pixelsAt(inside), (QList<QRgb>{kWhite, kWhite, kWhite}));
        QCOMPARE(scene.pixelsAt({10, inside.y()}), (QList<QRgb>{kBlack, kBlack, kBlack}));
        QCOMPARE(scene.pixelsAt({50, inside.y()}), (QList<QRgb>{kYellow, kYellow, kYellow}));
        QCOMPARE(scene.pixelsAt({15, 5}), (QList<QRgb>{kYellow, kYellow, kYellow}));

        // Moved away after the line, the shape leaves the background and the line's pixels it
        // did not cover.
        scene.shape->setLeft(60);
        QCOMPARE(scene.pixelsAt(inside), (QList<QRgb>{kYellow, kYellow, kYellow}));
        QCOMPARE(scene.pixelsAt({25, row}), red);
        QCOMPARE(scene.pixelsAt({62, inside.y()}), (QList<QRgb>{kWhite, kWhite, kWhite}));
    }

    void linesStayWhenTheContainerGrows()
    {
        Scene scene;
        // The paint box reaches past the container, which then grows over it.
        scene.box->setBounds({0, 0, 170, 130});
        scene.container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.container));
        QCoreApplication::processEvents();
        scene.box->canvas().moveTo(0, 15);
        scene.box->canvas().lineTo(90, 15);
        scene.box->canvas().moveTo(0, 40);
        scene.box->canvas().lineTo(90, 40);
        QCoreApplication::processEvents();

        scene.container.resize(170, 130);
        const QList<QRgb> red{kRed, kRed, kRed};
        const QList<QRgb> yellow{kYellow, kYellow, kYellow};
        QCOMPARE(scene.pixelsAt({50, 15}), red);
        QCOMPARE(scene.pixelsAt({50, 40}), red);
        QCOMPARE(scene.pixelsAt({15, 15}), red);
        QCOMPARE(scene.pixelsAt({15, 12}), (QList<QRgb>{kWhite, kWhite, kWhite}));
        QCOMPARE(scene.pixelsAt({150, 40}), yellow);
        QCOMPARE(scene.pixelsAt({50, 100}), yellow);

        scene.box->canvas().moveTo(0, 100);
        scene.box->canvas().lineTo(160, 100);
        QCOMPARE(scene.pixelsAt({150, 100}), red);
        QCOMPARE(scene.pixelsAt({150, 90}), yellow);
        QCOMPARE(scene.pixelsAt({50, 40}), red);
    }

    void labelInTheGrownPartShowsAsInThePicture_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("overShape");
        QTest::addColumn<QRgb>("corner");
        QTest::newRow("transparent, on the face") << true << false << kYellow;
        QTest::newRow("white, on the face") << false << false << kWhite;
        QTest::newRow("transparent, over a shape") << true << true << kWhite;
        QTest::newRow("white, over a shape") << false << true << kWhite;
    }

    void labelInTheGrownPartShowsAsInThePicture()
    {
        QFETCH(bool, transparent);
        QFETCH(bool, overShape);
        QFETCH(QRgb, corner);
        Scene scene;
        auto* label = new platform::Label{&scene.container};
        label->setTransparent(transparent);
        label->setColor(colors::clWhite);
        label->setBounds({20, 30, 5, 13});
        label->setCaption(QStringLiteral("x = 12.5 m"));
        scene.container.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.container));
        QCoreApplication::processEvents();

        scene.container.resize(170, 90);
        label->setLeft(110);
        label->setTop(70);
        if (overShape) {
            // The shape's white inside, from (111, 66) to (118, 73), lies under the label's corner.
            scene.shape->setBounds({110, 65, 10, 10});
        }
        QCoreApplication::processEvents();
        const QImage onScreen = scene.container.screen()
                                    ->grabWindow(scene.container.winId())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
        const QImage grabbed = scene.container.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = scene.container.renderedImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen, picture);
        QCOMPARE(grabbed, picture);
        QCOMPARE(picture.pixel(111, 70), corner);
    }
};

QTEST_MAIN(ContainerPaintTest)
#include "test_container_paint.moc"
