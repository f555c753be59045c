#pragma once

#include <QString>

#include <functional>

namespace platform {

// Asks the desktop to open an address with its default handler (a web address: the browser).
// True when the desktop took the request.
bool ShellOpen(const QString& address);

// Replaces the desktop's handler, for tests; an empty function restores it.
void SetShellOpener(std::function<bool(const QString&)> opener);

}  // namespace platform
