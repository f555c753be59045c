// Where a new window goes while its window manager tells its frame, reported in every order the
// managers seen on real desktops use, and when the window is left where somebody else put it;
// where it goes on a desktop of several monitors, on one too small for it, at scales where the
// toolkit's pixels are not the server's, and with frames no manager would draw.

#include "platform/toplevel/frame_placement.h"

#include <QTest>

#include <climits>
#include <optional>
#include <variant>
#include <vector>

using platform::FramePlacement;
using platform::PlausibleFrame;

namespace {

constexpr QSize kOuter{790, 496};
constexpr QRect kDesktop{0, 0, 1280, 800};

constexpr QMargins kNone{};
constexpr QMargins kOpenbox{1, 20, 1, 5};
constexpr QMargins kOpenboxMaximised{0, 19, 0, 0};
constexpr QMargins kXfwm{5, 29, 5, 5};

// Centred at (245, 152) on 1280 x 800, with each frame.
constexpr QRect kBare{245, 152, 790, 496};
constexpr QRect kInOpenbox{246, 172, 788, 471};
constexpr QRect kInXfwm{250, 181, 780, 462};

// The manager reports a frame; the placement asks for `asked`, or for nothing.
struct Report {
    QMargins frame;
    std::optional<QRect> asked;
};

// The window's client geometry has changed.
struct Observe {
    QRect client;
};

using Step = std::variant<Report, Observe>;
using Steps = std::vector<Step>;

}  // namespace

Q_DECLARE_METATYPE(Steps)

class FramePlacementTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void followsFramesUntilSomebodyElsePlacesTheWindow_data();
    void followsFramesUntilSomebodyElsePlacesTheWindow();
    void centredOnTheArea_data();
    void centredOnTheArea();
    void letGoStopsFollowing();
    void fittedInDevicePixels_data();
    void fittedInDevicePixels();
    void implausibleFramesAreNone_data();
    void implausibleFramesAreNone();
};

void FramePlacementTest::followsFramesUntilSomebodyElsePlacesTheWindow_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<bool>("following");

    QTest::newRow("no window manager") << Steps{Report{kNone, kBare}, Observe{kBare}} << true;
    QTest::newRow("frame told before the window shows")
        << Steps{Report{kOpenbox, kInOpenbox}, Observe{kInOpenbox}} << true;
    QTest::newRow("frame told only after the window shows")
        << Steps{Report{kNone, kBare}, Observe{kBare}, Report{kXfwm, kInXfwm}, Observe{kInXfwm}} << true;
    QTest::newRow("frame told twice, the same")
        << Steps{Report{kOpenbox, kInOpenbox}, Observe{kInOpenbox}, Report{kOpenbox, kInOpenbox}} << true;
    QTest::newRow("guessed frame corrected")
        << Steps{Report{kOpenbox, kInOpenbox}, Report{kXfwm, kInXfwm}, Observe{kInXfwm}} << true;
    // The toolkit reports a move and a resize of one request one after the other.
    QTest::newRow("own resize seen before own move")
        << Steps{Report{kNone, kBare}, Observe{kBare}, Report{kOpenbox, kInOpenbox},
                 Observe{{kBare.topLeft(), kInOpenbox.size()}}, Observe{kInOpenbox}}
        << true;
    QTest::newRow("own move seen before own resize")
        << Steps{Report{kNone, kBare}, Report{kOpenbox, kInOpenbox},
                 Observe{{kInOpenbox.topLeft(), kBare.size()}}, Observe{kInOpenbox}}
        << true;

    // Once somebody else has placed the window, a new frame leaves it where it is.
    QTest::newRow("moved by the user, then a new frame")
        << Steps{Report{kOpenbox, kInOpenbox}, Observe{kInOpenbox}, Observe{kInOpenbox.translated(-100, -50)},
                 Report{kXfwm, std::nullopt}}
        << false;
    QTest::newRow("resized by the user")
        << Steps{Report{kOpenbox, kInOpenbox}, Observe{kInOpenbox.adjusted(0, 0, 40, 30)}} << false;
    QTest::newRow("maximised, then the maximised frame")
        << Steps{Report{kOpenbox, kInOpenbox}, Observe{kInOpenbox}, Observe{{0, 19, 1280, 781}},
                 Report{kOpenboxMaximised, std::nullopt}}
        << false;
    QTest::newRow("moved before the late frame came")
        << Steps{Report{kNone, kBare}, Observe{kBare.translated(30, 0)}, Report{kXfwm, std::nullopt}}
        << false;
}

void FramePlacementTest::followsFramesUntilSomebodyElsePlacesTheWindow()
{
    QFETCH(Steps, steps);
    QFETCH(bool, following);

    FramePlacement placement{kOuter, kDesktop};
    for (const Step& step : steps) {
        if (const auto* report = std::get_if<Report>(&step)) {
            QCOMPARE(placement.follow(report->frame), report->asked);
        } else {
            placement.observe(std::get<Observe>(step).client);
        }
    }
    QCOMPARE(placement.following(), following);
}

void FramePlacementTest::centredOnTheArea_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("client");

    // The whole desktop, all monitors together, wherever it starts.
    QTest::newRow("two monitors side by side")
        << QRect{0, 0, 2560, 1024} << kOpenbox << QRect{886, 284, 788, 471};
    QTest::newRow("desktop left of the origin")
        << QRect{-1280, 0, 2560, 1024} << kOpenbox << QRect{-394, 284, 788, 471};
    QTest::newRow("two monitors one above the other")
        << QRect{0, 0, 1280, 2048} << kXfwm << QRect{250, 805, 780, 462};
    QTest::newRow("a panel along the top") << QRect{0, 30, 1280, 770} << kNone << QRect{245, 167, 790, 496};
    QTest::newRow("odd spare pixels") << QRect{0, 0, 1281, 801} << kNone << QRect{245, 152, 790, 496};
    QTest::newRow("frame larger than the window")
        << kDesktop << QMargins{400, 300, 400, 300} << QRect{639, 399, 1, 1};
    QTest::newRow("frame one pixel narrower than the desktop")
        << kDesktop << QMargins{1279, 0, 0, 0} << QRect{1279, 152, 1, 496};
    QTest::newRow("frame wider than the desktop")
        << kDesktop << QMargins{INT_MAX, 0, 0, 0} << QRect{245, 152, 790, 496};
    QTest::newRow("frame higher than the desktop")
        << kDesktop << QMargins{0, 20, 0, INT_MAX} << QRect{245, 152, 790, 496};
    QTest::newRow("frame with every side at the largest")
        << kDesktop << QMargins{INT_MAX, INT_MAX, INT_MAX, INT_MAX} << QRect{245, 152, 790, 496};
    QTest::newRow("frame with a negative side")
        << kDesktop << QMargins{-5, 20, 1, 5} << QRect{245, 152, 790, 496};
    QTest::newRow("no screen known") << QRect{} << kXfwm << QRect{5, 29, 780, 462};

    // Where 790 x 496 does not fit, the window takes the whole area, frame included.
    QTest::newRow("640 x 480") << QRect{0, 0, 640, 480} << kXfwm << QRect{5, 29, 630, 446};
    QTest::newRow("320 x 240") << QRect{0, 0, 320, 240} << kOpenbox << QRect{1, 20, 318, 215};
    QTest::newRow("too narrow only") << QRect{0, 0, 700, 800} << kNone << QRect{0, 152, 700, 496};
    QTest::newRow("too low only") << QRect{0, 0, 1280, 400} << kNone << QRect{245, 0, 790, 400};
    QTest::newRow("too small, right of the origin")
        << QRect{1280, 100, 426, 341} << kOpenbox << QRect{1281, 120, 424, 316};
}

void FramePlacementTest::centredOnTheArea()
{
    QFETCH(QRect, area);
    QFETCH(QMargins, frame);
    QFETCH(QRect, client);

    FramePlacement placement{kOuter, area};
    QCOMPARE(placement.follow(frame), client);
}

void FramePlacementTest::letGoStopsFollowing()
{
    FramePlacement placement{kOuter, kDesktop};
    QCOMPARE(placement.follow(kNone), kBare);
    placement.letGo();
    QCOMPARE(placement.follow(kOpenbox), std::nullopt);
    QVERIFY(!placement.following());
}

void FramePlacementTest::fittedInDevicePixels_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("client");

    // The desktop and the frame in the server's pixels, the client asked for in the toolkit's.
    // 1580 x 992 on 2560 x 1600, a frame of 2 x 25: 789 x 483 (1578 x 966), outer 1580 x 991, since
    // 967 rows cannot be had at 2.
    QTest::newRow("2, openbox's frame")
        << 2.0 << QRect{0, 0, 2560, 1600} << QMargins{1, 20, 1, 5} << QRect{246, 162, 789, 483};
    // Odd sides together even: outer 1580 x 992 exactly.
    QTest::newRow("2, a frame of odd sides")
        << 2.0 << QRect{0, 0, 2560, 1600} << QMargins{3, 27, 3, 3} << QRect{247, 166, 787, 481};
    // 987.5 x 620 device pixels; 789 x 476 is 986 x 595.
    QTest::newRow("1.25, openbox's frame")
        << 1.25 << QRect{0, 0, 1280, 800} << QMargins{1, 20, 1, 5} << QRect{118, 88, 789, 476};
    // The whole of 1280 x 1024 at most: 346 x 276 is 1280 x 1021, 277 rows would be 1025.
    QTest::newRow("3.7, no frame") << 3.7 << QRect{0, 0, 1280, 1024} << kNone << QRect{0, 0, 346, 276};
    QTest::newRow("7, no frame") << 7.0 << QRect{0, 0, 1280, 1024} << kNone << QRect{0, 0, 182, 146};
    QTest::newRow("7, openbox's frame")
        << 7.0 << QRect{0, 0, 1280, 1024} << QMargins{1, 20, 1, 5} << QRect{1, 3, 181, 142};
    QTest::newRow("8, frame wider than the desktop")
        << 8.0 << QRect{0, 0, 1280, 1024} << QMargins{0, 0, INT_MAX, 0} << QRect{0, 0, 160, 128};
    QTest::newRow("a ratio that is no number, taken as 1")
        << qQNaN() << kDesktop << kNone << QRect{245, 152, 790, 496};
}

void FramePlacementTest::fittedInDevicePixels()
{
    QFETCH(qreal, ratio);
    QFETCH(QRect, desktop);
    QFETCH(QMargins, frame);
    QFETCH(QRect, client);

    FramePlacement placement{kOuter, desktop, ratio};
    QCOMPARE(placement.follow(frame), client);
}

void FramePlacementTest::implausibleFramesAreNone_data()
{
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<QMargins>("taken");

    QTest::newRow("openbox's") << kOpenbox << QSize{1280, 800} << kOpenbox;
    QTest::newRow("one pixel narrower than the desktop")
        << QMargins{639, 0, 640, 0} << QSize{1280, 800} << QMargins{639, 0, 640, 0};
    QTest::newRow("as wide as the desktop") << QMargins{640, 0, 640, 0} << QSize{1280, 800} << kNone;
    QTest::newRow("as high as the desktop") << QMargins{0, 400, 0, 400} << QSize{1280, 800} << kNone;
    QTest::newRow("the largest left side") << QMargins{INT_MAX, 0, 0, 0} << QSize{1280, 800} << kNone;
    QTest::newRow("every side the largest")
        << QMargins{INT_MAX, INT_MAX, INT_MAX, INT_MAX} << QSize{1280, 800} << kNone;
    QTest::newRow("a negative side") << QMargins{1, -20, 1, 5} << QSize{1280, 800} << kNone;
    QTest::newRow("no desktop known") << kXfwm << QSize{} << kXfwm;
    QTest::newRow("no desktop known, the largest side") << QMargins{0, INT_MAX, 0, 0} << QSize{} << kNone;
}

void FramePlacementTest::implausibleFramesAreNone()
{
    QFETCH(QMargins, frame);
    QFETCH(QSize, desktop);
    QFETCH(QMargins, taken);

    QCOMPARE(PlausibleFrame(frame, desktop), taken);
}

QTEST_GUILESS_MAIN(FramePlacementTest)

#include "test_frame_placement.moc"
