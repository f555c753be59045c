// The flight as the window runs it: Start, the ticks of the timer, the trail on the screen, the
// markers, the landing and its message, "Cible?", "Effacer", resizing and moving the altitude bar
// in flight, and a timer the system refuses.

#include "flight/flight_model.h"
#include "platform/controls/canvas.h"
#include "platform/controls/color_box.h"
#include "platform/controls/glyph_button.h"
#include "platform/controls/paint_box.h"
#include "platform/controls/panel.h"
#include "platform/controls/shape.h"
#include "platform/controls/track_bar.h"
#include "platform/painting/color.h"
#include "platform/system/timer.h"
#include "support/launched_flight.h"
#include "support/modal_boxes.h"
#include "support/offscreen_platform.h"
#include "support/window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// The default trail colour, clRed.
const QRgb kPen = platform::colors::clRed.rgb();

// More ticks than any flight the controls allow, so that a broken landing cannot loop forever.
constexpr int kTickLimit = 20'000;

using test_support::AltitudeBar;
using test_support::AltitudeOf;
using Settings = test_support::ControlSettings;

// The model's column becomes x and its row becomes y, so model points and canvas positions such as
// penPos() compare directly.
QPoint ToQPoint(flight::ScreenPoint point)
{
    return {point.column, point.row};
}

// The points a flight goes through in a drawing area `height` pixels tall: the launch point on
// the ground, then the point of every tick up to the landing one. `alterAfterTick`, when given,
// changes the model between two ticks, as a control moved in flight would.
std::vector<QPoint> PathOf(flight::FlightModel model, int height,
                           const std::function<void(int tick, flight::FlightModel&)>& alterAfterTick = {})
{
    // The path starts with the launch point, which costs no tick, so path[k] is where the
    // projectile stands after tick k. The tests below index the path that way. With a height of
    // 300 the first point is (0, 298).
    std::vector<QPoint> path{{0, height - 2}};
    for (int tick = 1; tick <= kTickLimit; ++tick) {
        // The model came in by value, so the ticks run on a private copy. A caller can pass the
        // same launch state again with another height, as resizeInFlight does.
        model.StepFlight();
        path.push_back(ToQPoint(model.ToPixels(height)));
        // The landing is tested after the point is stored, so the landing point ends the path, and
        // before alterAfterTick, so nothing changes a flight that is already over.
        if (model.Landed()) {
            break;
        }
        if (alterAfterTick) {
            alterAfterTick(tick, model);
        }
    }
    return path;
}

// A path holds one point more than it has ticks, because of the launch point: 154 points make 153
// ticks.
int TicksOf(const std::vector<QPoint>& path)
{
    return static_cast<int>(path.size()) - 1;
}

// The pixels a line stopping short of its end draws along a path: the start of every segment
// that goes somewhere. The landing point is not among them unless the path came by it earlier.
std::set<std::pair<int, int>> DrawnPixels(const std::vector<QPoint>& path, size_t from = 0)
{
    // A set, because a path may come through the same pixel more than once and a check needs it a
    // single time.
    std::set<std::pair<int, int>> drawn;
    // Writing i + 1 < size() keeps the unsigned arithmetic right for an empty path, where size() -
    // 1 would wrap round. Starting at `from` leaves out the segments of the ticks up to that one,
    // which suits a trail erased after tick `from`.
    for (size_t i = from; i + 1 < path.size(); ++i) {
        // A segment between two equal points draws nothing. For the path (0,5), (0,5), (1,4) the
        // result is the single pixel (0,5): the first segment goes nowhere and (1,4) is an
        // excluded end. Pixels between the two ends of a longer segment are not listed either, so
        // the result is what must be drawn at least.
        if (path[i] != path[i + 1]) {
            drawn.emplace(path[i].x(), path[i].y());
        }
    }
    return drawn;
}

// Turns drawing-area coordinates into window coordinates, which are those of the screen images.
// With the drawing area's top left at (24, -1), pixel (199, 10) is seen at (223, 9), and row 0
// falls just above the window.
QPoint OnWindow(const TForm1& form, QPoint pixel)
{
    return pixel + form.pic->bounds().topLeft();
}

// Where a pixel of the drawing area can be seen: inside the drawing area and the window, left
// of the panel.
bool TrailVisibleAt(const TForm1& form, QPoint windowPoint)
{
    // Callers test this before they read a pixel from a screen image, and the && there keeps
    // points outside the window from reaching QImage::pixel(). The last condition rejects the
    // whole strip from the panel's left edge rightwards, not just the panel's own rectangle.
    return form.pic->bounds().contains(windowPoint) && form.rect().contains(windowPoint) &&
           windowPoint.x() < form.Panel1->x();
}

QString Describe(QPoint point)
{
    return QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y());
}

// A broken trail can yield hundreds of messages, so the text keeps the first eight and adds the
// total. Twenty problems give eight entries followed by "... 20 in all"; exactly eight give no
// total.
QString Joined(const QStringList& problems)
{
    constexpr qsizetype kShown = 8;
    QStringList shown = problems.mid(0, kShown);
    if (problems.size() > kShown) {
        shown << QStringLiteral("... %1 in all").arg(problems.size());
    }
    return shown.join(QStringLiteral("; "));
}

// The visible pixels among `pixels` (drawing-area coordinates) that are not in the pen colour.
QStringList MissingTrail(const TForm1& form, const QImage& screen,
                         const std::set<std::pair<int, int>>& pixels)
{
    // Pixels out of sight are passed over without a word, so an empty list also comes back when
    // none of the pixels can be seen. Tests that depend on a visible trail have to establish that
    // separately.
    QStringList problems;
    for (const auto& [column, row] : pixels) {
        const QPoint at = OnWindow(form, {column, row});
        if (TrailVisibleAt(form, at) && screen.pixel(at) != kPen) {
            problems << QStringLiteral("pixel %1 at %2 is %3, not the pen colour")
                            .arg(Describe({column, row}), Describe(at), QColor{screen.pixel(at)}.name());
        }
    }
    return problems;
}

// The visible pixels among `pixels` that differ from what `background` shows there.
QStringList NotErased(const TForm1& form, const QImage& screen, const QImage& background,
                      const std::set<std::pair<int, int>>& pixels)
{
    // The comparison is with an earlier image of the same window and not with a fixed colour, so
    // whatever was painted there before the flight counts as erased. Both images must come from a
    // window of the same size, since one position is read in both.
    QStringList problems;
    for (const auto& [column, row] : pixels) {
        const QPoint at = OnWindow(form, {column, row});
        if (TrailVisibleAt(form, at) && screen.pixel(at) != background.pixel(at)) {
            problems << QStringLiteral("pixel %1 at %2 is %3, the background there is %4")
                            .arg(Describe({column, row}), Describe(at), QColor{screen.pixel(at)}.name(),
                                 QColor{background.pixel(at)}.name());
        }
    }
    return problems;
}

// Pen-coloured pixels where no trail may be: outside the drawing area, panel excepted (its
// button picture has colours of its own).
QStringList PenOutsideDrawingArea(const TForm1& form, const QImage& screen)
{
    QStringList problems;
    // The whole image is scanned, since a trail that escapes its clipping could turn up anywhere,
    // not just near the path.
    const QRect picture = form.pic->bounds();
    const QRect panel = form.Panel1->geometry();
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const QPoint at{x, y};
            if (!picture.contains(at) && !panel.contains(at) && screen.pixel(at) == kPen) {
                problems << QStringLiteral("pen colour at %1").arg(Describe(at));
            }
        }
    }
    return problems;
}

// Every pen-coloured pixel of the window outside the panel.
std::vector<QPoint> PenPixels(const TForm1& form, const QImage& screen)
{
    // The scan goes row by row from the top, so the first element is the topmost pen pixel, and
    // the leftmost one on that row. resizeInFlight names it in its message.
    std::vector<QPoint> found;
    const QRect panel = form.Panel1->geometry();
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (!panel.contains(QPoint{x, y}) && screen.pixel(x, y) == kPen) {
                found.emplace_back(x, y);
            }
        }
    }
    return found;
}

// What a message box showed, and how the program stood while it was open.
struct SeenBox {
    // The values are copied out of the box while it is open, so a test can look at them after the
    // box has gone.
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons standardButtons;
    qsizetype buttonCount = 0;
    Qt::WindowModality modality = Qt::NonModal;
    bool ownedByNoWindow = false;
    bool activeModal = false;
    bool timerEnabled = false;
    bool startEnabled = false;
    bool planetsEnabled = false;
    // Starts as true so that a BoxCloser which was not asked to press Start reports no breach.
    bool startStillBlocked = true;
};

// Watches for the program's modal boxes from the event loop they run, notes what each one
// shows and closes it with its OK button. Optionally tries to press Start through the window
// while a box is open, as a user would.
class BoxCloser {
public:
    // The form is kept as a plain pointer and read whenever a box is noted, so it must outlive
    // this object.
    explicit BoxCloser(const TForm1* form, bool tryStart = false) : form_{form}, tryStart_{tryStart} {}

    std::vector<SeenBox> seen;

private:
    void note(const QMessageBox* box)
    {
        // Something modal that is not a message box arrives as null and leaves no record, so
        // `seen` counts message boxes alone.
        if (box == nullptr) {
            return;
        }
        SeenBox note;
        note.text = box->text();
        note.title = box->windowTitle();
        note.icon = box->icon();
        note.standardButtons = box->standardButtons();
        note.buttonCount = box->buttons().size();
        note.modality = box->windowModality();
        note.ownedByNoWindow = box->parentWidget() == nullptr;
        note.activeModal = true;
        // The state of the controls is read before the optional click below, so the click cannot
        // colour what is recorded.
        note.timerEnabled = form_->Timer1->isEnabled();
        note.startEnabled = form_->comstart->isEnabled();
        note.planetsEnabled = form_->GroupBox1->isEnabled();
        if (tryStart_) {
            // The click is sent to the window's handle and not to the button, because an event
            // sent straight to a widget does not pass the check that lets a modal box block input.
            const QPoint start = form_->comstart->mapTo(form_, form_->comstart->rect().center());
            QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, Qt::NoModifier, start);
            // Had the click got through, Start would have begun a new flight: the timer would run
            // and Start would be disabled. Either sign counts as not blocked.
            note.startStillBlocked = !form_->Timer1->isEnabled() && form_->comstart->isEnabled();
        }
        seen.push_back(note);
    }

    const TForm1* form_;
    bool tryStart_;
    // Declared after the members its callback uses. Members are built in order and destroyed in
    // reverse, so form_, tryStart_ and `seen` exist for as long as the callback can be called.
    test_support::ModalBoxCloser closer_{std::chrono::milliseconds{5},
                                         [this](QWidget*, QMessageBox* box) { note(box); }};
};

// The paint events some widgets receive, with their regions.
class PaintRecorder : public QObject {
public:
    // The watched widgets must outlive the recorder, whose destructor goes back to them to remove
    // the filter. The test using it gives it an inner scope for that.
    explicit PaintRecorder(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* widget : widgets) {
            widget->installEventFilter(this);
            watched_.push_back(widget);
        }
    }
    ~PaintRecorder() override
    {
        for (QWidget* widget : watched_) {
            widget->removeEventFilter(this);
        }
    }

    // A widget that was never painted has no entry until someone asks for it with [], which then
    // yields an empty list.
    std::map<const QObject*, std::vector<QRegion>> regions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // The filter sees the event before the widget does, so the region recorded is the one
            // asked for, whatever the widget then paints.
            regions[watched].push_back(static_cast<QPaintEvent*>(event)->region());
        }
        // Returning false lets the event go on to the widget. Returning true would swallow it and
        // the widget would not paint.
        return false;
    }

private:
    std::vector<QWidget*> watched_;
};

// Runs the event loop until `condition` holds or `timeoutMs` has passed. Unlike QTest::qWait,
// which sleeps between rounds, it lets the window's timer tick as often as the program would.
bool RunEventLoopUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    // The condition is polled by a timer of its own, so it is looked at even while nothing else
    // happens in the program. Once it holds, quit() ends the loop as soon as control is back in
    // it.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            loop.quit();
        }
    });
    poll.start(2);
    // The loop is the context object of the single shot. If the condition holds early, destroying
    // the loop cancels the pending timeout, which would otherwise reach a loop that no longer
    // exists.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // With the condition already true the event loop is not entered at all, so no tick or paint is
    // delivered in that case.
    if (!condition()) {
        loop.exec();
    }
    // The condition is evaluated afresh, so the result tells success from a timeout whichever of
    // the two ended the loop.
    return condition();
}

// A click that goes through the window, as the windowing system delivers it, so that a modal
// box can block it.
void ClickThroughWindow(TForm1& form, QWidget* widget)
{
    // The widget's centre has to be given in window coordinates, because the click goes to the
    // window's handle. QTest::mouseClick on the widget itself would reach it even under a modal
    // box.
    const QPoint centre = widget->mapTo(&form, widget->rect().center());
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
}

}  // namespace

// The moments at which controlsFollowTheFlight looks at the window. AtStart and Landed are the
// idle ones; in the others a flight is under way.
enum class Phase { AtStart, JustStarted, Flying, ErasedInFlight, TargetInFlight, AltitudeInFlight, Landed };

// Test tables store their cells as QVariant, so a type of our own needs this declaration, outside
// any namespace, before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Settings)
Q_DECLARE_METATYPE(Phase)

class FlightAnimationTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls initMain before it creates the QApplication. The platform plugin is chosen
    // when the application is created, so a later call would have no effect.
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private:
    // Flights run by the window's own timer need not play in real time here.
    const platform::Timer::ShortestIntervalLift realTimeLifted_;
    // The window of the current test row. It is null between rows, so a test must call
    // showWindow() before form() or a helper that uses it.
    std::unique_ptr<ShownWindow> window_;

    TForm1& form() const { return *window_->form; }

    ShownWindow& showWindow()
    {
        window_ = std::make_unique<ShownWindow>();
        return *window_;
    }

    // Sets the launch through the controls: bars by position, planet and air by clicks.
    void applySettings(const Settings& settings)
    {
        // Expects a freshly shown window: planet and air are switched on by a click when asked
        // for, but nothing here switches them off. A failed QVERIFY leaves just this helper, which
        // is why several callers look at currentTestFailed() afterwards.
        TForm1& f = form();
        f.vbar->setPosition(settings.speed);
        f.abar->setPosition(settings.elevation);
        f.altbar->setPosition(settings.altitudeBar);
        if (settings.moon) {
            QTest::mouseClick(f.planet2, Qt::LeftButton);
            QVERIFY(f.planet2->isChecked());
        }
        if (settings.air) {
            QTest::mouseClick(f.chkair, Qt::LeftButton);
            QVERIFY(f.chkair->isChecked());
        }
    }

    // Presses Start and lets the window's own timer fly until Start is enabled again; counts the
    // ticks the timer delivered.
    void flyWithTimer(int& ticks)
    {
        TForm1& f = form();
        ticks = 0;
        // Connected before Start is pressed, so that the first tick is counted too.
        const QMetaObject::Connection counting =
            QObject::connect(f.Timer1, &platform::Timer::fired, [&ticks] { ++ticks; });
        QTest::mouseClick(f.comstart, Qt::LeftButton);
        QVERIFY(f.Timer1->isEnabled());
        // Start becoming enabled again is the sign of the landing. The two minutes are an upper
        // limit that turns a flight without end into a failure.
        const bool landed = RunEventLoopUntil([&f] { return f.comstart->isEnabled(); }, 120'000);
        // Disconnected before the check, which may return early. The lambda holds a reference to
        // the caller's counter, and the window may go on living after that variable is gone.
        QObject::disconnect(counting);
        QVERIFY(landed);
    }

    // Presses Start and takes the ticks over from the timer, so that the test runs them one by one.
    void startStepping()
    {
        TForm1& f = form();
        QTest::mouseClick(f.comstart, Qt::LeftButton);
        QVERIFY(f.Timer1->isEnabled());
        // Stopping the timer straight after the click leaves the count of ticks to the test, which
        // later compares its sum with the length of the path. The flight itself is still on, as
        // the disabled Start button shows.
        f.Timer1->setEnabled(false);
        QVERIFY(!f.comstart->isEnabled());
    }

    // Runs ticks until the landing; returns how many.
    int stepToLanding()
    {
        TForm1& f = form();
        int ticks = 0;
        // Start enabled again means landed, so the result is 0 when the flight is over already. If
        // the landing does not come, the loop gives up at kTickLimit and the caller's comparison
        // of tick counts fails.
        while (!f.comstart->isEnabled() && ticks < kTickLimit) {
            f.Timer1Timer();
            ++ticks;
        }
        return ticks;
    }

    // Calls the tick handler directly, with no turn of the event loop in between, so callers let
    // events through before they judge what was painted. It does not look out for the landing: the
    // count must be smaller than the length of the flight.
    void stepTicks(int count)
    {
        for (int i = 0; i < count; ++i) {
            form().Timer1Timer();
        }
    }

    // The state expected whenever no flight is on: timer stopped, Start and the planet box
    // available. It serves after a landing and after a refused timer alike.
    void verifyIdle()
    {
        TForm1& f = form();
        QVERIFY(!f.Timer1->isEnabled());
        QVERIFY(f.comstart->isEnabled());
        QVERIFY(f.GroupBox1->isEnabled());
    }

    // One marker follows the column and the other the row, so each is checked on one axis. For the
    // default landing on column 199 the horizontal marker's left edge is 199 + 24 - 2 = 221, the
    // number other tests compare with directly.
    void verifyMarkersOn(QPoint pixel)
    {
        TForm1& f = form();
        // The drawing area's top left is at (24, -1); each marker is 5 pixels across, centred.
        QCOMPARE(f.shapehoriz->left(), pixel.x() + 24 - 2);
        QCOMPARE(f.shapevert->top(), pixel.y() - 1 - 2);
    }

private Q_SLOTS:
    // refusedTimer compares the title of the error box with the application name, so the name must
    // be set before the tests run.
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Balistrophe")); }

    // QTest calls this after each row of a table, also after a failed one, so that a row starts
    // without the window, trail and control settings of the row before it.
    void cleanup() { window_.reset(); }

    // The ticks and columns are written out as numbers because the expected path comes from the
    // flight model itself. Comparing window and path alone would not notice a change in the model
    // that affects both.
    void flightDrawsItsTrail_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<int>("expectedTicks");
        QTest::addColumn<int>("expectedColumn");

        QTest::newRow("15 m/s at 30°") << Settings{} << 153 << 199;
        QTest::newRow("15 m/s at 30° with air") << Settings{.air = true} << 151 << 189;
        // With a sixth of the Earth's gravity the flight lasts six times as long: 918 is 6 × 153
        // ticks, and the range grows from 199 to 1193 columns.
        QTest::newRow("15 m/s at 30° on the Moon") << Settings{.moon = true} << 918 << 1193;
        // Straight up, the vertical speed is twice that at 30°, as the sine goes from 0.5 to 1, so
        // the flight takes 2 × 153 = 306 ticks and stays in column 0.
        QTest::newRow("15 m/s at 90°") << Settings{.elevation = 90} << 306 << 0;
        // Out through the top for a long stretch of ticks that draw nothing, and back in.
        QTest::newRow("35 m/s at 80°, above the window and back")
            << Settings{.speed = 35, .elevation = 80} << 703 << 427;
        // With no height and no upward speed the very first tick is the landing.
        QTest::newRow("15 m/s at 0° from the ground") << Settings{.elevation = 0} << 1 << 1;
        QTest::newRow("10 m/s at 0° from 30 m")
            << Settings{.speed = 10, .elevation = 0, .altitudeBar = AltitudeBar(30)} << 247 << 247;
        // The same 247 ticks as the row above, since the horizontal speed does not change the time
        // of the fall. The landing column is what differs.
        QTest::newRow("0 m/s from 30 m")
            << Settings{.speed = 0, .elevation = 0, .altitudeBar = AltitudeBar(30)} << 247 << 0;
    }

    void flightDrawsItsTrail()
    {
        QFETCH(Settings, settings);
        QFETCH(int, expectedTicks);
        QFETCH(int, expectedColumn);

        ShownWindow& window = showWindow();
        applySettings(settings);
        if (QTest::currentTestFailed()) {
            return;
        }
        // Taken once the controls are set and before Start, so that at the landing pixel it can
        // differ from the later image through the flight alone.
        const QImage before = window.screen();
        const std::vector<QPoint> path = PathOf(test_support::Launched(settings), window->pic->height());
        // The computed path is checked against the table first. If the model has changed, the test
        // stops here instead of blaming the window.
        QCOMPARE(TicksOf(path), expectedTicks);
        QCOMPARE(path.back().x(), expectedColumn);

        int ticks = 0;
        flyWithTimer(ticks);
        if (QTest::currentTestFailed()) {
            return;
        }

        // The window's own timer must need exactly as many ticks as the model: one tick, one step
        // of the flight, with none lost and none after the landing.
        QCOMPARE(ticks, TicksOf(path));
        verifyIdle();
        verifyMarkersOn(path.back());

        const QImage screen = window.screen();
        // The whole trail is still expected on the screen after the landing, not just its last
        // part.
        const auto drawn = DrawnPixels(path);
        QStringList problems = MissingTrail(form(), screen, drawn);
        QVERIFY2(problems.isEmpty(), qPrintable(Joined(problems)));
        problems = PenOutsideDrawingArea(form(), screen);
        QVERIFY2(problems.isEmpty(), qPrintable(Joined(problems)));

        // A segment stops short of its end: the landing point stays as it was unless the path
        // started a segment there before.
        const QPoint landing = OnWindow(form(), path.back());
        if (!drawn.contains({path.back().x(), path.back().y()}) && TrailVisibleAt(form(), landing)) {
            QCOMPARE(QColor{screen.pixel(landing)}, QColor{before.pixel(landing)});
        }
    }

    void controlsFollowTheFlight_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<bool>("inFlight");

        QTest::newRow("at start") << Phase::AtStart << false;
        QTest::newRow("right after Start") << Phase::JustStarted << true;
        QTest::newRow("in flight") << Phase::Flying << true;
        QTest::newRow("in flight after Effacer") << Phase::ErasedInFlight << true;
        QTest::newRow("in flight after Cible?") << Phase::TargetInFlight << true;
        QTest::newRow("in flight after moving the altitude") << Phase::AltitudeInFlight << true;
        QTest::newRow("after landing") << Phase::Landed << false;
    }

    void controlsFollowTheFlight()
    {
        QFETCH(Phase, phase);
        QFETCH(bool, inFlight);

        ShownWindow& window = showWindow();
        TForm1& f = *window.form;
        // The landed state is reached by a complete default flight through the timer. The other
        // phases need a flight that is still going when the checks run.
        if (phase == Phase::Landed) {
            int ticks = 0;
            flyWithTimer(ticks);
            if (QTest::currentTestFailed()) {
                return;
            }
        } else if (phase != Phase::AtStart) {
            // A long flight, so that the timer keeps it going while the test looks.
            applySettings(Settings{.speed = 100, .elevation = 45});
            QTest::mouseClick(f.comstart, Qt::LeftButton);
        }
        // Right after Start the test looks at once. The remaining phases in flight wait until the
        // projectile is visibly on its way.
        if (phase != Phase::AtStart && phase != Phase::JustStarted && phase != Phase::Landed) {
            QVERIFY(RunEventLoopUntil([] { return Flight.x > 5.0F; }, 60'000));
        }
        switch (phase) {
        case Phase::ErasedInFlight:
            QTest::mouseClick(f.comcls, Qt::LeftButton);
            break;
        case Phase::TargetInFlight:
            QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
            QVERIFY(f.cible->isVisible());
            break;
        case Phase::AltitudeInFlight:
            f.altbar->setPosition(AltitudeBar(20));
            // Moving the bar changes the altitude of the running flight at once, without waiting
            // for a tick or the next Start.
            QCOMPARE(Flight.alt, 20.0F);
            break;
        default:
            break;
        }

        QCOMPARE(f.Timer1->isEnabled(), inFlight);
        // The interval is the same in each phase: starting and landing switch the timer on and off
        // but leave its interval alone.
        QCOMPARE(f.Timer1->interval(), 1);
        QCOMPARE(f.comstart->isEnabled(), !inFlight);
        QCOMPARE(f.GroupBox1->isEnabled(), !inFlight);
        QCOMPARE(f.planet1->isEnabled(), !inFlight);
        QCOMPARE(f.planet2->isEnabled(), !inFlight);
        QCOMPARE(f.chkair->isEnabled(), !inFlight);
        // The bars, the colour, the target and the erase button stay usable during a flight. What
        // a flight locks is Start and the choice of planet and air.
        QVERIFY(f.vbar->isEnabled());
        QVERIFY(f.abar->isEnabled());
        QVERIFY(f.altbar->isEnabled());
        QVERIFY(f.ColorBox1->isEnabled());
        QVERIFY(f.BitBtn1->isEnabled());
        QVERIFY(f.comcls->isEnabled());
    }

    // Both ends of the target count: it is hit when offset <= 199 <= offset + width. So 189 + 10 =
    // 199 is a hit, 188 + 10 = 198 falls one short, and a left end at 200 is one too far.
    void landingOnTheTarget_data()
    {
        QTest::addColumn<bool>("placed");
        QTest::addColumn<bool>("placedInFlight");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("hit");

        // The default flight lands on column 199.
        QTest::newRow("no target yet") << false << false << 0 << 0 << false;
        // The target spans 195 to 205 and so covers the landing column, but it has not been shown.
        // Position alone must not make a hit.
        QTest::newRow("target hidden under the landing") << false << false << 195 << 10 << false;
        QTest::newRow("right end one short") << true << false << 188 << 10 << false;
        QTest::newRow("right end on the landing") << true << false << 189 << 10 << true;
        QTest::newRow("middle") << true << false << 194 << 10 << true;
        QTest::newRow("left end on the landing") << true << false << 199 << 10 << true;
        QTest::newRow("left end one past") << true << false << 200 << 10 << false;
        QTest::newRow("placed in flight") << true << true << 190 << 20 << true;
        QTest::newRow("placed in flight elsewhere") << true << true << 300 << 20 << false;
    }

    void landingOnTheTarget()
    {
        QFETCH(bool, placed);
        QFETCH(bool, placedInFlight);
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(bool, hit);

        ShownWindow& window = showWindow();
        TForm1& f = *window.form;
        // The button shows a target at a place of its own choosing, which is then overwritten with
        // the one from the table. Target and the shape on the form are changed together, because
        // the button keeps the two equal.
        const auto placeTarget = [&] {
            if (placed) {
                QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
            }
            if (offset != 0 || width != 0) {
                // The table counts from the left edge of the drawing area, while ciblex is in
                // window coordinates: an offset of 199 becomes 24 + 199 = 223.
                Target.ciblex = f.pic->left() + offset;
                Target.ciblew = width;
                f.cible->setLeft(Target.ciblex);
                f.cible->setWidth(Target.ciblew);
            }
        };
        if (!placedInFlight) {
            placeTarget();
            QCOMPARE(f.cible->isVisible(), placed);
        }

        BoxCloser closer{&f, true};
        // Start is pressed through the window here, by the same route that BoxCloser uses while
        // the box is open. This first click shows that the route works when nothing blocks it.
        ClickThroughWindow(f, f.comstart);
        QVERIFY(f.Timer1->isEnabled());
        if (placedInFlight) {
            QVERIFY(RunEventLoopUntil([] { return Flight.x > 5.0F; }, 60'000));
            // The flight must still be on when the target is placed, or the row would repeat the
            // case of a target placed beforehand.
            QVERIFY(f.Timer1->isEnabled());
            placeTarget();
            QVERIFY(f.cible->isVisible());
        }
        // Start is enabled before the box opens, so the condition can hold while the box is still
        // up. The box runs a loop of its own inside the tick, and the outer loop cannot return
        // until that tick has finished, so by now the box is closed.
        QVERIFY(RunEventLoopUntil([&f] { return f.comstart->isEnabled(); }, 120'000));
        QCOMPARE(f.shapehoriz->left(), 221);
        verifyIdle();

        if (!hit) {
            // A miss passes in silence: no message box of any kind may have appeared.
            QCOMPARE(closer.seen.size(), size_t{0});
            return;
        }
        QCOMPARE(closer.seen.size(), size_t{1});
        const SeenBox& box = closer.seen.front();
        QCOMPARE(box.text, QStringLiteral("Tir réussi!..."));
        QCOMPARE(box.title, QStringLiteral("Ouuuiiii!..."));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.standardButtons, QMessageBox::StandardButtons{QMessageBox::Ok});
        QCOMPARE(box.buttonCount, qsizetype{1});
        // The box has no parent window, so it is its application-wide modality that keeps input
        // from the form.
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QVERIFY(box.ownedByNoWindow);
        QVERIFY(box.activeModal);
        // The controls are back before the box shows, yet the window takes no input under it.
        QVERIFY(!box.timerEnabled);
        QVERIFY(box.startEnabled);
        QVERIFY(box.planetsEnabled);
        QVERIFY2(box.startStillBlocked, "Start could be pressed while the box was open");
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void targetButtonPlacesTheTarget_data()
    {
        QTest::addColumn<QSize>("growth");

        QTest::newRow("design size") << QSize{0, 0};
        QTest::newRow("100 pixels taller") << QSize{0, 100};
        QTest::newRow("100 pixels wider and 80 shorter") << QSize{100, -80};
    }

    void targetButtonPlacesTheTarget()
    {
        QFETCH(QSize, growth);

        ShownWindow& window = showWindow();
        TForm1& f = *window.form;
        const int designHeight = f.pic->height();
        f.setOuterSize(f.outerSize() + growth);
        // QTRY_COMPARE keeps the event loop turning until the new size has reached the drawing
        // area. Its height must follow the window's by the same number of pixels, and a change of
        // width must leave it alone.
        QTRY_COMPARE(f.pic->height(), designHeight + growth.height());
        QVERIFY(!f.cible->isVisible());

        std::set<std::pair<int, int>> placements;
        // The button chooses a new place with each click, so the limits below are tried on 200
        // samples, not on one.
        for (int i = 0; i < 200; ++i) {
            QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
            QVERIFY(f.cible->isVisible());
            QVERIFY(Target.visible);
            QCOMPARE(f.cible->left(), Target.ciblex);
            QCOMPARE(f.cible->width(), Target.ciblew);
            // The drawing area starts at row -1, so its height minus 1 is the first row below it.
            // The strip has to follow that edge when the window was resized before the click.
            QCOMPARE(f.cible->top(), f.pic->height() - 1);
            QCOMPARE(f.cible->height(), 6);
            // Both ends of the ranges are allowed: 30 widths from 5 to 34 and, below, 700 offsets
            // from 10 to 709.
            QVERIFY2(Target.ciblew >= 5 && Target.ciblew <= 34, qPrintable(QString::number(Target.ciblew)));
            const int offset = Target.ciblex - f.pic->left();
            QVERIFY2(offset >= 10 && offset <= 709, qPrintable(QString::number(offset)));
            placements.emplace(Target.ciblex, Target.ciblew);
        }
        // A target that stays the same through 200 clicks means that the button chooses nothing.
        QVERIFY2(placements.size() > 1, "every placement chose the same target");

        // The strip shows on the first row below the drawing area.
        const QRect strip = f.cible->bounds().adjusted(1, 1, -1, -1);
        // One pixel in from the corner, so the colour is read from the inside of the shape and not
        // from its edge.
        const QPoint inside{strip.left(), strip.top()};
        // The colour is read just where it can be seen. The last placement may lie beyond the
        // window or behind the panel, and then there is no pixel to judge.
        if (f.rect().contains(inside) && !f.Panel1->geometry().contains(inside)) {
            QCOMPARE(window.screen().pixel(inside), platform::colors::clFuchsia.rgb());
        }
    }

    void eraseInFlight_data()
    {
        QTest::addColumn<int>("ticksBeforeErasing");

        QTest::newRow("after the first tick") << 1;
        QTest::newRow("on the way up") << 60;
        // The default flight takes 153 ticks, so the one tick after erasing is already the
        // landing.
        QTest::newRow("just before landing") << 152;
    }

    void eraseInFlight()
    {
        QFETCH(int, ticksBeforeErasing);

        ShownWindow& window = showWindow();
        TForm1& f = *window.form;
        const QImage background = window.screen();
        const std::vector<QPoint> path = PathOf(test_support::Launched(Settings{}), f.pic->height());
        const auto k = static_cast<size_t>(ticksBeforeErasing);

        startStepping();
        stepTicks(ticksBeforeErasing);
        QCoreApplication::processEvents();
        // The points 0 to k, k + 1 of them, hence the + 1 on the end iterator. They describe the
        // trail drawn by k ticks.
        const std::vector<QPoint> before{path.begin(), path.begin() + ticksBeforeErasing + 1};
        QStringList problems = MissingTrail(f, window.screen(), DrawnPixels(before));
        QVERIFY2(problems.isEmpty(), qPrintable(Joined(problems)));
        // Erasing concerns the picture alone. The position and both markers are kept here to show
        // that the flight goes on from where it was.
        const float x = Flight.x;
        const QRect horizontalMarker = f.shapehoriz->bounds();
        const QRect verticalMarker = f.shapevert->bounds();

        QTest::mouseClick(f.comcls, Qt::LeftButton);
        QCoreApplication::processEvents();
        const QImage erased = window.screen();
        problems = NotErased(f, erased, background, DrawnPixels(before));
        QVERIFY2(problems.isEmpty(), qPrintable(Joined(problems)));
        // Broader than the check before it, which looks at the known trail points alone: no pen
        // colour may be left anywhere outside the panel.
        QVERIFY(PenPixels(f, erased).empty());
        QCOMPARE(Flight.x, x);
        QCOMPARE(f.shapehoriz->bounds(), horizontalMarker);
        QCOMPARE(f.shapevert->bounds(), verticalMarker);
        QVERIFY(!f.comstart->isEnabled());
        // The pen has to survive the erasing. Were it reset, the next tick would draw a line
        // across the picture from the wrong place.
        QCOMPARE(f.pic->canvas().penPos(), path[k]);

        // The next segment starts where the projectile is, not at the launch point.
        f.Timer1Timer();
        const QImage next = window.screen();
        problems = MissingTrail(f, next, DrawnPixels({path[k], path[k + 1]}));
        QVERIFY2(problems.isEmpty(), qPrintable(Joined(problems)));
        // Shows that the next tick has not brought the old trail back. With k at 1 the first
        // segment ends right where the new one starts, so this is checked for later moments alone.
        if (k > 1) {
            problems = NotErased(f, next, background, DrawnPixels({path[0], path[1]}));
            QVERIFY2(problems.isEmpty(), qPrintable(Joined(problems)));
        }

        // The ticks before erasing, the single one after it and the rest must add up to an
        // unerased flight: 60 + 1 + 92 = 153.
        QCOMPARE(stepToLanding() + ticksBeforeErasing + 1, TicksOf(path));
        const QImage landed = window.screen();
        problems = MissingTrail(f, landed, DrawnPixels(path, k));
        QVERIFY2(problems.isEmpty(), qPrintable(Joined(problems)));
        std::set<std::pair<int, int>> erasedForGood;
        for (size_t i = 0; i < k; ++i) {
            // The flight moves to the right, so columns left of path[k] are not visited again and
            // must stay blank to the end. Points in the same column are left out, as the new trail
            // may cover them.
            if (path[i].x() < path[k].x()) {
                erasedForGood.emplace(path[i].x(), path[i].y());
            }
        }
        problems = NotErased(f, landed, background, erasedForGood);
        QVERIFY2(problems.isEmpty(), qPrintable(Joined(problems)));
        verifyIdle();
        verifyMarkersOn(path.back());
    }

    void resizeInFlight_data()
    {
        QTest::addColumn<QSize>("growth");

        QTest::newRow("100 pixels taller") << QSize{0, 100};
        QTest::newRow("60 pixels shorter") << QSize{0, -60};
        QTest::newRow("100 pixels wider") << QSize{100, 0};
    }

    void resizeInFlight()
    {
        QFETCH(QSize, growth);
        constexpr int kTicksBefore = 40;

        ShownWindow& window = showWindow();
        TForm1& f = *window.form;
        const int oldHeight = f.pic->height();
        // The size of the window has no part in the model, so one launch state serves for the
        // paths at both heights.
        const flight::FlightModel launched = test_support::Launched(Settings{});
        const std::vector<QPoint> oldPath = PathOf(launched, oldHeight);
        const QPoint last = oldPath[kTicksBefore];

        startStepping();
        stepTicks(kTicksBefore);
        QCoreApplication::processEvents();
        // There must be a trail to begin with, or finding none after the resize would prove
        // nothing.
        QVERIFY(!PenPixels(f, window.screen()).empty());

        f.setOuterSize(f.outerSize() + growth);
        QTRY_COMPARE(f.pic->height(), oldHeight + growth.height());
        QCoreApplication::processEvents();
        const int newHeight = f.pic->height();
        // Resizing puts this marker at a fixed distance from the new bottom edge, not on the
        // projectile. The next tick takes it back to the flight, which verifyMarkersOn checks
        // below.
        QCOMPARE(f.shapevert->top(), newHeight - 10);
        const std::vector<QPoint> pen = PenPixels(f, window.screen());
        QVERIFY2(pen.empty(), qPrintable(QStringLiteral("%1 trail pixels left, the first at %2")
                                             .arg(pen.size())
                                             .arg(pen.empty() ? QString{} : Describe(pen.front()))));
        // The picture has been cleared, but the pen keeps its old coordinates, counted from the
        // top and not adjusted to the new bottom edge.
        QCOMPARE(f.pic->canvas().penPos(), last);

        // One segment from the last point, at its old row, to the next one measured from the
        // new bottom edge.
        f.Timer1Timer();
        // Rows are measured from the bottom edge, so the same tick lies on another row once the
        // height has changed: 100 pixels taller puts it 100 rows lower.
        const QPoint next = PathOf(launched, newHeight)[kTicksBefore + 1];
        verifyMarkersOn(next);
        const QImage screen = window.screen();
        const std::vector<QPoint> drawn = PenPixels(f, screen);
        QStringList problems = PenOutsideDrawingArea(f, screen);
        QVERIFY2(problems.isEmpty(), qPrintable(Joined(problems)));
        if (growth.height() == 0) {
            problems = MissingTrail(f, screen, DrawnPixels({last, next}));
            QVERIFY2(problems.isEmpty(), qPrintable(Joined(problems)));
            // A line without its last pixel has as many pixels as its longer side: from (10,50) to
            // (12,49) that is 2. An equal count also rules out stray pen pixels elsewhere in the
            // window.
            QCOMPARE(static_cast<int>(drawn.size()),
                     std::max(std::abs(next.x() - last.x()), std::abs(next.y() - last.y())));
        } else {
            // A near-vertical line: one pixel on every row from the old row up to, not
            // including, the new one, where the drawing area shows them.
            QVERIFY(std::abs(next.y() - last.y()) >= std::abs(growth.height()) - 3);
            // In a taller window the next point lies lower, in a shorter one higher, so the rows
            // are walked in either direction. The loop stops before next.y(), the end that the
            // line leaves out.
            const int step = next.y() > last.y() ? 1 : -1;
            const int minColumn = std::min(last.x(), next.x());
            const int maxColumn = std::max(last.x(), next.x());
            int visibleRows = 0;
            for (int row = last.y(); row != next.y(); row += step) {
                // Rows that the drawing area no longer shows, such as old ones beyond the new
                // bottom of a shorter window, cannot be judged and are not counted.
                if (!TrailVisibleAt(f, OnWindow(f, {minColumn, row}))) {
                    continue;
                }
                ++visibleRows;
                int found = 0;
                for (int column = minColumn; column <= maxColumn; ++column) {
                    // The exact column within a row is left open. What counts is a single pen
                    // pixel somewhere between the two end columns: none would be a gap, two a
                    // second line.
                    found += screen.pixel(OnWindow(f, {column, row})) == kPen ? 1 : 0;
                }
                if (found != 1) {
                    problems << QStringLiteral("row %1 has %2 pen pixels").arg(row).arg(found);
                }
            }
            QVERIFY2(problems.isEmpty(), qPrintable(Joined(problems)));
            // Without a visible row the loop would pass with nothing checked. The comparison after
            // it then shows that there is no pen pixel beyond those rows.
            QVERIFY(visibleRows > 0);
            QCOMPARE(static_cast<int>(drawn.size()), visibleRows);
        }

        // Resizing must not gain or lose a tick, so the total is compared with the path at the old
        // height.
        QCOMPARE(stepToLanding() + kTicksBefore + 1, TicksOf(oldPath));
        verifyMarkersOn(PathOf(launched, newHeight).back());
        verifyIdle();
    }

    void trailIsClipped_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<bool>("leavesAtTheTop");
        QTest::addColumn<bool>("passesUnderThePanel");

        QTest::newRow("30 m/s at 45°, under the panel")
            << Settings{.speed = 30, .elevation = 45} << false << true;
        QTest::newRow("100 m/s at 89°, above the top and back")
            << Settings{.speed = 100, .elevation = 89} << true << false;
        QTest::newRow("100 m/s at 80°, above the top and far away")
            << Settings{.speed = 100, .elevation = 80} << true << false;
    }

    void trailIsClipped()
    {
        QFETCH(Settings, settings);
        QFETCH(bool, leavesAtTheTop);
        QFETCH(bool, passesUnderThePanel);

        ShownWindow& window = showWindow();
        TForm1& f = *window.form;
        applySettings(settings);
        if (QTest::currentTestFailed()) {
            return;
        }
        const std::vector<QPoint> path = PathOf(test_support::Launched(settings), f.pic->height());
        const QRect panel = f.Panel1->geometry();
        const bool aboveTop = std::ranges::any_of(path, [&](QPoint p) { return OnWindow(f, p).y() < 0; });
        const bool underPanel =
            std::ranges::any_of(path, [&](QPoint p) { return panel.contains(OnWindow(f, p)); });
        // Confirms from the path that the row really does what its name says. A new layout of the
        // window could otherwise turn it into a harmless flight unnoticed.
        QCOMPARE(aboveTop, leavesAtTheTop);
        QCOMPARE(underPanel, passesUnderThePanel);

        startStepping();
        f.Timer1Timer();
        QTest::qWait(20);
        // The reference image of the panel is taken after the first tick, when the controls are
        // already in their state for a flight, so the start itself makes no difference to the
        // comparison.
        const QImage first = window.screen();
        bool markerAboveWindow = false;
        bool markerBackInWindow = false;
        // Stops one tick short of the landing, which gives the controls back. The panel is thus
        // compared between two moments of the same flight.
        for (size_t tick = 2; tick + 1 < path.size(); ++tick) {
            f.Timer1Timer();
            // The marker counts as above the window once it is wholly out, and as back at the
            // first tick after that when part of it is in again. Rows that stay below the top must
            // leave both flags false.
            if (f.shapevert->bounds().bottom() < 0) {
                markerAboveWindow = true;
            } else if (markerAboveWindow) {
                markerBackInWindow = true;
            }
            // The ticks are direct calls, so pending repaints get their turn here, now and then,
            // as the trail grows.
            if (tick % 100 == 0) {
                QCoreApplication::processEvents();
            }
        }
        QCOMPARE(markerAboveWindow, leavesAtTheTop);
        QCOMPARE(markerBackInWindow, leavesAtTheTop);
        const QImage lastButOne = window.screen();
        // A trail passing behind the panel must not leave a single pixel on it.
        QCOMPARE(lastButOne.copy(panel), first.copy(panel));

        f.Timer1Timer();
        verifyIdle();
        verifyMarkersOn(path.back());
        const QImage screen = window.screen();
        QStringList problems = MissingTrail(f, screen, DrawnPixels(path));
        QVERIFY2(problems.isEmpty(), qPrintable(Joined(problems)));
        problems = PenOutsideDrawingArea(f, screen);
        QVERIFY2(problems.isEmpty(), qPrintable(Joined(problems)));
    }

    void altitudeMovesTheRestOfTheFlight_data()
    {
        QTest::addColumn<int>("startAltitudeBar");
        QTest::addColumn<int>("ticksBefore");
        QTest::addColumn<int>("newAltitudeBar");

        QTest::newRow("raised by 10 m on the way up") << AltitudeBar(0) << 50 << AltitudeBar(10);
        // A bar position two steps lower stands for 0.2 m more altitude: the bar counts against
        // the altitude, in steps of 0.1 m.
        QTest::newRow("raised by 0.2 m at the top") << AltitudeBar(0) << 76 << AltitudeBar(0) - 2;
        QTest::newRow("lowered from 30 m to the ground, still above")
            << AltitudeBar(30) << 100 << AltitudeBar(0);
        QTest::newRow("lowered from 30 m to the ground, now below")
            << AltitudeBar(30) << 200 << AltitudeBar(0);
    }

    void altitudeMovesTheRestOfTheFlight()
    {
        QFETCH(int, startAltitudeBar);
        QFETCH(int, ticksBefore);
        QFETCH(int, newAltitudeBar);

        ShownWindow& window = showWindow();
        TForm1& f = *window.form;
        const Settings settings{.altitudeBar = startAltitudeBar};
        applySettings(settings);
        const int height = f.pic->height();
        const flight::FlightModel launched = test_support::Launched(settings);
        const std::vector<QPoint> unchanged = PathOf(launched, height);
        const float newAltitude = AltitudeOf(newAltitudeBar);
        // The expected path gets the new altitude after the same tick at which the bar is moved
        // below, so model and window see the change between the same two steps.
        const std::vector<QPoint> path = PathOf(launched, height, [&](int tick, flight::FlightModel& model) {
            if (tick == ticksBefore) {
                model.alt = newAltitude;
            }
        });
        QVERIFY(TicksOf(unchanged) > ticksBefore);
        // The change has to alter the length of the flight. With equal lengths, the tick count at
        // the end could not tell whether the window took the new altitude.
        QVERIFY(TicksOf(path) != TicksOf(unchanged));

        startStepping();
        stepTicks(ticksBefore);
        f.altbar->setPosition(newAltitudeBar);
        QCOMPARE(Flight.alt, newAltitude);
        f.Timer1Timer();
        const auto next = static_cast<size_t>(ticksBefore) + 1;
        verifyMarkersOn(path[next]);
        // 10 pixels a metre, give or take the rounding of either row.
        const int shift = unchanged[next].y() - path[next].y();
        const auto expectedShift =
            static_cast<int>(std::lround((newAltitude - AltitudeOf(startAltitudeBar)) * 10));
        QVERIFY2(std::abs(shift - expectedShift) <= 1, qPrintable(QStringLiteral("shift %1").arg(shift)));

        // When the new altitude puts the projectile below the ground, the tick after the change is
        // the landing. stepToLanding() then returns 0 and the sum is 200 + 1.
        QCOMPARE(stepToLanding() + ticksBefore + 1, TicksOf(path));
        verifyIdle();
        verifyMarkersOn(path.back());
        const QStringList problems = MissingTrail(f, window.screen(), DrawnPixels(path));
        QVERIFY2(problems.isEmpty(), qPrintable(Joined(problems)));
    }

    void refusedTimer()
    {
        ShownWindow& window = showWindow();
        TForm1& f = *window.form;
        {
            // The refusal lasts as long as this object. The block around it ends before the second
            // flight, which needs a working timer.
            const platform::Timer::Refusal refusal;
            {
                BoxCloser closer{&f};
                // The box runs its own event loop inside the click, so the click returns after the
                // box is closed and `seen` is already filled on the next line.
                QTest::mouseClick(f.comstart, Qt::LeftButton);
                QCOMPARE(closer.seen.size(), size_t{1});
                const SeenBox& box = closer.seen.front();
                QCOMPARE(box.text, QStringLiteral("Pas assez de timers disponibles."));
                QCOMPARE(box.title, QApplication::applicationName());
                QCOMPARE(box.icon, QMessageBox::Critical);
                QCOMPARE(box.buttonCount, qsizetype{1});
                QCOMPARE(box.modality, Qt::ApplicationModal);
                QVERIFY(box.ownedByNoWindow);
            }
            verifyIdle();
            QVERIFY(f.planet1->isEnabled());
            // Gives a timer that was started in spite of the error time to tick, before the
            // position and the picture are checked for any trace of a flight.
            QTest::qWait(50);
            QCOMPARE(Flight.x, 0.0F);
            QVERIFY(PenPixels(f, window.screen()).empty());
        }

        int ticks = 0;
        // The same window must fly normally once timers are available again, with the full 153
        // ticks of the default flight: the failed attempt may leave nothing behind.
        flyWithTimer(ticks);
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(ticks, 153);
        verifyIdle();
        QCOMPARE(f.shapehoriz->left(), 221);
        QVERIFY(!PenPixels(f, window.screen()).empty());
    }

    // Ticks whose segment lies wholly above the window draw nothing, yet the pen follows the path
    // all along, so the trail comes back in where the path does.
    void ticksOutOfSightStillMoveThePen()
    {
        const Settings settings{.speed = 35, .elevation = 80};
        ShownWindow& window = showWindow();
        TForm1& f = *window.form;
        applySettings(settings);
        const std::vector<QPoint> path = PathOf(test_support::Launched(settings), f.pic->height());
        startStepping();

        // The form's image ends at the window's edges, so the part compared is where drawing area
        // and window overlap.
        const QRect drawingArea = f.pic->bounds() & f.rect();
        // The drawing area's row 0 lies at window row -1, so a value below -1 means above the
        // drawing area itself and not just above the window.
        const auto aboveTheTop = [&f](QPoint pixel) { return OnWindow(f, pixel).y() < -1; };
        int unseen = 0;
        QImage whenItLeft;
        for (size_t tick = 1; tick < path.size(); ++tick) {
            // A segment is straight, so when both its ends lie above the top, so does everything
            // between them.
            const bool outOfSight = aboveTheTop(path[tick - 1]) && aboveTheTop(path[tick]);
            // Thanks to the &&, the counter moves on for unseen ticks alone. At the first of them
            // the picture is kept, before the tick runs.
            if (outOfSight && unseen++ == 0) {
                whenItLeft = f.renderedImage().copy(drawingArea);
            }
            // The first tick that can be seen again has not run yet, so the picture must still be
            // the one from when the path left. Emptying the image afterwards makes this a single
            // comparison.
            if (!outOfSight && unseen > 0 && !whenItLeft.isNull()) {
                QCOMPARE(f.renderedImage().copy(drawingArea), whenItLeft);
                whenItLeft = {};
            }
            f.Timer1Timer();
            // Checked after each tick, including the ones that draw nothing. A pen left behind at
            // the top would bring the trail back in at the wrong place.
            QCOMPARE(f.pic->canvas().penPos(), path[tick]);
        }
        QVERIFY(f.comstart->isEnabled());
        // Makes sure that the flight has a long stretch out of sight; otherwise the comparisons
        // above would hardly be put to use.
        QVERIFY2(unseen > 100, "the path hardly left the window");
        const QStringList problems = MissingTrail(f, window.screen(), DrawnPixels(path));
        QVERIFY2(problems.isEmpty(), qPrintable(Joined(problems)));
    }

    void ticksRepaintOnlyWhatChanged_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<int>("ticksBefore");

        QTest::newRow("the first ticks") << Settings{} << 0;
        QTest::newRow("at the top of the path") << Settings{} << 75;
        QTest::newRow("under the panel") << Settings{.speed = 30, .elevation = 45} << 315;
        QTest::newRow("beyond the window") << Settings{.moon = true} << 700;
    }

    void ticksRepaintOnlyWhatChanged()
    {
        QFETCH(Settings, settings);
        QFETCH(int, ticksBefore);
        constexpr int kRecordedTicks = 6;

        ShownWindow& window = showWindow();
        TForm1& f = *window.form;
        applySettings(settings);
        startStepping();
        stepTicks(ticksBefore);
        // Lets the repaints still pending from Start and the earlier ticks finish, so that the
        // recorder sees those of the recorded ticks alone.
        QTest::qWait(20);

        // Two limits frame the painting: `allowed` is the most that may be repainted, `segments`
        // the least that must be.
        QRegion allowed;
        QRegion segments;
        {
            PaintRecorder recorder{&f, f.Panel1};
            for (int tick = 0; tick < kRecordedTicks; ++tick) {
                // The pen stands where the coming segment begins, so reading it before and after
                // the tick gives both ends without asking the model.
                const QPoint from = OnWindow(f, f.pic->canvas().penPos());
                // The markers' old places belong to the allowed area too, because moving a marker
                // uncovers what was behind it.
                allowed += f.shapehoriz->bounds();
                allowed += f.shapevert->bounds();
                f.Timer1Timer();
                const QPoint to = OnWindow(f, f.pic->canvas().penPos());
                // On the way up the end lies above the start. normalized() puts the corners in
                // order, as a rectangle with a negative height would count as empty in a region.
                const QRect segment = QRect{from, to}.normalized();
                // A tick that stays on the same pixel draws nothing, so no repaint may be demanded
                // for it.
                if (from != to) {
                    segments += segment & f.pic->bounds() & f.rect();
                }
                allowed += segment.adjusted(-2, -2, 2, 2);
                allowed += f.shapehoriz->bounds().adjusted(-1, -1, 1, 1);
                allowed += f.shapevert->bounds().adjusted(-1, -1, 1, 1);
                // Delivers the repaints tick by tick. Left until after the loop, they could be
                // merged into one.
                QCoreApplication::processEvents();
            }
            // The flight must not have ended within the recorded ticks, since a landing changes
            // the controls and repaints more than a segment.
            QVERIFY(!f.comstart->isEnabled());
            QTest::qWait(20);

            QVERIFY2(
                recorder.regions[f.Panel1].empty(),
                qPrintable(
                    QStringLiteral("the panel was repainted %1 times, first %2")
                        .arg(recorder.regions[f.Panel1].size())
                        .arg(recorder.regions[f.Panel1].empty()
                                 ? QString{}
                                 : Describe(recorder.regions[f.Panel1].front().boundingRect().topLeft()))));
            QRegion painted;
            for (const QRegion& region : recorder.regions[&f]) {
                // No single paint event may cover the whole window: something must remain of the
                // window once its region is taken away.
                QVERIFY(!(QRegion{f.rect()} - region).isEmpty());
                painted += region;
            }
            const QRegion stray = painted - allowed;
            QVERIFY2(stray.isEmpty(),
                     qPrintable(QStringLiteral("painted outside the segments and markers: %1, %2")
                                    .arg(Describe(stray.boundingRect().topLeft()))
                                    .arg(Describe(stray.boundingRect().bottomRight()))));
            // The form need not paint where the panel hides it, so that part is taken off the
            // demand. What is left must lie wholly within the painted area.
            const QRegion visibleSegments = segments - f.Panel1->geometry();
            QCOMPARE(painted & visibleSegments, visibleSegments);
        }
    }
};

QTEST_MAIN(FlightAnimationTest)
#include "test_flight_animation.moc"
