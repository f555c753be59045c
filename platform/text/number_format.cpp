#include "number_format.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace platform {
namespace {

constexpr int kSignificantDigits = 18;

struct Pattern {
    int integerDigits = 0;
    int decimals = 0;
};

Pattern ParsePattern(QStringView pattern)
{
    Pattern parsed;
    qsizetype i = 0;
    while (i < pattern.size() && pattern[i] == u'0') {
        ++parsed.integerDigits;
        ++i;
    }
    if (i < pattern.size() && pattern[i] == u'.') {
        ++i;
        while (i < pattern.size() && pattern[i] == u'0') {
            ++parsed.decimals;
            ++i;
        }
        Q_ASSERT_X(parsed.decimals > 0, "FormatFloat", "a pattern's point must be followed by zeros");
    }
    Q_ASSERT_X(parsed.integerDigits > 0 && i == pattern.size(), "FormatFloat",
               "only patterns like \"0\" or \"0.0\" are supported");
    parsed.integerDigits = std::max(parsed.integerDigits, 1);
    return parsed;
}

// The value's magnitude to 18 significant digits: the digits d1 d2 ... d18 and the power of ten of
// d1. Only the digits are read from the printed text, so the C library's locale (whose decimal
// point may be a comma) does not matter.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal ToSignificantDigits(long double magnitude)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*Le", kSignificantDigits - 1, magnitude);

    Decimal decimal;
    const char* p = text;
    for (; *p != '\0' && *p != 'e' && *p != 'E'; ++p) {
        if (*p >= '0' && *p <= '9') {
            decimal.digits += *p;
        }
    }
    if (*p != '\0') {
        ++p;
    }
    const bool negativeExponent = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    for (; *p >= '0' && *p <= '9'; ++p) {
        decimal.exponent = decimal.exponent * 10 + (*p - '0');
    }
    if (negativeExponent) {
        decimal.exponent = -decimal.exponent;
    }
    return decimal;
}

// Adds one to a string of decimal digits; an empty string counts as zero.
void Increment(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The magnitude times 10^decimals, rounded to a whole number with halves away from zero.
std::string RoundToUnits(const Decimal& decimal, int decimals)
{
    const int kept = decimal.exponent + 1 + decimals;
    const int available = static_cast<int>(decimal.digits.size());
    if (kept >= available) {
        return decimal.digits + std::string(static_cast<size_t>(kept - available), '0');
    }
    if (kept < 0) {
        return {};
    }
    std::string units = decimal.digits.substr(0, static_cast<size_t>(kept));
    if (decimal.digits[static_cast<size_t>(kept)] >= '5') {
        Increment(units);
    }
    return units;
}

}  // namespace

QString FormatFloat(QStringView pattern, long double value, QChar decimalSeparator)
{
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    }

    const Pattern parsed = ParsePattern(pattern);
    std::string units = RoundToUnits(ToSignificantDigits(std::fabs(value)), parsed.decimals);

    const bool showsZero = std::all_of(units.begin(), units.end(), [](char c) { return c == '0'; });
    const size_t minimumLength =
        static_cast<size_t>(parsed.integerDigits) + static_cast<size_t>(parsed.decimals);
    if (units.size() < minimumLength) {
        units.insert(0, minimumLength - units.size(), '0');
    }

    QString text;
    if (std::signbit(value) && !showsZero) {
        text += u'-';
    }
    const size_t integerLength = units.size() - static_cast<size_t>(parsed.decimals);
    text += QLatin1String(units.data(), static_cast<qsizetype>(integerLength));
    if (parsed.decimals > 0) {
        text += decimalSeparator;
        text += QLatin1String(units.data() + integerLength, parsed.decimals);
    }
    return text;
}

}  // namespace platform
