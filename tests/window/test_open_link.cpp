// Opening the home page: the address handed to the desktop, and the click on the badge that
// asks for it. The desktop is replaced by a stand-in that records what it is asked to open.

#include "platform/controls/panel.h"
#include "platform/controls/picture.h"
#include "platform/system/shell.h"
#include "support/offscreen_platform.h"
#include "support/window_fixture.h"
#include "window/open_link.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <optional>

namespace {

// Stands in for the desktop: records every address and gives the answer it is told to.
struct RecordingOpener {
    // Addresses in the order they were asked for. An empty list means the desktop was never
    // called, which is how tests prove that a click opened nothing.
    QStringList addresses;
    bool answer = true;

    // The stored function keeps a pointer to this object, so the object must stay in place until
    // another opener is set. It reads the answer at the time of the call, so a test may change the
    // answer after installing.
    void install()
    {
        platform::SetShellOpener([this](const QString& address) {
            addresses.append(address);
            return answer;
        });
    }
};

// Data rows name a place rather than a coordinate because they are built before there is a window
// to measure. windowPoint turns the name into a point once the form exists.
enum class Place { BadgeCentre, BadgeCorner, PanelFace, OutsideWindow };

}  // namespace

// Needed for a Place to travel through the test table's columns. The macro has to stand at global
// scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(Place)

class OpenLinkTest : public QObject {
    Q_OBJECT

public:
    // Qt Test calls this before it creates the QApplication, the last moment at which the platform
    // can still be chosen.
    static void initMain() { test_support::ChooseOffscreenPlatform(); }

private:
    RecordingOpener opener_;

    // Gives the point in the form's own coordinates, which is what the mouse functions expect
    // along with the window handle.
    static QPoint windowPoint(const TForm1& form, Place place)
    {
        const QPoint panel = form.Panel1->pos();
        // The badge's bounds count from the panel's corner, so they are shifted by the panel's
        // position in the form.
        const QRect badge = form.Image1->bounds().translated(panel);
        switch (place) {
        case Place::BadgeCentre:
            return badge.center();
        case Place::BadgeCorner:
            // The badge's background colour, which is not drawn.
            return badge.bottomLeft();
        case Place::PanelFace:
            // Five pixels in from the panel's left edge and 400 down: still on the panel, but off
            // the badge.
            return panel + QPoint{5, 400};
        case Place::OutsideWindow:
            break;
        }
        // Fifty pixels past the right edge, level with the badge's centre, so only the horizontal
        // position puts it outside.
        return {form.width() + 50, badge.center().y()};
    }

private Q_SLOTS:
    void init()
    {
        // Runs before each data row, so counts start from zero and the answer is back to true. The
        // assignment keeps the object where it is.
        opener_ = {};
        opener_.install();
    }

    // Removes the function that points into this test object.
    void cleanup() { platform::SetShellOpener({}); }

    void addressGetsTheSchemeOnlyWhenItHasNone_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened");

        QTest::newRow("scheme in capitals")
            << QStringLiteral("HTTP://X.org/") << QStringLiteral("HTTP://X.org/");
        QTest::newRow("scheme in mixed case")
            << QStringLiteral("hTtP://x.org/") << QStringLiteral("hTtP://x.org/");
        QTest::newRow("scheme in lower case")
            << QStringLiteral("http://x.org/") << QStringLiteral("http://x.org/");
        QTest::newRow("no scheme") << QStringLiteral("Balistrophe.Example.org/")
                                   << QStringLiteral("http://Balistrophe.Example.org/");
        // The scheme counts wherever it stands in the address, so nothing is put in front here.
        QTest::newRow("scheme in the middle")
            << QStringLiteral("x.org/?u=http://y") << QStringLiteral("x.org/?u=http://y");
        QTest::newRow("capital scheme in the middle")
            << QStringLiteral("x.org/?u=HTTP://y") << QStringLiteral("x.org/?u=HTTP://y");
        QTest::newRow("other scheme")
            << QStringLiteral("https://x.org/") << QStringLiteral("http://https://x.org/");
        QTest::newRow("incomplete scheme")
            << QStringLiteral("http:/x.org/") << QStringLiteral("http://http:/x.org/");
        QTest::newRow("letters beyond A to Z")
            << QStringLiteral("ÉTÉ.org/Ä") << QStringLiteral("http://ÉTÉ.org/Ä");
        QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("http://");

        // The prefix goes on before the cut to 255: 7 + 300 = 307 characters, of which the prefix
        // and 248 letters remain.
        const QString longHost = QString{300, QLatin1Char('a')};
        QTest::newRow("300 characters without scheme")
            << longHost << QString{QStringLiteral("http://") + longHost}.left(255);
        // Here the scheme is part of the 300 characters (7 + 293), and the cut leaves it and 248
        // letters.
        const QString longAddress = QStringLiteral("http://") + QString{293, QLatin1Char('b')};
        QTest::newRow("300 characters with scheme") << longAddress << longAddress.left(255);
        // Exactly at the limit, 7 + 248 = 255, so it passes whole. One character more and only the
        // added "d" is lost.
        const QString longest = QStringLiteral("http://") + QString{248, QLatin1Char('c')};
        QTest::newRow("255 characters") << longest << longest;
        QTest::newRow("256 characters") << longest + QLatin1Char('d') << longest;
    }

    void addressGetsTheSchemeOnlyWhenItHasNone()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);

        OpenLink(address);
        // Comparing the whole list also proves that the desktop was asked exactly once.
        QCOMPARE(opener_.addresses, QStringList{opened});
    }

    void resultIsTheDesktopsAnswer_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("taken") << true;
        QTest::newRow("refused") << false;
    }

    void resultIsTheDesktopsAnswer()
    {
        QFETCH(bool, answer);
        opener_.answer = answer;
        QCOMPARE(OpenLink(QStringLiteral("x.org/")), answer);
        // A refusal must not lead to a second attempt.
        QCOMPARE(opener_.addresses.size(), 1);
    }

    void homePageIsAHostAndAPathWithoutScheme()
    {
        QVERIFY(HomePageAddress.endsWith(QLatin1Char('/')));
        QVERIFY(!HomePageAddress.contains(QStringLiteral("://")));
        QVERIFY(!HomePageAddress.toLower().contains(QStringLiteral("http://")));
        // Strict mode rejects malformed characters that the default tolerant parsing would quietly
        // repair.
        const QUrl url{QStringLiteral("http://") + HomePageAddress, QUrl::StrictMode};
        QVERIFY(url.isValid());
        QVERIFY(!url.host().isEmpty());
        QVERIFY(url.path().endsWith(QLatin1Char('/')));
        // With its prefix the home page must fit the 255 characters, or OpenLink would cut its end
        // off.
        QVERIFY(QStringLiteral("http://").size() + HomePageAddress.size() <= 255);
    }

    // A click is a press and a release of the left button, both on the badge.
    void badgeClickOpensTheHomePage_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Place>("pressAt");
        QTest::addColumn<Place>("releaseAt");
        QTest::addColumn<bool>("opens");

        QTest::newRow("click on the badge")
            << Qt::LeftButton << Place::BadgeCentre << Place::BadgeCentre << true;
        QTest::newRow("press and release apart on the badge")
            << Qt::LeftButton << Place::BadgeCentre << Place::BadgeCorner << true;
        QTest::newRow("click on the badge's undrawn background")
            << Qt::LeftButton << Place::BadgeCorner << Place::BadgeCorner << true;
        QTest::newRow("released beside the badge")
            << Qt::LeftButton << Place::BadgeCentre << Place::PanelFace << false;
        QTest::newRow("released outside the window")
            << Qt::LeftButton << Place::BadgeCentre << Place::OutsideWindow << false;
        QTest::newRow("pressed beside the badge")
            << Qt::LeftButton << Place::PanelFace << Place::BadgeCentre << false;
        QTest::newRow("right click on the badge")
            << Qt::RightButton << Place::BadgeCentre << Place::BadgeCentre << false;
        QTest::newRow("middle click on the badge")
            << Qt::MiddleButton << Place::BadgeCentre << Place::BadgeCentre << false;
    }

    void badgeClickOpensTheHomePage()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Place, pressAt);
        QFETCH(Place, releaseAt);
        QFETCH(bool, opens);

        const ShownWindow window;
        // Events go to the native window, not to a widget, so Qt itself decides which widget
        // receives them, as with a real mouse.
        QWindow* const handle = window->windowHandle();
        const QPoint press = windowPoint(*window.form, pressAt);
        const QPoint release = windowPoint(*window.form, releaseAt);
        // The badge is no separate target for the mouse: wherever a row presses, the panel is the
        // widget hit and must tell badge from face itself.
        QCOMPARE(window->childAt(press), window->Panel1);

        QTest::mouseMove(handle, press);
        QTest::mousePress(handle, button, {}, press);
        // Qt Test warns about points outside the window. Each call here covers one message, so the
        // move and the release both need their own.
        if (releaseAt == Place::OutsideWindow) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression{QStringLiteral("outside target window")});
        }
        QTest::mouseMove(handle, release);
        if (releaseAt == Place::OutsideWindow) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression{QStringLiteral("outside target window")});
        }
        QTest::mouseRelease(handle, button, {}, release);

        const QStringList expected =
            opens ? QStringList{QStringLiteral("http://") + HomePageAddress} : QStringList{};
        QCOMPARE(opener_.addresses, expected);
    }

    // The second press of a double click is no second click: the page opens once. A double click
    // that starts beside the badge opens nothing, whatever its second press lands on.
    void badgeDoubleClickOpensTheHomePageOnce_data()
    {
        QTest::addColumn<Place>("at");
        QTest::addColumn<int>("opened");
        QTest::newRow("on the badge") << Place::BadgeCentre << 1;
        QTest::newRow("on the badge's undrawn background") << Place::BadgeCorner << 1;
        QTest::newRow("beside the badge") << Place::PanelFace << 0;
    }

    void badgeDoubleClickOpensTheHomePageOnce()
    {
        QFETCH(Place, at);
        QFETCH(int, opened);
        const ShownWindow window;
        const QPoint point = windowPoint(*window.form, at);
        QTest::mouseMove(window->windowHandle(), point);
        // Press, release, a second press that the platform reports as a double click, release.
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, point);
        QCOMPARE(opener_.addresses.size(), opened);
        if (opened > 0) {
            QCOMPARE(opener_.addresses.first(), QStringLiteral("http://") + HomePageAddress);
        }
        // And a click after it opens the page again.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
        // One opening becomes two on the badge, while beside it zero stays zero.
        QCOMPARE(opener_.addresses.size(), 2 * opened);
    }

    // A desktop that refuses the address is no business of the program: it says nothing.
    void refusedHomePageIsNotReported()
    {
        opener_.answer = false;
        const ShownWindow window;
        window->onrobclick();
        QCOMPARE(opener_.addresses.size(), 1);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // Catches a message window that is not modal too: of all top-level widgets, only the form
        // may be visible.
        for (const QWidget* widget : QApplication::topLevelWidgets()) {
            QVERIFY(widget == window.form.get() || !widget->isVisible());
        }
    }

    // With no stand-in and no browser to be found, the desktop refuses. (The offscreen platform
    // refuses every address by itself; elsewhere it is the missing browser that refuses.)
    void withoutABrowserTheDesktopRefuses()
    {
        // init has just installed the recorder, so it has to be taken out again here.
        platform::SetShellOpener({});
        const QTemporaryDir emptyDir;
        QVERIFY(emptyDir.isValid());
        const QByteArray path = qgetenv("PATH");
        // Keeps "not set" apart from "set but empty", so that a variable which was missing is not
        // created afterwards.
        const std::optional<QByteArray> browser =
            qEnvironmentVariableIsSet("BROWSER") ? std::optional{qgetenv("BROWSER")} : std::nullopt;
        // The directory holds no programs, so a search along the path finds no browser. It must
        // exist until both calls are done.
        qputenv("PATH", emptyDir.path().toLocal8Bit());
        qunsetenv("BROWSER");

        // The refusal is checked at the desktop call itself and again through OpenLink, which has
        // to pass it on.
        const bool taken = platform::ShellOpen(QStringLiteral("http://") + HomePageAddress);
        const bool linked = OpenLink(HomePageAddress);

        // The environment is restored before the checks, because a failing QVERIFY returns at once
        // and would leave later tests without their path.
        qputenv("PATH", path);
        if (browser) {
            qputenv("BROWSER", *browser);
        }
        QVERIFY(!taken);
        QVERIFY(!linked);
    }
};

QTEST_MAIN(OpenLinkTest)
#include "test_open_link.moc"
