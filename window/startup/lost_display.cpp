#include "lost_display.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QString>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#if defined(BALISTROPHE_HAVE_X11)
#include <X11/Xlib.h>
#endif
#if defined(BALISTROPHE_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace startup {

namespace {

std::string& DisplayName()
{
    static std::string name;
    return name;
}

QtMessageHandler& PreviousHandler()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

std::atomic<bool>& Lost()
{
    static std::atomic<bool> lost{false};
    return lost;
}

#if defined(BALISTROPHE_HAVE_XCB)
// The toolkit's own connection to the X server, once it has connected.
std::atomic<xcb_connection_t*>& PlatformConnection()
{
    static std::atomic<xcb_connection_t*> connection{nullptr};
    return connection;
}
#endif

// The error of the toolkit's connection to the X server, if it has broken.
std::optional<int> PlatformConnectionError()
{
#if defined(BALISTROPHE_HAVE_XCB)
    if (xcb_connection_t* connection = PlatformConnection().load()) {
        if (const int error = xcb_connection_has_error(connection); error != 0) {
            return error;
        }
    }
#endif
    return std::nullopt;
}

// Qt's words, from its event loop and from a request waiting for its reply:
// "The X11 connection broke (error 1). Did the X11 server die?" and
// "The X11 connection broke: I/O error (code 1)". Xlib may notice the loss before xcb does, when
// Qt gives code 0.
std::optional<int> BrokenConnectionError(const QString& text)
{
    // Every message of Qt passes here: most are turned away before the expression, whose compiled
    // code memcheck cannot follow.
    if (!text.startsWith(u"The X11 connection broke")) {
        return std::nullopt;
    }
    static const QRegularExpression broken{
        QStringLiteral(R"(^The X11 connection broke(?: \(error (\d+)\)|: .*\(code (\d+)\)))")};
    const QRegularExpressionMatch match = broken.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return (match.capturedLength(1) > 0 ? match.captured(1) : match.captured(2)).toInt();
}

// Ends the program at once, once the loss is told. Start-up threads may still be reading the font
// configuration or decoding pictures; exit() would destroy what they use under them.
[[noreturn]] void LeaveAtOnce()
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

// Said once, by whichever notices the loss first.
void SayLost(int error)
{
    if (Lost().exchange(true)) {
        return;
    }
    // 1 is a failed socket: the server went away or dropped us; 0 a loss xcb has not yet seen.
    if (error == 0 || error == 1) {
        std::fputs(LostDisplayLine(DisplayName()).c_str(), stderr);
    } else {
        std::fprintf(stderr, "balistrophe: the connection to the display %s broke (X connection error %d)\n",
                     DisplayName().c_str(), error);
    }
    std::fflush(stderr);
}

#if defined(BALISTROPHE_HAVE_X11)
// Qt opens the display through Xlib too, whose connection ends the process when it breaks; its
// default handler says so in three lines of its own.
int OnXlibConnectionLost(Display* /*display*/)
{
    SayLost(1);
    LeaveAtOnce();
}
#endif

void SayInOneLine(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (Lost()) {
        return;  // the process is on its way out; what Qt says meanwhile follows from the loss
    }
    if (SayIfDisplayLost(text)) {
        return;
    }
    // Before Qt notices a broken connection it may warn of what the broken connection makes of a
    // request, such as a window icon larger than the longest request, which is then 0.
    if (const auto error = PlatformConnectionError()) {
        SayLost(*error);
        LeaveAtOnce();
    }
    if (QtMessageHandler previous = PreviousHandler()) {
        previous(type, context, text);
    }
}

}  // namespace

std::string LostDisplayLine(const std::string& display)
{
    return "balistrophe: lost the connection to the display " + display + " (did its X server end?)\n";
}

bool SayIfDisplayLost(const QString& text)
{
    if (const auto error = BrokenConnectionError(text)) {
        SayLost(*error);
        // Qt exits next, as Xlib does when the warning comes from its handler, after lines of its own.
        LeaveAtOnce();
    }
    return false;
}

bool DisplayLossTold()
{
    return Lost();
}

void TellXlibLossInOneLine()
{
#if defined(BALISTROPHE_HAVE_X11)
    XSetIOErrorHandler(OnXlibConnectionLost);
#endif
}

PlatformConnectionWatch::PlatformConnectionWatch()
{
#if defined(BALISTROPHE_HAVE_XCB)
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        PlatformConnection() = x11->connection();
    }
#endif
}

PlatformConnectionWatch::~PlatformConnectionWatch()
{
#if defined(BALISTROPHE_HAVE_XCB)
    PlatformConnection() = nullptr;
#endif
}

void SayLostDisplayInOneLine(const PlatformRequest& request)
{
    DisplayName() = request.display;
    PreviousHandler() = qInstallMessageHandler(SayInOneLine);
    // A write to a display server that has gone would otherwise end the program by SIGPIPE,
    // before the connection's loss could be told; ignored, the write fails and the loss is told.
    std::signal(SIGPIPE, SIG_IGN);
    TellXlibLossInOneLine();
}

}  // namespace startup
