// A panel, which is painted straight on the screen and never fills a picture of its own, at the
// screen's scale (CTest runs this executable with QT_SCALE_FACTOR at 1 and 1.25): its bevel, a
// label and a transparent picture show on the screen and grabbed as its picture would hold them,
// where it lies on a fraction of a device pixel.

#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/controls/picture.h"
#include "platform/painting/color.h"
#include "support/offscreen_platform.h"
#include "support/palette_colour.h"

#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace colors = platform::colors;

namespace {

constexpr QRgb kFace = 0xffc0c0c0;
constexpr QRgb kHighlight = 0xffffffff;
constexpr QRgb kShadow = 0xff808080;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlue = 0xff0000ff;

// A window with a 100 × 80 panel at (77, 3), on 1.25 a quarter of a device pixel off the grid. The
// window is larger than the panel needs: the offscreen screen grabs as many device pixels as the
// window has pixels.
// On the panel: a white label at (10, 10), 60 × 13, captioned "15"; a transparent picture at
// (27, 40), 20 × 20, white with a blue square from (5, 5) to (14, 14).
struct PanelScene {
    QWidget window;
    platform::Panel* panel = new platform::Panel{&window};
    platform::Label* label = new platform::Label{panel};
    platform::Picture* picture = new platform::Picture{panel};

    PanelScene()
    {
        window.resize(300, 150);
        panel->setGeometry(77, 3, 100, 80);
        label->setColor(colors::clWhite);
        label->setCaption(QStringLiteral("15"));
        label->setBounds({10, 10, 60, 13});
        picture->setBounds({27, 40, 20, 20});
        QImage& canvas = picture->canvas();
        QPainter{&canvas}.fillRect(5, 5, 10, 10, Qt::blue);
        picture->setTransparent(true);
        picture->canvasChanged();
    }

    // The device pixel of the panel's picture where the panel's pixel `point` starts.
    [[nodiscard]] QPoint devicePixel(QPoint point) const
    {
        const qreal ratio = panel->devicePixelRatioF();
        const QPoint corner = panel->pos();
        return {qRound((corner.x() + point.x()) * ratio) - qRound(corner.x() * ratio),
                qRound((corner.y() + point.y()) * ratio) - qRound(corner.y() * ratio)};
    }

    // The panel as the screen shows it.
    [[nodiscard]] QImage onScreen() const
    {
        const qreal ratio = panel->devicePixelRatioF();
        const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
        const QPoint corner{qRound(panel->x() * ratio), qRound(panel->y() * ratio)};
        const QSize size{qRound((panel->x() + panel->width()) * ratio) - corner.x(),
                         qRound((panel->y() + panel->height()) * ratio) - corner.y()};
        return shot.copy(QRect{corner, size}).convertToFormat(QImage::Format_RGB32);
    }
};

}  // namespace

class StraightPaintTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private Q_SLOTS:
    void initTestCase()
    {
        test_support::SetPaletteColour(QPalette::Active, QPalette::Window, QColor::fromRgb(kFace));
        test_support::SetPaletteColour(QPalette::Active, QPalette::Light, QColor::fromRgb(kHighlight));
        test_support::SetPaletteColour(QPalette::Active, QPalette::Dark, QColor::fromRgb(kShadow));
    }

    void panelShowsWhatItsPictureWouldHold_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("outer bevel, top left") << QPoint{0, 0} << kHighlight;
        QTest::newRow("outer bevel, top right") << QPoint{99, 0} << kShadow;
        QTest::newRow("outer bevel, bottom left") << QPoint{0, 79} << kShadow;
        QTest::newRow("inner bevel, top left") << QPoint{1, 1} << kShadow;
        QTest::newRow("inner bevel, top right") << QPoint{98, 1} << kHighlight;
        QTest::newRow("inner bevel, bottom right") << QPoint{98, 78} << kHighlight;
        QTest::newRow("face inside the bevel") << QPoint{2, 2} << kFace;
        QTest::newRow("label beyond its caption") << QPoint{60, 11} << kWhite;
        QTest::newRow("picture, its blue square") << QPoint{37, 50} << kBlue;
        QTest::newRow("picture, its white made transparent") << QPoint{28, 41} << kFace;
    }

    void panelShowsWhatItsPictureWouldHold()
    {
        QFETCH(QPoint, point);
        QFETCH(QRgb, colour);
        PanelScene scene;
        scene.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        QCoreApplication::processEvents();

        // Taken before the picture is asked for: from then on the panel keeps one.
        const QImage onScreen = scene.onScreen();
        const QImage grabbed = scene.panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = scene.panel->renderedImage().convertToFormat(QImage::Format_RGB32);
        const QPoint pixel = scene.devicePixel(point);
        QCOMPARE(onScreen.pixel(pixel), colour);
        QCOMPARE(grabbed.pixel(pixel), colour);
        QCOMPARE(picture.pixel(pixel), colour);
        QCOMPARE(onScreen, picture);
        QCOMPARE(grabbed, picture);
    }

    // The picture shows what its canvas holds now, not the look it had.
    void redrawnCanvasShowsAsInThePicture()
    {
        PanelScene scene;
        scene.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
        QCoreApplication::processEvents();
        QImage& canvas = scene.picture->canvas();
        QPainter{&canvas}.fillRect(5, 5, 10, 10, Qt::red);
        scene.picture->canvasChanged();
        QCoreApplication::processEvents();

        const QImage onScreen = scene.onScreen();
        const QImage picture = scene.panel->renderedImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen.pixel(scene.devicePixel({37, 50})), 0xffff0000);
        QCOMPARE(onScreen, picture);
    }
};

QTEST_MAIN(StraightPaintTest)
#include "test_straight_paint.moc"
