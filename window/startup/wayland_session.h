#pragma once

#include "display.h"

#include <string>
#include <vector>

namespace startup {

// The arguments the application object gets. In a Wayland session Qt would take its Wayland
// platform, on which a window can neither be placed nor learn where it is, and whose compositors
// draw no frame for it or only one of Qt's inside the window: the window would not come up
// centred at its outer size. So when the session also offers an X display (Xwayland) and nobody
// has chosen a platform, with QT_QPA_PLATFORM or -platform, the program asks for X first and
// Wayland next, with "-platform xcb;wayland" right after the program's name; `request` is updated
// to say so. A platform chosen by the user is left as it is.
class ApplicationArguments {
public:
    ApplicationArguments(int argc, char* argv[], PlatformRequest& request);

    ApplicationArguments(const ApplicationArguments&) = delete;
    ApplicationArguments& operator=(const ApplicationArguments&) = delete;

    // For the application object, which keeps both and takes out the options it reads.
    [[nodiscard]] int& count() { return count_; }
    [[nodiscard]] char** values() { return pointers_.data(); }

private:
    std::vector<std::string> added_;
    std::vector<char*> pointers_;
    int count_ = 0;
};

}  // namespace startup
