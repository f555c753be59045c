#include "wayland_session.h"

namespace startup {

namespace {

// Where RequestedPlatform names a Wayland session as the reason for Qt's choice.
bool ChosenByWaylandSession(const PlatformRequest& request)
{
    return request.platforms == "wayland;xcb" && (request.platformSource == "XDG_SESSION_TYPE=wayland" ||
                                                  request.platformSource == "WAYLAND_DISPLAY");
}

}  // namespace

ApplicationArguments::ApplicationArguments(int argc, char* argv[], PlatformRequest& request)
{
    const bool xFirst = ChosenByWaylandSession(request) && !request.display.empty();
    if (xFirst) {
        added_ = {"-platform", "xcb;wayland"};
        request.platforms = "xcb;wayland";
        request.platformSource = "a Wayland session with an X display";
    }
    for (int i = 0; i < argc; ++i) {
        pointers_.push_back(argv[i]);
        if (i == 0) {
            for (std::string& argument : added_) {
                pointers_.push_back(argument.data());
            }
        }
    }
    count_ = static_cast<int>(pointers_.size());
    // As in main's own argv, the list ends with a null pointer.
    pointers_.push_back(nullptr);
}

}  // namespace startup
