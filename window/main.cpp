/*
 * Starts the program in stages, each of which can end it early. Information options are answered
 * first, without a display; then the display is checked, the toolkit is started under a crash
 * watch, and the screen is checked. Only after that are the locale, painting and accessibility set
 * up and the window built and shown. A display or screen problem gives one message on the error
 * stream and exit status 1.
 */
#include "form1.h"
#include "platform/accessibility/accessibility.h"
#include "platform/painting/painting_threads.h"
#include "platform/painting/scaled_down_painting.h"
#include "platform/system/resources.h"
#include "platform/text/locale_settings.h"
#include "window/startup/crash_on_lost_display.h"
#include "window/startup/display.h"
#include "window/startup/font_configuration.h"
#include "window/startup/information_options.h"
#include "window/startup/lost_display.h"
#include "window/startup/platform_start_guard.h"
#include "window/startup/wayland_session.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <memory>
#include <optional>

int main(int argc, char* argv[])
{
    if (startup::AnswerInformationOption(argc, argv, BALISTROPHE_VERSION)) {
        return 0;
    }
    startup::PlatformRequest request = startup::RequestedPlatform(argc, argv);
    startup::ApplicationArguments arguments{argc, argv, request};
    startup::SayLostDisplayInOneLine(request);
    startup::DisplayCheck display{request};
    if (!display.problem().empty()) {
        std::fprintf(stderr, "balistrophe: %s\n", display.problem().c_str());
        return 1;
    }

    startup::PlatformStartGuard guard{request};
    // While the toolkit starts, a crash signal is checked against the display check's connection:
    // if the server has closed it, the handler writes the loss line and exits with 1.
    startup::CrashOnLostDisplay crashWatch{request, display};
    // QApplication keeps referring to the argument count and values, so arguments is declared
    // earlier and outlives it.
    QApplication application{arguments.count(), arguments.values()};
    // Ended before display.end(), because the crash handler polls that connection.
    crashWatch.end();
    startup::TellXlibLossInOneLine();
    const startup::PlatformConnectionWatch connectionWatch;
    display.end();
    if (const std::string problem = startup::ScreenProblem(request); !problem.empty()) {
        std::fprintf(stderr, "balistrophe: %s\n", problem.c_str());
        return 1;
    }
    guard.started();
    startup::FontConfigurationReading fontConfiguration;
    QApplication::setApplicationName(QStringLiteral("Balistrophe"));
    QApplication::setApplicationVersion(QStringLiteral(BALISTROPHE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(BALISTROPHE_DESKTOP_ID));
    platform::ReadLocaleSettings();
    platform::LetPaintingThreadsLeaveWhenDone();
    platform::ScaledDownPainting::InstallOnce();
    platform::InstallAccessibleObjects();
    // Asking whether assistive technology listens has the toolkit connect to the session bus,
    // which it does anyway when the window gets its title, and which keeps the program waiting for
    // the bus; the font configuration is read and the pictures are decoded meanwhile.
    std::optional<platform::ResourceBitmapsDecodedAhead> pictures{std::in_place};
    QAccessible::isActive();
    QApplication::setWindowIcon(
        QIcon{QPixmap::fromImage(platform::LoadResourceBitmap(QStringLiteral("MAINICON")))});
    fontConfiguration.finish();
    // Declared after application, so the window is destroyed before it, as Qt requires of widgets.
    const auto window = std::make_unique<TForm1>();
    pictures.reset();
    window->show();
    return QApplication::exec();
}
