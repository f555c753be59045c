/*
 * Drives a platform::TrackBar with keys, mouse drags, groove clicks and the wheel, and checks the
 * resulting position together with the number of changed signals. The _data slots supply rows to
 * the slot of the same name; the row's bar is built by showBar inside a window held in window_,
 * which cleanup destroys after the row. Where signals are counted, the spy is attached after the
 * bar is set up, so only what the test itself does is counted. Thumb positions come from
 * ThumbRect, which asks the style, so no pixel position of the thumb is written down here.
 */
#include "platform/controls/track_bar.h"
#include "support/offscreen_platform.h"
#include "support/shown_window.h"
#include "support/track_bar_parts.h"
#include "support/wheel.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>

#include <memory>

using platform::TrackBar;
using test_support::kWheelNotch;
using test_support::ThumbRect;
using test_support::TurnWheel;

namespace {

// What showBar applies to a new bar. The minimum is not here because showBar fixes it at 0, so
// `maximum` alone gives the range.
struct BarSetup {
    Qt::Orientation orientation;
    QSize size;
    int maximum;
    int pageSize;
    int tickSpacing;
};

// The speed bar and the altitude bar of the main window.
constexpr BarSetup kHorizontalBar{Qt::Horizontal, {66, 29}, 100, 1, 10};
// 301 positions share 46 pixels of height, so neighbouring positions can fall on the same pixel.
// That is why the drag rows go to the ends of the bar and not to a position in between.
constexpr BarSetup kVerticalBar{Qt::Vertical, {29, 46}, 300, 2, 50};

}  // namespace

// Needed for QTest::addColumn and QFETCH to carry a BarSetup. The macro has to stand at global
// scope, after the type is complete.
Q_DECLARE_METATYPE(BarSetup)

class TrackBarTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it makes the application object, and the platform can't be
    // changed once that object exists.
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private:
    // Owns the shown window and, through it, the bar. A pointer from showBar is good until the
    // next showBar or cleanup.
    std::unique_ptr<QWidget> window_;

    TrackBar* showBar(const BarSetup& setup, int position)
    {
        auto* bar = test_support::ShowInNewWindow<TrackBar>(window_, setup.orientation);
        bar->setGeometry(QRect{QPoint{20, 20}, setup.size});
        // The range is set before the position: a plain QSlider starts with 0 to 99, which would
        // not hold a start such as 300.
        bar->setRange(0, setup.maximum);
        bar->setPageSize(setup.pageSize);
        bar->setTickSpacing(setup.tickSpacing);
        bar->setPosition(position);
        return bar;
    }

private Q_SLOTS:
    // Runs after each data row as well, so no bar, focus or pressed button carries over to the
    // next one.
    void cleanup() { window_.reset(); }

    // The line step is 1, and the page step is 1 on the horizontal bar and 2 on the vertical one.
    // A row whose expected position equals its start also expects no signal.
    void trackBarKeys_data()
    {
        QTest::addColumn<BarSetup>("setup");
        QTest::addColumn<int>("start");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("position");

        const BarSetup h = kHorizontalBar;
        QTest::newRow("horizontal Right") << h << 15 << Qt::Key_Right << 16;
        QTest::newRow("horizontal Left") << h << 15 << Qt::Key_Left << 14;
        QTest::newRow("horizontal Up") << h << 15 << Qt::Key_Up << 16;
        QTest::newRow("horizontal Down") << h << 15 << Qt::Key_Down << 14;
        QTest::newRow("horizontal PageUp") << h << 15 << Qt::Key_PageUp << 16;
        QTest::newRow("horizontal PageDown") << h << 15 << Qt::Key_PageDown << 14;
        QTest::newRow("horizontal Home") << h << 15 << Qt::Key_Home << 0;
        QTest::newRow("horizontal End") << h << 15 << Qt::Key_End << 100;
        QTest::newRow("horizontal Right at the maximum") << h << 100 << Qt::Key_Right << 100;
        QTest::newRow("horizontal Left at the minimum") << h << 0 << Qt::Key_Left << 0;

        // Minimum at the top: Up and PageUp go towards it.
        const BarSetup v = kVerticalBar;
        QTest::newRow("vertical Up from the bottom") << v << 300 << Qt::Key_Up << 299;
        QTest::newRow("vertical Down at the bottom") << v << 300 << Qt::Key_Down << 300;
        QTest::newRow("vertical PageUp from the bottom") << v << 300 << Qt::Key_PageUp << 298;
        QTest::newRow("vertical PageDown at the bottom") << v << 300 << Qt::Key_PageDown << 300;
        // 299 + 2 would be 301; the step is cut to the maximum, 300, and still counts as one
        // change.
        QTest::newRow("vertical PageDown near the bottom") << v << 299 << Qt::Key_PageDown << 300;
        QTest::newRow("vertical Down from the top") << v << 0 << Qt::Key_Down << 1;
        QTest::newRow("vertical Up at the top") << v << 0 << Qt::Key_Up << 0;
        QTest::newRow("vertical PageDown from the top") << v << 0 << Qt::Key_PageDown << 2;
        QTest::newRow("vertical PageUp at the top") << v << 0 << Qt::Key_PageUp << 0;
        QTest::newRow("vertical Up in the middle") << v << 175 << Qt::Key_Up << 174;
        QTest::newRow("vertical Home") << v << 300 << Qt::Key_Home << 0;
        QTest::newRow("vertical End") << v << 0 << Qt::Key_End << 300;
    }

    void trackBarKeys()
    {
        QFETCH(BarSetup, setup);
        QFETCH(int, start);
        QFETCH(Qt::Key, key);
        QFETCH(int, position);

        TrackBar* bar = showBar(setup, start);
        // Attached after showBar, because setting the start position may itself emit changed.
        QSignalSpy changes{bar, &TrackBar::changed};
        QTest::keyClick(bar, key);

        QCOMPARE(bar->position(), position);
        // A key that can't move the thumb further must stay silent; one that moves it reports
        // once, whatever the distance, as End does from 0 to 300.
        QCOMPARE(changes.count(), position == start ? 0 : 1);
    }

    void verticalMinimumIsAtTheTop_data()
    {
        QTest::addColumn<bool>("turnedLater");

        QTest::newRow("made vertical") << false;
        QTest::newRow("turned vertical after creation") << true;
    }

    void verticalMinimumIsAtTheTop()
    {
        QFETCH(bool, turnedLater);

        TrackBar* bar = showBar(kVerticalBar, 0);
        // Turning the bar away and back checks that the upside-down direction belongs to the
        // vertical orientation and not only to the constructor.
        if (turnedLater) {
            bar->setOrientation(Qt::Horizontal);
            bar->setOrientation(Qt::Vertical);
        }
        // 46 / 2 = 23. The whole thumb has to lie above that row at position 0 and below it at
        // 300.
        const int middle = bar->height() / 2;
        QVERIFY(ThumbRect(*bar).bottom() < middle);
        bar->setPosition(kVerticalBar.maximum);
        QVERIFY(ThumbRect(*bar).top() > middle);
    }

    void thumbIsFifteenPixelsLong_data()
    {
        QTest::addColumn<QString>("styleName");
        QTest::addColumn<BarSetup>("setup");

        // Styles whose own thumbs have other lengths as well as those whose thumbs happen to fit.
        for (const QString& name : QStyleFactory::keys()) {
            // The style name is part of the row name, which keeps the rows distinct and tells
            // which style failed.
            QTest::addRow("%s, horizontal", qPrintable(name)) << name << kHorizontalBar;
            QTest::addRow("%s, vertical", qPrintable(name)) << name << kVerticalBar;
        }
    }

    void thumbIsFifteenPixelsLong()
    {
        QFETCH(QString, styleName);
        QFETCH(BarSetup, setup);

        // Only the name is kept, since QApplication::setStyle may delete the style object it
        // replaces.
        const QString applicationStyle = QApplication::style()->name();
        QApplication::setStyle(styleName);
        const TrackBar* bar = showBar(setup, 0);
        const QRect thumb = ThumbRect(*bar);
        // Restored before the comparison: a failing QCOMPARE returns from the function at once and
        // would leave the tested style on for the following tests.
        QApplication::setStyle(applicationStyle);

        QCOMPARE(setup.orientation == Qt::Horizontal ? thumb.width() : thumb.height(),
                 TrackBar::kThumbLength);
    }

    // QSlider gives TicksBelow and TicksRight the same value, so the orientation decides on which
    // side the marks appear.
    void tickMarksBelowOrRight()
    {
        const TrackBar horizontal{Qt::Horizontal};
        const TrackBar vertical{Qt::Vertical};
        QCOMPARE(horizontal.tickPosition(), QSlider::TicksBelow);
        QCOMPARE(vertical.tickPosition(), QSlider::TicksRight);
        QCOMPARE(horizontal.lineSize(), 1);
    }

    // Expected signals are one for each move that changes the position plus one for the release: 0
    // + 1 when the thumb is only taken, 1 + 1 for one move, 2 + 1 for two.
    void dragNotifiesOnceMoreAtTheEnd_data()
    {
        QTest::addColumn<BarSetup>("setup");
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<QPoint>>("moves");  // offsets from the point where the thumb is taken
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("changes");

        const BarSetup h = kHorizontalBar;
        const BarSetup v = kVerticalBar;
        QTest::newRow("taken and let go") << h << 15 << QList<QPoint>{} << 15 << 1;
        // 200 pixels is more than either bar is long, so the pointer ends outside the bar and the
        // position stops at the limit.
        QTest::newRow("to the right end") << h << 15 << QList<QPoint>{{200, 0}} << 100 << 2;
        QTest::newRow("to the left end") << h << 15 << QList<QPoint>{{-200, 0}} << 0 << 2;
        QTest::newRow("to one end and the other") << h << 15 << QList<QPoint>{{200, 0}, {-200, 0}} << 0 << 3;
        QTest::newRow("vertical, bottom to top") << v << 300 << QList<QPoint>{{0, -200}} << 0 << 2;
        QTest::newRow("vertical, top to bottom") << v << 0 << QList<QPoint>{{0, 200}} << 300 << 2;
        QTest::newRow("vertical, up and back down")
            << v << 300 << QList<QPoint>{{0, -200}, {0, 200}} << 300 << 3;
    }

    void dragNotifiesOnceMoreAtTheEnd()
    {
        QFETCH(BarSetup, setup);
        QFETCH(int, start);
        QFETCH(QList<QPoint>, moves);
        QFETCH(int, position);
        QFETCH(int, changes);

        TrackBar* bar = showBar(setup, start);
        QSignalSpy spy{bar, &TrackBar::changed};
        const QPoint grip = ThumbRect(*bar).center();
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        // Makes sure the press took hold of the thumb; a press on the groove would page instead
        // and the signal counts would mean something else.
        QVERIFY(bar->isSliderDown());
        QPoint last = grip;
        for (const QPoint& offset : moves) {
            // Offsets count from the grip and do not add up: {200, 0} then {-200, 0} ends 200
            // pixels left of the grip, not back on it.
            last = grip + offset;
            QTest::mouseMove(bar, last);
        }
        QTest::mouseRelease(bar, Qt::LeftButton, {}, last);

        QCOMPARE(bar->position(), position);
        QCOMPARE(spy.count(), changes);
    }

    void clickInTheGroovePagesTowardsIt_data()
    {
        QTest::addColumn<BarSetup>("setup");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("pastTheThumb");  // right of / below it, else left of / above it
        QTest::addColumn<int>("position");

        QTest::newRow("horizontal, right of the thumb") << kHorizontalBar << 15 << true << 16;
        // Starts at 90 to leave free groove on the left of the thumb to click in.
        QTest::newRow("horizontal, left of the thumb") << kHorizontalBar << 90 << false << 89;
        QTest::newRow("vertical, above the thumb") << kVerticalBar << 300 << false << 298;
        QTest::newRow("vertical, below the thumb") << kVerticalBar << 0 << true << 2;
    }

    void clickInTheGroovePagesTowardsIt()
    {
        QFETCH(BarSetup, setup);
        QFETCH(int, start);
        QFETCH(bool, pastTheThumb);
        QFETCH(int, position);

        TrackBar* bar = showBar(setup, start);
        QSignalSpy spy{bar, &TrackBar::changed};
        const QRect thumb = ThumbRect(*bar);
        const bool horizontal = setup.orientation == Qt::Horizontal;
        QPoint click = thumb.center();
        if (horizontal) {
            // Halfway between the thumb's edge and the bar's end, so the click misses the thumb
            // wherever the style puts it. With the right edge at 26 on a bar 66 wide it lands at
            // (26 + 66) / 2 = 46.
            click.setX(pastTheThumb ? (thumb.right() + bar->width()) / 2 : thumb.left() / 2);
        } else {
            click.setY(pastTheThumb ? (thumb.bottom() + bar->height()) / 2 : thumb.top() / 2);
        }
        QTest::mouseClick(bar, Qt::LeftButton, {}, click);

        QCOMPARE(bar->position(), position);
        QCOMPARE(spy.count(), 1);
    }

    void wheelMovesTheThumbAndNotifies_data()
    {
        QTest::addColumn<BarSetup>("setup");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("direction");  // of the position

        // Turned away from the user: a horizontal bar increases, a vertical one goes up.
        QTest::newRow("horizontal") << kHorizontalBar << 15 << +1;
        QTest::newRow("vertical") << kVerticalBar << 300 << -1;
    }

    void wheelMovesTheThumbAndNotifies()
    {
        QFETCH(BarSetup, setup);
        QFETCH(int, start);
        QFETCH(int, direction);

        TrackBar* bar = showBar(setup, start);
        QSignalSpy spy{bar, &TrackBar::changed};
        TurnWheel(*bar, kWheelNotch);

        // Checks the direction and not the distance, because the lines moved per notch are a
        // setting of the application. A vertical move from 300 to 297 gives -3 * -1 = 3, which
        // passes.
        QVERIFY((bar->position() - start) * direction > 0);
        QCOMPARE(spy.count(), 1);
    }

    void positionSetByCode_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<int>("changes");

        QTest::newRow("plain") << false << 1;
        QTest::newRow("signals blocked") << true << 0;
    }

    void positionSetByCode()
    {
        QFETCH(bool, blocked);
        QFETCH(int, changes);

        TrackBar bar{Qt::Vertical};
        bar.setRange(0, 300);
        bar.setPosition(300);
        QSignalSpy spy{&bar, &TrackBar::changed};
        {
            // A QSignalBlocker made from a null pointer blocks nothing, so one code path serves
            // both rows. Blocking silences the signal but the position must still change.
            const QSignalBlocker blocker{blocked ? &bar : nullptr};
            bar.setPosition(175);
        }
        QCOMPARE(bar.position(), 175);
        QCOMPARE(spy.count(), changes);
    }
};

// Makes the application and runs the private slots. The include below is needed because a class
// with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TrackBarTest)
#include "test_track_bar.moc"
