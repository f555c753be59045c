/*
 * Keeps one cached separator, so formatting reads a plain variable and a changed locale or a
 * replaced reader shows after the next ReadLocaleSettings().
 */
#include "locale_settings.h"

#include <QLocale>

#include <utility>

namespace platform {
namespace {

// Only the GUI thread reads and writes these.
QChar decimalSeparator = u'.';
std::function<QString()> decimalPointReader;

QString SystemDecimalPoint()
{
    return QLocale::system().decimalPoint();
}

}  // namespace

QChar DecimalSeparator()
{
    return decimalSeparator;
}

void ReadLocaleSettings()
{
    // An empty std::function tests false, so nullptr falls back to the system.
    const QString decimalPoint = decimalPointReader ? decimalPointReader() : SystemDecimalPoint();
    decimalSeparator = decimalPoint.isEmpty() ? QChar(u'.') : decimalPoint.front();
}

void SetDecimalPointReader(std::function<QString()> reader)
{
    decimalPointReader = std::move(reader);
}

}  // namespace platform
