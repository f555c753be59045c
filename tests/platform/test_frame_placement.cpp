// Where a new window goes while its window manager tells its frame, reported in every order the
// managers seen on real desktops use, and when the window is left where somebody else put it;
// where it goes on a primary monitor among others and on one too small for it.

#include "platform/toplevel/frame_placement.h"

#include <QTest>

#include <optional>
#include <variant>
#include <vector>

using platform::FramePlacement;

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

    // The primary monitor's available area, wherever the other monitors lie.
    QTest::newRow("primary on the right")
        << QRect{1280, 0, 1280, 1024} << kOpenbox << QRect{1526, 284, 788, 471};
    QTest::newRow("primary left of the origin")
        << QRect{-1280, 0, 1280, 1024} << kOpenbox << QRect{-1034, 284, 788, 471};
    QTest::newRow("primary below") << QRect{0, 1024, 1280, 1024} << kXfwm << QRect{250, 1317, 780, 462};
    QTest::newRow("a panel along the top") << QRect{0, 30, 1280, 770} << kNone << QRect{245, 167, 790, 496};
    QTest::newRow("odd spare pixels") << QRect{0, 0, 1281, 801} << kNone << QRect{245, 152, 790, 496};
    QTest::newRow("frame larger than the window")
        << kDesktop << QMargins{400, 300, 400, 300} << QRect{645, 452, 1, 1};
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

QTEST_GUILESS_MAIN(FramePlacementTest)

#include "test_frame_placement.moc"
