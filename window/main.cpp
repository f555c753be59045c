#include "form1.h"
#include "platform/display.h"
#include "platform/locale_settings.h"
#include "platform/lost_display.h"
#include "platform/platform_start_guard.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    const platform::PlatformRequest request = platform::RequestedPlatform(argc, argv);
    platform::DisplayCheck display{request};
    if (!display.problem().empty()) {
        std::fprintf(stderr, "balistrophe: %s\n", display.problem().c_str());
        return 1;
    }

    platform::PlatformStartGuard guard{request};
    QApplication application{argc, argv};
    display.end();
    if (const std::string problem = platform::ScreenProblem(request); !problem.empty()) {
        std::fprintf(stderr, "balistrophe: %s\n", problem.c_str());
        return 1;
    }
    guard.started();
    platform::SayLostDisplayInOneLine(request);
    QApplication::setApplicationName(QStringLiteral("Balistrophe"));
    QApplication::setApplicationVersion(QStringLiteral(BALISTROPHE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(BALISTROPHE_DESKTOP_ID));
    QApplication::setWindowIcon(QIcon{QStringLiteral(":/MAINICON")});
    platform::ReadLocaleSettings();

    const auto window = std::make_unique<TForm1>();
    window->show();
    return QApplication::exec();
}
