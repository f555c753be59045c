/*
 * Sets the platform through the environment, which Qt reads while the application object is made.
 */
#include "offscreen_platform.h"

#include <QByteArray>
#include <QtGlobal>

namespace test_support {

void ChooseOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=" BALISTROPHE_OFFSCREEN_SCREEN));
    }
}

}  // namespace test_support
