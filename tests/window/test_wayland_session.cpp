// The platform the program asks Qt for in a Wayland session: X first where the session offers an
// X display and nobody chose a platform, else what Qt would take by itself.

#include "window/startup/display.h"
#include "window/startup/wayland_session.h"

#include <QTest>

#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Sets exactly the given variables among those that choose the platform, for one test row.
class Environment {
public:
    // Saves and clears the whole set before applying a row's settings, so that nothing from the
    // session running the test reaches the row: one that gives just DISPLAY really runs without
    // WAYLAND_DISPLAY.
    explicit Environment(const QStringList& settings)
    {
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
            // The value must be read before it is unset. A null array records that the variable
            // was not set at all.
            saved_.emplace_back(name, qgetenv(name));
            qunsetenv(name);
        }
        for (const QString& setting : settings) {
            // Splits at the first equals sign: "DISPLAY=:5" sets DISPLAY to ":5", and "DISPLAY="
            // leaves it with an empty value, which the rows treat as a case of its own.
            qputenv(setting.section(u'=', 0, 0).toLatin1().constData(),
                    setting.section(u'=', 1).toLocal8Bit());
        }
    }

    ~Environment()
    {
        for (const auto& [name, value] : saved_) {
            // Null is told apart from empty, so that a variable that was missing is removed again
            // and not left behind with an empty value.
            if (value.isNull()) {
                qunsetenv(name.constData());
            } else {
                qputenv(name.constData(), value);
            }
        }
    }

    // A copy would restore the saved values at its own end, while the original was still meant to
    // be in force.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    std::vector<std::pair<QByteArray, QByteArray>> saved_;
};

}  // namespace

class WaylandSessionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Arguments are given, and expected back, without the program's name, which the test adds and
    // checks itself.
    void platformAskedFor_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platforms");
        QTest::addColumn<QStringList>("applicationArguments");

        // What is put before the program's own arguments when X is to be tried first and Wayland
        // kept as the fallback.
        const QStringList xFirst{u"-platform"_s, u"xcb;wayland"_s};
        QTest::newRow("X only") << QStringList{u"DISPLAY=:5"_s} << QStringList{} << u"xcb"_s << QStringList{};
        QTest::newRow("nothing set") << QStringList{} << QStringList{} << u"xcb"_s << QStringList{};
        QTest::newRow("Wayland with Xwayland") << QStringList{u"WAYLAND_DISPLAY=wayland-9"_s, u"DISPLAY=:5"_s}
                                               << QStringList{} << u"xcb;wayland"_s << xFirst;
        QTest::newRow("a Wayland session with Xwayland")
            << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"DISPLAY=:5"_s} << QStringList{}
            << u"xcb;wayland"_s << xFirst;
        QTest::newRow("Wayland without X") << QStringList{u"WAYLAND_DISPLAY=wayland-9"_s} << QStringList{}
                                           << u"wayland;xcb"_s << QStringList{};
        // An empty DISPLAY counts as no X display: the order stays Wayland first and no argument
        // is added.
        QTest::newRow("Wayland with an empty DISPLAY")
            << QStringList{u"WAYLAND_DISPLAY=wayland-9"_s, u"DISPLAY="_s} << QStringList{} << u"wayland;xcb"_s
            << QStringList{};
        // An X display named on the command line counts like DISPLAY. The added pair goes ahead of
        // the arguments given, which keep their order.
        QTest::newRow("Wayland with -display")
            << QStringList{u"WAYLAND_DISPLAY=wayland-9"_s} << QStringList{u"-display"_s, u":7"_s}
            << u"xcb;wayland"_s << QStringList{u"-platform"_s, u"xcb;wayland"_s, u"-display"_s, u":7"_s};
        QTest::newRow("QT_QPA_PLATFORM=wayland")
            << QStringList{u"WAYLAND_DISPLAY=wayland-9"_s, u"DISPLAY=:5"_s, u"QT_QPA_PLATFORM=wayland"_s}
            << QStringList{} << u"wayland"_s << QStringList{};
        QTest::newRow("QT_QPA_PLATFORM=xcb")
            << QStringList{u"WAYLAND_DISPLAY=wayland-9"_s, u"DISPLAY=:5"_s, u"QT_QPA_PLATFORM=xcb"_s}
            << QStringList{} << u"xcb"_s << QStringList{};
        // An empty choice is no choice, so this row ends like the plain Xwayland one.
        QTest::newRow("an empty QT_QPA_PLATFORM")
            << QStringList{u"WAYLAND_DISPLAY=wayland-9"_s, u"DISPLAY=:5"_s, u"QT_QPA_PLATFORM="_s}
            << QStringList{} << u"xcb;wayland"_s << xFirst;
        QTest::newRow("-platform wayland") << QStringList{u"WAYLAND_DISPLAY=wayland-9"_s, u"DISPLAY=:5"_s}
                                           << QStringList{u"-platform"_s, u"wayland"_s} << u"wayland"_s
                                           << QStringList{u"-platform"_s, u"wayland"_s};
        // Both spellings of the option count as a choice already made and are passed on as given,
        // with no second one added.
        QTest::newRow("--platform wayland") << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"DISPLAY=:5"_s}
                                            << QStringList{u"--platform"_s, u"wayland"_s} << u"wayland"_s
                                            << QStringList{u"--platform"_s, u"wayland"_s};
        QTest::newRow("other arguments kept")
            << QStringList{u"WAYLAND_DISPLAY=wayland-9"_s, u"DISPLAY=:5"_s}
            << QStringList{u"-reverse"_s, u"extra"_s} << u"xcb;wayland"_s
            << QStringList{u"-platform"_s, u"xcb;wayland"_s, u"-reverse"_s, u"extra"_s};
    }

    void platformAskedFor()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, arguments);
        QFETCH(QString, platforms);
        QFETCH(QStringList, applicationArguments);

        // Has to stand before RequestedPlatform is called, and lasts until the row ends, when the
        // old values return.
        const Environment set{environment};
        std::vector<QByteArray> storage{QByteArrayLiteral("balistrophe")};
        for (const QString& argument : arguments) {
            storage.push_back(argument.toLocal8Bit());
        }
        // These pointers lead into the byte arrays of storage, so storage is filled first and has
        // to outlive them.
        std::vector<char*> argv;
        for (QByteArray& argument : storage) {
            argv.push_back(argument.data());
        }
        // The closing null is not counted: two arguments after the name give argc 3 and four
        // pointers.
        argv.push_back(nullptr);
        const int argc = static_cast<int>(storage.size());

        startup::PlatformRequest request = startup::RequestedPlatform(argc, argv.data());
        startup::ApplicationArguments given{argc, argv.data(), request};
        QCOMPARE(QString::fromStdString(request.platforms), platforms);

        QStringList passed;
        for (int i = 1; i < given.count(); ++i) {
            passed << QString::fromLocal8Bit(given.values()[i]);
        }
        QCOMPARE(passed, applicationArguments);
        QCOMPARE(QString::fromLocal8Bit(given.values()[0]), u"balistrophe"_s);
        // The list handed on must end with a null too, also when two arguments were added to it.
        QVERIFY(given.values()[given.count()] == nullptr);
    }

    // A start that fails names the choice as the program made it.
    void choiceDescribed()
    {
        const Environment set{{u"WAYLAND_DISPLAY=wayland-9"_s, u"DISPLAY=:5"_s}};
        char name[] = "balistrophe";
        char* argv[] = {name, nullptr};
        startup::PlatformRequest request = startup::RequestedPlatform(1, argv);
        const startup::ApplicationArguments given{1, argv, request};
        QCOMPARE(QString::fromStdString(request.describe()),
                 u"the Qt platforms \"xcb;wayland\" (from a Wayland session with an X display)"_s);
    }
};

// A core application is enough here, so the test itself loads no platform plugin while its rows
// change the variables that choose one.
QTEST_GUILESS_MAIN(WaylandSessionTest)
#include "test_wayland_session.moc"
