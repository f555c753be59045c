#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

namespace platform {

// Formats `value` with a number pattern made of one or more "0" integer digits, optionally followed
// by "." and one or more "0" decimals: "0", "0.0", "0.00", "00", ... Nothing else is supported.
//
// The value is first taken to 18 significant decimal digits, and that decimal form is rounded to the
// pattern's decimals with halves away from zero. The result has at least as many integer digits as
// the pattern, exactly its decimals, no digit grouping, `decimalSeparator` between the two, and a
// leading "-" only when a digit shown is not zero. NaN and infinities give "NAN", "INF" and "-INF".
QString FormatFloat(QStringView pattern, long double value, QChar decimalSeparator);

}  // namespace platform
