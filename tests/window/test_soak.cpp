// Thousands of flights over the whole range of the controls, with targets, erasing, resizing and
// colour changes between and during them. Every flight must land on exactly the tick that a
// separate flight model predicts from the same settings, pass through the same pixels on the way,
// and leave the window idle; every hit must be announced once, and nothing else.
//
// The settings come from a generator with a fixed seed, so a failure names the seed and the
// flight and replays identically. A second run flies one-tick flights the way a user does, with
// mouse clicks on Start and the window's own timer. BALISTROPHE_SOAK_FLIGHTS changes the number
// of flights of both; BALISTROPHE_SOAK_MEMORY=1 prints the resident memory after the first 100
// flights and after the last one, and the heap's blocks in use (scripts/measure_memory.sh uses it).

#include "flight/flight_model.h"
#include "platform/controls/canvas.h"
#include "platform/controls/color_box.h"
#include "platform/controls/glyph_button.h"
#include "platform/controls/label.h"
#include "platform/controls/paint_box.h"
#include "platform/controls/panel.h"
#include "platform/controls/shape.h"
#include "platform/controls/track_bar.h"
#include "platform/system/timer.h"
#include "support/launched_flight.h"
#include "support/modal_boxes.h"
#include "support/offscreen_platform.h"
#include "support/window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using test_support::AltitudeOf;

namespace {

// Drives the real window through random flights and compares it, tick by tick, with a flight model
// that it steps itself. The tests show a window and hand it to Soak, whose run() alternates
// changeSettings() and fly(); Dice makes the choices and MessageBoxCloser counts and inspects the
// boxes that open. In each tick the model must take its step from the same altitude and height as
// the window, so fly() reads both from the controls after any mid-flight event and before the
// window ticks. The window's own state is read from its controls and from the globals Flight and
// Target. A failed check reports itself at once and returns false, which the callers pass outwards
// to stop the run.
constexpr std::uint32_t kSeed = 20261220;
constexpr int kDefaultFlights = 3000;
constexpr int kDefaultClickedFlights = 300;
constexpr int kMemoryEarlyFlights = 100;

constexpr QSize kDesignOuterSize{790, 496};
// Smaller than the margins that resize() checks: at this outer size the drawing area would be 50 -
// 101 = -51 wide and 50 - 65 = -15 high, so code that uses its bounds must cope with negative
// sizes.
constexpr QSize kTinyOuterSize{50, 50};
constexpr QSize kHugeOuterSize{4000, 3000};

// No flight the controls allow lasts this long, not even one whose altitude is raised on the way.
constexpr int kTickLimit = 100000;

// An unset variable, or one that is no integer, gives the fallback. Zero is taken as it stands,
// and the flight loops then do not run at all.
int EnvironmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Takes the figure with its unit from the kernel's status text: a line "VmRSS:   51234 kB" gives
// "51234 kB", since "VmRSS:" is six characters long. Where there is no such file or line, the
// result is "unknown" and the test goes on.
QString ResidentMemory()
{
    QFile status{QStringLiteral("/proc/self/status")};
    if (!status.open(QIODevice::ReadOnly)) {
        return QStringLiteral("unknown");
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return QString::fromLatin1(line.mid(6).trimmed());
        }
    }
    return QStringLiteral("unknown");
}

void PrintMemory(TForm1& form, int flights)
{
    // Both readings are taken at the same window size, or a huge window at one of them would hide
    // the difference between them. This also changes the run: the flights after a reading start
    // from this size, until the next resize.
    form.setOuterSize(kDesignOuterSize);
    QCoreApplication::processEvents();
    std::printf("VmRSS after %d flights: %s\n", flights, qPrintable(ResidentMemory()));
#ifdef __GLIBC__
    // The allocator keeps much of what a huge window's pictures freed: the blocks still in use
    // tell a leak from that.
    std::printf("heap in use after %d flights: %zu kB\n", flights, mallinfo2().uordblks / 1024);
#endif
    // Output to a pipe or a file is buffered, so without this the first reading would be lost if a
    // later flight crashed.
    std::fflush(stdout);
}

// One engine, seeded once, serves a whole run, and the distributions are built anew for each draw
// and keep nothing. A draw that is added, removed or moved therefore changes everything drawn
// after it. The standard fixes the engine's numbers but not how the distributions use them, so
// another standard library may fly other flights from the same seed.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_{seed} {}

    // Both ends can come up, and low must not be greater than high.
    int between(int low, int high) { return std::uniform_int_distribution<int>{low, high}(engine_); }
    bool chance(double probability) { return std::bernoulli_distribution{probability}(engine_); }
    template <typename T, std::size_t N> const T& pick(const T (&choices)[N])
    {
        return choices[between(0, static_cast<int>(N) - 1)];
    }

private:
    std::mt19937 engine_;
};

// Closes every modal box as soon as it is shown, from inside its own event loop, and notes what
// it said and in which state the window was meanwhile.
class MessageBoxCloser {
public:
    explicit MessageBoxCloser(const TForm1& form) : form_{form} {}

    [[nodiscard]] int count() const { return count_; }
    // The same fault at a hundred hits is reported once; problems_ itself keeps each occurrence.
    [[nodiscard]] QStringList problems() const
    {
        QStringList distinct = problems_;
        distinct.removeDuplicates();
        return distinct;
    }

private:
    // Runs while the box is still open. A modal that is no message box is counted too, so that
    // fly() sees one box too many as well as the problem noted here.
    void note(const QWidget* modal, const QMessageBox* box)
    {
        ++count_;
        if (box == nullptr) {
            problems_ << QStringLiteral("a modal %1 that is no message box")
                             .arg(QString::fromUtf8(modal->metaObject()->className()));
            return;
        }
        if (box->text() != QStringLiteral("Tir réussi!...") ||
            box->windowTitle() != QStringLiteral("Ouuuiiii!...") || box->icon() != QMessageBox::Warning) {
            problems_ << QStringLiteral("message \"%1\" titled \"%2\"").arg(box->text(), box->windowTitle());
        }
        // The box's own event loop is running now and the call that opened it has not returned.
        // Controls that were enabled only after the box closed would look right once the flight is
        // over, so this is the place to catch them.
        if (form_.Timer1->isEnabled() || !form_.comstart->isEnabled() || !form_.GroupBox1->isEnabled()) {
            problems_ << QStringLiteral("the hit message came before the controls were idle again");
        }
    }

    const TForm1& form_;
    int count_ = 0;
    QStringList problems_;
    // Declared last, so that it is built after the counter and the list that its callback writes
    // to, and destroyed before them. The callback holds this object's address, so the object must
    // stay where it was built.
    test_support::ModalBoxCloser closer_{std::chrono::milliseconds{1},
                                         [this](QWidget* modal, QMessageBox* box) { note(modal, box); }};
};

// What the test itself set in the planet group, kept apart from the window's own state.
struct PlanetChoice {
    bool moon = false;
    // Keeps its value while the Moon is chosen: the box is disabled then but must still show the
    // earlier choice, which counts again on Earth.
    bool airChecked = false;
};

class Soak {
public:
    // The window stays cut off from its timer afterwards, so it cannot be used for flights that
    // are to run by themselves. The test calls Timer1Timer() instead, which makes one call exactly
    // one tick.
    Soak(ShownWindow& window, int flights, bool reportMemory)
        : form_{*window.form}, flights_{flights}, reportMemory_{reportMemory}, closer_{form_}
    {
        // The test ticks the flight itself; the window's timer is enabled and disabled as in the
        // program, but its events fly nothing.
        QObject::disconnect(form_.Timer1, &platform::Timer::fired, &form_, nullptr);
    }

    // A failed check ends the run at its flight. Faults in the message boxes and in the trail are
    // gathered instead and reported after the last flight, the boxes first.
    bool run()
    {
        for (flight_ = 1; flight_ <= flights_; ++flight_) {
            events_.clear();
            if (!changeSettings() || !fly()) {
                return false;
            }
            // About one flight in ten is followed by the pending events; after the others,
            // repaints and the like stay queued into the next flight, so both situations are met.
            if (dice_.chance(0.1)) {
                QCoreApplication::processEvents();
            }
            // A run of fewer than 100 flights prints one reading, after its last flight; a run of
            // exactly 100 also prints one.
            if (reportMemory_ && (flight_ == kMemoryEarlyFlights || flight_ == flights_)) {
                printMemory();
            }
        }
        if (!closer_.problems().isEmpty()) {
            fail(QStringLiteral("after %1 flights: %2")
                     .arg(flights_)
                     .arg(closer_.problems().join(QStringLiteral("; "))));
            return false;
        }
        if (trailFaults_ != 0) {
            fail(
                QStringLiteral("%1 of %2 sampled segments do not start with a pixel in the pen colour:\n  %3")
                    .arg(trailFaults_)
                    .arg(trailChecks_)
                    .arg(trailFaultNotes_.join(QStringLiteral("\n  "))));
            return false;
        }
        return true;
    }

    [[nodiscard]] int hits() const { return hits_; }

private:
    // Fails the test with the seed, the flight, its settings and what happened in it so far.
    template <typename Describe> bool check(bool ok, Describe&& describe)
    {
        // The description is asked for only on failure. That saves building texts that nobody
        // reads, and it matters for describeLanding(), which ticks the window on and must not run
        // for a good flight.
        if (!ok) {
            fail(QStringLiteral("flight %1 (%2), tick %3: %4\n  events: %5")
                     .arg(flight_)
                     .arg(settings_)
                     .arg(tick_)
                     .arg(std::forward<Describe>(describe)())
                     .arg(events_.isEmpty() ? QStringLiteral("none") : events_.join(QStringLiteral(", "))));
        }
        return ok;
    }

    // qFail() records the failure but does not leave the calling function, hence the false that
    // the callers hand back. The line it reports is the one in this helper, so the message itself
    // has to name the seed and the flight.
    static void fail(const QString& message)
    {
        QTest::qFail(qPrintable(QStringLiteral("seed %1, %2").arg(kSeed).arg(message)), __FILE__, __LINE__);
    }

    // Appends the tick at which the event happened, as in "erase@12"; what was done between
    // flights carries @0.
    void note(const QString& event) { events_ << QStringLiteral("%1@%2").arg(event).arg(tick_); }

    void printMemory() { PrintMemory(form_, flight_); }

    // Four times in five the bar jumps to any position in its range; otherwise it gets one to six
    // key presses, which go through its own key handling and stop at its ends.
    void moveBar(platform::TrackBar* bar, const char* name)
    {
        if (dice_.chance(0.8)) {
            const int position = dice_.between(bar->minimum(), bar->maximum());
            bar->setPosition(position);
            note(QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(position));
            return;
        }
        static constexpr Qt::Key kKeys[] = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                                            Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        const int presses = dice_.between(1, 6);
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(bar, dice_.pick(kKeys));
        }
        // The position is read back, since the result of the keys depends on where the bar stood
        // and on its own steps.
        note(QStringLiteral("%1 keys->%2").arg(QLatin1String(name)).arg(bar->position()));
    }

    // The first way sets the list and calls the window's handler itself; the second sends a key
    // and leaves the handler to the window. A key at the end of the list may change nothing, and
    // the check holds then too.
    bool changeColour()
    {
        if (dice_.chance(0.5)) {
            form_.ColorBox1->setSelected(
                platform::ColorBox::colorAt(dice_.between(0, platform::ColorBox::kEntryCount - 1)));
            form_.oncolorclick();
        } else {
            QTest::keyClick(form_.ColorBox1, dice_.chance(0.5) ? Qt::Key_Down : Qt::Key_Up);
        }
        note(QStringLiteral("colour=%1").arg(form_.ColorBox1->currentText()));
        return check(form_.pic->canvas().penColor() == form_.ColorBox1->selected(),
                     [] { return QStringLiteral("the pen does not have the colour selected in the list"); });
    }

    // Clicks the target button, then compares the strip with the numbers the window put into
    // Target. The strip is 6 pixels high and starts on the last row of the drawing area.
    bool placeTarget()
    {
        form_.BitBtn1->click();
        note(QStringLiteral("target %1+%2").arg(Target.ciblex).arg(Target.ciblew));
        const QRect expected{Target.ciblex, form_.pic->height() - 1, Target.ciblew, 6};
        return check(Target.visible && form_.cible->isVisible() && form_.cible->bounds() == expected,
                     [&] { return QStringLiteral("the target strip is not where the target is"); });
    }

    void erase()
    {
        form_.comcls->click();
        note(QStringLiteral("erase"));
    }

    // Each chance applies to what the ones before it left over: 10 % tiny, 0.9 x 0.02 = 1.8 %
    // huge, about 17.6 % the design size, and some 70.6 % any size down to 1x1.
    QSize pickSize()
    {
        if (dice_.chance(0.1)) {
            return kTinyOuterSize;
        }
        if (dice_.chance(0.02)) {
            return kHugeOuterSize;
        }
        if (dice_.chance(0.2)) {
            return kDesignOuterSize;
        }
        return {dice_.between(1, 1600), dice_.between(1, 1200)};
    }

    // Works from the outer size read back after the change, as the window need not take the size
    // asked for. At 790x496 the drawing area must be 689 wide and 431 high, with Panel1 at x 679,
    // Label4 at 451 and the target strip at 430.
    bool resize()
    {
        const QSize requested = pickSize();
        form_.setOuterSize(requested);
        const QSize outer = form_.outerSize();
        note(QStringLiteral("resize %1x%2").arg(outer.width()).arg(outer.height()));
        const int width = outer.width();
        const int height = outer.height();
        const bool laidOut =
            form_.Panel1->x() == width - 101 - 10 && form_.pic->height() == height - 65 &&
            form_.pic->width() == width - 101 && form_.shapehoriz->top() == form_.pic->height() &&
            form_.horiz->top() == form_.pic->height() && form_.horiz->width() == form_.pic->width() &&
            form_.vertic->height() == form_.pic->height() &&
            form_.Label4->top() == form_.pic->height() + 20 && form_.cible->top() == form_.pic->height() - 1;
        return check(laidOut, [&] {
            return QStringLiteral(
                       "after a resize to %1x%2 (outer %3x%4) the layout does not follow the window")
                .arg(requested.width())
                .arg(requested.height())
                .arg(width)
                .arg(height);
        });
    }

    bool choosePlanet()
    {
        if (dice_.chance(0.3)) {
            // One choice in four is the Moon, so over a long run about a quarter of the flights
            // are flown there.
            planet_.moon = dice_.chance(0.25);
            (planet_.moon ? form_.planet2 : form_.planet1)->click();
            note(planet_.moon ? QStringLiteral("Lune") : QStringLiteral("Terre"));
        }
        if (dice_.chance(0.3)) {
            // click() does nothing on a disabled box, so the expected state changes only on Earth.
            // The check below then shows whether the window had really disabled it.
            form_.chkair->click();
            if (!planet_.moon) {
                planet_.airChecked = !planet_.airChecked;
            }
            note(QStringLiteral("air click"));
        }
        return check(form_.planet2->isChecked() == planet_.moon &&
                         form_.chkair->isChecked() == planet_.airChecked &&
                         form_.chkair->isEnabled() == !planet_.moon,
                     [] { return QStringLiteral("the planet group does not show what was clicked"); });
    }

    // Between two flights: every control may change.
    bool changeSettings()
    {
        // Without this, the events and failures before the launch would carry the landing tick of
        // the previous flight.
        tick_ = 0;
        if (dice_.chance(0.9)) {
            moveBar(form_.vbar, "vbar");
        }
        if (dice_.chance(0.9)) {
            moveBar(form_.abar, "abar");
        }
        if (dice_.chance(0.5)) {
            moveBar(form_.altbar, "altbar");
        }
        if (!choosePlanet()) {
            return false;
        }
        if (dice_.chance(0.3) && !changeColour()) {
            return false;
        }
        if (dice_.chance(0.2) && !placeTarget()) {
            return false;
        }
        if (dice_.chance(0.15)) {
            erase();
        }
        return !dice_.chance(0.15) || resize();
    }

    // The bars are read from the window, but planet and air come from what the test clicked, so a
    // window that misreads its own planet group flies differently from the model and is caught.
    [[nodiscard]] flight::FlightModel expectedLaunch() const
    {
        return test_support::Launched(test_support::ControlSettings{.speed = form_.vbar->position(),
                                                                    .elevation = form_.abar->position(),
                                                                    .altitudeBar = form_.altbar->position(),
                                                                    .moon = planet_.moon,
                                                                    .air = planet_.airChecked});
    }

    // Steps a copy, so the caller's model stays at the launch. The first step is taken before
    // Landed() is asked, because a shot from the ground may be down already; the result is thus at
    // least 1, and fly() can divide by it.
    static int nominalTicks(flight::FlightModel model)
    {
        int ticks = 0;
        do {
            model.StepFlight();
            ++ticks;
        } while (!model.Landed() && ticks < kTickLimit);
        return ticks;
    }

    // Places targets until one covers the column the flight will land on, if it can.
    void aimTarget(const flight::FlightModel& launch)
    {
        // As in nominalTicks(), a copy is flown and its first step is taken in any case.
        flight::FlightModel model = launch;
        for (int i = 0; i < kTickLimit && (i == 0 || !model.Landed()); ++i) {
            model.StepFlight();
        }
        const int column = model.ToPixels(form_.pic->height()).column;
        // Target positions are counted from the window's left edge and columns from the drawing
        // area's, hence the offset passed along. After 200 clicks it gives up, and a later event
        // may still move the target or the landing; fly() judges the hit from what is there at the
        // end, so neither is an error.
        for (int attempt = 0; attempt < 200 && !Target.IsHit(column, form_.pic->left()); ++attempt) {
            form_.BitBtn1->click();
        }
        note(QStringLiteral("aimed target %1+%2 at column %3")
                 .arg(Target.ciblex)
                 .arg(Target.ciblew)
                 .arg(column));
    }

    // What may happen while the projectile is in the air.
    bool midFlightEvent()
    {
        // Each number has one chance in ten; altitude changes and plain event processing have two
        // numbers each and come up twice as often as the others.
        switch (dice_.between(0, 9)) {
        case 0:
        case 1:
            moveBar(form_.altbar, "altbar");
            return check(Flight.alt == AltitudeOf(form_.altbar->position()), [] {
                return QStringLiteral("the flight's altitude does not follow the altitude bar");
            });
        case 2:
            // Speed and elevation count from the next launch on. The model in fly() is not told of
            // the change, so a window that applied it to the current flight would leave the
            // expected pixels at one of the following ticks.
            moveBar(dice_.chance(0.5) ? form_.vbar : form_.abar, "next-flight bar");
            return true;
        case 3:
            return changeColour();
        case 4:
            return placeTarget();
        case 5:
            erase();
            return true;
        case 6:
            return resize();
        case 7: {
            // Disabled in flight: none of these may change the flight.
            static constexpr int kButtons = 4;
            QAbstractButton* const buttons[kButtons] = {form_.planet1, form_.planet2, form_.chkair,
                                                        form_.comstart};
            // A click that got through would restart the flight or change its planet or air.
            // Nothing is checked here: the comparisons in fly() and the next choosePlanet() would
            // show it.
            buttons[dice_.between(0, kButtons - 1)]->click();
            note(QStringLiteral("disabled click"));
            return true;
        }
        default:
            QCoreApplication::processEvents();
            note(QStringLiteral("events"));
            return true;
        }
    }

    // Draws one tick on a picture with nothing pending, and notes whether the segment's first pixel
    // came out in the pen colour where the drawing area shows it. Wrong pixels are gathered rather
    // than failing at once, so that the flights go on being checked.
    void tickAndCheckTrail(const flight::ScreenPoint& expectedPoint)
    {
        (void)form_.renderedImage();
        // The segment starts where the pen rests before the tick, so this must be read before
        // Timer1Timer() moves the pen on.
        const QPoint from = form_.pic->canvas().penPos();
        const QPoint to{expectedPoint.column, expectedPoint.row};
        const QColor pen = form_.pic->canvas().penColor().resolve();
        form_.Timer1Timer();
        const QPoint pixel = from + form_.pic->bounds().topLeft();
        // The bounds can have a negative size in a tiny window, so they are normalized before they
        // are cut to the window. A pixel outside that area or under Panel1 cannot be seen in the
        // picture, and a segment without length proves nothing; such ticks are not counted as
        // checks.
        const QRect shown = form_.pic->bounds().normalized() & form_.rect();
        if (from == to || !shown.contains(pixel) || form_.Panel1->geometry().contains(pixel)) {
            return;
        }
        ++trailChecks_;
        const QRgb drawn = form_.renderedImage().pixel(pixel);
        if (drawn == pen.rgb()) {
            return;
        }
        // The counter takes in each fault, but only the first five are described, which keeps the
        // final message readable.
        if (++trailFaults_ <= 5) {
            trailFaultNotes_ << QStringLiteral(
                                    "flight %1 (%2), tick %3: the segment from (%4, %5) to (%6, %7) starts "
                                    "in %8, not in the pen colour %9")
                                    .arg(flight_)
                                    .arg(settings_)
                                    .arg(tick_)
                                    .arg(from.x())
                                    .arg(from.y())
                                    .arg(to.x())
                                    .arg(to.y())
                                    .arg(QColor{drawn}.name(), pen.name());
        }
    }

    // The projectile's pixel after a tick: where the pen rests and where both markers point.
    bool checkPoint(const flight::ScreenPoint& expected)
    {
        // The markers' position is 2 pixels before the point they mark: for column 40, shapehoriz
        // must stand 38 pixels right of the drawing area's left edge.
        const QPoint point{expected.column, expected.row};
        const QPoint pen = form_.pic->canvas().penPos();
        const QPoint markers{form_.shapehoriz->left() - form_.pic->left() + 2,
                             form_.shapevert->top() - form_.pic->top() + 2};
        return check(pen == point && markers == point, [&] {
            return QStringLiteral(
                       "expected the pen and the markers on (%1, %2), found the pen on (%3, %4) and the "
                       "markers on (%5, %6)")
                .arg(point.x())
                .arg(point.y())
                .arg(pen.x())
                .arg(pen.y())
                .arg(markers.x())
                .arg(markers.y());
        });
    }

    // Says when the window's flight really ended, ticking on without events if it is still going.
    QString describeLanding(int expectedLanding)
    {
        if (form_.comstart->isEnabled()) {
            return expectedLanding == 0
                       ? QStringLiteral("the flight landed on tick %1, before the model's landing").arg(tick_)
                       : QStringLiteral("the flight landed on tick %1, expected on tick %2")
                             .arg(tick_)
                             .arg(expectedLanding);
        }
        // Reached when the window missed its landing. Ticking on tells how late it comes down;
        // this changes the window's flight, which does no harm as the run ends with this failure.
        int more = 0;
        while (!form_.comstart->isEnabled() && more < kTickLimit) {
            form_.Timer1Timer();
            ++more;
        }
        return QStringLiteral(
                   "the flight was still in the air on tick %1, where it should have landed; it landed %2 "
                   "ticks later")
            .arg(expectedLanding)
            .arg(more);
    }

    bool fly()
    {
        // Taken before Start is clicked, from the controls as they stand, so it does not depend on
        // what the window makes of them at launch.
        flight::FlightModel expected = expectedLaunch();
        settings_ = QStringLiteral("%1 m/s at %2°, from %3 m, %4, window %5x%6")
                        .arg(expected.vitesse)
                        .arg(expected.angle)
                        .arg(expected.alt)
                        .arg(planet_.moon         ? QStringLiteral("Moon")
                             : planet_.airChecked ? QStringLiteral("Earth with air")
                                                  : QStringLiteral("Earth"))
                        .arg(form_.outerSize().width())
                        .arg(form_.outerSize().height());
        const int nominal = nominalTicks(expected);
        if (dice_.chance(0.05)) {
            aimTarget(expected);
        }
        // The count runs over the whole test, so the boxes of this flight are the difference from
        // here to the landing.
        const int boxesBefore = closer_.count();

        // Whatever the altitude, the pen must begin at column 0 on the ground row, two rows above
        // the drawing area's height.
        form_.comstart->click();
        const int groundRow = form_.pic->height() - 2;
        if (!check(form_.Timer1->isEnabled() && !form_.comstart->isEnabled() &&
                       !form_.GroupBox1->isEnabled() && form_.pic->canvas().penPos() == QPoint(0, groundRow),
                   [] { return QStringLiteral("Start did not put the window in flight"); })) {
            return false;
        }

        // A few events a flight, spread over its nominal length; they may shift its end.
        const double eventChance = std::min(1.0, dice_.between(0, 4) / static_cast<double>(nominal));
        // Zero means no check, since ticks count from 1. Rendering the window twice is costly, so
        // a flight gets one such tick at most, and none if an event ends it before the tick drawn.
        const int trailCheckTick = dice_.chance(0.2) ? dice_.between(1, nominal) : 0;
        int expectedLanding = 0;
        bool landed = false;
        flight::ScreenPoint expectedPoint;
        // Stops as soon as either side has landed, so that a landing by one alone is found on that
        // very tick.
        for (tick_ = 1; tick_ <= kTickLimit && expectedLanding == 0 && !landed; ++tick_) {
            if (dice_.chance(eventChance) && !midFlightEvent()) {
                return false;
            }
            // Read after the event and before either side steps: one tick later, a change of
            // altitude would reach the model after the window and the two would part.
            expected.alt = AltitudeOf(form_.altbar->position());
            expected.StepFlight();
            // The height is asked for again in each tick because a resize may have changed it, and
            // the pixel row depends on it.
            expectedPoint = expected.ToPixels(form_.pic->height());
            if (expected.Landed()) {
                expectedLanding = tick_;
            }
            if (tick_ == trailCheckTick) {
                tickAndCheckTrail(expectedPoint);
            } else {
                form_.Timer1Timer();
            }
            landed = form_.comstart->isEnabled();
            if (!checkPoint(expectedPoint)) {
                return false;
            }
        }
        // The loop adds one more before it tests its condition: a landing on tick 37 leaves it
        // with 38.
        --tick_;

        if (!check(landed && tick_ == expectedLanding, [&] { return describeLanding(expectedLanding); })) {
            return false;
        }
        // Compared without tolerance: both sides must have gone through the same steps, so even a
        // difference in the last digit means that they did not.
        if (!check(Flight.x == expected.x && Flight.z == expected.z && Flight.vx == expected.vx &&
                       Flight.vz == expected.vz,
                   [] { return QStringLiteral("the window's flight did not end in the expected state"); })) {
            return false;
        }
        if (!check(!form_.Timer1->isEnabled() && form_.comstart->isEnabled() &&
                       form_.GroupBox1->isEnabled() && QApplication::activeModalWidget() == nullptr,
                   [] { return QStringLiteral("the window is not idle after landing"); })) {
            return false;
        }
        // A hit lands on the strip, both ends included.
        const int stripLeft = form_.cible->left() - form_.pic->left();
        // Worked out from the strip on the screen rather than from Target, so that the two can be
        // checked against each other. With the strip at 100 and a width of 30, columns 100 to 130
        // are hits; a hidden strip is never hit.
        const bool hit = form_.cible->isVisible() && expectedPoint.column >= stripLeft &&
                         expectedPoint.column <= stripLeft + form_.cible->width();
        if (!check(Target.IsHit(expectedPoint.column, form_.pic->left()) == hit, [&] {
                return QStringLiteral("Target.IsHit disagrees with the strip at %1+%2 about column %3")
                    .arg(stripLeft)
                    .arg(form_.cible->width())
                    .arg(expectedPoint.column);
            })) {
            return false;
        }
        // No box may open without a hit and exactly one with it; a second announcement fails as
        // surely as a missing one.
        const int boxes = closer_.count() - boxesBefore;
        hits_ += hit ? 1 : 0;
        return check(boxes == (hit ? 1 : 0), [&] {
            return QStringLiteral(
                       "landing on column %1 with the target at %2+%3 (%4) showed %5 message boxes")
                .arg(expectedPoint.column)
                .arg(Target.ciblex - form_.pic->left())
                .arg(Target.ciblew)
                .arg(Target.visible ? QStringLiteral("visible") : QStringLiteral("hidden"))
                .arg(boxes);
        });
    }

    TForm1& form_;
    const int flights_;
    const bool reportMemory_;
    // Must stay below form_, from which it is built: members are initialised in the order of their
    // declaration.
    MessageBoxCloser closer_;
    Dice dice_{kSeed};
    PlanetChoice planet_;
    int flight_ = 0;
    int tick_ = 0;
    int hits_ = 0;
    int trailChecks_ = 0;
    int trailFaults_ = 0;
    QStringList trailFaultNotes_;
    QString settings_;
    QStringList events_;
};

}  // namespace

// Each test shows a window of its own, because Soak leaves its window without a working timer
// while the clicked flights depend on one.
class SoakTest : public QObject {
    Q_OBJECT

public:
    // Qt Test calls initMain() before it creates the application, which is the last moment at
    // which the platform can still be chosen.
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private Q_SLOTS:
    void manyFlightsLandWhereTheModelSays()
    {
        const int flights = EnvironmentNumber("BALISTROPHE_SOAK_FLIGHTS", kDefaultFlights);
        const bool reportMemory = qEnvironmentVariableIsSet("BALISTROPHE_SOAK_MEMORY");
        ShownWindow window;
        Soak soak{window, flights, reportMemory};
        const bool passed = soak.run();
        // Printed before the result is looked at, so a failed run shows its hits too.
        qInfo("seed %u: %d flights, %d hits", kSeed, flights, soak.hits());
        // The failure has been recorded by Soak already; leaving here avoids a second one about
        // missing hits.
        if (!passed) {
            return;
        }
        // Some hits must have been announced, or the hit path went untested.
        QVERIFY(flights < 100 || soak.hits() > 0);
    }

    // Flights at 0° from the ground, each launched by a mouse click on Start and ended by the
    // first event of the window's own timer.
    void clickedOneTickFlightsLandAtOnce()
    {
        const int flights = EnvironmentNumber("BALISTROPHE_SOAK_FLIGHTS", kDefaultClickedFlights);
        const bool reportMemory = qEnvironmentVariableIsSet("BALISTROPHE_SOAK_MEMORY");
        ShownWindow window;
        window->abar->setPosition(0);
        // The altitude bar runs from top to bottom: its maximum is the ground.
        window->altbar->setPosition(window->altbar->maximum());
        const int groundRow = window->pic->height() - 2;
        // A counter rather than a QSignalSpy, which would keep a record of every click.
        int starts = 0;
        QObject::connect(window->comstart, &QPushButton::clicked, [&starts] { ++starts; });
        for (int flight = 1; flight <= flights; ++flight) {
            QTest::mouseClick(window->comstart, Qt::LeftButton);
            // The count is compared with the flight's number, so a click that was lost and one
            // that started twice both show at the flight where they happen.
            QVERIFY2(starts == flight, qPrintable(QStringLiteral("flight %1 did not start").arg(flight)));
            // Waiting runs the event loop, and with it the window's timer, which is still
            // connected here. Start being enabled again is the sign of the landing; a flight that
            // never lands ends the wait by its time limit.
            QVERIFY2(QTest::qWaitFor([&] { return window->comstart->isEnabled(); }),
                     qPrintable(QStringLiteral("flight %1 did not land").arg(flight)));
            QVERIFY2(!window->Timer1->isEnabled() && window->GroupBox1->isEnabled() && Flight.Landed() &&
                         window->pic->canvas().penPos().y() == groundRow,
                     qPrintable(QStringLiteral("flight %1 did not land on its first tick").arg(flight)));
            if (reportMemory && (flight == kMemoryEarlyFlights || flight == flights)) {
                PrintMemory(*window.form, flight);
            }
        }
    }
};

QTEST_MAIN(SoakTest)
#include "test_soak.moc"
