#pragma once

#include "display.h"

namespace startup {

// Watches the start of the application object. Qt ends a platform plugin that it cannot find or
// start with a fatal error, an abort and several lines of its own; while a guard is active, that
// becomes one line on stderr naming what was asked for and what failed, and exit status 1.
// Other messages Qt gives meanwhile are held back: those about the platform are folded into that
// line, and all of them are passed on unchanged once the program declares its start good. A
// guard that ends without that drops them, so that a start the program itself refuses is one
// line too.
class PlatformStartGuard {
public:
    explicit PlatformStartGuard(const PlatformRequest& request);
    ~PlatformStartGuard();

    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

    // The platform is up and usable: passes the held messages on and stops watching.
    void started();

private:
    void stop(bool passHeldMessagesOn);

    bool active_ = true;
};

}  // namespace startup
