// The main window as it first appears and as it follows its size: where the controls stand and
// what they say, what the screen shows where they overlap, the two pictures loaded at start-up
// and what the creation handler sets up for the flight.

#include "flight/flight_model.h"
#include "platform/accessibility/notice.h"
#include "platform/controls/color_box.h"
#include "platform/controls/glyph_button.h"
#include "platform/controls/label.h"
#include "platform/controls/paint_box.h"
#include "platform/controls/panel.h"
#include "platform/controls/picture.h"
#include "platform/controls/shape.h"
#include "platform/controls/track_bar.h"
#include "platform/painting/color.h"
#include "platform/system/resources.h"
#include "platform/system/timer.h"
#include "support/controls_by_name.h"
#include "support/offscreen_platform.h"
#include "support/window_fixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The outer size, frame included. With the test platform's frame of 2 pixels on each side the
// client area is 786 x 492.
constexpr QSize kDesignOuterSize{790, 496};
// The line height that the expected places and TextSize are built on; fontIsTheLayoutsFont checks
// it against the font really in use.
constexpr int kLineHeight = 13;

const QColor kYellow{255, 255, 0};
const QColor kGreen{0, 128, 0};
const QColor kLime{0, 255, 0};
const QColor kFuchsia{255, 0, 255};
const QColor kRed{255, 0, 0};
const QColor kBlack{0, 0, 0};
// The colour of the badge's bottom left pixel. Badge pixels of exactly this colour let the panel
// show through.
const QColor kBadgeBackground{212, 208, 200};

// The face of the window and of the panel.
QColor Face()
{
    // Rebuilding the colour from its rgb value drops any alpha and gives an opaque RGB colour like
    // PixelAt's, so the two can be compared with ==.
    return QColor{platform::colors::clBtnFace.resolve().rgb()};
}

// The point is in the image's own pixels and must lie inside it. Alpha is ignored.
QColor PixelAt(const QImage& image, QPoint point)
{
    return QColor{image.pixel(point)};
}

// Every visual control of the window, by its name.
const char* const kControlNames[] = {
    "Panel1",    "vbar",      "etiqv",  "Label1",  "abar",   "etiqa",   "Label2", "comstart",  "shapehoriz",
    "shapevert", "ColorBox1", "Label4", "pic",     "Label5", "horiz",   "vertic", "GroupBox1", "planet1",
    "planet2",   "chkair",    "cible",  "BitBtn1", "altbar", "etiqalt", "comcls", "Label3",    "Image1",
};

using test_support::CaptionOf;
using test_support::FindControl;
using test_support::PlaceOf;

// Records the size of the last resize event a widget received.
class ResizeWatch : public QObject {
public:
    // The watch filters the widget's events from here on. Qt takes the filter off when the watch
    // is destroyed, so it may be a local that goes before the widget.
    explicit ResizeWatch(QWidget* widget) { widget->installEventFilter(this); }

    // Starts as the invalid size -1 x -1, which no resize can match before the first event has
    // come.
    QSize lastSize;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            lastSize = static_cast<QResizeEvent*>(event)->size();
        }
        // A filter sees the event before the widget does. Returning true would swallow it, and the
        // window would never lay out its controls.
        return false;
    }
};

// Gives the window a new outer size and waits until it has handled the resize.
bool ResizeOuter(TForm1& form, QSize outer)
{
    // A resize event carries the client size, so the frame is taken off the size asked for: 890 x
    // 496 outside means waiting for 886 x 492.
    const QSize frame = form.outerSize() - form.size();
    ResizeWatch watch{&form};
    form.setOuterSize(outer);
    // Waits for both the event and the outer size, because the controls follow the window in its
    // resize handling. False means that the time ran out.
    return QTest::qWaitFor([&] { return watch.lastSize == outer - frame && form.outerSize() == outer; });
}

// The widest line's advance and the height of all the lines, in the window's font.
QSize TextSize(const TForm1& form, const QStringList& lines)
{
    // The lines "z:", "12.3" and "m" give the width of "12.3" and a height of 3 x 13 = 39. No
    // lines give 0 x 0.
    const QFontMetrics metrics{form.font()};
    int widest = 0;
    for (const QString& line : lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return {widest, static_cast<int>(lines.size()) * kLineHeight};
}

// The panel-relative rectangle `rect` in window coordinates.
QRect OnWindow(const TForm1& form, const QRect& rect)
{
    // Holds for direct children of Panel1. With the panel at (679, 4), the badge's (27, 409)
    // becomes (706, 413).
    return rect.translated(form.Panel1->pos());
}

// Both loops include the last row and column, since QRect's right and bottom are the last pixels
// inside it. The rectangle must lie within the image; an empty one counts 0.
int PixelsNotOf(const QImage& image, const QRect& rect, const QColor& colour)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            count += PixelAt(image, {x, y}) != colour ? 1 : 0;
        }
    }
    return count;
}

int PixelsOf(const QImage& image, const QRect& rect, const QColor& colour)
{
    return rect.width() * rect.height() - PixelsNotOf(image, rect, colour);
}

}  // namespace

// The tests build windows of their own, so a size, caption or trail changed in one does not carry
// over to the next. A slot ending in _data supplies the rows for the slot of the same name without
// it.
class WindowLayoutTest : public QObject {
    Q_OBJECT

public:
    // Qt Test calls this before it constructs the application, which is the last moment at which
    // the platform can still be chosen.
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private Q_SLOTS:
    void initTestCase();

    void fontIsTheLayoutsFont();
    void titleAndApplicationName();
    void centredOnTheDesktop();
    void neverLargerThanTheDesktop_data();
    void neverLargerThanTheDesktop();

    void placesAtDesignSize_data();
    void placesAtDesignSize();
    void placesAsCreated_data();
    void placesAsCreated();
    void placesFollowTheWindow_data();
    void placesFollowTheWindow();
    void resizeErasesTheTrail_data();
    void resizeErasesTheTrail();

    void captions_data();
    void captions();
    void trackBars_data();
    void trackBars();
    void panelTabOrder();
    void groupBoxTabOrder();
    void initialSettings();

    void screenColours_data();
    void screenColours();
    void creationOrderIsStackingOrder();
    void laterLabelPaintsOverTheRail();
    void labelsOverAColouredWindow();
    void targetStripCoversTheRailWhenShown();

    void labelsFitTheirCaptions_data();
    void labelsFitTheirCaptions();
    void shrinkingLabelLeavesNoTrace();

    void badgeIsTheBitmapCutToThePicture();
    void picturesDecodedAheadAreThePictures_data();
    void picturesDecodedAheadAreThePictures();
    void badgeBackgroundLetsThePanelShowThrough();
    void glyphWhiteIsTransparent();
    void glyphShowsOnTheButton();

    void creationHandlerSetsUpTheFlight();
    void globalPointsAtTheWindow();

    void scaleToFontScalesEveryPlace_data();
    void scaleToFontScalesEveryPlace();
    void scaleToFontScalesTheWindow();

    void saveScreenshotWhenAsked();
};

// Qt Test runs this first and skips all the tests if it fails, so on another screen there is one
// clear failure instead of many wrong positions.
void WindowLayoutTest::initTestCase()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen != nullptr);
    // The test screen (tests/support/offscreen_screen.json), which the centring figures below rely on.
    QCOMPARE(screen->virtualGeometry(), QRect(0, 0, 1600, 1200));
}

void WindowLayoutTest::fontIsTheLayoutsFont()
{
    const ShownWindow window;
    // Without the real font Qt draws boxes, and every size below would be wrong.
    QCOMPARE(QFontInfo(window->font()).family(), u"DejaVu Sans"_s);
    // The height is checked on the panel as well, because TextSize measures the panel's labels
    // with the window's font and is right only while both agree.
    QCOMPARE(QFontMetrics(window->font()).height(), kLineHeight);
    QCOMPARE(QFontMetrics(window->Panel1->font()).height(), kLineHeight);
}

void WindowLayoutTest::titleAndApplicationName()
{
    // Both names are read before the window exists and compared afterwards: building the window
    // must set its own title without touching the application's names.
    const QString applicationName = QCoreApplication::applicationName();
    const QString displayName = QGuiApplication::applicationDisplayName();
    const ShownWindow window;

    QCOMPARE(window->windowTitle(), u"Tir Balistrophe"_s);
    // What the window manager gets: nothing appended to the caption.
    QVERIFY(window->windowHandle() != nullptr);
    QCOMPARE(window->windowHandle()->title(), u"Tir Balistrophe"_s);
    QCOMPARE(QCoreApplication::applicationName(), applicationName);
    QCOMPARE(QGuiApplication::applicationDisplayName(), displayName);

    // A resizable window with the minimise and maximise buttons.
    QVERIFY(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // A window of fixed size has equal minimum and maximum sizes.
    QVERIFY(window->minimumSize() != window->maximumSize());
}

void WindowLayoutTest::centredOnTheDesktop()
{
    const ShownWindow window;
    // The size may settle only after events have been handled, so this retries. The checks after
    // it rely on the size being final.
    QTRY_COMPARE(window->outerSize(), kDesignOuterSize);
    // Centred on 1600 x 1200: (1600 - 790) / 2 = 405 and (1200 - 496) / 2 = 352.
    QCOMPARE(window->frameGeometry(), QRect(405, 352, 790, 496));
    // The offscreen platform's frame is 2 pixels wide on every side.
    QCOMPARE(window->geometry(), QRect(407, 354, 786, 492));
}

// The size asked for is an outer size when the window is asked and a client size when it comes
// from the window system. The limit applies to the client area: 1600 x 1200 inside means 1604 x
// 1204 with the frame.
void WindowLayoutTest::neverLargerThanTheDesktop_data()
{
    QTest::addColumn<bool>("byTheWindowSystem");
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("client");

    // The desktop is 1600 x 1200; the frame 2 pixels on every side.
    QTest::newRow("asked of the window") << false << QSize{} << QSize{32767, 32767} << QSize{1600, 1200};
    QTest::newRow("by the window system") << true << QSize{} << QSize{32767, 32767} << QSize{1600, 1200};
    // Width and height are limited separately: 5000 is cut to 1600 while 700 stays.
    QTest::newRow("too wide only") << true << QSize{} << QSize{5000, 700} << QSize{1600, 700};
    // Less the frame's 4 pixels this is exactly the largest client area, so nothing is cut.
    QTest::newRow("as large as the desktop") << false << QSize{} << QSize{1604, 1204} << QSize{1600, 1200};
    // The window system reports two sizes before the program hears of the first: by then the
    // window already has the second, and Qt tells the program of the first size only.
    QTest::newRow("just after another size")
        << true << QSize{1000, 700} << QSize{32767, 32767} << QSize{1600, 1200};
}

void WindowLayoutTest::neverLargerThanTheDesktop()
{
    QFETCH(bool, byTheWindowSystem);
    QFETCH(QSize, before);
    QFETCH(QSize, asked);
    QFETCH(QSize, client);

    const ShownWindow window;
    QTRY_COMPARE(window->outerSize(), kDesignOuterSize);
    // A default QSize is invalid, which marks the rows without an earlier size.
    if (before.isValid()) {
        // No events are handled between this resize and the next, so the window has the second
        // size before the program hears of the first.
        window->windowHandle()->resize(before);
    }
    if (byTheWindowSystem) {
        // Resizing the native window goes past setOuterSize, so a limit applied there alone would
        // not pass these rows.
        window->windowHandle()->resize(asked);
    } else {
        window->setOuterSize(asked);
    }
    QTRY_COMPARE(window->size(), client);
    QCOMPARE(window->outerSize(), client + QSize(4, 4));
    // The widget and its native window must agree on the size; a limit applied to just one of them
    // would leave them apart.
    QCOMPARE(window->windowHandle()->size(), client);
    // Laid out for the outer size it has.
    QCOMPARE(window->Panel1->x(), client.width() + 4 - 101 - 10);
}

// Places are relative to the control's parent: the window, Panel1 or GroupBox1.
void WindowLayoutTest::placesAtDesignSize_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place");

    auto row = [](const char* control, QRect place) {
        QTest::newRow(control) << QString::fromLatin1(control) << place;
    };
    // The window's own controls, as onformresize (window/form1.cpp) puts them at 790 x 496.
    row("Panel1", {679, 4, 101, 465});
    // The area is 689 wide from x = 24, so its right part, from x = 679 on, lies under the panel.
    row("pic", {24, -1, 689, 431});
    row("shapevert", {9, 421, 13, 5});
    row("shapehoriz", {23, 431, 5, 13});
    row("horiz", {24, 431, 689, 14});
    row("vertic", {9, 2, 15, 431});
    // One pixel above the horizontal rail's top edge at 431, so the strip covers that edge when it
    // is shown.
    row("cible", {459, 430, 35, 6});
    // The labels size themselves to their captions in the window's font; those on the right
    // keep their right edge, "Altitude départ" keeps its width but for its longest word.
    row("Label4", {291, 451, 7, 13});
    row("Label5", {2, 110, 6, 13});
    // The panel's.
    row("etiqv", {8, 25, 14, 13});
    row("Label1", {21, 7, 72, 13});
    row("etiqa", {5, 83, 19, 13});
    row("Label2", {28, 61, 59, 13});
    row("etiqalt", {55, 144, 32, 13});
    // Two lines of 13 pixels, as the caption breaks between its words.
    row("Label3", {47, 114, 43, 26});
    row("Image1", {27, 409, 45, 45});
    row("vbar", {27, 21, 66, 29});
    row("abar", {27, 79, 66, 29});
    row("comstart", {16, 289, 73, 28});
    row("ColorBox1", {16, 257, 73, 22});
    row("GroupBox1", {16, 168, 73, 76});
    row("BitBtn1", {16, 364, 73, 28});
    row("altbar", {19, 113, 29, 46});
    row("comcls", {16, 326, 73, 28});
    // The group box's.
    row("planet1", {13, 16, 47, 19});
    // Counted from the group box: 53 + 19 = 72 stays within its height of 76.
    row("planet2", {13, 53, 47, 19});
    row("chkair", {31, 35, 38, 17});
}

void WindowLayoutTest::placesAtDesignSize()
{
    QFETCH(QString, control);
    QFETCH(QRect, place);

    const ShownWindow window;
    QTRY_COMPARE(window->outerSize(), kDesignOuterSize);
    const std::optional<QRect> placed = PlaceOf(*window.form, control);
    // Checked before it is read, so a control that is not found fails the row here.
    QVERIFY(placed);
    QCOMPARE(*placed, place);
}

void WindowLayoutTest::placesAsCreated_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place");

    auto row = [](const char* control, QRect place) {
        QTest::newRow(control) << QString::fromLatin1(control) << place;
    };
    // The window as it is built, before it is first shown: showing it centres it and lays out
    // the controls that follow its size, so this is the only time these places can be seen.
    // The labels have already sized themselves to their captions.
    row("window", {212, 102, 790, 496});
    // At 677 here and 679 once shown. The difference shows that the first layout has not run yet;
    // likewise the drawing area below is still 650 x 430 and not 689 x 431.
    row("Panel1", {677, 4, 101, 465});
    row("vbar", {27, 21, 66, 29});
    row("etiqv", {8, 25, 14, 13});
    row("Label1", {21, 7, 72, 13});
    row("abar", {27, 79, 66, 29});
    row("etiqa", {5, 83, 19, 13});
    row("Label2", {28, 61, 59, 13});
    row("comstart", {16, 289, 73, 28});
    row("shapehoriz", {23, 427, 5, 13});
    row("shapevert", {9, 405, 13, 5});
    row("ColorBox1", {16, 257, 73, 22});
    row("Label4", {291, 453, 7, 13});
    row("pic", {24, -1, 650, 430});
    row("Label5", {2, 110, 6, 13});
    row("horiz", {24, 426, 649, 14});
    row("vertic", {9, 2, 15, 425});
    row("GroupBox1", {16, 168, 73, 76});
    row("planet1", {13, 16, 47, 19});
    row("planet2", {13, 53, 47, 19});
    row("chkair", {31, 35, 38, 17});
    row("cible", {459, 426, 35, 6});
    row("BitBtn1", {16, 364, 73, 28});
    row("altbar", {19, 113, 29, 46});
    row("etiqalt", {55, 144, 32, 13});
    row("comcls", {16, 326, 73, 28});
    row("Label3", {47, 114, 43, 26});
    row("Image1", {27, 409, 45, 45});
}

void WindowLayoutTest::placesAsCreated()
{
    QFETCH(QString, control);
    QFETCH(QRect, place);

    // The two globals outlive any window, so what an earlier test left in them would still be
    // there when this form is built. They are cleared first.
    Flight = {};
    Target = {};
    const TForm1 form;
    // Showing the form would lay it out again, and the rows would then meet the places of
    // placesAtDesignSize.
    QVERIFY(!form.isVisible());
    // The window is no control of its own, so its place is read from the form directly.
    if (control == u"window"_s) {
        QCOMPARE(QRect(form.pos(), form.size()), place);
        return;
    }
    const std::optional<QRect> placed = PlaceOf(form, control);
    QVERIFY(placed);
    QCOMPARE(*placed, place);
}

// Expectations are changes against the place at design size, not absolute places, so a new design
// position needs no edit here.
void WindowLayoutTest::placesFollowTheWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("shift");
    QTest::addColumn<QSize>("growth");

    struct SizeChange {
        const char* name;
        int width;
        int height;
    };
    // For "wider and taller", the drawing area keeps its corner and grows by 100 x 100, while
    // Panel1 moves right by 100 and keeps its size.
    constexpr SizeChange changes[] = {
        {"wider", 100, 0}, {"taller", 0, 100}, {"wider and taller", 100, 100}, {"smaller", -100, -100}};

    // How a control follows the window: which of its coordinates move by the change of the
    // window's width (W) or height (H). Every control not listed keeps its place.
    struct Following {
        const char* control;
        bool leftByW;
        bool topByH;
        bool widthByW;
        bool heightByH;
    };
    // The group box, the panel's other controls and Label5 are absent on purpose: their rows then
    // demand that nothing moves.
    constexpr Following following[] = {
        {"Panel1", true, false, false, false},    {"pic", false, false, true, true},
        {"shapevert", false, true, false, false}, {"shapehoriz", false, true, false, false},
        {"horiz", false, true, true, false},      {"vertic", false, false, false, true},
        {"Label4", false, true, false, false},    {"cible", false, true, false, false},
    };

    // Four changes for 27 controls give 108 rows, so a control that moves when it should stay is
    // caught too.
    for (const SizeChange& change : changes) {
        for (const char* control : kControlNames) {
            const auto* rule =
                std::find_if(std::begin(following), std::end(following),
                             [&](const Following& f) { return qstrcmp(f.control, control) == 0; });
            // Without a rule the pointer is one past the end of the table. Testing this flag first
            // in the conditions below keeps it from being read.
            const bool ruled = rule != std::end(following);
            const QPoint shift{ruled && rule->leftByW ? change.width : 0,
                               ruled && rule->topByH ? change.height : 0};
            const QSize growth{ruled && rule->widthByW ? change.width : 0,
                               ruled && rule->heightByH ? change.height : 0};
            // The change is part of the row's name, because each control appears once per change.
            QTest::addRow("%s: %s", change.name, control)
                << QString::fromLatin1(control) << kDesignOuterSize + QSize{change.width, change.height}
                << shift << growth;
        }
    }
}

void WindowLayoutTest::placesFollowTheWindow()
{
    QFETCH(QString, control);
    QFETCH(QSize, outer);
    QFETCH(QPoint, shift);
    QFETCH(QSize, growth);

    const ShownWindow window;
    QTRY_COMPARE(window->outerSize(), kDesignOuterSize);
    // Taken after the window has reached its design size and before the resize; an earlier reading
    // could catch the places as created.
    const std::optional<QRect> before = PlaceOf(*window.form, control);
    QVERIFY(before);

    QVERIFY(ResizeOuter(*window.form, outer));
    const QRect expected{before->topLeft() + shift, before->size() + growth};
    // Two optionals are compared, so a control no longer found fails the test instead of being
    // read.
    QCOMPARE(PlaceOf(*window.form, control), std::optional{expected});
}

void WindowLayoutTest::resizeErasesTheTrail_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<int>("row");

    // Row 200 lies in the drawing area before and after the change. In the smaller window the
    // area's height falls from 431 to 381, which leaves row 400 outside it.
    QTest::newRow("wider") << kDesignOuterSize + QSize{100, 0} << 200;
    QTest::newRow("taller") << kDesignOuterSize + QSize{0, 100} << 200;
    // A trail below the drawing area's new bottom: only repainting the old area erases it.
    QTest::newRow("smaller") << kDesignOuterSize - QSize{50, 50} << 400;
}

void WindowLayoutTest::resizeErasesTheTrail()
{
    QFETCH(QSize, outer);
    QFETCH(int, row);

    const ShownWindow window;
    QTRY_COMPARE(window->outerSize(), kDesignOuterSize);
    platform::Canvas& canvas = window->pic->canvas();
    // The trail is drawn straight onto the canvas, so no flight is needed. The line takes the
    // pen's initial red.
    canvas.moveTo(0, row);
    canvas.lineTo(300, row);
    // Canvas coordinates start at the drawing area's corner (24, -1), so row 200 is met at (124,
    // 199) in the window.
    const QPoint onTrail = window->pic->bounds().topLeft() + QPoint{100, row};
    // Shows that the trail was on the screen, without which finding it gone would prove nothing.
    QCOMPARE(PixelAt(window.screen(), onTrail), kRed);

    QVERIFY(ResizeOuter(*window.form, outer));
    QCOMPARE(PixelAt(window.screen(), onTrail), Face());
}

void WindowLayoutTest::captions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");

    auto row = [](const char* control, const QString& caption) {
        QTest::newRow(control) << QString::fromLatin1(control) << caption;
    };
    row("Label1", u"Vitesse (m/s)"_s);
    row("Label2", u"Inclinaison"_s);
    row("Label3", u"Altitude départ"_s);
    // The three read-outs match the bars' starting positions in trackBars_data: 15, 30 and, for
    // the altitude, 300, which reads as 0.0 m.
    row("etiqv", u"15"_s);
    row("etiqa", u"30°"_s);
    row("etiqalt", u"0.0 m"_s);
    row("Label4", u"x"_s);
    row("Label5", u"z"_s);
    row("comstart", u"Start"_s);
    row("comcls", u"Effacer"_s);
    row("BitBtn1", u"Cible?"_s);
    row("GroupBox1", u"Où ça?"_s);
    row("planet1", u"Terre"_s);
    row("planet2", u"Lune"_s);
    row("chkair", u"Air"_s);
}

void WindowLayoutTest::captions()
{
    QFETCH(QString, control);
    QFETCH(QString, caption);

    const ShownWindow window;
    const std::optional<QString> shown = CaptionOf(*window.form, control);
    QVERIFY(shown);
    QCOMPARE(*shown, caption);
}

void WindowLayoutTest::trackBars_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("tickSpacing");

    QTest::newRow("vbar") << u"vbar"_s << Qt::Horizontal << 100 << 15 << 1 << 10;
    QTest::newRow("abar") << u"abar"_s << Qt::Horizontal << 90 << 30 << 1 << 10;
    // The position equals the maximum. As the minimum is at the top, the thumb starts at the
    // bottom.
    QTest::newRow("altbar") << u"altbar"_s << Qt::Vertical << 300 << 300 << 2 << 50;
}

void WindowLayoutTest::trackBars()
{
    QFETCH(QString, control);
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, maximum);
    QFETCH(int, position);
    QFETCH(int, pageSize);
    QFETCH(int, tickSpacing);

    const ShownWindow window;
    const auto* bar = FindControl<platform::TrackBar>(*window.form, control);
    QVERIFY(bar != nullptr);
    QCOMPARE(bar->orientation(), orientation);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(bar->position(), position);
    QCOMPARE(bar->pageSize(), pageSize);
    QCOMPARE(bar->lineSize(), 1);
    QCOMPARE(bar->tickSpacing(), tickSpacing);
    QCOMPARE(bar->tickPosition(), QSlider::TicksBelow);
    // A vertical bar has its minimum at the top, which QSlider shows only when inverted.
    QCOMPARE(bar->invertedAppearance(), orientation == Qt::Vertical);
    // The style is asked with the bar itself as the widget, so the answer is the one used for this
    // bar.
    QCOMPARE(bar->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, bar),
             platform::TrackBar::kThumbLength);
    // The comparison above would hold for whatever value the constant had; this one fixes the
    // value.
    QCOMPARE(platform::TrackBar::kThumbLength, 15);
}

void WindowLayoutTest::panelTabOrder()
{
    const ShownWindow window;
    // The last stop, after "Effacer", stands in for the badge.
    const QList<QWidget*> expected{
        window->vbar,      window->abar,      window->comstart,
        window->ColorBox1, window->GroupBox1, window->BitBtn1,
        window->altbar,    window->comcls,    window->Panel1->findChild<QWidget*>(u"Image1Keys"_s)};
    QList<QWidget*> chain;
    // The focus chain is a ring through the whole window, so the walk ends on returning to vbar.
    // It also stops once one widget too many has been collected, which is enough for the
    // comparison to fail.
    QWidget* widget = window->vbar;
    do {
        // Direct children of the panel alone are kept: the chain also passes the group box's
        // buttons, which groupBoxTabOrder checks.
        if (widget->parentWidget() == window->Panel1) {
            chain.append(widget);
        }
        widget = widget->nextInFocusChain();
    } while (widget != window->vbar && chain.size() <= expected.size());
    QCOMPARE(chain, expected);
}

void WindowLayoutTest::groupBoxTabOrder()
{
    const ShownWindow window;
    const QList<QWidget*> expected{window->planet1, window->planet2, window->chkair};
    QList<QWidget*> chain;
    QWidget* widget = window->planet1;
    do {
        // The walk passes the rest of the window too; what lies outside the group box is dropped
        // before the order is compared.
        if (widget->parentWidget() == window->GroupBox1) {
            chain.append(widget);
        }
        widget = widget->nextInFocusChain();
    } while (widget != window->planet1 && chain.size() <= expected.size());
    QCOMPARE(chain, expected);
}

void WindowLayoutTest::initialSettings()
{
    const ShownWindow window;
    QVERIFY(window->planet1->isChecked());
    QVERIFY(!window->planet2->isChecked());
    QVERIFY(!window->chkair->isChecked());
    QVERIFY(window->chkair->isEnabled());
    QVERIFY(!window->cible->isVisible());
    // Timer1's handler advances a flight by one tick, so the timer has to stand still until Start
    // is pressed.
    QVERIFY(!window->Timer1->isEnabled());
    QCOMPARE(window->Timer1->interval(), 1);
    QCOMPARE(window->ColorBox1->selected(), platform::colors::clRed);
    QCOMPARE(window->ColorBox1->currentText(), u"clRed"_s);
    QVERIFY(!window->ColorBox1->isEditable());
    QCOMPARE(window->pic->cursor(), Qt::CrossCursor);
    QCOMPARE(window->Image1->cursor(), Qt::PointingHandCursor);
    QVERIFY(window->Image1->isTransparent());
    QVERIFY(window->Label4->isTransparent());
    // Label5 is opaque, unlike Label4. This is what lets it hide the rail in
    // laterLabelPaintsOverTheRail.
    QVERIFY(!window->Label5->isTransparent());
    QVERIFY(window->Panel1->isVisible());
    QVERIFY(window->comstart->isEnabled());
    QVERIFY(window->GroupBox1->isEnabled());
}

void WindowLayoutTest::screenColours_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");

    // Window coordinates at 790 x 496: vertic spans 9..23 x 2..432, horiz 24..712 x 431..444,
    // the z marker 9..21 x 421..425, the x marker 23..27 x 431..443, Panel1 679..779 x 4..468.
    QTest::newRow("vertic, left edge") << QPoint{9, 200} << kGreen;
    QTest::newRow("vertic, right edge") << QPoint{23, 200} << kGreen;
    QTest::newRow("vertic, top edge") << QPoint{15, 2} << kGreen;
    QTest::newRow("vertic, bottom edge") << QPoint{15, 432} << kGreen;
    // The rails are outlines without a fill, so a point between the edges shows the window behind.
    QTest::newRow("vertic, inside (clear brush)") << QPoint{15, 200} << Face();
    QTest::newRow("horiz, top edge") << QPoint{300, 431} << kYellow;
    QTest::newRow("horiz, bottom edge") << QPoint{300, 444} << kYellow;
    QTest::newRow("horiz, left edge") << QPoint{24, 440} << kYellow;
    QTest::newRow("horiz, inside (clear brush)") << QPoint{300, 437} << Face();
    QTest::newRow("z marker, inside") << QPoint{15, 423} << kLime;
    // A marker has a black outline one pixel wide around its fill: row 421 is its top line, row
    // 423 its middle.
    QTest::newRow("z marker, outline") << QPoint{15, 421} << kBlack;
    QTest::newRow("x marker, inside") << QPoint{25, 437} << kYellow;
    QTest::newRow("x marker, outline") << QPoint{23, 437} << kBlack;
    // Later graphic controls paint over earlier ones.
    QTest::newRow("vertic over the z marker's outline") << QPoint{9, 423} << kGreen;
    // Row 431 is both the rail's top edge and the marker's top line; the later of the two controls
    // shows.
    QTest::newRow("horiz over the x marker's outline") << QPoint{25, 431} << kYellow;
    // The panel lies above every graphic control of the window.
    QTest::newRow("horiz's top edge under Panel1") << QPoint{700, 431} << Face();
    QTest::newRow("horiz's bottom edge under Panel1") << QPoint{700, 444} << Face();
    QTest::newRow("horiz's right edge under Panel1") << QPoint{712, 400} << Face();
    // The last column before the panel, which starts at 679. It shows that the rail does reach
    // that far and is covered from there on.
    QTest::newRow("horiz's top edge just left of Panel1") << QPoint{678, 431} << kYellow;
    // Inside the target's 459..493 x 430..435 and clear of the rail's edge in row 431, so the
    // window's face shows only while the target is hidden.
    QTest::newRow("hidden target") << QPoint{470, 433} << Face();
}

void WindowLayoutTest::screenColours()
{
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);

    const ShownWindow window;
    // The points hold for this size alone, so the screen is not read before the window has it.
    QTRY_COMPARE(window->outerSize(), kDesignOuterSize);
    QCOMPARE(PixelAt(window.screen(), point), colour);
}

void WindowLayoutTest::creationOrderIsStackingOrder()
{
    const ShownWindow window;
    // The list runs from back to front. The rails come after their markers, Label5 after the
    // vertical rail and the target after the horizontal one, and the painting tests here depend on
    // that.
    const std::vector<platform::GraphicControl*> onWindow{
        window->shapehoriz, window->shapevert, window->Label4, window->pic, window->horiz,
        window->vertic,     window->Label5,    window->cible,  window->avis};
    QVERIFY(window->graphicControls() == onWindow);
    const std::vector<platform::GraphicControl*> onPanel{window->etiqv,  window->Label1,  window->etiqa,
                                                         window->Label2, window->etiqalt, window->Label3,
                                                         window->Image1};
    // The panel keeps a list of its own: stacking order counts among the controls of one parent.
    QVERIFY(window->Panel1->graphicControls() == onPanel);
}

void WindowLayoutTest::laterLabelPaintsOverTheRail()
{
    const ShownWindow window;
    QTRY_COMPARE(window->outerSize(), kDesignOuterSize);
    // A read-out this long stands on three lines and reaches over the vertical rail.
    window->Label5->setCaption(u"z: 12.3 m"_s);
    const QRect label = window->Label5->bounds();
    const int railX = window->vertic->left();
    // The label starts at x = 2 and the rail's edge is at x = 9. If the text were too narrow to
    // reach it, the checks below would say nothing about stacking.
    QVERIFY2(label.left() <= railX && label.right() >= railX, "the label does not reach the rail");

    const QImage screen = window.screen();
    // The rail goes on directly above and below the label, so the gap between is the label's
    // doing.
    QCOMPARE(PixelAt(screen, {railX, label.top() - 1}), kGreen);
    QCOMPARE(PixelAt(screen, {railX, label.bottom() + 1}), kGreen);
    // A strip one pixel wide along the rail's edge: a single green pixel in it would mean that the
    // rail shows through or over the label.
    QCOMPARE(PixelsOf(screen, {railX, label.top(), 1, label.height()}, kGreen), 0);
}

void WindowLayoutTest::labelsOverAColouredWindow()
{
    const ShownWindow window;
    QTRY_COMPARE(window->outerSize(), kDesignOuterSize);
    const QColor aqua{0, 255, 255};
    // A colour unlike the face is needed, since on the usual background a transparent label and an
    // opaque one look alike.
    window->setColor(platform::colors::clAqua);
    const QImage screen = window.screen();

    // The labels' top rows hold no ink: the transparent x label shows the window's colour there,
    // the z label its own.
    const QRect x = window->Label4->bounds();
    QCOMPARE(PixelsNotOf(screen, {x.left(), x.top(), x.width(), 1}, aqua), 0);
    const QRect z = window->Label5->bounds();
    QCOMPARE(PixelsNotOf(screen, {z.left(), z.top(), z.width(), 1}, Face()), 0);
    // The pixel just left of the opaque label has the new colour, so the label's own background
    // ends at its bounds.
    QCOMPARE(PixelAt(screen, z.topLeft() - QPoint{1, 0}), aqua);
}

void WindowLayoutTest::targetStripCoversTheRailWhenShown()
{
    const ShownWindow window;
    QTRY_COMPARE(window->outerSize(), kDesignOuterSize);
    const QRect strip = window->cible->bounds();
    // Row 431 is the rail's top edge and the strip's second row, just under its outline. The same
    // pixel is therefore yellow without the strip and fuchsia with it.
    const QPoint onRail{strip.left() + 10, window->horiz->top()};
    QCOMPARE(PixelAt(window.screen(), onRail), kYellow);

    window->cible->setVisible(true);
    QImage screen = window.screen();
    QCOMPARE(PixelAt(screen, onRail), kFuchsia);
    QCOMPARE(PixelAt(screen, strip.topLeft() + QPoint{10, 0}), kBlack);
    QCOMPARE(PixelAt(screen, strip.topLeft() + QPoint{0, 3}), kBlack);
    QCOMPARE(PixelAt(screen, strip.topLeft() + QPoint{10, 3}), kFuchsia);

    // Hiding must repaint what lay beneath: the rail's edge comes back, and below it the window's
    // face.
    window->cible->setVisible(false);
    screen = window.screen();
    QCOMPARE(PixelAt(screen, onRail), kYellow);
    QCOMPARE(PixelAt(screen, strip.topLeft() + QPoint{10, 3}), Face());
}

void WindowLayoutTest::labelsFitTheirCaptions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("lines");
    // With keepsRightEdge, edge is left plus width, otherwise left. For the speed label that is 8
    // + 14 = 22, which stays 22 for "100" as well as for "5" while the left side moves.
    QTest::addColumn<bool>("keepsRightEdge");
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("top");

    // As the window is created (setting the same caption again changes nothing).
    QTest::newRow("etiqv") << u"etiqv"_s << u"15"_s << QStringList{u"15"_s} << true << 22 << 25;
    QTest::newRow("Label1") << u"Label1"_s << u"Vitesse (m/s)"_s << QStringList{u"Vitesse (m/s)"_s} << false
                            << 21 << 7;
    QTest::newRow("etiqa") << u"etiqa"_s << u"30°"_s << QStringList{u"30°"_s} << true << 24 << 83;
    QTest::newRow("Label2") << u"Label2"_s << u"Inclinaison"_s << QStringList{u"Inclinaison"_s} << false << 28
                            << 61;
    QTest::newRow("etiqalt") << u"etiqalt"_s << u"0.0 m"_s << QStringList{u"0.0 m"_s} << false << 55 << 144;
    QTest::newRow("Label3") << u"Label3"_s << u"Altitude départ"_s << QStringList{u"Altitude"_s, u"départ"_s}
                            << false << 47 << 114;
    QTest::newRow("Label4") << u"Label4"_s << u"x"_s << QStringList{u"x"_s} << false << 291 << 451;
    QTest::newRow("Label5") << u"Label5"_s << u"z"_s << QStringList{u"z"_s} << false << 2 << 110;

    // After a change of caption.
    QTest::newRow("etiqv grows") << u"etiqv"_s << u"100"_s << QStringList{u"100"_s} << true << 22 << 25;
    QTest::newRow("etiqv shrinks") << u"etiqv"_s << u"5"_s << QStringList{u"5"_s} << true << 22 << 25;
    QTest::newRow("etiqa grows") << u"etiqa"_s << u"90°"_s << QStringList{u"90°"_s} << true << 24 << 83;
    QTest::newRow("etiqa shrinks") << u"etiqa"_s << u"0°"_s << QStringList{u"0°"_s} << true << 24 << 83;
    QTest::newRow("etiqalt grows") << u"etiqalt"_s << u"30.0 m"_s << QStringList{u"30.0 m"_s} << false << 55
                                   << 144;
    QTest::newRow("Label4 grows") << u"Label4"_s << u"x: 64.9 m"_s << QStringList{u"x: 64.9 m"_s} << false
                                  << 291 << 451;
    // The label is narrow, so the text breaks at both spaces and the longest word, "12.3", sets
    // the new width.
    QTest::newRow("Label5 wraps") << u"Label5"_s << u"z: 12.3 m"_s << QStringList{u"z:"_s, u"12.3"_s, u"m"_s}
                                  << false << 2 << 110;
}

void WindowLayoutTest::labelsFitTheirCaptions()
{
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(QStringList, lines);
    QFETCH(bool, keepsRightEdge);
    QFETCH(int, edge);
    QFETCH(int, top);

    const ShownWindow window;
    QTRY_COMPARE(window->outerSize(), kDesignOuterSize);
    auto* label = FindControl<platform::Label>(*window.form, control);
    QVERIFY(label != nullptr);
    label->setCaption(caption);

    // The line breaks are checked first, because the size expected below is worked out from these
    // lines.
    QCOMPARE(label->lines(), lines);
    const QRect bounds = label->bounds();
    QCOMPARE(bounds.size(), TextSize(*window.form, lines));
    // Left plus width is used and not QRect's right(), which is one pixel less.
    QCOMPARE(keepsRightEdge ? bounds.left() + bounds.width() : bounds.left(), edge);
    QCOMPARE(bounds.top(), top);
}

void WindowLayoutTest::shrinkingLabelLeavesNoTrace()
{
    // The screen of a window whose speed label was given its short caption straight away.
    QImage direct;
    {
        // The inner block destroys this window before the next is built, so the two never exist
        // together.
        const ShownWindow window;
        QTRY_COMPARE(window->outerSize(), kDesignOuterSize);
        window->etiqv->setCaption(u"5"_s);
        direct = window.screen();
    }

    const ShownWindow window;
    QTRY_COMPARE(window->outerSize(), kDesignOuterSize);
    platform::Label* label = window->etiqv;
    label->setCaption(u"100"_s);
    // Noted while the long caption is set, as the label's bounds change with the next caption.
    const QRect wide = OnWindow(*window.form, label->bounds());
    const QImage whileWide = window.screen();

    label->setCaption(u"5"_s);
    const QRect narrow = OnWindow(*window.form, label->bounds());
    // The label keeps its right edge, so all the space it gives up lies on its left.
    QCOMPARE(narrow.left() + narrow.width(), wide.left() + wide.width());
    const QRect uncovered{wide.left(), wide.top(), wide.width() - narrow.width(), wide.height()};
    // The long caption must have left ink in the strip given up; otherwise a label that never
    // erased anything would pass.
    QVERIFY2(whileWide.copy(uncovered) != direct.copy(uncovered), "the long caption should show there");
    // The whole of the wide area is compared, which covers the strip given up and the short
    // caption drawn anew.
    QCOMPARE(window.screen().copy(wide), direct.copy(wide));
}

void WindowLayoutTest::badgeIsTheBitmapCutToThePicture()
{
    const ShownWindow window;
    const QImage bitmap = platform::LoadResourceBitmap(u"tavrel"_s);
    // The bitmap is one column wider than the picture, so its last column is cut off and nothing
    // is scaled.
    QCOMPARE(bitmap.size(), QSize(46, 45));
    const QImage& canvas = window->Image1->canvas();
    QCOMPARE(canvas.size(), QSize(45, 45));
    // Images of different formats are not equal in Qt, so both are converted before the
    // comparison.
    QCOMPARE(canvas.convertToFormat(QImage::Format_RGB32),
             bitmap.copy(0, 0, 45, 45).convertToFormat(QImage::Format_RGB32));
    QCOMPARE(QColor(canvas.pixel(0, canvas.height() - 1)), kBadgeBackground);
}

void WindowLayoutTest::picturesDecodedAheadAreThePictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");

    QTest::newRow("the badge") << u"tavrel"_s << QSize(46, 45);
    QTest::newRow("the target's glyph, in capitals") << u"CIBLE"_s << QSize(20, 18);
    QTest::newRow("the window's icon, in mixed case") << u"MainIcon"_s << QSize(32, 32);
    // An unknown name gives an empty image, whether or not pictures are decoded ahead.
    QTest::newRow("no such picture") << u"nothing"_s << QSize(0, 0);
}

// At start the pictures are decoded ahead, on a thread of their own; the window gets the same
// pictures as when each is decoded as it is asked for.
void WindowLayoutTest::picturesDecodedAheadAreThePictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);

    // Decoded on request, before anything is decoded ahead, as the reference for the checks below.
    const QImage asked = platform::LoadResourceBitmap(name);
    QCOMPARE(asked.size(), size);
    {
        // Lives for this block alone. The lower case lookup shows that names are matched without
        // regard to case here too.
        const platform::ResourceBitmapsDecodedAhead ahead;
        QCOMPARE(platform::LoadResourceBitmap(name), asked);
        QCOMPARE(platform::LoadResourceBitmap(name.toLower()), asked);
    }
    // Asked for once more after the object is gone: ending it must not take the pictures away.
    QCOMPARE(platform::LoadResourceBitmap(name), asked);
}

void WindowLayoutTest::badgeBackgroundLetsThePanelShowThrough()
{
    const ShownWindow window;
    QTRY_COMPARE(window->outerSize(), kDesignOuterSize);
    const QImage canvas = window->Image1->canvas().convertToFormat(QImage::Format_RGB32);
    const QImage screen = window.screen();
    // The canvas counts from its own corner; adding this origin, (706, 413) at design size, gives
    // the same pixel on the screen.
    const QPoint origin = OnWindow(*window.form, window->Image1->bounds()).topLeft();

    int background = 0;
    int mismatches = 0;
    QString firstMismatch;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const QColor own = PixelAt(canvas, {x, y});
            // A pixel is see-through when its colour matches exactly; a shade that is merely close
            // is drawn as it is.
            const bool seeThrough = own == kBadgeBackground;
            background += seeThrough ? 1 : 0;
            const QColor expected = seeThrough ? Face() : own;
            const QColor shown = PixelAt(screen, origin + QPoint{x, y});
            if (shown != expected) {
                // The message keeps the first difference and the total, so a badge shifted as a
                // whole gives one readable failure.
                if (mismatches++ == 0) {
                    firstMismatch = u"at (%1, %2): %3 shown, %4 expected"_s.arg(x).arg(y).arg(
                        shown.name(), expected.name());
                }
            }
        }
    }
    // With no background, or nothing but background, one of the two cases would go untested.
    QVERIFY2(background > 0 && background < canvas.width() * canvas.height(),
             "the badge should have both background and drawing");
    QVERIFY2(mismatches == 0, qPrintable(u"%1 pixels differ, first %2"_s.arg(mismatches).arg(firstMismatch)));
}

void WindowLayoutTest::glyphWhiteIsTransparent()
{
    const ShownWindow window;
    // Both images are brought to a format with alpha, so that transparency can be read pixel by
    // pixel.
    const QImage bitmap = platform::LoadResourceBitmap(u"cible"_s).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(bitmap.size(), QSize(20, 18));
    const QImage glyph = window->BitBtn1->glyph().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(glyph.size(), bitmap.size());
    QCOMPARE(qAlpha(glyph.pixel(0, glyph.height() - 1)), 0);

    int red = 0;
    int white = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb own = bitmap.pixel(x, y);
            const QRgb shown = glyph.pixel(x, y);
            // White must become fully transparent and any other colour stay opaque and unchanged;
            // half-transparent pixels fail either way.
            if (QColor{own} == QColor{Qt::white}) {
                ++white;
                QCOMPARE(qAlpha(shown), 0);
            } else {
                red += QColor{own} == kRed ? 1 : 0;
                QCOMPARE(qAlpha(shown), 255);
                QCOMPARE(QColor(shown), QColor(own));
            }
        }
    }
    // Both kinds of pixel must occur, or the loop would have checked one of its cases on nothing.
    QVERIFY(red > 0);
    QVERIFY(white > 0);
}

void WindowLayoutTest::glyphShowsOnTheButton()
{
    const ShownWindow window;
    const QImage button = window->BitBtn1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The glyph has red pixels, as glyphWhiteIsTransparent checks, so finding some on the grabbed
    // button shows that it is drawn. Where it stands is left open.
    QVERIFY(PixelsOf(button, button.rect(), kRed) > 0);
}

void WindowLayoutTest::creationHandlerSetsUpTheFlight()
{
    const ShownWindow window;
    QCOMPARE(Flight.g, flight::kEarthGravity);
    QCOMPARE(Flight.dt, flight::kTick);
    QCOMPARE(Flight.kair, 0.0F);
    // Speed and angle are still zero although the bars stand at 15 and 30: creating the window
    // does not copy the settings into the flight.
    QCOMPARE(Flight.vitesse, 0.0F);
    QCOMPARE(Flight.angle, 0.0F);
    QCOMPARE(Flight.alt, 0.0F);
    QCOMPARE(window->pic->canvas().penColor(), platform::colors::clRed);
}

void WindowLayoutTest::globalPointsAtTheWindow()
{
    const ShownWindow window;
    // The global has to name the window just built and not one that an earlier test has destroyed.
    QCOMPARE(Form1, window.form.get());
}

void WindowLayoutTest::scaleToFontScalesEveryPlace_data()
{
    // The factor is the text height over 13. At 16, the button's top 289 becomes 355.7, so 356,
    // and its width 73 becomes 89.8, so 90; at 13 nothing changes.
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<QRect>("panel");
    QTest::addColumn<QRect>("button");
    QTest::addColumn<QRect>("shape");
    QTest::addColumn<QRect>("label");

    // Placed as Panel1, comstart, shapevert and etiqalt are at design time.
    QTest::newRow("96 dpi") << 11 << 13 << QRect{677, 4, 101, 465} << QRect{16, 289, 73, 28}
                            << QRect{9, 405, 13, 5} << QRect{55, 144, 26, 13};
    QTest::newRow("twice the text height") << 23 << 26 << QRect{1354, 8, 202, 930} << QRect{32, 578, 146, 56}
                                           << QRect{18, 810, 26, 10} << QRect{110, 288, 52, 26};
    // 120 dpi: each figure times 16/13, halves away from zero.
    QTest::newRow("120 dpi") << 14 << 16 << QRect{833, 5, 124, 572} << QRect{20, 356, 90, 34}
                             << QRect{11, 498, 16, 6} << QRect{68, 177, 32, 16};
}

void WindowLayoutTest::scaleToFontScalesEveryPlace()
{
    QFETCH(int, pixelSize);
    QFETCH(int, textHeight);
    QFETCH(QRect, panel);
    QFETCH(QRect, button);
    QFETCH(QRect, shape);
    QFETCH(QRect, label);

    // A plain form is used, so the font and the starting places are the test's own and no creation
    // handler has moved anything.
    platform::Form form{kDesignOuterSize};
    QFont font = form.font();
    font.setPixelSize(pixelSize);
    form.setFont(font);
    // Scaling goes by the text height, not the pixel size: 23 pixels give 26 and 14 give 16. A
    // font measuring otherwise fails here, before the places do.
    QCOMPARE(QFontMetrics(form.font()).height(), textHeight);

    // Between them the four controls cover widgets and painted controls, on the form and on the
    // panel, so scaling has to reach both kinds at both levels.
    auto* panel1 = new platform::Panel{&form};
    panel1->setGeometry(677, 4, 101, 465);
    auto* comstart = new QPushButton{u"Start"_s, panel1};
    comstart->setGeometry(16, 289, 73, 28);
    auto* shapevert = new platform::Shape{&form};
    shapevert->setBounds({9, 405, 13, 5});
    auto* etiqalt = new platform::Label{panel1};
    etiqalt->setBounds({55, 144, 26, 13});

    // Called once the controls are in place, since it scales what the form holds at that moment.
    form.scaleToFont();
    QCOMPARE(panel1->geometry(), panel);
    QCOMPARE(comstart->geometry(), button);
    QCOMPARE(shapevert->bounds(), shape);
    QCOMPARE(etiqalt->bounds(), label);
}

void WindowLayoutTest::scaleToFontScalesTheWindow()
{
    // The window's own size belongs to the layout too: at twice the text height it is twice as
    // large, so that the scaled panel still fits in it.
    platform::Form form{kDesignOuterSize};
    QFont font = form.font();
    font.setPixelSize(23);
    form.setFont(font);
    QCOMPARE(QFontMetrics(form.font()).height(), 2 * kLineHeight);
    // Scaled before the form is shown, so it appears at its final size.
    form.scaleToFont();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The doubled size, 1580 x 992, still fits the 1600 x 1200 screen, so the limit to the desktop
    // does not come into play.
    QTRY_COMPARE(form.outerSize(), kDesignOuterSize * 2);
}

// Set BALISTROPHE_SCREENSHOT to a file name to get a picture of the window as it first appears.
void WindowLayoutTest::saveScreenshotWhenAsked()
{
    const QString path = qEnvironmentVariable("BALISTROPHE_SCREENSHOT");
    if (path.isEmpty()) {
        // Skipping keeps an ordinary run from writing files and shows in the log that no picture
        // was made.
        QSKIP("BALISTROPHE_SCREENSHOT is not set");
    }
    const ShownWindow window;
    QTRY_COMPARE(window->outerSize(), kDesignOuterSize);
    // The format is named, so the file name needs no particular ending. A save that fails reports
    // the path.
    QVERIFY2(window.screen().save(path, "PNG"), qPrintable(path));
}

QTEST_MAIN(WindowLayoutTest)

#include "test_window_layout.moc"
