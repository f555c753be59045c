#include "form1.h"
#include "platform/accessibility/accessibility.h"
#include "platform/system/resources.h"
#include "platform/text/locale_settings.h"
#include "window/startup/display.h"
#include "window/startup/font_configuration.h"
#include "window/startup/lost_display.h"
#include "window/startup/platform_start_guard.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    startup::FontConfigurationReading fontConfiguration;
    const startup::PlatformRequest request = startup::RequestedPlatform(argc, argv);
    startup::DisplayCheck display{request};
    if (!display.problem().empty()) {
        std::fprintf(stderr, "balistrophe: %s\n", display.problem().c_str());
        return 1;
    }

    startup::PlatformStartGuard guard{request};
    QApplication application{argc, argv};
    display.end();
    if (const std::string problem = startup::ScreenProblem(request); !problem.empty()) {
        std::fprintf(stderr, "balistrophe: %s\n", problem.c_str());
        return 1;
    }
    guard.started();
    startup::SayLostDisplayInOneLine(request);
    QApplication::setApplicationName(QStringLiteral("Balistrophe"));
    QApplication::setApplicationVersion(QStringLiteral(BALISTROPHE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(BALISTROPHE_DESKTOP_ID));
    QApplication::setWindowIcon(
        QIcon{QPixmap::fromImage(platform::LoadResourceBitmap(QStringLiteral("MAINICON")))});
    platform::ReadLocaleSettings();
    platform::InstallAccessibleObjects();

    fontConfiguration.finish();
    const auto window = std::make_unique<TForm1>();
    window->show();
    return QApplication::exec();
}
