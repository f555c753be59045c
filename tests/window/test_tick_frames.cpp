// The frames a flight leaves, painted a tick at a time, against the same window repainted whole:
// the background, the rails, the markers and the panel come out the same to the device pixel,
// however many ticks have moved the markers, at every screen scale this executable runs at
// (tests/window/CMakeLists.txt runs it again with QT_SCALE_FACTOR at 2, 1.5 and 1.25), on the
// screen itself too; and the window rendered onto another picture, the trail included, as it
// shows on its own.

#include "platform/controls/paint_box.h"
#include "platform/controls/shape.h"
#include "platform/controls/track_bar.h"
#include "platform/system/timer.h"
#include "support/offscreen_platform.h"
#include "support/window_fixture.h"
#include "window/form1.h"
#include "window/program_state.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <utility>

namespace {

// The first pixel where two frames differ, or an empty string; `how` names how each was made.
QString FirstDifference(const QImage& ticked, const QImage& repainted,
                        std::pair<QString, QString> how = {QStringLiteral("a tick at a time"),
                                                           QStringLiteral("repainted whole")})
{
    if (ticked.size() != repainted.size()) {
        return QStringLiteral("sizes %1×%2 and %3×%4")
            .arg(ticked.width())
            .arg(ticked.height())
            .arg(repainted.width())
            .arg(repainted.height());
    }
    for (int y = 0; y < ticked.height(); ++y) {
        for (int x = 0; x < ticked.width(); ++x) {
            if (ticked.pixel(x, y) != repainted.pixel(x, y)) {
                return QStringLiteral("device pixel (%1, %2): %3 %4, %5 %6")
                    .arg(x)
                    .arg(y)
                    .arg(QColor{ticked.pixel(x, y)}.name(), how.first, QColor{repainted.pixel(x, y)}.name(),
                         how.second);
            }
        }
    }
    return {};
}

// The window rendered into a picture of its own with a margin of 7 and 5 pixels, so that its
// pictures are copied onto a picture rather than onto the screen.
QImage RenderedAt(TForm1& form)
{
    const qreal ratio = form.devicePixelRatioF();
    QImage picture{(QSizeF{form.size() + QSize{7, 5}} * ratio).toSize(), QImage::Format_ARGB32_Premultiplied};
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::black);
    form.render(&picture, QPoint{7, 5});
    return picture;
}

// Flies a flight tick by tick, each tick reaching the screen on its own as the timer's ticks do,
// for at most `ticks` ticks; the window then shows the trail, the markers where the last tick
// left them and the target when one was placed.
void Fly(TForm1& form, int speed, int elevation, bool moon, bool target, int ticks)
{
    form.vbar->setPosition(speed);
    form.abar->setPosition(elevation);
    if (moon) {
        QTest::mouseClick(form.planet2, Qt::LeftButton);
    }
    if (target) {
        // Shown, then moved from its random place to one both flights share.
        form.BitBtn1Click();
        Target.ciblex = 300;
        Target.ciblew = 20;
        form.cible->setLeft(300);
        form.cible->setWidth(20);
    }
    QTest::mouseClick(form.comstart, Qt::LeftButton);
    form.Timer1->setEnabled(false);
    QCoreApplication::processEvents();
    for (int tick = 0; tick < ticks && !form.comstart->isEnabled(); ++tick) {
        form.Timer1Timer();
        QCoreApplication::processEvents();
    }
}

// What the screen itself shows, from the window's backing store: on X, the server's pixels.
QImage OnScreen(TForm1& form)
{
    return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class TickFramesTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private Q_SLOTS:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Balistrophe")); }

    void framesMatchAWholeRepaint_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("elevation");
        QTest::addColumn<bool>("moon");
        QTest::addColumn<int>("ticks");

        QTest::newRow("15 m/s at 30°, 1 tick") << 15 << 30 << false << 1;
        QTest::newRow("15 m/s at 30°, 40 ticks") << 15 << 30 << false << 40;
        QTest::newRow("15 m/s at 30°, landed") << 15 << 30 << false << 153;
        QTest::newRow("10 m/s at 45° on the Moon, 600 ticks") << 10 << 45 << true << 600;
        // Out through the top, the vertical marker resting against the rail's end, and back.
        QTest::newRow("35 m/s at 80°, 300 ticks") << 35 << 80 << false << 300;
        QTest::newRow("35 m/s at 80°, landed") << 35 << 80 << false << 703;
    }

    void framesMatchAWholeRepaint()
    {
        QFETCH(int, speed);
        QFETCH(int, elevation);
        QFETCH(bool, moon);
        QFETCH(int, ticks);

        ShownWindow window;
        TForm1& form = *window.form;
        Fly(form, speed, elevation, moon, false, ticks);
        QCOMPARE(form.comstart->isEnabled(), ticks == 153 || ticks == 703);
        const QImage ticked = window.screen();

        // Everything but the drawing area, whose trail a repaint would wipe, is repainted whole.
        const QRect area = form.pic->bounds();
        const QRect all = form.rect();
        form.invalidateRect({all.left(), all.top(), all.width(), area.top() - all.top()});
        form.invalidateRect({all.left(), area.bottom() + 1, all.width(), all.bottom() - area.bottom()});
        form.invalidateRect({all.left(), area.top(), area.left() - all.left(), area.height()});
        form.invalidateRect({area.right() + 1, area.top(), all.right() - area.right(), area.height()});
        QCoreApplication::processEvents();
        const QImage repainted = window.screen();

        const QString difference = FirstDifference(ticked, repainted);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void screenMatchesAWholeRepaint_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("elevation");
        QTest::addColumn<bool>("moon");
        QTest::addColumn<bool>("target");
        QTest::addColumn<int>("ticks");

        QTest::newRow("15 m/s at 30°, landed") << 15 << 30 << false << false << 153;
        QTest::newRow("15 m/s at 30°, 40 ticks, a target") << 15 << 30 << false << true << 40;
        // Steep and slow segments: lines of every slope, upwards and downwards.
        QTest::newRow("10 m/s at 45° on the Moon, landed") << 10 << 45 << true << false << 900;
        QTest::newRow("30 m/s at 89°, landed") << 30 << 89 << false << false << 700;
        // Out through the top and back: lines that start or end off the picture.
        QTest::newRow("35 m/s at 80°, landed") << 35 << 80 << false << false << 703;
        // Long segments, and off the window's right edge.
        QTest::newRow("100 m/s at 10° on the Moon, 150 ticks") << 100 << 10 << true << false << 150;
    }

    // The frames as the screen shows them, from Qt's backing store (on X, tests/window/CMakeLists.txt
    // runs this on an Xvfb), against the same window repainted whole but for its drawing area.
    void screenMatchesAWholeRepaint()
    {
        QFETCH(int, speed);
        QFETCH(int, elevation);
        QFETCH(bool, moon);
        QFETCH(bool, target);
        QFETCH(int, ticks);

        ShownWindow window;
        TForm1& form = *window.form;
        Fly(form, speed, elevation, moon, target, ticks);
        const QImage ticked = OnScreen(form);
        QVERIFY(!ticked.isNull());

        const QRect area = form.pic->bounds();
        const QRect all = form.rect();
        form.invalidateRect({all.left(), all.top(), all.width(), area.top() - all.top()});
        form.invalidateRect({all.left(), area.bottom() + 1, all.width(), all.bottom() - area.bottom()});
        form.invalidateRect({all.left(), area.top(), area.left() - all.left(), area.height()});
        form.invalidateRect({area.right() + 1, area.top(), all.right() - area.right(), area.height()});
        QCoreApplication::processEvents();
        const QString difference = FirstDifference(ticked, OnScreen(form));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The window's pictures drawn onto another picture, the landed flight's trail included, as
    // the window shows them on its own.
    void renderedPicturesMatchTheWindow()
    {
        ShownWindow window;
        TForm1& form = *window.form;
        QTest::mouseClick(form.comstart, Qt::LeftButton);
        form.Timer1->setEnabled(false);
        while (!form.comstart->isEnabled()) {
            form.Timer1Timer();
            QCoreApplication::processEvents();
        }
        const QImage rendered = RenderedAt(form);
        QCOMPARE(rendered.pixel(7 + 100, 5 + 100), qRgb(0xEF, 0xEF, 0xEF));
        const qreal ratio = form.devicePixelRatioF();
        const QPointF margin = QPointF{7, 5} * ratio;
        if (margin != QPointF{margin.toPoint()}) {
            QSKIP("the margin does not fall on whole device pixels at this scale");
        }
        const QImage shown = window.screen();
        const QImage part =
            rendered.copy(QRect{margin.toPoint(), shown.size()}).convertToFormat(QImage::Format_RGB32);
        const QString difference =
            FirstDifference(part, shown, {QStringLiteral("rendered elsewhere"), QStringLiteral("shown")});
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

QTEST_MAIN(TickFramesTest)
#include "test_tick_frames.moc"
