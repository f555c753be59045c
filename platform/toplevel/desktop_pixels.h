#pragma once

#include <QRect>

namespace platform {

// The whole desktop, all monitors together, in the display server's own pixels: on X11 the
// root window's size as the server gives it, elsewhere the toolkit's virtual geometry at the
// primary screen's device pixel ratio. Empty when there is no screen.
[[nodiscard]] QRect DesktopInDevicePixels();

}  // namespace platform
