#include "lost_display.h"

#include <QRegularExpression>
#include <QString>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(BALISTROPHE_HAVE_X11)
#include <X11/Xlib.h>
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

// Qt's words, from its event loop and from a request waiting for its reply:
// "The X11 connection broke (error 1). Did the X11 server die?" and
// "The X11 connection broke: I/O error (code 1)".
int BrokenConnectionError(const QString& text)
{
    static const QRegularExpression broken{
        QStringLiteral(R"(^The X11 connection broke(?: \(error (\d+)\)|: .*\(code (\d+)\)))")};
    const QRegularExpressionMatch match = broken.match(text);
    if (!match.hasMatch()) {
        return 0;
    }
    return (match.capturedLength(1) > 0 ? match.captured(1) : match.captured(2)).toInt();
}

// Said once, by whichever notices the loss first.
void SayLost(int error)
{
    if (Lost().exchange(true)) {
        return;
    }
    // 1 is a failed socket: the server went away or dropped us.
    if (error == 1) {
        std::fprintf(stderr, "balistrophe: lost the connection to the display %s (did its X server end?)\n",
                     DisplayName().c_str());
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
    std::exit(1);
}
#endif

void SayInOneLine(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (Lost()) {
        return;  // the process is on its way out; what Qt says meanwhile follows from the loss
    }
    if (const int error = BrokenConnectionError(text); error != 0) {
        SayLost(error);
        return;
    }
    if (QtMessageHandler previous = PreviousHandler()) {
        previous(type, context, text);
    }
}

}  // namespace

void SayLostDisplayInOneLine(const PlatformRequest& request)
{
    DisplayName() = request.display;
    PreviousHandler() = qInstallMessageHandler(SayInOneLine);
    // A write to a display server that has gone would otherwise end the program by SIGPIPE,
    // before the connection's loss could be told; ignored, the write fails and the loss is told.
    std::signal(SIGPIPE, SIG_IGN);
#if defined(BALISTROPHE_HAVE_X11)
    XSetIOErrorHandler(OnXlibConnectionLost);
#endif
}

}  // namespace startup
