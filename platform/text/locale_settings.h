#pragma once

#include <QChar>
#include <QString>

#include <functional>

namespace platform {

// The decimal separator every formatted number uses: the first character of the user's locale
// setting for it, as last read by ReadLocaleSettings(). A point until the setting has been read.
QChar DecimalSeparator();

// Reads the decimal separator from the user's locale; a point when the setting is empty. Called at
// start-up and again whenever the system announces a change of its locale settings.
void ReadLocaleSettings();

// Replaces where ReadLocaleSettings() takes the locale's decimal point from, so that tests can
// simulate any locale; nullptr restores QLocale::system().decimalPoint().
void SetDecimalPointReader(std::function<QString()> reader);

}  // namespace platform
