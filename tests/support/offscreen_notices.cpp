/*
 * Filters one kind of Qt warning by putting DropNotice in front of the installed message handler.
 */
#include "offscreen_notices.h"

#include <QLatin1String>
#include <QString>
#include <QtGlobal>

namespace test_support {

namespace {

QtMessageHandler previousHandler = nullptr;

void DropNotice(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    previousHandler(type, context, message);
}

}  // namespace

void DropOffscreenPopupNotices()
{
    // Must be undone before it is called again, or DropNotice would become its own predecessor and
    // call itself endlessly.
    previousHandler = qInstallMessageHandler(DropNotice);
}

void KeepOffscreenPopupNotices()
{
    qInstallMessageHandler(previousHandler);
}

}  // namespace test_support
