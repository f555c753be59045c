/*
 * Checks how numbers become text and where the decimal separator comes from. One table of
 * patterns, values, separators and expected strings is run through FormatFloat twice, first under
 * the C library's starting locale and then under a French one, and must give the same text both
 * times. The other tests install a reader, call ReadLocaleSettings and look at the separator that
 * DecimalSeparator then returns. That separator outlives each test, so the check of its starting
 * value has to run before any reading.
 */
#include "platform/text/locale_settings.h"
#include "platform/text/number_format.h"

#include <QLocale>
#include <QTest>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

// Lets a table column hold the value at full width. As a double, 0.35 is 0.349999999999999978 at
// 18 digits and would round down to 0.3, where the row for 0.35L expects 0.4.
Q_DECLARE_METATYPE(long double)

using platform::DecimalSeparator;
using platform::FormatFloat;
using platform::ReadLocaleSettings;
using platform::SetDecimalPointReader;

namespace {

// Switches the C library's numeric locale for as long as it lives. QApplication sets the C locale
// from the environment, so under a French user printf writes "2,5" instead of "2.5".
class CNumericLocale {
public:
    // A null name only asks for the current locale. The answer is copied into a string because the
    // next setlocale call may overwrite the C library's buffer.
    explicit CNumericLocale(const char* name) : previous_{std::setlocale(LC_NUMERIC, nullptr)}
    {
        // For a locale that isn't installed, setlocale returns null and changes nothing, so an
        // inactive object leaves the locale as it was.
        active_ = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~CNumericLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    // A copy would put the old locale back when it died, while the first object still counted on
    // the new one.
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

    [[nodiscard]] bool active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

constexpr const char* kCommaCLocale = "fr_FR.UTF-8";

}  // namespace

class NumberFormatTest : public QObject {
    Q_OBJECT

public:
    // The system locale is read once, on first use: make the user French before anything asks.
    static void initMain() { qputenv("LC_ALL", "fr_FR.UTF-8"); }

private Q_SLOTS:
    // Stays first: Qt Test runs the slots in the order they are declared, and later ones change
    // the separator for the whole process.
    void separatorIsAPointUntilRead();
    void formatFloat_data();
    void formatFloat();
    void formatFloatUnderACommaCLocale_data();
    void formatFloatUnderACommaCLocale();
    void readLocaleSettingsKeepsTheFirstCharacter_data();
    void readLocaleSettingsKeepsTheFirstCharacter();
    void systemReaderTakesTheUserLocale();
    void cleanup();
};

// Even for a French user the separator is a point here, since nothing has called
// ReadLocaleSettings yet.
void NumberFormatTest::separatorIsAPointUntilRead()
{
    QCOMPARE(DecimalSeparator(), QChar(u'.'));
}

// Also fills the table for the run under the French C locale. Each row gives its values in the
// order the columns are added.
void NumberFormatTest::formatFloat_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<long double>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    const QChar point = u'.';
    const QChar comma = u',';

    QTest::newRow("zero, whole") << "0" << 0.0L << point << "0";
    QTest::newRow("zero, tenths") << "0.0" << 0.0L << point << "0.0";
    // A result that shows only zeros carries no minus sign, whether the value is a negative zero
    // or, as further down, rounds to zero.
    QTest::newRow("negative zero, whole") << "0" << -0.0L << point << "0";
    QTest::newRow("negative zero, tenths") << "0.0" << -0.0L << point << "0.0";
    QTest::newRow("whole number") << "0" << 15.0L << point << "15";
    QTest::newRow("negative whole number") << "0" << -7.0L << point << "-7";
    QTest::newRow("whole number with tenths") << "0.0" << 12.0L << point << "12.0";
    QTest::newRow("tenth rounded down to whole") << "0" << 12.3L << point << "12";
    QTest::newRow("tenth rounded up to whole") << "0" << 12.7L << point << "13";

    // The altitude is kept as a 32-bit float, which is off from the tenth it stands for.
    QTest::newRow("float tenth 12.3") << "0.0" << static_cast<long double>(12.3F) << point << "12.3";
    QTest::newRow("float tenth 29.9") << "0.0" << static_cast<long double>(29.9F) << point << "29.9";
    QTest::newRow("float tenth 0.1") << "0.0" << static_cast<long double>(0.1F) << point << "0.1";
    QTest::newRow("exact tenth") << "0.0" << 12.5L << point << "12.5";

    // Halves that binary holds exactly: away from zero, not to even.
    QTest::newRow("half, 0.5") << "0" << 0.5L << point << "1";
    QTest::newRow("half, -0.5") << "0" << -0.5L << point << "-1";
    QTest::newRow("half, 1.5") << "0" << 1.5L << point << "2";
    QTest::newRow("half, 2.5") << "0" << 2.5L << point << "3";
    QTest::newRow("half, -2.5") << "0" << -2.5L << point << "-3";
    QTest::newRow("half carries, 9.5") << "0" << 9.5L << point << "10";
    QTest::newRow("half carries, 99.5") << "0" << 99.5L << point << "100";
    QTest::newRow("just under a half") << "0" << 0.49L << point << "0";
    QTest::newRow("half of tenths, 0.25") << "0.0" << 0.25L << point << "0.3";
    QTest::newRow("half of tenths, -0.25") << "0.0" << -0.25L << point << "-0.3";
    QTest::newRow("half of tenths, 12.25") << "0.0" << 12.25L << point << "12.3";
    QTest::newRow("half of hundredths, 0.125") << "0.00" << 0.125L << point << "0.13";
    QTest::newRow("half of hundredths, -0.125") << "0.00" << -0.125L << point << "-0.13";

    // These halves are a little below the half in binary (0.35L is 0.34999999999999999999458...),
    // and only their 18-digit form (0.350000000000000000) makes them round up.
    QTest::newRow("18 digits: 0.35") << "0.0" << 0.35L << point << "0.4";
    QTest::newRow("18 digits: -0.45") << "0.0" << -0.45L << point << "-0.5";
    QTest::newRow("18 digits: 0.65") << "0.0" << 0.65L << point << "0.7";
    QTest::newRow("18 digits: 1.15") << "0.0" << 1.15L << point << "1.2";
    QTest::newRow("18 digits: 0.95 carries") << "0.0" << 0.95L << point << "1.0";
    QTest::newRow("18 digits: 9.95 carries") << "0.0" << 9.95L << point << "10.0";
    QTest::newRow("18 digits: 0.015") << "0.00" << 0.015L << point << "0.02";
    QTest::newRow("18 digits: 0.005") << "0.00" << 0.005L << point << "0.01";
    // The neighbour of 2.5L differs from it by less than the 18th digit, so it becomes
    // 2.50000000000000000 first and then rounds away from zero to 3. Taking off 1e-17 instead
    // leaves 2.49999999999999999, which gives 2.
    QTest::newRow("18 digits: one step below 2.5") << "0" << std::nextafter(2.5L, 0.0L) << point << "3";
    QTest::newRow("18 digits: one step above -2.5") << "0" << std::nextafter(-2.5L, 0.0L) << point << "-3";
    QTest::newRow("18 digits: 999999999999999999.5")
        << "0" << 999999999999999999.5L << point << "1000000000000000000";
    // The 18 digits kept are 123456789012345679, the last one rounded up from 8 by the 90 that
    // follows; zeros fill the two places left.
    QTest::newRow("18 digits: 12345678901234567890 keeps 18 digits")
        << "0" << 12345678901234567890.0L << point << "12345678901234567900";

    // Where the 18-digit form is still below the half, the value rounds down.
    QTest::newRow("below the half at 18 digits: 2.5 - 1e-17") << "0" << 2.5L - 1e-17L << point << "2";
    QTest::newRow("below the half at 18 digits: double 0.15")
        << "0.0" << static_cast<long double>(0.15) << point << "0.1";
    QTest::newRow("above the half in binary: 0.15L") << "0.0" << 0.15L << point << "0.2";
    QTest::newRow("above the half in binary: 0.05L") << "0.0" << 0.05L << point << "0.1";

    QTest::newRow("shows as zero: -0.04") << "0.0" << -0.04L << point << "0.0";
    QTest::newRow("shows as a tenth: -0.05") << "0.0" << -0.05L << point << "-0.1";
    QTest::newRow("shows as zero: -0.4") << "0" << -0.4L << point << "0";
    QTest::newRow("shows as zero: -0.004") << "0.00" << -0.004L << point << "0.00";
    QTest::newRow("shows as zero: -1e-30") << "0.0" << -1e-30L << point << "0.0";
    QTest::newRow("shows as zero: smallest subnormal")
        << "0" << -std::numeric_limits<long double>::denorm_min() << point << "0";

    QTest::newRow("comma, tenths") << "0.0" << 12.5L << comma << "12,5";
    QTest::newRow("comma, negative tenth") << "0.0" << -0.05L << comma << "-0,1";
    QTest::newRow("comma, whole number has none") << "0" << 15.0L << comma << "15";
    QTest::newRow("arabic decimal separator") << "0.0" << 1.5L << QChar(u'\u066B') << "1\u066B5";

    QTest::newRow("million") << "0" << 1e6L << point << "1000000";
    QTest::newRow("negative million") << "0" << -1e6L << point << "-1000000";
    QTest::newRow("million with tenths") << "0.0" << 1e6L << point << "1000000.0";
    QTest::newRow("18 significant digits") << "0" << 123456789012345678.0L << point << "123456789012345678";
    QTest::newRow("1e20") << "0" << 1e20L << point << "100000000000000000000";
    // The value has 4933 integer digits: 18 significant ones, then 4932 - 17 = 4915 zeros.
    QTest::newRow("largest long double")
        << "0" << LDBL_MAX << point << QStringLiteral("118973149535723177") + QString(4932 - 17, u'0');

    // Zeros before the point set the least number of integer digits, and the sign isn't counted
    // among them: -5 gives -05, not -5.
    QTest::newRow("two integer digits") << "00" << 5.0L << point << "05";
    QTest::newRow("two integer digits, negative") << "00" << -5.0L << point << "-05";
    QTest::newRow("three integer digits, two decimals") << "000.00" << 3.14159L << point << "003.14";

    // Values that aren't finite ignore the pattern and come out as upper-case words.
    QTest::newRow("not a number") << "0.0" << std::numeric_limits<long double>::quiet_NaN() << point << "NAN";
    QTest::newRow("infinity") << "0.0" << std::numeric_limits<long double>::infinity() << point << "INF";
    QTest::newRow("negative infinity")
        << "0" << -std::numeric_limits<long double>::infinity() << point << "-INF";
}

void NumberFormatTest::formatFloat()
{
    QFETCH(QString, pattern);
    QFETCH(long double, value);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);

    QCOMPARE(FormatFloat(pattern, value, separator), expected);
}

void NumberFormatTest::formatFloatUnderACommaCLocale_data()
{
    // This temporary object is gone once the condition is evaluated, so it only probes for the
    // locale; the test switches to it again for each row.
    if (!CNumericLocale{kCommaCLocale}.active()) {
        QSKIP("the C library has no fr_FR.UTF-8 locale here");
    }
    formatFloat_data();
}

void NumberFormatTest::formatFloatUnderACommaCLocale()
{
    QFETCH(QString, pattern);
    QFETCH(long double, value);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);

    // Must live across the call below. QCOMPARE returns early on a failure, and the destructor
    // restores the locale then too.
    const CNumericLocale french{kCommaCLocale};
    QCOMPARE(FormatFloat(pattern, value, separator), expected);
}

void NumberFormatTest::readLocaleSettingsKeepsTheFirstCharacter_data()
{
    QTest::addColumn<QString>("decimalPoint");
    QTest::addColumn<QChar>("expected");

    QTest::newRow("comma") << "," << QChar(u',');
    QTest::newRow("point") << "." << QChar(u'.');
    QTest::newRow("two characters") << "<>" << QChar(u'<');
    QTest::newRow("empty gives a point") << "" << QChar(u'.');
}

void NumberFormatTest::readLocaleSettingsKeepsTheFirstCharacter()
{
    QFETCH(QString, decimalPoint);
    QFETCH(QChar, expected);

    // Start from another separator, so that a reading that changes nothing shows.
    SetDecimalPointReader([] { return QStringLiteral("#"); });
    ReadLocaleSettings();
    // Proves the starting point: otherwise the "point" row could pass on a point that was there
    // before.
    QCOMPARE(DecimalSeparator(), QChar(u'#'));

    // The lambda holds its own copy of the text, because it stays installed until cleanup, after
    // this function's variables are gone.
    SetDecimalPointReader([decimalPoint] { return decimalPoint; });
    ReadLocaleSettings();
    QCOMPARE(DecimalSeparator(), expected);
}

void NumberFormatTest::systemReaderTakesTheUserLocale()
{
    // Confirms that the environment set in initMain reached QLocale; without it the comma expected
    // below would mean nothing.
    QVERIFY2(QLocale::system().name().startsWith(u"fr"), qPrintable(QLocale::system().name()));

    // Moves the separator away from a comma first, so that the comma at the end can only come from
    // the last reading.
    SetDecimalPointReader([] { return QStringLiteral("<>"); });
    ReadLocaleSettings();
    QCOMPARE(DecimalSeparator(), QChar(u'<'));

    // A null reader brings back the reading of the system locale, which is French here.
    SetDecimalPointReader(nullptr);
    ReadLocaleSettings();
    QCOMPARE(DecimalSeparator(), QChar(u','));
}

// Runs after every test and every data row, so no reader installed by one is used by the next. The
// separator last read stays.
void NumberFormatTest::cleanup()
{
    SetDecimalPointReader(nullptr);
}

// No application object is created, so Qt doesn't set the C locale from LC_ALL, and formatFloat
// runs under the C library's default one.
QTEST_APPLESS_MAIN(NumberFormatTest)
#include "test_number_format.moc"
