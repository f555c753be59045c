/*
 * Completes an address with a scheme and caps its length before handing it to the desktop.
 */
#include "open_link.h"

#include "platform/system/shell.h"

namespace {

constexpr qsizetype kLongestAddress = 255;

QString WithAsciiLowerCase(QString text)
{
    for (QChar& character : text) {
        if (character >= QLatin1Char('A') && character <= QLatin1Char('Z')) {
            character = QChar(character.unicode() + ('a' - 'A'));
        }
    }
    return text;
}

}  // namespace

bool OpenLink(const QString& address)
{
    const QString scheme = QStringLiteral("http://");
    QString target = WithAsciiLowerCase(address).contains(scheme) ? address : scheme + address;
    target.truncate(kLongestAddress);
    return platform::ShellOpen(target);
}
