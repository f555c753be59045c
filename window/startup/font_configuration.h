#pragma once

#include <thread>

namespace startup {

// Reads the system's font configuration on a thread of its own while the toolkit connects to the
// display, since the window cannot be laid out before its first caption is measured, and that
// needs the configuration read. Where the program is built without fontconfig it does nothing.
class FontConfigurationReading {
public:
    FontConfigurationReading();

    // Waits until the configuration is read.
    void finish();

private:
    std::jthread reader_;
};

}  // namespace startup
