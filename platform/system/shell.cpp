/*
 * Opens addresses through a replaceable function held in one static, falling back to the desktop
 * when none is set.
 */
#include "shell.h"

#include <QDesktopServices>
#include <QUrl>

#include <utility>

namespace platform {

namespace {
std::function<bool(const QString&)>& Opener()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}
}  // namespace

bool ShellOpen(const QString& address)
{
    if (Opener()) {
        return Opener()(address);
    }
    // Text without a scheme, such as "readme.txt", gives false without reaching the desktop.
    const QUrl url{address, QUrl::StrictMode};
    return url.isValid() && !url.scheme().isEmpty() && QDesktopServices::openUrl(url);
}

void SetShellOpener(std::function<bool(const QString&)> opener)
{
    Opener() = std::move(opener);
}

}  // namespace platform
