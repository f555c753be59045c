/*
 * Walks the arguments from left to right and answers the first information option it meets,
 * passing over every other argument without complaint.
 */
#include "information_options.h"

#include <cstdio>

namespace startup {

namespace {

constexpr const char* kUsage =
    "Usage: balistrophe [--help] [--version] [Qt options]\n"
    "Shows the flight of a projectile on the Earth or on the Moon in one window.\n"
    "\n"
    "  -h, --help         print this help and exit\n"
    "      --version      print the version and exit\n"
    "\n"
    "Qt's own options are handled by Qt, among them:\n"
    "  -platform NAME     the Qt platform plug-in to use (xcb, wayland, offscreen...)\n"
    "  -display DISPLAY   the X display to open, with the xcb platform\n"
    "  -style STYLE       the widget style\n"
    "  -reverse           mirror Qt's own controls\n"
    "Any other argument is ignored.\n";

}  // namespace

bool AnswerInformationOption(int argc, const char* const argv[], std::string_view version)
{
    // Starts at 1 to skip the program's name; the first match wins, so "--version --help" prints
    // only the version.
    for (int i = 1; i < argc; ++i) {
        // A string_view must not be built from a null pointer; the empty text used instead matches
        // neither option.
        const std::string_view argument = argv[i] != nullptr ? argv[i] : "";
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            return true;
        }
        if (argument == "--version") {
            // The view need not end in a null character, so the precision bounds the read; printf
            // takes that precision as an int, hence the cast.
            std::printf("balistrophe %.*s\n", static_cast<int>(version.size()), version.data());
            return true;
        }
    }
    return false;
}

}  // namespace startup
