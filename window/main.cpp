#include "form1.h"
#include "platform/display.h"
#include "platform/locale_settings.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    if (const std::string problem = platform::DisplayProblem(); !problem.empty()) {
        std::fprintf(stderr, "balistrophe: %s\n", problem.c_str());
        return 1;
    }

    QApplication application{argc, argv};
    QApplication::setApplicationName(QStringLiteral("Balistrophe"));
    QApplication::setApplicationVersion(QStringLiteral(BALISTROPHE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(BALISTROPHE_DESKTOP_ID));
    QApplication::setWindowIcon(QIcon{QStringLiteral(":/MAINICON")});
    platform::ReadLocaleSettings();

    const auto window = std::make_unique<TForm1>();
    window->show();
    return QApplication::exec();
}
