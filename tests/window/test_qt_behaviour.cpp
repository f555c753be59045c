// What the program relies on in Qt beyond its documented interface, as Qt 6.4.2 does it: how
// Qt chooses its platform (window/startup/display.cpp does the same before the application
// starts), the words of Qt's messages when a platform does not start
// (window/startup/platform_start_guard.cpp reads them), and how Qt renders a widget from its own
// paint event and the warning it gives then, which platform/painting/scaled_down_painting.cpp
// drops. A failure here means that this Qt behaves otherwise: those files must be checked
// against it.
//
// The platform cases start this program again as a child that only builds a QGuiApplication,
// with no display and an empty runtime folder, so that every platform it tries fails and says so.

#include "window/startup/display.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// main() looks for this option only as the first argument, so StartChild() must put it before the
// arguments under test.
constexpr const char* kStartPlatformOption = "--start-platform";

// Each line Qt writes while the child starts: "type|category|text".
constexpr const char* kMessagePattern = "%{type}|%{category}|%{message}";

// What the child wrote to standard error, split at line feeds. Text that ends in a line feed
// leaves an empty last entry, so joining the lines with line feeds gives back the exact text;
// failedPlatformWords() needs that final line feed.
struct ChildStart {
    QStringList lines;
};

// Takes settings as "NAME=value" and blocks until the child has ended or a minute has passed.
// Neither the exit code nor a timeout is reported: the callers judge by the collected lines alone,
// and a child still running is killed when the QProcess is destroyed.
ChildStart StartChild(const QStringList& environment, const QStringList& arguments)
{
    // The folder is deleted when this object goes out of scope, so it has to outlive the child.
    const QTemporaryDir runtime;
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    // Removed before the case's own settings go in, so that the session in which the tests run
    // cannot influence the choice while a row can still set each of these.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
          "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "QT_SCALE_FACTOR"}) {
        childEnvironment.remove(QString::fromLatin1(name));
    }
    childEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    childEnvironment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QString::fromLatin1(kMessagePattern));
    for (const QString& setting : environment) {
        // The split is at the first equals sign only: "QT_QPA_PLATFORM=alpha;beta" gives the value
        // "alpha;beta", and "WAYLAND_DISPLAY=" gives a variable that is set but empty, which is
        // not the same as one left out.
        childEnvironment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    }
    QProcess child;
    child.setProcessEnvironment(childEnvironment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QString::fromLatin1(kStartPlatformOption)} + arguments);
    child.waitForFinished(60'000);
    ChildStart result;
    result.lines = QString::fromLocal8Bit(child.readAllStandardError()).split(u'\n');
    return result;
}

// The platform names Qt reports, in order, as plugins it could not find or could not load.
QStringList PlatformsTried(const QStringList& lines)
{
    // The type is left open because Qt reports a plugin that is not found as a warning and one
    // that does not load as info. The line 'warning|qt.qpa.plugin|Could not find the Qt platform
    // plugin "alpha" in ""' yields alpha.
    static const QRegularExpression tried{QStringLiteral(
        "^[a-z]+\\|qt\\.qpa\\.plugin\\|Could not (?:find|load) the Qt platform plugin \"([^\"]*)\"")};
    QStringList names;
    // Order and repeats are kept, so a comparison with the result also catches a platform tried
    // twice or in the wrong place.
    for (const QString& line : lines) {
        if (const QRegularExpressionMatch match = tried.match(line); match.hasMatch()) {
            names << match.captured(1);
        }
    }
    return names;
}

// What RequestedPlatform makes of the same environment and arguments, in this process.
QString RequestedIn(const QStringList& environment, const QStringList& arguments)
{
    // These are saved, cleared and put back around the call. A variable that a row sets must be
    // listed here, or it would stay set for the rows that follow.
    const QStringList names{u"DISPLAY"_s,          u"WAYLAND_DISPLAY"_s,     u"QT_QPA_PLATFORM"_s,
                            u"XDG_SESSION_TYPE"_s, u"XDG_CURRENT_DESKTOP"_s, u"XDG_SESSION_DESKTOP"_s};
    std::vector<std::pair<QByteArray, QByteArray>> saved;
    for (const QString& name : names) {
        // qgetenv() returns a null array for a variable that is not set and an empty one for a
        // variable set to nothing; the restoring loop below depends on the difference.
        saved.emplace_back(name.toLatin1(), qgetenv(name.toLatin1().constData()));
        qunsetenv(name.toLatin1().constData());
    }
    for (const QString& setting : environment) {
        qputenv(setting.section(u'=', 0, 0).toLatin1().constData(), setting.section(u'=', 1).toLocal8Bit());
    }
    // The first entry takes the place of the program's name, as in main()'s argv; the arguments
    // under test follow it.
    std::vector<QByteArray> storage{QByteArrayLiteral("balistrophe")};
    for (const QString& argument : arguments) {
        storage.push_back(argument.toLocal8Bit());
    }
    // The pointers lead into the arrays held by storage, so storage must be complete before this
    // loop and stay alive until RequestedPlatform() has returned.
    std::vector<const char*> argv;
    for (const QByteArray& argument : storage) {
        argv.push_back(argument.constData());
    }
    const startup::PlatformRequest request =
        startup::RequestedPlatform(static_cast<int>(argv.size()), argv.data());
    for (const auto& [name, value] : saved) {
        // Putting a null value back with qputenv() would leave the variable set but empty, and an
        // empty WAYLAND_DISPLAY already counts as a Wayland session.
        if (value.isNull()) {
            qunsetenv(name.constData());
        } else {
            qputenv(name.constData(), value);
        }
    }
    return QString::fromStdString(request.platforms);
}

// Renders the widget it watches into a picture from the widget's own paint event, as
// ScaledDownPainting does.
class RenderFromPaintEvent : public QObject {
public:
    QImage picture;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || rendering_) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        QPainter painter{widget};
        picture = QImage{widget->size(), QImage::Format_ARGB32_Premultiplied};
        picture.fill(Qt::transparent);
        rendering_ = true;
        widget->render(&picture, QPoint{}, static_cast<QPaintEvent*>(event)->region(),
                       QWidget::DrawWindowBackground);
        rendering_ = false;
        painter.drawImage(QPoint{0, 0}, picture);
        return true;
    }

private:
    bool rendering_ = false;
};

// Global because a Qt message handler is a plain function that carries no data of its own.
QStringList g_messages;

void KeepMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_messages << text;
}

}  // namespace

class QtBehaviourTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The platforms column lists the names in the order Qt must try them, separated by semicolons.
    // Each one has to fail in the child, since only failures are reported; that is why the rows
    // use names such as alpha and beta and a display that does not exist.
    void platformChoice_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platforms");

        QTest::newRow("nothing set") << QStringList{} << QStringList{} << QStringLiteral("xcb");
        QTest::newRow("a Wayland session")
            << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"XDG_CURRENT_DESKTOP=KDE"_s} << QStringList{}
            << QStringLiteral("wayland;xcb");
        QTest::newRow("a GNOME Wayland session")
            << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"XDG_CURRENT_DESKTOP=ubuntu:GNOME"_s}
            << QStringList{} << QStringLiteral("wayland;xcb");
        QTest::newRow("a GNOME Wayland session with DISPLAY")
            << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"XDG_SESSION_DESKTOP=gnome"_s,
                           u"DISPLAY=no-such-display"_s}
            << QStringList{} << QStringLiteral("wayland;xcb");
        QTest::newRow("an X11 session")
            << QStringList{u"XDG_SESSION_TYPE=x11"_s, u"DISPLAY=no-such-display"_s} << QStringList{}
            << QStringLiteral("xcb");
        QTest::newRow("the session type is read as written")
            << QStringList{u"XDG_SESSION_TYPE=Wayland"_s} << QStringList{} << QStringLiteral("xcb");
        QTest::newRow("WAYLAND_DISPLAY")
            << QStringList{u"WAYLAND_DISPLAY=wayland-9"_s} << QStringList{} << QStringLiteral("wayland;xcb");
        // Being set is enough for WAYLAND_DISPLAY, even with no value, whereas the empty
        // QT_QPA_PLATFORM in the next row counts as absent.
        QTest::newRow("WAYLAND_DISPLAY set empty")
            << QStringList{u"WAYLAND_DISPLAY="_s} << QStringList{} << QStringLiteral("wayland;xcb");
        QTest::newRow("an empty QT_QPA_PLATFORM")
            << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"QT_QPA_PLATFORM="_s} << QStringList{}
            << QStringLiteral("wayland;xcb");
        QTest::newRow("QT_QPA_PLATFORM over the session")
            << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"QT_QPA_PLATFORM=alpha"_s} << QStringList{}
            << QStringLiteral("alpha");
        QTest::newRow("QT_QPA_PLATFORM with a fallback")
            << QStringList{u"QT_QPA_PLATFORM=alpha;beta"_s} << QStringList{} << QStringLiteral("alpha;beta");
        QTest::newRow("-platform over QT_QPA_PLATFORM")
            << QStringList{u"QT_QPA_PLATFORM=alpha"_s} << QStringList{u"-platform"_s, u"beta"_s}
            << QStringLiteral("beta");
        QTest::newRow("--platform") << QStringList{} << QStringList{u"--platform"_s, u"beta"_s}
                                    << QStringLiteral("beta");
        QTest::newRow("the last -platform")
            << QStringList{} << QStringList{u"-platform"_s, u"alpha"_s, u"-platform"_s, u"beta"_s}
            << QStringLiteral("beta");
        QTest::newRow("-platform=NAME is not read")
            << QStringList{} << QStringList{u"-platform=beta"_s} << QStringLiteral("xcb");
        // With nothing set the platform is xcb, for which -geometry takes a value. It swallows
        // "-platform", and "beta" is left over as an ordinary argument.
        QTest::newRow("-geometry takes -platform as its value on xcb")
            << QStringList{} << QStringList{u"-geometry"_s, u"-platform"_s, u"beta"_s}
            << QStringLiteral("xcb");
        // The same arguments as above, but alpha comes from the environment, so -geometry takes no
        // value, "-platform beta" is read and beta wins.
        QTest::newRow("-geometry is no option elsewhere")
            << QStringList{u"QT_QPA_PLATFORM=alpha"_s}
            << QStringList{u"-geometry"_s, u"-platform"_s, u"beta"_s} << QStringLiteral("beta");
        // Unlike -geometry, this option takes its value with alpha as the platform too, so
        // "-platform" is used up as a title and alpha stays.
        QTest::newRow("-qwindowtitle takes the next argument")
            << QStringList{u"QT_QPA_PLATFORM=alpha"_s}
            << QStringList{u"-qwindowtitle"_s, u"-platform"_s, u"beta"_s} << QStringLiteral("alpha");
    }

    // RequestedPlatform chooses as Qt does: Qt, started with the same environment and arguments,
    // tries the same platforms in the same order.
    void platformChoice()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, arguments);
        QFETCH(QString, platforms);

        QCOMPARE(RequestedIn(environment, arguments), platforms);
        const ChildStart start = StartChild(environment, arguments);
        QVERIFY2(PlatformsTried(start.lines) == platforms.split(u';'),
                 qPrintable(u"Qt "_s + QString::fromLatin1(qVersion()) +
                            u" chooses its platform otherwise than window/startup/display.cpp, "
                            u"written after Qt 6.4.2; it said:\n"_s +
                            start.lines.join(u'\n')));
    }

    void failedPlatformWords_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QStringList>("expectedLines");

        // The message pattern puts its prefix once before each message, not before each line. Only
        // the first line of the fatal text therefore carries "fatal|default|"; the plugin list
        // comes later and is checked separately.
        const QString fatal = QStringLiteral("fatal|default|This application failed to start because no Qt "
                                             "platform plugin could be initialized. "
                                             "Reinstalling the application may fix this problem.");
        QTest::newRow("not installed")
            << QStringLiteral("nosuch")
            << QStringList{
                   QStringLiteral(
                       "warning|qt.qpa.plugin|Could not find the Qt platform plugin \"nosuch\" in \"\""),
                   fatal,
               };
        // StartChild() removes DISPLAY, so the display name in the first message is empty and the
        // expected line ends in a blank.
        QTest::newRow("installed, but no display")
            << QStringLiteral("xcb")
            << QStringList{
                   QStringLiteral("warning|qt.qpa.xcb|could not connect to display "),
                   QStringLiteral("info|qt.qpa.plugin|Could not load the Qt platform plugin \"xcb\" in \"\" "
                                  "even though it was found."),
                   fatal,
               };
    }

    // The start guard recognises these lines by their category and first words, and takes the
    // installed plugins from the fatal message's last line.
    void failedPlatformWords()
    {
        QFETCH(QString, platform);
        QFETCH(QStringList, expectedLines);

        const ChildStart start = StartChild({QStringLiteral("QT_QPA_PLATFORM=") + platform}, {});
        const QString said = start.lines.join(u'\n');
        const QString advice =
            u"\nQt "_s + QString::fromLatin1(qVersion()) +
            u" words these messages otherwise than window/startup/platform_start_guard.cpp "
            u"reads them (written after Qt 6.4.2); it said:\n"_s;
        QVERIFY2(start.lines.mid(0, expectedLines.size()) == expectedLines, qPrintable(advice + said));
        // The installed plugins, whichever they are; names such as "wayland-egl" have hyphens.
        static const QRegularExpression installed{
            QStringLiteral("\\nAvailable platform plugins are: [a-z0-9_, -]*offscreen[a-z0-9_, -]*\\.\\n")};
        QVERIFY2(installed.match(said).hasMatch(), qPrintable(advice + said));
    }

    // Qt renders a widget from its own paint event as it would anywhere else, and warns of it as a
    // recursive repaint in exactly these words, which ScaledDownPainting drops.
    void renderingFromThePaintEvent()
    {
        QPushButton button{QStringLiteral("Start")};
        button.setGeometry(100, 100, 73, 28);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        const QImage expected = button.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);

        RenderFromPaintEvent filter;
        button.installEventFilter(&filter);
        g_messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(KeepMessage);
        button.repaint();
        qInstallMessageHandler(previous);
        button.removeEventFilter(&filter);

        const QString advice = u"\nQt "_s + QString::fromLatin1(qVersion()) +
                               u" paints otherwise than Qt 6.4.2: check "
                               u"platform/painting/scaled_down_painting.cpp. Messages:\n"_s;
        const QStringList warnings{QStringLiteral("QWidget::repaint: Recursive repaint detected")};
        QVERIFY2(g_messages == warnings, qPrintable(advice + g_messages.join(u'\n')));
        QCOMPARE(filter.picture.size(), QSize(73, 28));
        QVERIFY2(filter.picture == expected,
                 "the widget rendered from its paint event differs from its grab");
    }
};

int main(int argc, char* argv[])
{
    // The child leaves through this branch before any test is set up. When no platform starts, Qt
    // ends the process inside the QGuiApplication constructor, so the return is reached only if
    // one does.
    if (argc >= 2 && std::strcmp(argv[1], kStartPlatformOption) == 0) {
        std::vector<char*> arguments{argv[0]};
        // Leaves the option out, so "program --start-platform -platform beta" reaches Qt as
        // "program -platform beta".
        arguments.insert(arguments.end(), argv + 2, argv + argc);
        // QGuiApplication keeps a reference to the count and the pointer to the arguments. Both
        // are declared before it and so outlive it.
        int count = static_cast<int>(arguments.size());
        const QGuiApplication application{count, arguments.data()};
        return 0;
    }
    QApplication application{argc, argv};
    QtBehaviourTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_qt_behaviour.moc"
