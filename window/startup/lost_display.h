#pragma once

#include "display.h"

namespace startup {

// Once the window is up, an X server that goes away makes Qt's xcb platform warn in its own
// words and exit with status 1. From this call on, that warning is one line of ours instead,
// naming the display, and nothing else is said on the way out; every other message passes on
// unchanged.
void SayLostDisplayInOneLine(const PlatformRequest& request);

}  // namespace startup
