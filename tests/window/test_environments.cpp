// The main window in the environments a user may bring: a locale whose decimal separator is longer
// than one character, a scaled screen (this executable runs again with QT_SCALE_FACTOR at 2,
// 1.5, 1.25, 1.75, 0.75 and 0.5), no web browser at all, assistive technology, and a keyboard without a
// mouse.

#include "flight/flight_model.h"
#include "platform/controls/canvas.h"
#include "platform/controls/color_box.h"
#include "platform/controls/glyph_button.h"
#include "platform/controls/label.h"
#include "platform/controls/paint_box.h"
#include "platform/controls/panel.h"
#include "platform/controls/picture.h"
#include "platform/controls/shape.h"
#include "platform/controls/track_bar.h"
#include "platform/system/shell.h"
#include "platform/system/timer.h"
#include "platform/text/locale_settings.h"
#include "support/controls_by_name.h"
#include "support/launched_flight.h"
#include "support/offscreen_platform.h"
#include "support/pixels.h"
#include "support/window_fixture.h"
#include "window/open_link.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Builds a fresh window for each test run, drives it by clicks, keys, events or direct timer
// ticks, and checks captions, focus or rendered pixels against what it should show. Pixel tests
// turn window coordinates into device pixels with the helpers below, so the same checks hold at
// any scale factor. Tests that need a whole flight at once stop the window's timer and call its
// tick handler themselves. The decimal point reader and the shell opener outlive a window, so
// hooks are installed before the step that uses them and cleared after each run. LocaleRead tells
// whether a separator is already set when the window is built or arrives later with a LocaleChange
// event.
enum class LocaleRead { AtStartUp, OnAnnouncedChange };

// The flight Start launches with the bars at their design positions.
flight::FlightModel DefaultLaunch()
{
    // Default settings stand for untouched bars, so this model can replay, step by step, the
    // flight that a click on Start gives in a new window.
    return test_support::Launched(test_support::ControlSettings{});
}

// Flies the window's flight to its end, one tick at a time, without the event loop's timer.
void FlyToTheEnd(TForm1& form)
{
    // The click launches the flight and starts the timer. The timer is then stopped so that only
    // the loop moves the flight, even if events are processed later.
    form.comstart->click();
    form.Timer1->setEnabled(false);
    // Start is disabled in flight and enabled again at the landing, which is what ends the loop.
    // The tick limit keeps a flight that never lands from hanging the test.
    for (int tick = 0; tick < 100000 && !form.comstart->isEnabled(); ++tick) {
        form.Timer1Timer();
    }
}

// The part of the drawing area that shows only the background and trails at the design size:
// inside the drawing area, left of the panel and clear of every other graphic control.
QRect OpenDrawingArea(const TForm1& form)
{
    // The result is in window coordinates. QRect::right() is the last column inside the rectangle,
    // so the area ends on the column just before the panel's first one.
    QRect area = form.pic->bounds() & form.rect();
    area.setRight(form.Panel1->x() - 1);
    return area;
}

// Position and size are rounded separately, so the far edge can fall one device pixel outside the
// true area. At 1.25, a rectangle at x = 2 and 2 wide covers 2.5 to 5, but the result starts at 3
// and is 3 wide, ending at 6. Callers that need only inner pixels trim one from each side.
QRect InDevicePixels(const QRect& rect, qreal ratio)
{
    return {(rect.topLeft() * ratio), (rect.size() * ratio)};
}

// The device pixels that show a pixel of the window: on a screen scaled down, the one its centre
// falls in; on one scaled up, every device pixel it covers, even in part.
QRect DevicePixelsOf(QPoint pixel, qreal ratio)
{
    // At 0.5, window pixel 5 has its centre at 5.5, which gives 2.75 and so device pixel 2.
    // Several window pixels share one device pixel here, so a single pixel is the answer.
    if (ratio < 1) {
        const QPoint centre{qFloor((pixel.x() + 0.5) * ratio), qFloor((pixel.y() + 0.5) * ratio)};
        return {centre, QSize{1, 1}};
    }
    // At 1.5, window pixel 1 spans 1.5 to 3, so the result runs from device pixel 1, covered only
    // in part, to 2. Both corners belong to the QRect, hence the -1 after rounding up.
    return {QPoint{qFloor(pixel.x() * ratio), qFloor(pixel.y() * ratio)},
            QPoint{qCeil((pixel.x() + 1) * ratio) - 1, qCeil((pixel.y() + 1) * ratio) - 1}};
}

using test_support::FindControl;
using test_support::PixelsOfColour;

QString ControlName(const TForm1& form, const QWidget* widget)
{
    for (const char* name : {"vbar", "abar", "comstart", "ColorBox1", "GroupBox1", "planet1", "planet2",
                             "chkair", "BitBtn1", "altbar", "comcls", "Image1Keys"}) {
        if (FindControl<QWidget>(form, QString::fromLatin1(name)) == widget) {
            return QString::fromLatin1(name);
        }
    }
    // The window itself holding the focus is no control holding it.
    if (widget == nullptr || widget == &form) {
        return u"nothing"_s;
    }
    return QString::fromLatin1(widget->metaObject()->className());
}

// The window must be active first, because QApplication::focusWidget() reports only the focus of
// the active window. A failed check leaves this function alone: the failure is recorded, and the
// calling test goes on.
void ActivateWithFocusOn(TForm1& form, QWidget* widget)
{
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    widget->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), widget);
}

}  // namespace

class EnvironmentsTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application object. The platform plugin is
    // loaded with that object, so a later choice would have no effect.
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private:
    // Flights run by the window's own timer need not play in real time here.
    const platform::Timer::ShortestIntervalLift realTimeLifted_;

private Q_SLOTS:
    // Runs even when a check failed and the test returned early, so one row's hooks do not reach
    // the next.
    void cleanup()
    {
        // The reader goes before the settings are read again: the one a test installs refers to
        // that test's local string, which no longer exists here.
        platform::SetDecimalPointReader(nullptr);
        platform::ReadLocaleSettings();
        platform::SetShellOpener({});
    }

    // The separator column is the single character the captions must show, whichever way the
    // longer setting reaches the window.
    void onlyTheFirstCharacterOfALongSeparatorIsUsed_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<LocaleRead>("read");
        QTest::addColumn<QChar>("separator");

        QTest::newRow("two Arabic separators, at start-up")
            << u"\u066B\u066B"_s << LocaleRead::AtStartUp << QChar{0x066B};
        QTest::newRow("comma and point, at start-up") << u",."_s << LocaleRead::AtStartUp << QChar{u','};
        QTest::newRow("point and comma, at start-up") << u".,"_s << LocaleRead::AtStartUp << QChar{u'.'};
        // The announced rows start from a window that uses a point, so they need another first
        // character: with a setting of ".," the captions would look right even if the announcement
        // were ignored.
        QTest::newRow("comma and point, announced")
            << u",."_s << LocaleRead::OnAnnouncedChange << QChar{u','};
        QTest::newRow("two Arabic separators, announced")
            << u"\u066B\u066B"_s << LocaleRead::OnAnnouncedChange << QChar{0x066B};
    }

    void onlyTheFirstCharacterOfALongSeparatorIsUsed()
    {
        QFETCH(QString, setting);
        QFETCH(LocaleRead, read);
        QFETCH(QChar, separator);

        // Installed before the window is built, so that its start-up reading already sees this
        // value. The announced rows get a plain point here and their real setting only afterwards.
        platform::SetDecimalPointReader(
            [&setting, read] { return read == LocaleRead::AtStartUp ? setting : u"."_s; });
        ShownWindow window;
        if (read == LocaleRead::OnAnnouncedChange) {
            // The new reader has to be in place before the event is sent, since sendEvent delivers
            // it at once and the window reads the setting while handling it.
            platform::SetDecimalPointReader([&setting] { return setting; });
            QEvent change{QEvent::LocaleChange};
            QCoreApplication::sendEvent(window.form.get(), &change);
        }
        // The starting caption has a point in every row, even where a comma is already set: taking
        // in a separator does not rewrite a caption that is already there.
        QCOMPARE(window->etiqalt->caption(), u"0.0 m"_s);

        // This position reads 12.5 m, so the caption needs a separator. With ",." set it must be
        // "12,5 m" and not "12,.5 m".
        window->altbar->setPosition(175);
        QCOMPARE(window->etiqalt->caption(), u"12"_s + separator + u"5 m"_s);

        // Sent straight to the window: on a scaled offscreen screen the test library's simulated
        // pointer lands a pixel off.
        const QPointF overPic = window->pic->bounds().topLeft() + QPoint{123, window->pic->height() - 1};
        // Ten pixels make a metre, so column 123 reads 12.3. The point is on the last row of the
        // drawing area, which reads 0.1 and not 0.0, so both labels show a digit other than zero
        // after the separator.
        QMouseEvent move{QEvent::MouseMove, overPic,      window->mapToGlobal(overPic),
                         Qt::NoButton,      Qt::NoButton, Qt::NoModifier};
        QCoreApplication::sendEvent(window.form.get(), &move);
        QCOMPARE(window->Label4->caption(), u"x: 12"_s + separator + u"3 m"_s);
        QCOMPARE(window->Label5->caption(), u"z: 0"_s + separator + u"1 m"_s);
    }

    // On a scaled screen the window keeps its layout in its own pixels.
    void everyPanelControlLiesInsideTheClientArea()
    {
        ShownWindow window;
        const QRect client = window->rect();
        const QRect panel = window->Panel1->geometry();
        QVERIFY2(client.contains(panel), "the panel reaches out of the window");
        QVERIFY(window->Panel1->isVisible());
        // The search goes through all levels, so controls inside the group box are checked as well
        // as those directly on the panel.
        for (QWidget* control : window->Panel1->findChildren<QWidget*>()) {
            if (control->isWindow() || !control->isVisibleTo(window->Panel1)) {
                continue;  // the colour list's drop-down and its parts
            }
            // A nested control's own geometry is relative to its parent. mapTo gives its place in
            // the window, the coordinates that the client rectangle uses.
            const QRect bounds{control->mapTo(window.form.get(), QPoint{0, 0}), control->size()};
            QVERIFY2(client.contains(bounds), qPrintable(ControlName(*window.form, control)));
            QVERIFY2(control->isVisible(), qPrintable(ControlName(*window.form, control)));
        }
        // Graphic controls are not widgets, so findChildren does not return them. Their bounds are
        // relative to the panel and are moved by its corner before the comparison.
        for (const platform::GraphicControl* control : window->Panel1->graphicControls()) {
            QVERIFY(control->isVisible());
            QVERIFY(client.contains(control->bounds().translated(panel.topLeft())));
        }
        // These four are held to the stricter rule of lying inside the panel itself, compared in
        // the panel's own coordinates. The casts give the braced list a single element type.
        for (QWidget* control :
             {static_cast<QWidget*>(window->comstart), static_cast<QWidget*>(window->comcls),
              static_cast<QWidget*>(window->BitBtn1), static_cast<QWidget*>(window->vbar)}) {
            QVERIFY2(window->Panel1->rect().contains(control->geometry()),
                     qPrintable(ControlName(*window.form, control)));
        }
    }

    // On any screen, scaled down and fractional included, the window shows its face, the panel
    // its face and bevel, and every control of the panel draws itself where it lies.
    void theWholeWindowIsPainted()
    {
        ShownWindow window;
        const qreal ratio = window->devicePixelRatioF();
        const QImage image = window.screen();
        QCOMPARE(image.size(), window->size() * ratio);
        const QRgb face = window->color().resolve().rgb();
        const QRgb black = qRgb(0, 0, 0);

        // One device pixel is trimmed from each side, so that a rounded edge does not bring in a
        // pixel of a neighbour. No flight has been launched yet, so every pixel left must have the
        // window's face colour.
        const QRect open = InDevicePixels(OpenDrawingArea(*window.form), ratio).adjusted(1, 1, -1, -1);
        QCOMPARE(PixelsOfColour(image, open, face), open.width() * open.height());

        const QRect panel = InDevicePixels(window->Panel1->geometry(), ratio);
        const int panelPixels = panel.width() * panel.height();
        // The limits are shares of the panel's area, so they hold at every scale: of 10000 device
        // pixels, more than 5000 must show the face and fewer than 500 may be black.
        QVERIFY2(PixelsOfColour(image, panel, face) > panelPixels / 2,
                 qPrintable(u"only %1 of the panel's %2 device pixels show its face"_s
                                .arg(PixelsOfColour(image, panel, face))
                                .arg(panelPixels)));
        QVERIFY2(PixelsOfColour(image, panel, black) < panelPixels / 20,
                 qPrintable(u"%1 of the panel's %2 device pixels are black"_s
                                .arg(PixelsOfColour(image, panel, black))
                                .arg(panelPixels)));

        for (const char* name : {"vbar", "abar", "comstart", "ColorBox1", "GroupBox1", "planet1", "planet2",
                                 "chkair", "BitBtn1", "altbar", "comcls", "Image1Keys"}) {
            const QWidget* control = FindControl<QWidget>(*window.form, QString::fromLatin1(name));
            const QRect bounds{control->mapTo(window.form.get(), QPoint{0, 0}), control->size()};
            // Cutting the rectangle to the image keeps a control at the window's edge from being
            // counted beyond the last rendered pixel.
            const QRect pixels = InDevicePixels(bounds, ratio).adjusted(1, 1, -1, -1) & image.rect();
            // Whatever is not the panel's face counts as drawn. A control of 100 by 20 device
            // pixels has 2000, of which more than 40 must differ from the face and fewer than 1000
            // may be black.
            const int drawn = pixels.width() * pixels.height() - PixelsOfColour(image, pixels, face);
            QVERIFY2(drawn > pixels.width() * pixels.height() / 50,
                     qPrintable(u"%1 shows nothing but the panel's face"_s.arg(QString::fromLatin1(name))));
            QVERIFY2(PixelsOfColour(image, pixels, black) < pixels.width() * pixels.height() / 2,
                     qPrintable(u"%1 is mostly black"_s.arg(QString::fromLatin1(name))));
        }
    }

    // Both rails show every edge of their outline that the panel leaves uncovered, on any
    // screen: the device columns or rows of each edge's pixels hold the rail's colour along most
    // of its length.
    void theRailsShowEveryEdge_data()
    {
        // The colour is compared exactly, so each row gives the very RGB value of the rail. The
        // last column leaves out an edge that another control hides.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("rightEdgeShows");
        QTest::newRow("vertic") << u"vertic"_s << QColor{0, 128, 0} << true;
        // Its right end lies under the panel.
        QTest::newRow("horiz") << u"horiz"_s << QColor{255, 255, 0} << false;
    }

    void theRailsShowEveryEdge()
    {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        QFETCH(bool, rightEdgeShows);
        ShownWindow window;
        const QRect bounds = FindControl<platform::Shape>(*window.form, name)->bounds();
        const qreal ratio = window->devicePixelRatioF();
        const QImage image = window.screen();
        // The device pixels the rail covers, and those of its outermost pixel at each edge.
        const int left = qRound(bounds.left() * ratio);
        // QRect::right() is the last pixel inside, so one is added to reach the true edge before
        // scaling and taken off again after rounding. The bottom is worked out in the same way.
        const int right = qRound((bounds.right() + 1) * ratio) - 1;
        const int top = qRound(bounds.top() * ratio);
        const int bottom = qRound((bounds.bottom() + 1) * ratio) - 1;
        // Each band holds the device pixels of the outermost window pixel, clipped to the rail. On
        // a small scale the clipping could leave a band empty, which max and min prevent: at 0.5 a
        // left edge at 3 rounds to column 2, while its pixel ends at column 1, so the band is
        // column 2 alone.
        const QRect edges[] = {
            QRect{QPoint{left, top}, QPoint{std::max(left, qCeil((bounds.left() + 1) * ratio) - 1), bottom}},
            QRect{QPoint{std::min(right, qFloor(bounds.right() * ratio)), top}, QPoint{right, bottom}},
            QRect{QPoint{left, top}, QPoint{right, std::max(top, qCeil((bounds.top() + 1) * ratio) - 1)}},
            QRect{QPoint{left, std::min(bottom, qFloor(bounds.bottom() * ratio))}, QPoint{right, bottom}},
        };
        const char* const edgeNames[] = {"left", "right", "top", "bottom"};
        // The index ties the bands to their names: 0 and 1 are the upright edges, measured by
        // height, and 2 and 3 the level ones, measured by width.
        for (int edge = 0; edge < 4; ++edge) {
            if (edge == 1 && !rightEdgeShows) {
                continue;
            }
            const QRect band = edges[edge];
            const int length = edge < 2 ? band.height() : band.width();
            const int shown = PixelsOfColour(image, band, colour.rgb());
            // The count covers the whole band, which can be several device pixels thick, but is
            // set against its length: an edge 200 long needs at least 180 pixels of the colour.
            QVERIFY2(shown >= length * 9 / 10,
                     qPrintable(u"the %1 edge shows %2 device pixels of the rail's colour, %3 long"_s
                                    .arg(QString::fromLatin1(edgeNames[edge]))
                                    .arg(shown)
                                    .arg(length)));
        }
    }

    // Every pixel of the trail is the pen colour itself, on any screen: no blending at its edges.
    void theTrailIsSharp()
    {
        ShownWindow window;
        const qreal ratio = window->devicePixelRatioF();
        // Makes sure that the scale factor given to this run really reached the window. Without
        // this, a scaled run could pass while testing an unscaled screen.
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
            QCOMPARE(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
        }
        FlyToTheEnd(*window.form);
        const QPixmap grabbed = window->grab();
        QCOMPARE(grabbed.devicePixelRatio(), ratio);
        // Format_RGB32 keeps the alpha byte at 255, as qRgb does, so pixels can be compared as
        // whole values.
        const QImage image = grabbed.toImage().convertToFormat(QImage::Format_RGB32);

        const QRect area = OpenDrawingArea(*window.form);
        const QRect devicePixels = InDevicePixels(area, ratio);
        const QRgb red = qRgb(255, 0, 0);
        const QRgb background = window->color().resolve().rgb();
        int blended = 0;
        QString firstBlend;
        for (int y = devicePixels.top(); y <= devicePixels.bottom(); ++y) {
            for (int x = devicePixels.left(); x <= devicePixels.right(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // The counter goes up only for a pixel that is neither colour, because && stops at
                // the first false part. The value before the increment is zero just once, so only
                // the first such pixel is described.
                if (pixel != red && pixel != background && blended++ == 0) {
                    firstBlend = u"%1 at device pixel (%2, %3)"_s.arg(QColor{pixel}.name()).arg(x).arg(y);
                }
            }
        }
        QVERIFY2(
            blended == 0,
            qPrintable(
                u"%1 pixels are neither the trail's red nor the background, the first %2"_s.arg(blended).arg(
                    firstBlend)));

        // The trail is there: every point it passes through shows red.
        flight::FlightModel model = DefaultLaunch();
        int points = 0;
        do {
            // The model steps before its point is read, so the launch point itself is not among
            // those checked.
            model.StepFlight();
            const flight::ScreenPoint point = model.ToPixels(window->pic->height());
            const QPoint at = QPoint{point.column, point.row} + window->pic->bounds().topLeft();
            // The landing step and points outside the open area are left out, since other controls
            // may cover them. In a do-while loop, continue goes on to the condition, so the
            // landing still ends the loop.
            if (model.Landed() || !area.contains(at)) {
                continue;
            }
            ++points;
            // On a screen scaled up the point covers a block of device pixels, and one red pixel
            // in it is enough.
            const QRect block = DevicePixelsOf(at, ratio);
            QVERIFY2(PixelsOfColour(image, block, red) > 0,
                     qPrintable(u"no red at the flight's point (%1, %2)"_s.arg(point.column).arg(point.row)));
        } while (!model.Landed());
        // Guards against a pass with nothing tested, as would happen if nearly every point fell
        // outside the area.
        QVERIFY(points > 100);
    }

    void theBadgeDoesNothingVisibleWithoutABrowser()
    {
        const QByteArray path = qgetenv("PATH");
        const QByteArray browser = qgetenv("BROWSER");
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        // With PATH pointing at an empty directory, no program can be found by its bare name, and
        // removing BROWSER takes away the other way to name one.
        qputenv("PATH", QFile::encodeName(empty.path()));
        qunsetenv("BROWSER");
        platform::SetShellOpener({});

        ShownWindow window;
        // The badge is a graphic control without a window of its own, so the click goes to the
        // panel at the badge's place. The click gives no result to look at, so the link is also
        // opened directly for its return value.
        QTest::mouseClick(window->Panel1, Qt::LeftButton, {}, window->Image1->bounds().center());
        const bool opened = OpenLink(HomePageAddress);
        // Keeps the event loop running for a while, so that a message box or window that opens
        // late is there to be found by the checks.
        QTest::qWait(200);

        // Put back before the checks, because a failed check returns at once and would leave the
        // changed environment to the tests that follow. BROWSER is set again only if it existed
        // before.
        qputenv("PATH", path);
        if (!browser.isNull()) {
            qputenv("BROWSER", browser);
        }
        QVERIFY(!opened);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(window->isEnabled());
        // Only the form may be visible among the top-level widgets. This also catches a window
        // that is not modal, which the check above does not see.
        for (const QWidget* widget : QApplication::topLevelWidgets()) {
            QVERIFY2(widget == window.form.get() || !widget->isVisible(), widget->metaObject()->className());
        }
    }

    void everyPanelControlHasAnAccessibleName_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("expected");  // empty: any name will do

        QTest::newRow("panel") << u"Panel1"_s << QString{};
        QTest::newRow("speed bar") << u"vbar"_s << u"Vitesse (m/s)"_s;
        QTest::newRow("elevation bar") << u"abar"_s << u"Inclinaison"_s;
        QTest::newRow("altitude bar") << u"altbar"_s << u"Altitude départ"_s;
        QTest::newRow("start") << u"comstart"_s << u"Start"_s;
        QTest::newRow("colour list") << u"ColorBox1"_s << QString{};
        QTest::newRow("planet group") << u"GroupBox1"_s << u"Où ça?"_s;
        QTest::newRow("earth") << u"planet1"_s << u"Terre"_s;
        QTest::newRow("moon") << u"planet2"_s << u"Lune"_s;
        QTest::newRow("air") << u"chkair"_s << u"Air"_s;
        QTest::newRow("target") << u"BitBtn1"_s << u"Cible?"_s;
        QTest::newRow("erase") << u"comcls"_s << u"Effacer"_s;
    }

    void everyPanelControlHasAnAccessibleName()
    {
        QFETCH(QString, control);
        QFETCH(QString, expected);

        ShownWindow window;
        QWidget* widget = FindControl<QWidget>(*window.form, control);
        QVERIFY(widget != nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible != nullptr);
        const QString name = accessible->text(QAccessible::Name);
        // An empty expectation asks only for a name that is not blank, for controls whose exact
        // wording does not matter here.
        if (expected.isEmpty()) {
            QVERIFY(!name.trimmed().isEmpty());
        } else {
            QCOMPARE(name, expected);
        }
    }

    void tabMovesThroughThePanelInOrder_data()
    {
        QTest::addColumn<bool>("moon");
        // Each list starts and ends with the speed bar, so the last press also shows that the
        // chain closes. Of the two planets only the checked one is listed, since Tab stops once in
        // a group of radio buttons.
        QTest::addColumn<QStringList>("order");

        // "Air" is a stop of its own on the Earth; on the Moon it is disabled and skipped.
        QTest::newRow("Terre") << false
                               << QStringList{u"vbar"_s,    u"abar"_s,       u"comstart"_s, u"ColorBox1"_s,
                                              u"planet1"_s, u"chkair"_s,     u"BitBtn1"_s,  u"altbar"_s,
                                              u"comcls"_s,  u"Image1Keys"_s, u"vbar"_s};
        QTest::newRow("Lune") << true
                              << QStringList{u"vbar"_s,       u"abar"_s,    u"comstart"_s, u"ColorBox1"_s,
                                             u"planet2"_s,    u"BitBtn1"_s, u"altbar"_s,   u"comcls"_s,
                                             u"Image1Keys"_s, u"vbar"_s};
    }

    void tabMovesThroughThePanelInOrder()
    {
        QFETCH(bool, moon);
        QFETCH(QStringList, order);

        ShownWindow window;
        if (moon) {
            // As the user does it: the click also gives the button the focus, which makes it the
            // group's stop for Tab.
            QTest::mouseClick(window->planet2, Qt::LeftButton);
            QVERIFY(window->planet2->isChecked());
        }
        ActivateWithFocusOn(*window.form, window->vbar);
        QStringList visited{ControlName(*window.form, QApplication::focusWidget())};
        // The starting control is already in the list, so there is one press fewer than there are
        // names: 10 for the 11 names of the Earth row. Each key goes to whichever control the
        // press before it reached.
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << ControlName(*window.form, QApplication::focusWidget());
        }
        QVERIFY2(visited == order, qPrintable(u"Tab went through %1, expected %2"_s.arg(
                                       visited.join(u", "_s), order.join(u", "_s))));
    }

    void startWorksFromTheKeyboard()
    {
        ShownWindow window;
        ActivateWithFocusOn(*window.form, window->comstart);
        QTest::keyClick(window->comstart, Qt::Key_Space);
        QVERIFY(window->Timer1->isEnabled());
        QVERIFY(!window->comstart->isEnabled());
        QVERIFY(!window->GroupBox1->isEnabled());
        // Equal horizontal speeds show that the key launched the same flight as the untouched bars
        // give, and did not merely start the timer.
        QCOMPARE(Flight.vx, DefaultLaunch().vx);
        // The window's own timer flies this one, so the event loop has to run. The wait ends as
        // soon as Start is enabled again, and fails after 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(window->comstart->isEnabled(), 20000);
        QVERIFY(!window->Timer1->isEnabled());
    }

    // The focused button is clicked by Space, by Return and by Enter on the keypad, through the
    // window as the keyboard sends them, without being anybody's default button.
    void focusedButtonsClickFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("clicks");

        const std::pair<const char*, Qt::Key> keys[] = {
            {"Space", Qt::Key_Space}, {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}};
        for (const QString& control : {u"comstart"_s, u"comcls"_s, u"BitBtn1"_s}) {
            for (const auto& [name, key] : keys) {
                // The Enter key of the keypad arrives with the keypad modifier, which must not
                // stop the click, while the rows with Ctrl and Shift further down expect none.
                const Qt::KeyboardModifiers modifiers =
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
                QTest::addRow("%s, %s", qPrintable(control), name) << control << int{key} << modifiers << 1;
            }
        }
        QTest::newRow("comstart, Ctrl+Return")
            << u"comstart"_s << int{Qt::Key_Return} << Qt::KeyboardModifiers{Qt::ControlModifier} << 0;
        QTest::newRow("BitBtn1, Shift+Return")
            << u"BitBtn1"_s << int{Qt::Key_Return} << Qt::KeyboardModifiers{Qt::ShiftModifier} << 0;
    }

    void focusedButtonsClickFromTheKeyboard()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, clicks);

        ShownWindow window;
        auto* button = FindControl<QPushButton>(*window.form, control);
        QVERIFY(button != nullptr);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        ActivateWithFocusOn(*window.form, button);
        const QSignalSpy clicked{button, &QAbstractButton::clicked};
        // Sent to the window and not to the button, so that the key takes the normal way through
        // the focus. A key sent straight to the button would pass without showing that.
        QTest::keyClick(window->windowHandle(), static_cast<Qt::Key>(key), modifiers);
        QCOMPARE(clicked.count(), clicks);
        // Checks the effect as well as the signal: the timer runs, or the target shows, exactly
        // when a click was expected. The erase button has nothing to show in a new window, so only
        // its signal is counted.
        if (button == window->comstart) {
            QCOMPARE(window->Timer1->isEnabled(), clicks == 1);
        } else if (button == window->BitBtn1) {
            QCOMPARE(window->cible->isVisible(), clicks == 1);
        }
        // Asked again after the key, because having the focus and being pressed must not have
        // turned the button into a default one.
        QVERIFY(!button->isDefault());
    }

    // Start disables itself for the flight and gives the focus up: no control has it. Tab and
    // Shift+Tab move on from Start's place to the next enabled control ("Terre" and "Air" are
    // disabled with their group); a window activated again focuses no control. At the landing
    // Start takes the focus back, so that the same key launches again, unless the user has put
    // it on another control in flight.
    void startTakesTheFocusBackAtTheLanding_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("inFlight");
        QTest::addColumn<QString>("focusInFlight");
        QTest::addColumn<QString>("focusAtLanding");

        const Qt::KeyboardModifiers none;
        QTest::newRow("Space") << int{Qt::Key_Space} << none << QString{} << u"nothing"_s << u"comstart"_s;
        QTest::newRow("Return") << int{Qt::Key_Return} << none << QString{} << u"nothing"_s << u"comstart"_s;
        QTest::newRow("Enter") << int{Qt::Key_Enter} << Qt::KeyboardModifiers{Qt::KeypadModifier} << QString{}
                               << u"nothing"_s << u"comstart"_s;
        QTest::newRow("Space, then Tab in flight")
            << int{Qt::Key_Space} << none << u"Tab"_s << u"ColorBox1"_s << u"ColorBox1"_s;
        QTest::newRow("Return, then Shift+Tab in flight")
            << int{Qt::Key_Return} << none << u"Backtab"_s << u"abar"_s << u"abar"_s;
        QTest::newRow("Space, then Tab twice in flight")
            << int{Qt::Key_Space} << none << u"Tab Tab"_s << u"BitBtn1"_s << u"BitBtn1"_s;
        QTest::newRow("Space, then Tab three times in flight")
            << int{Qt::Key_Space} << none << u"Tab Tab Tab"_s << u"altbar"_s << u"altbar"_s;
        QTest::newRow("Space, then Down in flight")
            << int{Qt::Key_Space} << none << u"Down"_s << u"nothing"_s << u"comstart"_s;
        QTest::newRow("Space, then Space in flight")
            << int{Qt::Key_Space} << none << u"Space"_s << u"nothing"_s << u"comstart"_s;
        QTest::newRow("Space, then another window and back")
            << int{Qt::Key_Space} << none << u"Switch"_s << u"nothing"_s << u"comstart"_s;
        QTest::newRow("Space, then another window and back, then Tab")
            << int{Qt::Key_Space} << none << u"Switch Tab"_s << u"ColorBox1"_s << u"ColorBox1"_s;
    }

    void startTakesTheFocusBackAtTheLanding()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, inFlight);
        QFETCH(QString, focusInFlight);
        QFETCH(QString, focusAtLanding);

        ShownWindow window;
        TForm1& form = *window.form;
        QWindow* const keyboard = form.windowHandle();
        ActivateWithFocusOn(form, form.comstart);
        QTest::keyClick(keyboard, static_cast<Qt::Key>(key), modifiers);
        QVERIFY(form.Timer1->isEnabled());
        form.Timer1->setEnabled(false);
        QCOMPARE(ControlName(form, QApplication::focusWidget()), u"nothing"_s);
        QVERIFY(form.focusRestsOnWindow());
        QWidget other;
        for (const QString& step : inFlight.split(u' ', Qt::SkipEmptyParts)) {
            if (step == u"Switch"_s) {
                other.setGeometry(0, 0, 100, 100);
                other.show();
                other.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&other));
                form.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&form));
            } else {
                const Qt::Key pressed = step == u"Tab"_s       ? Qt::Key_Tab
                                        : step == u"Backtab"_s ? Qt::Key_Backtab
                                        : step == u"Down"_s    ? Qt::Key_Down
                                                               : Qt::Key_Space;
                QTest::keyClick(keyboard, pressed);
            }
        }
        QCOMPARE(ControlName(form, QApplication::focusWidget()), focusInFlight);
        QCOMPARE(form.ColorBox1->selected(), platform::colors::clRed);
        QCOMPARE(form.ColorBox1->view()->isVisible(), false);
        for (int tick = 0; tick < 100000 && !form.comstart->isEnabled(); ++tick) {
            form.Timer1Timer();
        }
        QVERIFY(form.comstart->isEnabled());
        QCOMPARE(ControlName(form, QApplication::focusWidget()), focusAtLanding);
        QVERIFY(!form.focusRestsOnWindow());
        if (focusAtLanding != u"comstart"_s) {
            return;
        }
        // The same key again: a second flight from Start, not the colour list opened.
        QTest::keyClick(keyboard, static_cast<Qt::Key>(key), modifiers);
        QVERIFY(form.Timer1->isEnabled());
        QCOMPARE(form.ColorBox1->view()->isVisible(), false);
    }

    // "Air" has the focus when Start is pressed through assistive technology: it is disabled with
    // its group and gives the focus up as Start does, and takes it back at the landing.
    void aControlDisabledWithItsGroupGivesUpTheFocus_data()
    {
        QTest::addColumn<QString>("inFlight");
        QTest::addColumn<QString>("focusInFlight");
        QTest::addColumn<QString>("focusAtLanding");
        QTest::newRow("nothing pressed") << QString{} << u"nothing"_s << u"chkair"_s;
        QTest::newRow("another window and back") << u"Switch"_s << u"nothing"_s << u"chkair"_s;
        QTest::newRow("Tab") << u"Tab"_s << u"BitBtn1"_s << u"BitBtn1"_s;
    }

    void aControlDisabledWithItsGroupGivesUpTheFocus()
    {
        QFETCH(QString, inFlight);
        QFETCH(QString, focusInFlight);
        QFETCH(QString, focusAtLanding);
        ShownWindow window;
        TForm1& form = *window.form;
        ActivateWithFocusOn(form, form.chkair);
        form.comstart->click();
        QVERIFY(form.Timer1->isEnabled());
        form.Timer1->setEnabled(false);
        QCOMPARE(ControlName(form, QApplication::focusWidget()), u"nothing"_s);
        QWidget other;
        if (inFlight == u"Switch"_s) {
            other.setGeometry(0, 0, 100, 100);
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
        } else if (inFlight == u"Tab"_s) {
            QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
        }
        QCOMPARE(ControlName(form, QApplication::focusWidget()), focusInFlight);
        for (int tick = 0; tick < 100000 && !form.comstart->isEnabled(); ++tick) {
            form.Timer1Timer();
        }
        QCOMPARE(ControlName(form, QApplication::focusWidget()), focusAtLanding);
    }

    // Start clicked while another window is active, as the first click on a desktop without a
    // window manager is: when the window is activated no control takes the focus, and Start has
    // it at the landing.
    void startClickedInAnInactiveWindow()
    {
        ShownWindow window;
        TForm1& form = *window.form;
        QWidget other;
        other.setGeometry(0, 0, 100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTest::mouseClick(form.comstart, Qt::LeftButton);
        QVERIFY(form.Timer1->isEnabled());
        form.Timer1->setEnabled(false);
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(ControlName(form, QApplication::focusWidget()), u"nothing"_s);
        for (int tick = 0; tick < 100000 && !form.comstart->isEnabled(); ++tick) {
            form.Timer1Timer();
        }
        QCOMPARE(ControlName(form, QApplication::focusWidget()), u"comstart"_s);
    }

    // The badge is the last stop of the Tab chain; Return or Space there opens the home page.
    void badgeOpensTheHomePageFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int{Qt::Key_Return};
        QTest::newRow("Space") << int{Qt::Key_Space};
    }

    void badgeOpensTheHomePageFromTheKeyboard()
    {
        QFETCH(int, key);
        ShownWindow window;
        TForm1& form = *window.form;
        QStringList opened;
        // Records the address in place of starting a browser, and returns true so that the opening
        // counts as done.
        platform::SetShellOpener([&opened](const QString& address) {
            opened << address;
            return true;
        });
        // Starting on the erase button makes the badge exactly one Tab away, which also checks its
        // place in the chain.
        ActivateWithFocusOn(form, form.comcls);
        QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
        QCOMPARE(ControlName(form, QApplication::focusWidget()), u"Image1Keys"_s);
        QTest::keyClick(form.windowHandle(), static_cast<Qt::Key>(key));
        // The opener refers to the local list, so it is removed while that list still exists.
        // Comparing the whole list then shows that the key opened the page once and not twice.
        platform::SetShellOpener(nullptr);
        QCOMPARE(opened, QStringList{u"http://balistrophe.example.org/"_s});
    }

    // With the badge's keyboard stand-in focused, the style's focus rectangle is drawn over the
    // 45 x 45 badge, its outline one pixel inside the edge; it goes when the focus moves on.
    void badgeShowsItsFocus()
    {
        ShownWindow window;
        TForm1& form = *window.form;
        const QRect badge{form.Panel1->mapTo(&form, form.Image1->bounds().topLeft()),
                          form.Image1->bounds().size()};
        QCOMPARE(badge.size(), QSize(45, 45));
        ActivateWithFocusOn(form, form.comcls);
        const auto badgeShown = [&] {
            return form.grab(badge).toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage before = badgeShown();
        QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
        QCOMPARE(ControlName(form, QApplication::focusWidget()), u"Image1Keys"_s);
        const QImage focused = badgeShown();
        QVERIFY(focused != before);
        // At one device pixel a pixel, the outline is there on every side.
        if (focused.devicePixelRatio() == 1.0) {
            for (const QPoint outline : {QPoint{1, 22}, QPoint{43, 22}, QPoint{22, 1}, QPoint{22, 43}}) {
                QVERIFY2(before.pixel(outline) != focused.pixel(outline),
                         qPrintable(u"unchanged at %1, %2"_s.arg(outline.x()).arg(outline.y())));
            }
        }
        QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
        QCOMPARE(ControlName(form, QApplication::focusWidget()), u"vbar"_s);
        QCOMPARE(badgeShown(), before);
    }

    void targetWorksFromTheKeyboard()
    {
        ShownWindow window;
        ActivateWithFocusOn(*window.form, window->BitBtn1);
        QTest::keyClick(window->BitBtn1, Qt::Key_Space);
        QVERIFY(window->cible->isVisible());
        QVERIFY(Target.visible);
        // The target's place and width come from the shared Target record. Its top lies on the
        // last row of the drawing area, and it is 6 pixels high.
        QCOMPARE(window->cible->bounds(), QRect(Target.ciblex, window->pic->height() - 1, Target.ciblew, 6));
    }

    void eraseWorksFromTheKeyboard()
    {
        ShownWindow window;
        FlyToTheEnd(*window.form);
        const QRect area = InDevicePixels(OpenDrawingArea(*window.form), window->devicePixelRatioF());
        const QRgb red = qRgb(255, 0, 0);
        // The trail must be there first, or the count of zero after the erasing would prove
        // nothing.
        QVERIFY(PixelsOfColour(window->renderedImage(), area, red) > 100);

        ActivateWithFocusOn(*window.form, window->comcls);
        QTest::keyClick(window->comcls, Qt::Key_Space);
        QCOMPARE(PixelsOfColour(window->renderedImage(), area, red), 0);
    }
};

// Supplies main(), which creates the application and runs the tests. The .moc file is included
// after it because a Q_OBJECT class declared in a .cpp file needs its generated code in the same
// file.
QTEST_MAIN(EnvironmentsTest)
#include "test_environments.moc"
