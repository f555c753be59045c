// The control panel's parameter controls on the shown main window, driven by keys and mouse
// clicks: the three track bars and their value labels, the planet group and the air check box,
// and the trail colour chosen in the colour list.

#include "platform/controls/canvas.h"
#include "platform/controls/color_box.h"
#include "platform/controls/label.h"
#include "platform/controls/paint_box.h"
#include "platform/controls/panel.h"
#include "platform/controls/track_bar.h"
#include "platform/painting/color.h"
#include "platform/system/timer.h"
#include "platform/text/locale_settings.h"
#include "support/color_printing.h"
#include "support/offscreen_notices.h"
#include "support/offscreen_platform.h"
#include "support/track_bar_parts.h"
#include "support/window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QList>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <vector>

using platform::Color;
using namespace platform::colors;

namespace {

// The enumerators' order matters: verifyLabelPlace turns a Bar into a number to index kLabelTop,
// so Speed must stay 0, Elevation 1 and Altitude 2.
enum class Bar { Speed, Elevation, Altitude };

// Where the mouse acts on a bar: "past" is towards the right of a horizontal bar or the bottom of
// a vertical one, "before" the other way.
enum class Gesture { ClickPastThumb, ClickBeforeThumb, DragPastEnd, DragBeforeStart };

// Who is told that the user's locale settings changed.
enum class Announcement { None, ToTheWindow, ToTheApplication };

// Value labels in panel coordinates at their design places: the right-aligned ones keep their
// right edge, the altitude label its left edge.
constexpr int kSpeedLabelRight = 10 + 12;
// The sum, 24, is the edge that stays put when the caption changes: a wider text moves the label's
// left side instead. verifyLabelPlace checks left plus width against it.
constexpr int kElevationLabelRight = 8 + 16;
// Here the left side is the fixed one, so "30.0 m" may reach further right than "0.0 m" without
// the label starting anywhere else.
constexpr int kAltitudeLabelLeft = 55;
// Indexed by the numeric value of Bar: 25 for the speed label, 83 for the elevation label, 144 for
// the altitude label.
constexpr int kLabelTop[] = {25, 83, 144};
constexpr int kTextHeight = 13;

// A value no handler ever stores, to see whether one ran.
constexpr float kSentinel = -123.25F;

// The switch has no default, so a compiler can warn when a new enumerator is not handled. Altitude
// leaves the switch and takes the last return, which gives every path a value; an enumerator added
// without a case would end up there too.
platform::TrackBar& barOf(TForm1& form, Bar bar)
{
    switch (bar) {
    case Bar::Speed:
        return *form.vbar;
    case Bar::Elevation:
        return *form.abar;
    case Bar::Altitude:
        break;
    }
    return *form.altbar;
}

// The counterpart of barOf, with the same fall through to the altitude control. The two must
// agree, since the tests move a bar through one and read its caption through the other.
platform::Label& labelOf(TForm1& form, Bar bar)
{
    switch (bar) {
    case Bar::Speed:
        return *form.etiqv;
    case Bar::Elevation:
        return *form.etiqa;
    case Bar::Altitude:
        break;
    }
    return *form.etiqalt;
}

// The flight variable a bar's handler writes.
float& valueOf(Bar bar)
{
    // The result is a reference into the shared Flight, not a copy: dragEndRunsTheHandlerOnceMore
    // assigns the sentinel through it, and the other tests read what the handler stored.
    switch (bar) {
    case Bar::Speed:
        return Flight.vitesse;
    case Bar::Elevation:
        return Flight.angle;
    case Bar::Altitude:
        break;
    }
    return Flight.alt;
}

// Asks Qt for the separator independently of the platform layer, so a caption can be checked
// against something other than the code that formats it.
QChar localeSeparator()
{
    // Qt hands the separator over as a string, which may be empty or longer than one character.
    // The first character is taken, and a point stands in when there is none.
    const QString decimalPoint = QLocale::system().decimalPoint();
    return decimalPoint.isEmpty() ? QChar{u'.'} : decimalPoint.front();
}

// A caption written with a point, as the user's locale shows it.
QString inLocale(QString caption)
{
    // The parameter is the function's own copy, so the replacement leaves the test data alone.
    // With a comma, "12.5 m" becomes "12,5 m"; a caption without a point, such as "30°", comes
    // back unchanged.
    return caption.replace(u'.', localeSeparator());
}

using test_support::ThumbRect;

// Turns a gesture into mouse events at places worked out from the thumb's present position, so the
// same gesture serves bars of either orientation and any starting value. Clicks aim at the groove,
// drags grip the thumb itself.
void actOn(platform::TrackBar& bar, Gesture gesture)
{
    // Measured before any event is sent, because the thumb moves as soon as the bar reacts.
    const QRect thumb = ThumbRect(bar);
    const bool horizontal = bar.orientation() == Qt::Horizontal;
    const bool past = gesture == Gesture::ClickPastThumb || gesture == Gesture::DragPastEnd;
    if (gesture == Gesture::DragPastEnd || gesture == Gesture::DragBeforeStart) {
        const QPoint grip = thumb.center();
        // The drag is meant to overshoot: the bar holds the value at its end, so the rows can
        // expect exactly 0 or the maximum without knowing how many pixels a step takes.
        const int reach = past ? 200 : -200;
        const QPoint end = grip + (horizontal ? QPoint{reach, 0} : QPoint{0, reach});
        // The press has to land on the thumb to take hold of it, the move carries it along, and
        // the release at the same end point finishes the drag without a further jump.
        QTest::mousePress(&bar, Qt::LeftButton, {}, grip);
        QTest::mouseMove(&bar, end);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, end);
        return;
    }
    // For a click only one coordinate is changed below; the other stays on the thumb's centre
    // line, which keeps the click on the groove.
    QPoint click = thumb.center();
    if (horizontal) {
        // Halfway between the thumb and the bar's end: with the thumb's right edge at 60 on a bar
        // 200 wide, the click falls at 130; with its left edge at 40, a click before it falls at
        // 20. The thumb must not already rest at the end aimed for, or no groove is left to click.
        click.setX(past ? (thumb.right() + bar.width()) / 2 : thumb.left() / 2);
    } else {
        click.setY(past ? (thumb.bottom() + bar.height()) / 2 : thumb.top() / 2);
    }
    QTest::mouseClick(&bar, Qt::LeftButton, {}, click);
}

// Only collects the key clicks, in the order given. Nothing is sent until a test calls simulate on
// the list with a widget, which is why such lists can sit in data tables built before the keys are
// needed.
QTestEventList keys(std::initializer_list<Qt::Key> list)
{
    QTestEventList events;
    for (const Qt::Key key : list) {
        events.addKeyClick(key);
    }
    return events;
}

// Gives the same kind of list as keys, for counts too long to write out. Zero times gives an empty
// list, which sends nothing.
QTestEventList repeated(Qt::Key key, int times)
{
    QTestEventList events;
    for (int i = 0; i < times; ++i) {
        events.addKeyClick(key);
    }
    return events;
}

// Adds a press and release for each character, as a user searching a list by name would type them.
// The text is read as Latin-1, so it should hold no other characters.
QTestEventList typing(const char* text)
{
    QTestEventList events;
    events.addKeyClicks(QString::fromLatin1(text));
    return events;
}

// Opens the colour list with a click on the box and clicks the entry at `row`; false when the
// list did not open.
bool chooseWithTheMouse(platform::ColorBox& box, int row)
{
    // A combo box opens its list on the press, but the popup may take a few turns of the event
    // loop to show, hence the wait below before anything is aimed at it.
    QTest::mouseClick(&box, Qt::LeftButton);
    QAbstractItemView& list = *box.view();
    if (!QTest::qWaitFor([&list] { return list.isVisible(); })) {
        return false;
    }
    const QModelIndex index = box.model()->index(row, 0);
    // The entry must be scrolled into view first: visualRect gives its place for the current
    // scroll position, so for a row further down, such as 49, the centre would otherwise lie
    // outside the viewport.
    list.scrollTo(index);
    const QPoint centre = list.visualRect(index).center();
    // The pointer comes from elsewhere, as a hand would bring it: a move to where it already is
    // reports nothing and the list would not follow it.
    QTest::mouseMove(list.viewport(), list.viewport()->rect().topLeft());
    // This second move makes the list follow the pointer to the wanted entry before the click
    // picks it.
    QTest::mouseMove(list.viewport(), centre);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
    // True says that the click was sent, not that the entry was taken. Callers check the box or
    // the pen themselves.
    return true;
}

// The pixel of a drawing-area point (column, row) on the window.
QColor pixelOfPoint(const QImage& screen, const TForm1& form, QPoint point)
{
    // The window image has its origin at the form's corner, so the drawing area's offset is added:
    // with the area at left 100 and top 20, the point (5, 7) is read at (105, 27). This needs an
    // image with one pixel to each unit of the form's coordinates.
    return QColor{screen.pixel(form.pic->left() + point.x(), form.pic->top() + point.y())};
}

}  // namespace

// Registers the types so that addColumn and QFETCH can carry them in a data table. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace above.
Q_DECLARE_METATYPE(Bar)
Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(Announcement)
Q_DECLARE_METATYPE(platform::Color)

class ParameterControlsTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls initMain before it creates the application object, the last moment at which
    // the platform plugin can still be chosen. In initTestCase it would be too late.
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private:
    // Owned by the running test: init creates it and cleanup destroys it, for each data row as
    // well, so no row sees the positions or captions left by the one before.
    std::unique_ptr<ShownWindow> window_;
    QPalette originalPalette_;

    // Usable only between init and cleanup, while window_ holds a window. The method is const but
    // the form is not: constness stops at the pointer, which lets const helpers press its buttons.
    [[nodiscard]] TForm1& form() const { return *window_->form; }

    // Checks the label against its current caption, so it can follow any change of text. A failing
    // QCOMPARE returns from this helper only; the calling test is marked as failed but runs on.
    void verifyLabelPlace(Bar bar) const
    {
        const platform::Label& label = labelOf(form(), bar);
        QCOMPARE(label.top(), kLabelTop[static_cast<int>(bar)]);
        QCOMPARE(label.height(), kTextHeight);
        // The expected width is measured with the panel's font, not written as a number, so the
        // check holds whatever font the machine supplies.
        QCOMPARE(label.width(), QFontMetrics{form().Panel1->font()}.horizontalAdvance(label.caption()));
        switch (bar) {
        case Bar::Speed:
            // The right edge must stay at 22 for "0", "15" and "100" alike, so the left side has
            // to move by the difference in text width.
            QCOMPARE(label.left() + label.width(), kSpeedLabelRight);
            break;
        case Bar::Elevation:
            QCOMPARE(label.left() + label.width(), kElevationLabelRight);
            break;
        case Bar::Altitude:
            QCOMPARE(label.left(), kAltitudeLabelLeft);
            break;
        }
    }

    // The system tells the application, which passes the news on to its windows.
    void announceLocaleChange(Announcement announcement) const
    {
        // One event on the stack is enough for either route, because sendEvent delivers it before
        // returning and does not take ownership. postEvent would need one made with new.
        QEvent event{QEvent::LocaleChange};
        switch (announcement) {
        case Announcement::None:
            break;
        case Announcement::ToTheWindow:
            QCoreApplication::sendEvent(&form(), &event);
            break;
        case Announcement::ToTheApplication:
            QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
            // Lets anything posted while the application passed the news on arrive before the test
            // presses its next key.
            QCoreApplication::processEvents();
            break;
        }
    }

    // Presses Start, then takes the ticks over from the timer.
    void startFlightWithManualTicks() const
    {
        // Leaves the form in flight with its timer stopped, so the flight advances only when a
        // test calls Timer1Timer and the number of ticks does not depend on the machine's speed.
        QTest::mouseClick(form().comstart, Qt::LeftButton);
        QVERIFY(form().Timer1->isEnabled());
        form().Timer1->setEnabled(false);
        // A disabled Start button and a disabled planet group are the form's signs that a flight
        // is under way; checking them here keeps the later steps from testing a form at rest by
        // mistake.
        QVERIFY(!form().comstart->isEnabled());
        QVERIFY(!form().GroupBox1->isEnabled());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Typing a name is one search however slowly a loaded machine delivers the keys.
        QApplication::setKeyboardInputInterval(60'000);
        // Kept for cleanup to put back, because systemColourIsTheDesktopsAtDrawingTime replaces
        // the palette of the whole application, which outlives the window of any one test.
        originalPalette_ = QApplication::palette();
        test_support::DropOffscreenPopupNotices();
    }

    // Undoes the drop made in initTestCase once the last test has run.
    void cleanupTestCase() { test_support::KeepOffscreenPopupNotices(); }

    // Qt Test calls this before each test function and each data row, so every one starts from the
    // design positions: speed 15, elevation 30, altitude bar at 300.
    void init() { window_ = std::make_unique<ShownWindow>(); }

    void cleanup()
    {
        // The window goes first, so that it does not react to the palette and the locale settings
        // being put back below.
        window_.reset();
        QApplication::setPalette(originalPalette_);
        platform::SetDecimalPointReader(nullptr);
        // Has to follow the reset of the reader: reading first would store the separator supplied
        // by the test's own reader and pass it on to the next test.
        platform::ReadLocaleSettings();
    }

    void startsWithTheDesignCaptionsAndNoHandlerRun()
    {
        QCOMPARE(form().etiqv->caption(), QStringLiteral("15"));
        QCOMPARE(form().etiqa->caption(), QStringLiteral("30°"));
        // The design caption, with a point whatever the locale, until the bar first moves.
        QCOMPARE(form().etiqalt->caption(), QStringLiteral("0.0 m"));
        for (const Bar bar : {Bar::Speed, Bar::Elevation, Bar::Altitude}) {
            verifyLabelPlace(bar);
        }
        QCOMPARE(form().vbar->position(), 15);
        QCOMPARE(form().abar->position(), 30);
        // 300 is the bottom of the bar and stands for 0 m. The scale runs downwards, ten positions
        // to a metre, so the altitude is (300 - position) / 10.
        QCOMPARE(form().altbar->position(), 300);
        // The bars' handlers have not run: the zeroed flight keeps its launch settings.
        QCOMPARE_EQ(Flight.vitesse, 0.0F);
        QCOMPARE_EQ(Flight.angle, 0.0F);
        QCOMPARE_EQ(Flight.alt, 0.0F);
        QCOMPARE_EQ(Flight.g, flight::kEarthGravity);
        QCOMPARE_EQ(Flight.kair, 0.0F);
        QVERIFY(form().planet1->isChecked());
        QVERIFY(!form().planet2->isChecked());
        QVERIFY(!form().chkair->isChecked());
        QVERIFY(form().chkair->isEnabled());
        // The pen and the colour list are separate states that must start out equal; from then on
        // the list's handler carries the user's choice over to the pen.
        QCOMPARE(form().pic->canvas().penColor(), clRed);
        QCOMPARE(form().ColorBox1->selected(), clRed);
    }

    void altitudeBarKeys_data()
    {
        // Rows give the keys, the resulting position and both forms of the altitude. Position and
        // altitude run in opposite directions: 0 is 30.0 m, 298 is 0.2 m and 300 is 0.0 m.
        QTest::addColumn<QTestEventList>("input");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");  // with a point for the decimal separator
        QTest::addColumn<float>("alt");

        // The minimum is at the top: Up and PageUp raise the launch point.
        QTest::newRow("Home: the top") << keys({Qt::Key_Home}) << 0 << "30.0 m" << 30.0F;
        // Ends where the bar began, but the handler has run on the way, so 0.0 is expected in the
        // flight instead of the sentinel, and the caption follows the locale.
        QTest::newRow("Home, End: back to the bottom")
            << keys({Qt::Key_Home, Qt::Key_End}) << 300 << "0.0 m" << 0.0F;
        // PageUp moves two positions and Up one: 62 times 2 plus 1 is 125, and 300 - 125 leaves
        // the bar at 175, which is 12.5 m.
        QTestEventList toTheMiddle = repeated(Qt::Key_PageUp, 62);
        toTheMiddle.addKeyClick(Qt::Key_Up);
        QTest::newRow("62 PageUp and Up: 175") << toTheMiddle << 175 << "12.5 m" << 12.5F;
        QTest::newRow("Up from the bottom") << keys({Qt::Key_Up}) << 299 << "0.1 m" << 0.1F;
        QTest::newRow("PageUp from the bottom") << keys({Qt::Key_PageUp}) << 298 << "0.2 m" << 0.2F;
        QTest::newRow("Home, Down") << keys({Qt::Key_Home, Qt::Key_Down}) << 1 << "29.9 m" << 29.9F;
        QTest::newRow("Home, PageDown") << keys({Qt::Key_Home, Qt::Key_PageDown}) << 2 << "29.8 m" << 29.8F;
        // The second key finds the bar already at its minimum and changes nothing, so the result
        // is that of Home alone.
        QTest::newRow("Home, Up at the top") << keys({Qt::Key_Home, Qt::Key_Up}) << 0 << "30.0 m" << 30.0F;
        QTest::newRow("Up, Down") << keys({Qt::Key_Up, Qt::Key_Down}) << 300 << "0.0 m" << 0.0F;
        // Nothing moves, so no handler runs: the design caption and the flight stay.
        QTest::newRow("Down at the bottom") << keys({Qt::Key_Down}) << 300 << "" << kSentinel;
        // These rows expect the sentinel set by the test to survive, which shows that a key
        // without effect does not reach the handler.
        QTest::newRow("PageDown at the bottom") << keys({Qt::Key_PageDown}) << 300 << "" << kSentinel;
        QTest::newRow("End at the bottom") << keys({Qt::Key_End}) << 300 << "" << kSentinel;
    }

    void altitudeBarKeys()
    {
        QFETCH(QTestEventList, input);
        QFETCH(int, position);
        QFETCH(QString, caption);
        QFETCH(float, alt);

        // Written before the keys are sent, so that a handler that stores 0 can be told from one
        // that did not run. Flight.alt starts at 0 and would hide the difference.
        Flight.alt = kSentinel;
        input.simulate(form().altbar);

        QCOMPARE(form().altbar->position(), position);
        QCOMPARE_EQ(Flight.alt, alt);
        // A row without a caption expects the design text, which keeps its point in any locale and
        // so must not go through inLocale.
        QCOMPARE(form().etiqalt->caption(), caption.isEmpty() ? QStringLiteral("0.0 m") : inLocale(caption));
        verifyLabelPlace(Bar::Altitude);
    }

    void speedAndElevationBarKeys_data()
    {
        QTest::addColumn<Bar>("bar");
        QTest::addColumn<QTestEventList>("input");
        QTest::addColumn<int>("position");
        // Qt Test turns a string literal streamed into a QString column into a QString, so the
        // rows can give plain text, the degree sign included.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<float>("value");

        const Bar speed = Bar::Speed;
        QTest::newRow("speed Right") << speed << keys({Qt::Key_Right}) << 16 << "16" << 16.0F;
        QTest::newRow("speed Left") << speed << keys({Qt::Key_Left}) << 14 << "14" << 14.0F;
        QTest::newRow("speed Up") << speed << keys({Qt::Key_Up}) << 16 << "16" << 16.0F;
        // On this bar a page is a single step, as is an arrow key. PageDown lowers the value and
        // Up raises it, though the bar lies flat.
        QTest::newRow("speed PageDown") << speed << keys({Qt::Key_PageDown}) << 14 << "14" << 14.0F;
        QTest::newRow("speed End: grows to the left")
            << speed << keys({Qt::Key_End}) << 100 << "100" << 100.0F;
        QTest::newRow("speed Home") << speed << keys({Qt::Key_Home}) << 0 << "0" << 0.0F;
        // Right at the maximum must leave 100 in place, neither passing the end nor wrapping round
        // to 0.
        QTest::newRow("speed End, Right")
            << speed << keys({Qt::Key_End, Qt::Key_Right}) << 100 << "100" << 100.0F;
        // Crosses the full range in both directions before stepping back, so the value has to come
        // from the last position and not from a sum of steps.
        QTest::newRow("speed Home, End, Left")
            << speed << keys({Qt::Key_Home, Qt::Key_End, Qt::Key_Left}) << 99 << "99" << 99.0F;
        QTest::newRow("speed Right, Left: back to 15")
            << speed << keys({Qt::Key_Right, Qt::Key_Left}) << 15 << "15" << 15.0F;

        const Bar elevation = Bar::Elevation;
        QTest::newRow("elevation Right") << elevation << keys({Qt::Key_Right}) << 31 << "31°" << 31.0F;
        QTest::newRow("elevation Left") << elevation << keys({Qt::Key_Left}) << 29 << "29°" << 29.0F;
        QTest::newRow("elevation End") << elevation << keys({Qt::Key_End}) << 90 << "90°" << 90.0F;
        QTest::newRow("elevation Home") << elevation << keys({Qt::Key_Home}) << 0 << "0°" << 0.0F;
        QTest::newRow("elevation PageUp") << elevation << keys({Qt::Key_PageUp}) << 31 << "31°" << 31.0F;
        QTest::newRow("elevation Home, Right")
            << elevation << keys({Qt::Key_Home, Qt::Key_Right}) << 1 << "1°" << 1.0F;
    }

    void speedAndElevationBarKeys()
    {
        QFETCH(Bar, bar);
        QFETCH(QTestEventList, input);
        QFETCH(int, position);
        QFETCH(QString, caption);
        QFETCH(float, value);

        input.simulate(&barOf(form(), bar));

        // Position, stored value and caption are checked apart because the handler derives the
        // last two from the first; any one of them could be left behind.
        QCOMPARE(barOf(form(), bar).position(), position);
        QCOMPARE_EQ(valueOf(bar), value);
        QCOMPARE(labelOf(form(), bar).caption(), caption);
        verifyLabelPlace(bar);
    }

    void barsWithTheMouse_data()
    {
        QTest::addColumn<Bar>("bar");
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("caption");  // with a point for the decimal separator
        QTest::addColumn<float>("value");

        const Bar speed = Bar::Speed;
        // A click on the groove moves by one page and does not jump to the pointer: from 15 to 16,
        // though the click falls halfway to the bar's end.
        QTest::newRow("speed, click right of the thumb")
            << speed << Gesture::ClickPastThumb << 16 << "16" << 16.0F;
        QTest::newRow("speed, click left of the thumb")
            << speed << Gesture::ClickBeforeThumb << 14 << "14" << 14.0F;
        QTest::newRow("speed, drag to the right end")
            << speed << Gesture::DragPastEnd << 100 << "100" << 100.0F;
        QTest::newRow("speed, drag to the left end") << speed << Gesture::DragBeforeStart << 0 << "0" << 0.0F;

        const Bar elevation = Bar::Elevation;
        QTest::newRow("elevation, click right of the thumb")
            << elevation << Gesture::ClickPastThumb << 31 << "31°" << 31.0F;
        QTest::newRow("elevation, drag to the right end")
            << elevation << Gesture::DragPastEnd << 90 << "90°" << 90.0F;
        QTest::newRow("elevation, drag to the left end")
            << elevation << Gesture::DragBeforeStart << 0 << "0°" << 0.0F;

        const Bar altitude = Bar::Altitude;
        // The page here is two positions, from 300 to 298. The altitude thumb starts at the bottom
        // of its bar, so only gestures towards the top have room to move it.
        QTest::newRow("altitude, click above the thumb")
            << altitude << Gesture::ClickBeforeThumb << 298 << "0.2 m" << 0.2F;
        QTest::newRow("altitude, drag to the top")
            << altitude << Gesture::DragBeforeStart << 0 << "30.0 m" << 30.0F;
    }

    void barsWithTheMouse()
    {
        QFETCH(Bar, bar);
        QFETCH(Gesture, gesture);
        QFETCH(int, position);
        QFETCH(QString, caption);
        QFETCH(float, value);

        actOn(barOf(form(), bar), gesture);

        QCOMPARE(barOf(form(), bar).position(), position);
        QCOMPARE_EQ(valueOf(bar), value);
        // inLocale changes only captions that hold a point, so the speed and elevation rows pass
        // through it untouched and need no case of their own.
        QCOMPARE(labelOf(form(), bar).caption(), inLocale(caption));
        verifyLabelPlace(bar);
    }

    // The rows with reach 0 press and release the thumb without moving it. The value stays what it
    // was, yet the handler is still expected to store it and write the caption.
    void dragEndRunsTheHandlerOnceMore_data()
    {
        QTest::addColumn<Bar>("bar");
        QTest::addColumn<int>("reach");  // along the bar from the thumb, in pixels
        QTest::addColumn<QString>("caption");
        QTest::addColumn<float>("value");

        QTest::newRow("speed, taken and let go") << Bar::Speed << 0 << "15" << 15.0F;
        QTest::newRow("speed, dragged to the right end") << Bar::Speed << 200 << "100" << 100.0F;
        QTest::newRow("elevation, taken and let go") << Bar::Elevation << 0 << "30°" << 30.0F;
        QTest::newRow("elevation, dragged to the left end") << Bar::Elevation << -200 << "0°" << 0.0F;
        QTest::newRow("altitude, taken and let go") << Bar::Altitude << 0 << "0.0 m" << 0.0F;
        QTest::newRow("altitude, dragged to the top") << Bar::Altitude << -200 << "30.0 m" << 30.0F;
    }

    void dragEndRunsTheHandlerOnceMore()
    {
        QFETCH(Bar, bar);
        QFETCH(int, reach);
        QFETCH(QString, caption);
        QFETCH(float, value);

        platform::TrackBar& trackBar = barOf(form(), bar);
        const QPoint grip = ThumbRect(trackBar).center();
        const QPoint end =
            grip + (trackBar.orientation() == Qt::Horizontal ? QPoint{reach, 0} : QPoint{0, reach});
        QTest::mousePress(&trackBar, Qt::LeftButton, {}, grip);
        // Confirms that the press took hold of the thumb. On the groove it would have paged the
        // bar, and the release would then test something else.
        QVERIFY(trackBar.isSliderDown());
        // Without the move, the rows with reach 0 hold a press and a release only, so a position
        // change cannot be what ran the handler.
        if (reach != 0) {
            QTest::mouseMove(&trackBar, end);
        }
        // Read after the move and compared again after the release, to show that letting go runs
        // the handler without shifting the bar.
        const int position = trackBar.position();
        // Whatever the moves did is overwritten; only the release can put it back.
        valueOf(bar) = kSentinel;
        // The caption is spoilt along with the value, since the handler must restore both. A
        // release that updated only the flight would leave the question mark on the label.
        labelOf(form(), bar).setCaption(QStringLiteral("?"));
        QTest::mouseRelease(&trackBar, Qt::LeftButton, {}, end);

        QCOMPARE(trackBar.position(), position);
        QCOMPARE_EQ(valueOf(bar), value);
        QCOMPARE(labelOf(form(), bar).caption(), inLocale(caption));
        verifyLabelPlace(bar);
    }

    void commaLocaleKeepsTheDesignAltitudeCaptionUntilTheBarMoves()
    {
        // With a point as separator, the design caption and the handler's caption would read the
        // same and the test could not tell them apart, so it is skipped.
        if (localeSeparator() != u',') {
            QSKIP("needs a locale whose decimal separator is a comma (the LC_ALL=fr_FR.UTF-8 run)");
        }
        QCOMPARE(platform::DecimalSeparator(), QChar{u','});
        QCOMPARE(form().etiqalt->caption(), QStringLiteral("0.0 m"));
        // The other bars leave the altitude label alone.
        QTest::keyClick(form().vbar, Qt::Key_End);
        QTest::keyClick(form().abar, Qt::Key_Home);
        QCOMPARE(form().etiqalt->caption(), QStringLiteral("0.0 m"));

        QTest::keyClick(form().altbar, Qt::Key_Up);
        QCOMPARE(form().etiqalt->caption(), QStringLiteral("0,1 m"));
        // The bar is back at 300, where it began, but the caption now has a comma: it was written
        // by the handler and is no longer the design text.
        QTest::keyClick(form().altbar, Qt::Key_Down);
        QCOMPARE(form().etiqalt->caption(), QStringLiteral("0,0 m"));
        QCOMPARE_EQ(Flight.alt, 0.0F);
        verifyLabelPlace(Bar::Altitude);
    }

    void localeChange_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<Announcement>("announcement");
        QTest::addColumn<QString>("caption");  // after Up from the bottom; empty: the locale's own

        const Announcement window = Announcement::ToTheWindow;
        QTest::newRow("a comma") << "," << window << "0,1 m";
        // Only the first character of the setting counts, so a doubled comma shows up once in the
        // caption.
        QTest::newRow("a longer separator") << ",," << window << "0,1 m";
        QTest::newRow("a point") << "." << window << "0.1 m";
        QTest::newRow("an unreadable setting") << "" << window << "0.1 m";
        QTest::newRow("the Arabic separator")
            << QStringLiteral("\u066B") << window << QStringLiteral("0\u066B1 m");
        QTest::newRow("a comma, announced to the application")
            << "," << Announcement::ToTheApplication << "0,1 m";
        // With no event sent, the new setting is not picked up, and the caption is expected with
        // the separator in force when the test began.
        QTest::newRow("a comma, not announced") << "," << Announcement::None << "";
    }

    void localeChange()
    {
        QFETCH(QString, setting);
        QFETCH(Announcement, announcement);
        QFETCH(QString, caption);

        // The lambda holds its own copy of the setting, since the reader stays installed beyond
        // this statement. Installing it does not change captions by itself; the announcement makes
        // the program read it.
        platform::SetDecimalPointReader([setting] { return setting; });
        announceLocaleChange(announcement);
        QTest::keyClick(form().altbar, Qt::Key_Up);
        QCOMPARE(form().etiqalt->caption(), caption.isEmpty() ? inLocale(QStringLiteral("0.1 m")) : caption);
        verifyLabelPlace(Bar::Altitude);

        // Back to the user's own setting once the system announces it again.
        platform::SetDecimalPointReader(nullptr);
        // The same two steps in reverse: the reader is removed first, then the event makes the
        // program read again. The Down key returns the bar to 300 and has the caption written
        // afresh.
        announceLocaleChange(Announcement::ToTheWindow);
        QTest::keyClick(form().altbar, Qt::Key_Down);
        QCOMPARE(form().etiqalt->caption(), inLocale(QStringLiteral("0.0 m")));
    }

    void planetChoice_data()
    {
        QTest::addColumn<bool>("airChecked");
        QTest::addColumn<QList<int>>("planets");  // clicked in turn: 1 "Terre", 2 "Lune"
        QTest::addColumn<bool>("airEnabled");
        QTest::addColumn<float>("g");
        QTest::addColumn<float>("kair");

        using flight::kAirDrag, flight::kEarthGravity, flight::kMoonGravity;
        // On the Moon the drag is 0 even with the box still ticked, so the expected kair depends
        // on the planet as well as on the mark.
        QTest::newRow("Lune with Air") << true << QList<int>{2} << false << kMoonGravity << 0.0F;
        QTest::newRow("Lune without Air") << false << QList<int>{2} << false << kMoonGravity << 0.0F;
        // Coming back to the Earth must bring the drag back from the mark that was kept, without a
        // new click on the box.
        QTest::newRow("Lune, Terre with Air")
            << true << QList<int>{2, 1} << true << kEarthGravity << kAirDrag;
        QTest::newRow("Lune, Terre without Air")
            << false << QList<int>{2, 1} << true << kEarthGravity << 0.0F;
        QTest::newRow("Lune, Terre, Lune with Air")
            << true << QList<int>{2, 1, 2} << false << kMoonGravity << 0.0F;
    }

    void planetChoice()
    {
        QFETCH(bool, airChecked);
        QFETCH(QList<int>, planets);
        QFETCH(bool, airEnabled);
        QFETCH(float, g);
        QFETCH(float, kair);

        // The air box has to be clicked before the planets, because choosing the Moon disables it
        // and a later click would do nothing.
        if (airChecked) {
            QTest::mouseClick(form().chkair, Qt::LeftButton);
            QVERIFY(form().chkair->isChecked());
            QCOMPARE_EQ(Flight.kair, flight::kAirDrag);
        }
        for (const int planet : planets) {
            QRadioButton* button = planet == 1 ? form().planet1 : form().planet2;
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(button->isChecked());
        }

        QCOMPARE(form().chkair->isEnabled(), airEnabled);
        // Leaving the Earth only disables the box: its mark stays.
        QCOMPARE(form().chkair->isChecked(), airChecked);
        QCOMPARE_EQ(Flight.g, g);
        QCOMPARE_EQ(Flight.kair, kair);
    }

    void choosingTheSelectedPlanetRunsNothing_data()
    {
        QTest::addColumn<int>("selected");  // 1 "Terre", 2 "Lune"
        QTest::addColumn<bool>("withSpace");

        QTest::newRow("click on Terre") << 1 << false;
        QTest::newRow("Space on Terre") << 1 << true;
        QTest::newRow("click on Lune") << 2 << false;
        QTest::newRow("Space on Lune") << 2 << true;
    }

    void choosingTheSelectedPlanetRunsNothing()
    {
        QFETCH(int, selected);
        QFETCH(bool, withSpace);

        QRadioButton* button = selected == 1 ? form().planet1 : form().planet2;
        // The window opens with the Earth selected, so the Moon must be chosen first for the
        // second choice of it to be the repeated one.
        if (selected == 2) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE_EQ(Flight.g, flight::kMoonGravity);
        }
        const bool airEnabled = form().chkair->isEnabled();
        // Set after the preparing click, whose handler would otherwise overwrite the sentinels.
        // From here on, a change in either value means that a handler ran.
        Flight.g = kSentinel;
        Flight.kair = kSentinel;
        if (withSpace) {
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }

        QVERIFY(button->isChecked());
        QCOMPARE_EQ(Flight.g, kSentinel);
        QCOMPARE_EQ(Flight.kair, kSentinel);
        QCOMPARE(form().chkair->isEnabled(), airEnabled);
    }

    void planetArrowKeys_data()
    {
        QTest::addColumn<int>("focused");  // 1 "Terre", 2 "Lune"
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<float>("g");

        using flight::kEarthGravity, flight::kMoonGravity;
        // The key is converted to int because the column was declared as int and Qt Test requires
        // the streamed type to match its column.
        QTest::newRow("Down on Terre") << 1 << int{Qt::Key_Down} << 2 << kMoonGravity;
        QTest::newRow("Up on Lune") << 2 << int{Qt::Key_Up} << 1 << kEarthGravity;
        // "Lune" is under "Terre": nothing lies above the one or below the other, nor beside
        // either, and the choice does not wrap round.
        QTest::newRow("Up on Terre") << 1 << int{Qt::Key_Up} << 1 << kSentinel;
        // The sentinel as the expected g says that gravity was not stored again, which checking
        // the selected button alone would not reveal.
        QTest::newRow("Down on Lune") << 2 << int{Qt::Key_Down} << 2 << kSentinel;
        QTest::newRow("Right on Terre") << 1 << int{Qt::Key_Right} << 1 << kSentinel;
        QTest::newRow("Left on Terre") << 1 << int{Qt::Key_Left} << 1 << kSentinel;
        QTest::newRow("Right on Lune") << 2 << int{Qt::Key_Right} << 2 << kSentinel;
        QTest::newRow("Left on Lune") << 2 << int{Qt::Key_Left} << 2 << kSentinel;
    }

    // Up and Down move the focus between "Terre" and "Lune" and choose the one they reach.
    void planetArrowKeys()
    {
        QFETCH(int, focused);
        QFETCH(int, key);
        QFETCH(int, chosen);
        QFETCH(float, g);

        QRadioButton* start = focused == 1 ? form().planet1 : form().planet2;
        QTest::mouseClick(start, Qt::LeftButton);
        start->setFocus();
        // Comes after the click that selects the starting planet, so only the arrow key can
        // replace the sentinel.
        Flight.g = kSentinel;
        QTest::keyClick(start, static_cast<Qt::Key>(key));

        QRadioButton* reached = chosen == 1 ? form().planet1 : form().planet2;
        QVERIFY(reached->isChecked());
        // The focus must travel with the choice: if it stayed behind, the next arrow key would
        // start from the wrong button.
        QVERIFY(reached->hasFocus());
        QCOMPARE_EQ(Flight.g, g);
    }

    void airCheckBox_data()
    {
        QTest::addColumn<bool>("withSpace");
        QTest::addColumn<int>("times");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<float>("kair");

        QTest::newRow("clicked once") << false << 1 << true << flight::kAirDrag;
        QTest::newRow("clicked twice") << false << 2 << false << 0.0F;
        QTest::newRow("clicked three times") << false << 3 << true << flight::kAirDrag;
        QTest::newRow("Space once") << true << 1 << true << flight::kAirDrag;
        QTest::newRow("Space twice") << true << 2 << false << 0.0F;
    }

    void airCheckBox()
    {
        QFETCH(bool, withSpace);
        QFETCH(int, times);
        QFETCH(bool, checked);
        QFETCH(float, kair);

        QCheckBox* air = form().chkair;
        air->setFocus();
        for (int i = 0; i < times; ++i) {
            // Each toggle must store its own value, not leave the previous one.
            Flight.kair = kSentinel;
            if (withSpace) {
                QTest::keyClick(air, Qt::Key_Space);
            } else {
                QTest::mouseClick(air, Qt::LeftButton);
            }
            // Checked after each toggle and not just at the end, so that a skipped handler in the
            // middle of a series is noticed.
            QVERIFY(Flight.kair != kSentinel);
        }

        QCOMPARE(air->isChecked(), checked);
        QCOMPARE_EQ(Flight.kair, kair);
        QCOMPARE_EQ(Flight.g, flight::kEarthGravity);
    }

    void planetGroupIsLockedInFlight()
    {
        startFlightWithManualTicks();
        // Both clicks land on children of the disabled group, which passes its state on to them,
        // so neither the planet nor the air setting may change.
        QTest::mouseClick(form().planet2, Qt::LeftButton);
        QTest::mouseClick(form().chkair, Qt::LeftButton);

        QVERIFY(form().planet1->isChecked());
        QVERIFY(!form().chkair->isChecked());
        QCOMPARE_EQ(Flight.g, flight::kEarthGravity);
        QCOMPARE_EQ(Flight.kair, 0.0F);
    }

    void barsAndColourListStayUsableInFlight()
    {
        startFlightWithManualTicks();
        // One tick puts the flight in motion before its velocity is noted, so the comparison below
        // is made in mid-flight.
        form().Timer1Timer();
        const float vx = Flight.vx;
        const float vz = Flight.vz;

        // New speed and elevation only take effect at the next Start.
        QTest::keyClick(form().vbar, Qt::Key_End);
        QTest::keyClick(form().abar, Qt::Key_End);
        QCOMPARE_EQ(Flight.vitesse, 100.0F);
        QCOMPARE_EQ(Flight.angle, 90.0F);
        // Speed and elevation have just gone to 100 and 90. Unchanged components show that the
        // running flight does not recompute its velocity from them.
        QCOMPARE_EQ(Flight.vx, vx);
        QCOMPARE_EQ(Flight.vz, vz);

        // A new altitude moves the rest of the flight at once: 10 pixels a metre.
        flight::FlightModel unmoved = Flight;
        // Steps a copy of the flight at the old altitude, which gives the row the next tick would
        // have reached had the bar not moved. The real flight is not touched.
        unmoved.StepFlight();
        const int rowBefore = unmoved.ToPixels(form().pic->height()).row;
        // Five pages of two positions are ten positions, which is 1.0 m.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(form().altbar, Qt::Key_PageUp);
        }
        QCOMPARE_EQ(Flight.alt, 1.0F);
        form().Timer1Timer();
        // Rows count downwards, so 1 m higher means ten rows fewer than the copy reached.
        QCOMPARE(form().pic->canvas().penPos().y(), rowBefore - 10);

        QVERIFY(form().ColorBox1->isEnabled());
        QTest::keyClick(form().ColorBox1, Qt::Key_Down);
        QCOMPARE(form().pic->canvas().penColor(), clLime);
    }

    void colourChosenWithKeys_data()
    {
        QTest::addColumn<bool>("listOpen");
        QTest::addColumn<QTestEventList>("input");
        QTest::addColumn<Color>("color");

        // Runs the same keys against the closed box and the open list, which handle keys in
        // different widgets but must come to the same colour.
        for (const bool open : {false, true}) {
            // The name is returned as a QByteArray that lives until the end of the calling
            // statement, long enough for newRow to copy the text from constData.
            const auto name = [open](const char* what) -> QByteArray {
                return QByteArray{what} + (open ? " (list open)" : " (list closed)");
            };
            QTest::newRow(name("Down").constData()) << open << keys({Qt::Key_Down}) << clLime;
            QTest::newRow(name("Up").constData()) << open << keys({Qt::Key_Up}) << clSilver;
            QTest::newRow(name("Home").constData()) << open << keys({Qt::Key_Home}) << clBlack;
            QTest::newRow(name("End").constData()) << open << keys({Qt::Key_End}) << clWindowText;
            QTest::newRow(name("typing clF").constData()) << open << typing("clF") << clFuchsia;
            QTest::newRow(name("typing clMo").constData()) << open << typing("clMo") << clMoneyGreen;
            QTest::newRow(name("typing clBtnF").constData()) << open << typing("clBtnF") << clBtnFace;
            QTest::newRow(name("typing clInfoB").constData()) << open << typing("clInfoB") << clInfoBk;
        }
        // On the closed box PageDown moves by one entry, from clRed to clLime, just as Down does.
        QTest::newRow("PageDown (list closed)") << false << keys({Qt::Key_PageDown}) << clLime;
        QTest::newRow("Down, Down, Up (list closed)")
            << false << keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) << clLime;
        QTest::newRow("Down then Enter (list open)") << true << keys({Qt::Key_Down, Qt::Key_Enter}) << clLime;
        // Escape closes the list but does not take the choice back: the colour was applied when
        // Down reached it.
        QTest::newRow("Down then Escape (list open)")
            << true << keys({Qt::Key_Down, Qt::Key_Escape}) << clLime;
        // With no matching name the selection stays on clRed, and so does the pen.
        QTest::newRow("typing what no name starts with") << false << typing("x") << clRed;
    }

    void colourChosenWithKeys()
    {
        QFETCH(bool, listOpen);
        QFETCH(QTestEventList, input);
        QFETCH(Color, color);

        platform::ColorBox& box = *form().ColorBox1;
        QWidget* target = &box;
        if (listOpen) {
            QTest::keyClick(&box, Qt::Key_F4);
            QTRY_VERIFY(box.view()->isVisible());
            // While the list is open its view takes the keys, so they are sent there and not to
            // the box.
            target = box.view();
        }
        input.simulate(target);

        QCOMPARE(box.selected(), color);
        QCOMPARE(form().pic->canvas().penColor(), color);
    }

    void colourChosenWithTheMouse_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<Color>("color");

        QTest::newRow("clBlack") << 0 << clBlack;
        // The row is the entry's place in the list counted from 0; clRed, the starting selection,
        // is row 9 and clWindowText is row 49.
        QTest::newRow("clFuchsia") << 13 << clFuchsia;
        QTest::newRow("clSkyBlue") << 17 << clSkyBlue;
        QTest::newRow("clBtnFace") << 24 << clBtnFace;
        QTest::newRow("clHighlight") << 32 << clHighlight;
        QTest::newRow("clWindowText, the last") << 49 << clWindowText;
        QTest::newRow("clRed, already selected") << 9 << clRed;
    }

    void colourChosenWithTheMouse()
    {
        QFETCH(int, row);
        QFETCH(Color, color);

        platform::ColorBox& box = *form().ColorBox1;
        // Another pen colour than the list's, to see whether the handler ran.
        form().pic->canvas().setPenColor(clGray);
        QVERIFY(chooseWithTheMouse(box, row));

        // The popup may close a little after the click, so this waits for it instead of checking
        // once.
        QTRY_VERIFY(!box.view()->isVisible());
        QCOMPARE(box.currentIndex(), row);
        // Clicking the entry already selected changes no selection and runs nothing.
        QCOMPARE(form().pic->canvas().penColor(), row == 9 ? clGray : color);
    }

    void selectionByCodeLeavesThePen()
    {
        platform::ColorBox& box = *form().ColorBox1;
        // A selection made by code updates the box alone; only the user's own choice runs the
        // handler that sets the pen. The pen therefore stays red while the box shows blue.
        box.setSelected(clBlue);
        QCOMPARE(box.selected(), clBlue);
        QCOMPARE(form().pic->canvas().penColor(), clRed);

        // The user's next step starts from the entry code selected.
        QTest::keyClick(&box, Qt::Key_Down);
        // clFuchsia follows clBlue in the list. Had the key started from the pen's clRed, the
        // result would have been clLime.
        QCOMPARE(form().pic->canvas().penColor(), clFuchsia);
        box.setSelected(clRed);
        QCOMPARE(form().pic->canvas().penColor(), clFuchsia);
    }

    void systemColourIsTheDesktopsAtDrawingTime()
    {
        startFlightWithManualTicks();
        QTest::keyClicks(form().ColorBox1, QStringLiteral("clInfoB"));
        // The pen keeps the system colour by name and does not turn it into a fixed RGB value,
        // which is what lets a later palette change reach the trail.
        QCOMPARE(form().pic->canvas().penColor(), clInfoBk);

        const QColor unusual{17, 34, 51};
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Active, QPalette::ToolTipBase, unusual);
        // Replaces the palette of the whole application after the pen colour was chosen, so only a
        // colour looked up while drawing can come out as the new one. cleanup restores the saved
        // palette.
        QApplication::setPalette(palette);
        // The repaint that a change of the desktop's colours asks for comes before the next tick.
        (void)window_->screen();

        // The next segment begins at the pen's present position, so this is a pixel that the
        // coming tick paints in the new colour.
        const QPoint from = form().pic->canvas().penPos();
        form().Timer1Timer();
        // A tick that did not move the pen would draw nothing, and the pixel check below would
        // have no segment to look at.
        QVERIFY(form().pic->canvas().penPos() != from);
        QCOMPARE(pixelOfPoint(window_->screen(), form(), from), unusual);
    }

    void colourChangeAppliesToTheNextSegment_data()
    {
        QTest::addColumn<QTestEventList>("input");  // to the closed colour box
        QTest::addColumn<int>("clickedRow");        // chosen with the mouse instead, if not -1
        QTest::addColumn<Color>("color");

        QTest::newRow("Down: clLime") << keys({Qt::Key_Down}) << -1 << clLime;
        // clBlack at row 0 also starts with clB. The search goes on downwards from clRed at row 9,
        // so clBlue is met first.
        QTest::newRow("typing clB: clBlue") << typing("clB") << -1 << clBlue;
        QTest::newRow("clicking clFuchsia") << QTestEventList{} << 13 << clFuchsia;
        QTest::newRow("typing clHighl: a system colour") << typing("clHighl") << -1 << clHighlight;
    }

    void colourChangeAppliesToTheNextSegment()
    {
        QFETCH(QTestEventList, input);
        QFETCH(int, clickedRow);
        QFETCH(Color, color);

        constexpr int kTicksInEachColour = 20;
        startFlightWithManualTicks();
        platform::Canvas& canvas = form().pic->canvas();
        // Starts with the launch point, so after 20 ticks points[20] is the place where the colour
        // changes, and segment i runs from points[i] to points[i + 1].
        std::vector<QPoint> points{canvas.penPos()};
        const auto tick = [&] {
            form().Timer1Timer();
            points.push_back(canvas.penPos());
        };
        for (int i = 0; i < kTicksInEachColour; ++i) {
            tick();
        }
        // Either the mouse or the keys make the change, never both: -1 marks the rows that use
        // keys. No tick runs in between, so the change falls exactly between two segments.
        if (clickedRow >= 0) {
            QVERIFY(chooseWithTheMouse(*form().ColorBox1, clickedRow));
        } else {
            input.simulate(form().ColorBox1);
        }
        QCOMPARE(canvas.penColor(), color);
        for (int i = 0; i < kTicksInEachColour; ++i) {
            tick();
        }
        // The flight must still be in the air, so that the later ticks really drew segments in the
        // second colour.
        QVERIFY(!Flight.Landed());

        // One image taken after the last tick serves all the pixel checks, so they describe the
        // same state of the window.
        const QImage screen = window_->screen();
        const QColor first = clRed.resolve();
        const QColor second = color.resolve();
        // If both names resolved to the same colour on this desktop, the checks below could not
        // tell the two parts of the trail apart.
        QVERIFY(first != second);
        // Each segment starts on the pixel where the previous one stopped short.
        for (size_t segment = 0; segment + 1 < points.size(); ++segment) {
            // Two equal points mean that the pen stayed on the same pixel in that tick. No segment
            // starts there, so its colour says nothing.
            if (points[segment] == points[segment + 1]) {
                continue;
            }
            // Segments 0 to 19 were drawn before the change and 20 onwards after it. The segment
            // from points[20] is thus the first in the new colour.
            const QColor expected = segment < kTicksInEachColour ? first : second;
            QCOMPARE(pixelOfPoint(screen, form(), points[segment]), expected);
        }
        // A segment leaves out its end pixel, so the point reached last still shows the form's
        // background until another tick draws on from it.
        QCOMPARE(pixelOfPoint(screen, form(), points.back()), form().color().resolve());

        // No pixel of the early part took the new colour, none of the later part kept the old.
        const int changeColumn = points[kTicksInEachColour].x();
        int firstPixels = 0;
        int secondPixels = 0;
        for (int row = 1; row < form().pic->height(); ++row) {
            for (int column = 0; column <= points.back().x(); ++column) {
                const QColor pixel = pixelOfPoint(screen, form(), {column, row});
                if (pixel == first) {
                    ++firstPixels;
                    // Both comparisons admit the border column itself, because a steep trail can
                    // cross it with pixels of either colour.
                    QVERIFY2(column <= changeColumn,
                             qPrintable(QStringLiteral("old colour at %1,%2").arg(column).arg(row)));
                } else if (pixel == second) {
                    ++secondPixels;
                    QVERIFY2(column >= changeColumn,
                             qPrintable(QStringLiteral("new colour at %1,%2").arg(column).arg(row)));
                }
            }
        }
        // A trail without gaps has at least one pixel in each column. If the change is at column
        // 40, columns 0 to 39 must give 40 or more pixels of the old colour.
        QVERIFY(firstPixels >= changeColumn);
        // The same count for the later part, from the change up to the column before the last
        // point, whose own pixel is not painted.
        QVERIFY(secondPixels >= points.back().x() - changeColumn);
    }
};

// Supplies main, which creates the application and runs the slots. The class is declared in a
// source file, so the moc output has to be included after it for its slots to be found.
QTEST_MAIN(ParameterControlsTest)
#include "test_parameter_controls.moc"
