#pragma once

#include <thread>

namespace startup {

// Reads the system's font configuration on a thread of its own while the program waits for the
// session bus, since the window cannot be laid out before its first caption is measured, and that
// needs the configuration read. (Started while the toolkit connects to the display, the reading
// would slow that down more than it gains.) Where the program is built without fontconfig it does
// nothing.
class FontConfigurationReading {
public:
    FontConfigurationReading();
    // A start that ends before the window is made gives back what the reading took, as nothing
    // else will.
    ~FontConfigurationReading();
    FontConfigurationReading(const FontConfigurationReading&) = delete;
    FontConfigurationReading& operator=(const FontConfigurationReading&) = delete;

    // Waits until the configuration is read; from then on the toolkit owns it.
    void finish();

private:
    std::jthread reader_;
    bool handedOver_ = false;
};

}  // namespace startup
