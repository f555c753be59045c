#pragma once

#include "display.h"

#include <string>

namespace startup {

// Qt's xcb platform, while it connects and takes in the screens, reads replies it asked the X
// server for without checking that any came: a server that ends at that moment crashes it. While
// a watch is active, such a crash (a segmentation fault, bus error or abort) is told as the loss
// of the display, in the same one line as a loss noticed later, with exit status 1, provided the
// display check's own connection to that server is found closed by the server; any other crash
// goes on as it would have.

// Whether the display check's connection, while a watch is active, has been closed by the server
// or is within a second: a server that is killed closes its connections one after another.
bool DisplayClosedByServer();

class CrashOnLostDisplay {
public:
    CrashOnLostDisplay(const PlatformRequest& request, const DisplayCheck& display);
    ~CrashOnLostDisplay();

    CrashOnLostDisplay(const CrashOnLostDisplay&) = delete;
    CrashOnLostDisplay& operator=(const CrashOnLostDisplay&) = delete;

    // Stops watching; crashes are the system's again.
    void end();

private:
    bool active_ = false;
};

}  // namespace startup
