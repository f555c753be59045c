#include "platform_start_guard.h"

#include "crash_on_lost_display.h"
#include "lost_display.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <mutex>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace startup {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

// The one guard's state: the message handler is a plain function.
struct Watch {
    std::mutex mutex;
    QtMessageHandler previous = nullptr;
    PlatformRequest request;
    std::vector<HeldMessage> held;
};

Watch& TheWatch()
{
    static Watch watch;
    return watch;
}

QString OneLine(const QString& text)
{
    return text.simplified();
}

QString QuotedName(const QString& text)
{
    static const QRegularExpression quoted{QStringLiteral("\"([^\"]*)\"")};
    return quoted.match(text).captured(1);
}

// "Could not find/load the Qt platform plugin "NAME" ..." come from Qt's plugin loading; what a
// plugin says before it gives up (no connection to its display server, a missing library) is
// the reason it failed. Qt has no public way to learn why a platform failed, so these are Qt's
// English messages, with their categories, as Qt 6.4.2 words them (tests/window/test_qt_behaviour.cpp
// fails when they change).
QString FailureReasons(const PlatformRequest& request, const std::vector<HeldMessage>& held,
                       const QString& fatal)
{
    const bool several = request.platforms.find(';') != std::string::npos;
    QStringList parts;
    QStringList pending;
    const auto add = [&](const QString& name, const QString& reason) {
        parts << (several ? u'"' + name + u"\": "_s + reason : reason);
    };
    for (const HeldMessage& message : held) {
        if (!message.category.startsWith("qt.qpa")) {
            continue;
        }
        const QString text = OneLine(message.text);
        if (text.startsWith(u"Could not find the Qt platform plugin"_s)) {
            pending.prepend(u"no such platform plugin is installed"_s);
            add(QuotedName(text), pending.join(u"; "_s));
            pending.clear();
        } else if (text.startsWith(u"Could not load the Qt platform plugin"_s)) {
            add(QuotedName(text),
                pending.isEmpty() ? u"its plugin was found but did not start"_s : pending.join(u"; "_s));
            pending.clear();
        } else if (!text.isEmpty()) {
            pending << text;
        }
    }
    parts << pending;
    if (parts.isEmpty()) {
        parts << OneLine(fatal.section(u'\n', 0, 0));
    }
    QString reasons = parts.join(u"; "_s);
    static const QRegularExpression available{
        QStringLiteral("Available platform plugins are: ([^\\n]*?)\\.?\\s*$")};
    if (const QRegularExpressionMatch match = available.match(fatal); match.hasMatch()) {
        reasons += u" (installed: "_s + match.captured(1) + u')';
    }
    return reasons;
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Told at once: the process ends on it.
    SayIfDisplayLost(text);
    Watch& watch = TheWatch();
    const std::lock_guard lock{watch.mutex};
    if (type == QtFatalMsg) {
        // The X server went away while the platform connected to it.
        if (DisplayClosedByServer()) {
            std::fputs(LostDisplayLine(watch.request.display).c_str(), stderr);
            std::fflush(stderr);
            _exit(1);
        }
        const QString reasons = FailureReasons(watch.request, watch.held, text);
        std::fprintf(stderr, "balistrophe: cannot start %s: %s\n", watch.request.describe().c_str(),
                     reasons.toLocal8Bit().constData());
        std::fflush(stderr);
        _exit(1);  // Qt's state is half built: no destructors, no abort
    }
    watch.held.push_back({type, context.category, context.file, context.function, context.line, text});
}

}  // namespace

PlatformStartGuard::PlatformStartGuard(const PlatformRequest& request)
{
    Watch& watch = TheWatch();
    const std::lock_guard lock{watch.mutex};
    watch.request = request;
    watch.held.clear();
    watch.previous = qInstallMessageHandler(HoldMessage);
}

PlatformStartGuard::~PlatformStartGuard()
{
    stop(false);
}

void PlatformStartGuard::started()
{
    stop(true);
}

void PlatformStartGuard::stop(bool passHeldMessagesOn)
{
    if (!active_) {
        return;
    }
    active_ = false;
    Watch& watch = TheWatch();
    std::vector<HeldMessage> held;
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard lock{watch.mutex};
        previous = watch.previous;
        qInstallMessageHandler(previous);
        held.swap(watch.held);
    }
    if (!passHeldMessagesOn) {
        return;
    }
    for (const HeldMessage& message : held) {
        const QMessageLogContext context{message.file.constData(), message.line, message.function.constData(),
                                         message.category.constData()};
        previous(message.type, context, message.text);
    }
}

}  // namespace startup
