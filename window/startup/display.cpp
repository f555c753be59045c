#include "display.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(BALISTROPHE_HAVE_X11)
#include <X11/Xlib.h>
#endif

#if defined(__linux__) || defined(__FreeBSD__)
#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace startup {

namespace {

// Below 15 bits a screen has a colour map instead of true colours, which Qt's xcb painting
// does not handle: its style crashes while drawing the first group box.
constexpr int kLeastScreenDepth = 15;

constexpr const char* kDefaultSource = "Qt's default";

// The scales and text resolutions the window can be shown at. Below, its lines and letters are
// smaller than a device pixel; above, its pictures and the glyphs of its font take more memory
// than the whole program should (about 55 MB resident at 8).
constexpr qreal kSmallestScale = 0.25;
constexpr qreal kLargestScale = 8;
constexpr qreal kSmallestDpi = 24;
constexpr qreal kLargestDpi = 768;

// The variables by which Qt is told a scale or a resolution, those that are set, as "NAME=value".
std::string ScaleSettings()
{
    std::string settings;
    for (const char* name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_USE_PHYSICAL_DPI",
          "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY"}) {
        if (const char* value = std::getenv(name)) {
            settings += settings.empty() ? "" : ", ";
            settings.append(name).append("=").append(value);
        }
    }
    return settings.empty() ? "as the display's own settings give it" : settings;
}

bool Within(qreal value, qreal smallest, qreal largest)
{
    return std::isfinite(value) && value >= smallest && value <= largest;
}

std::string Number(qreal value)
{
    return QString::number(value).toStdString();
}

// Why a screen's scale or resolution cannot show the window, or empty. Nothing else of the
// screen is looked at before these are known to be sound: at a scale that is not a number its
// geometry is not one either.
std::string ScaleProblem(const QScreen& screen)
{
    const std::string range = " is not one Balistrophe can show (it needs ";
    if (const qreal scale = screen.devicePixelRatio(); !Within(scale, kSmallestScale, kLargestScale)) {
        return "its scale " + Number(scale) + range + Number(kSmallestScale) + " to " +
               Number(kLargestScale) + "; " + ScaleSettings() + ")";
    }
    if (const qreal dpi = screen.logicalDotsPerInchY(); !Within(dpi, kSmallestDpi, kLargestDpi)) {
        return "its text resolution " + Number(dpi) + " dpi" + range + Number(kSmallestDpi) + " to " +
               Number(kLargestDpi) + "; " + ScaleSettings() + ")";
    }
    return {};
}

std::string_view Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    for (;;) {
        const size_t end = text.find(separator);
        parts.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(end + 1);
    }
}

// Qt accepts its own options with one dash or two.
std::string_view OptionName(const char* argument)
{
    std::string_view name{argument};
    if (name.starts_with("--")) {
        name.remove_prefix(1);
    }
    return name;
}

// As QGuiApplication chooses it; -platform=NAME is not one of Qt's forms and is ignored there.
// Qt offers no public way to ask before the application object exists, so this follows what
// Qt 6.4.2 does, which tests/window/test_qt_behaviour.cpp compares with Qt itself.
void ChoosePlatform(PlatformRequest& request, int argc, const char* const argv[])
{
    request.platforms = "xcb";
    request.platformSource = kDefaultSource;
    // Qt tries Wayland first in a Wayland session, and wherever WAYLAND_DISPLAY is set at all,
    // whatever the desktop and whether DISPLAY is set too.
    if (Environment("XDG_SESSION_TYPE") == "wayland") {
        request.platforms = "wayland;xcb";
        request.platformSource = "XDG_SESSION_TYPE=wayland";
    } else if (std::getenv("WAYLAND_DISPLAY") != nullptr) {
        request.platforms = "wayland;xcb";
        request.platformSource = "WAYLAND_DISPLAY";
    }
    if (const std::string_view variable = Environment("QT_QPA_PLATFORM"); !variable.empty()) {
        request.platforms = variable;
        request.platformSource = "QT_QPA_PLATFORM";
    }
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr || argv[i][0] != '-') {
            continue;
        }
        const std::string_view option = OptionName(argv[i]);
        if (option.starts_with("-platform=")) {
            request.unreadPlatformArgument = argv[i];
        }
        // Options that take the next argument as their value; three more of them while xcb is
        // the choice so far.
        const bool xcb = request.platforms.starts_with("xcb");
        if (option == "-platform" || option == "-platformpluginpath" || option == "-platformtheme" ||
            option == "-qwindowgeometry" || option == "-qwindowtitle" || option == "-qwindowicon" ||
            (xcb && (option == "-geometry" || option == "-title" || option == "-icon"))) {
            if (++i < argc && option == "-platform") {
                request.platforms = argv[i];
                request.platformSource = "-platform";
            }
        }
    }
}

// As the xcb platform finds its display: the last -display with a value, else DISPLAY.
void ChooseDisplay(PlatformRequest& request, int argc, const char* const argv[])
{
    request.display = Environment("DISPLAY");
    request.displaySource = "DISPLAY";
    for (int i = 1; i < argc - 1; ++i) {
        if (argv[i] != nullptr && OptionName(argv[i]) == "-display") {
            request.display = argv[++i];
            request.displaySource = "-display";
        }
    }
}

std::string XDisplayProblem(const PlatformRequest& request, void*& connection)
{
    if (request.display.empty()) {
        if (request.displaySource == "-display") {
            return "-display names no display";
        }
        const char* state = std::getenv("DISPLAY") != nullptr ? "empty" : "not set";
        return std::string{"no display found: DISPLAY is "} + state +
               " (start Balistrophe from a graphical session)";
    }
#if defined(BALISTROPHE_HAVE_X11)
    Display* display = XOpenDisplay(request.display.c_str());
    if (display == nullptr) {
        const std::string given = request.displaySource == "-display" ? " given by -display" : "";
        return "cannot open the display " + request.display + given + " (is the X server running?)";
    }
    connection = display;
#else
    static_cast<void>(connection);
#endif
    return {};
}

// Where the Wayland client library looks for its compositor: WAYLAND_DISPLAY, else wayland-0,
// inside XDG_RUNTIME_DIR unless it is an absolute path.
std::string WaylandProblem()
{
#if defined(__linux__) || defined(__FreeBSD__)
    if (!Environment("WAYLAND_SOCKET").empty()) {
        return {};  // a socket handed over by the compositor itself
    }
    const std::string_view named = Environment("WAYLAND_DISPLAY");
    const std::string name = named.empty() ? "wayland-0" : std::string{named};
    std::string path = name;
    if (!name.starts_with('/')) {
        const std::string_view runtime = Environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) {
            return named.empty()
                       ? "no Wayland compositor found: WAYLAND_DISPLAY and XDG_RUNTIME_DIR are not set"
                       : "cannot find the Wayland display " + name + ": XDG_RUNTIME_DIR is not set";
        }
        path = std::string{runtime} + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return "the Wayland socket path " + path + " is too long";
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return {};  // nothing known against the compositor; Qt will tell
    }
    const bool reached = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    if (!reached) {
        return named.empty() ? "no Wayland compositor at " + path + " (WAYLAND_DISPLAY is not set)"
                             : "cannot reach the Wayland compositor at " + path + " (is it running?)";
    }
#endif
    return {};
}

// As the linuxfb platform finds its framebuffer: the fb= option, else /dev/fb0, else
// /dev/graphics/fb0, opened for writing or else for reading. Without a framebuffer it starts
// all the same, with its keyboard and pointer devices and no screen.
std::string FramebufferProblem(const std::string& options)
{
#if defined(__linux__) || defined(__FreeBSD__)
    if (!Environment("QT_QPA_FB_DRM").empty()) {
        return {};  // a DRM device instead, which Qt finds and reports itself
    }
    std::string device;
    for (const std::string& option : Split(options, ':')) {
        if (option.starts_with("fb=")) {
            device = option.substr(3);
        }
    }
    if (device.empty()) {
        struct stat status {};
        device = ::stat("/dev/fb0", &status) == 0 ? "/dev/fb0" : "/dev/graphics/fb0";
        if (::stat(device.c_str(), &status) != 0) {
            return "no framebuffer device: neither /dev/fb0 nor /dev/graphics/fb0 exists";
        }
    }
    int device_fd = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
    if (device_fd < 0) {
        device_fd = ::open(device.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (device_fd < 0) {
        return "cannot open the framebuffer " + device + " (" + std::strerror(errno) + ")";
    }
    ::close(device_fd);
#else
    static_cast<void>(options);
#endif
    return {};
}

// Platforms that start and then cannot show a window of widgets at all.
const char* UnfitPlatformReason(const std::string& name)
{
    if (name == "vkkhrdisplay") {
        return "it shows only Vulkan surfaces, and Balistrophe's window is not one";
    }
    return nullptr;
}

}  // namespace

std::string PlatformRequest::describe() const
{
    const bool several = platforms.find(';') != std::string::npos;
    return std::string{"the Qt platform"} + (several ? "s" : "") + " \"" + platforms + "\" (from " +
           platformSource + ")";
}

PlatformRequest RequestedPlatform(int argc, const char* const argv[])
{
    PlatformRequest request;
    ChoosePlatform(request, argc, argv);
    ChooseDisplay(request, argc, argv);
    return request;
}

namespace {

std::string DisplayProblem(const PlatformRequest& request, void*& connection)
{
#if defined(__linux__) || defined(__FreeBSD__)
    const std::vector<std::string> names = Split(request.platforms, ';');
    std::vector<std::string> problems;
    for (const std::string& candidate : names) {
        const std::string name = Split(candidate, ':').front();  // options follow a colon
        const std::string options = candidate.substr(name.size());
        std::string problem;
        // Qt takes the first of the platforms that starts: one that starts unfit ends the list.
        bool starts = false;
        if (name == "xcb") {
            problem = XDisplayProblem(request, connection);
        } else if (name.starts_with("wayland")) {
            problem = WaylandProblem();
        } else if (name == "linuxfb") {
            problem = FramebufferProblem(options);
            starts = true;
        } else if (const char* reason = UnfitPlatformReason(name)) {
            problem = reason;
            starts = true;
        } else {
            return {};  // offscreen, vnc, eglfs and the like: Qt itself says when one fails
        }
        if (problem.empty()) {
            return {};
        }
        if (names.size() > 1) {
            problem.insert(0, "\"" + name + "\": ");
        }
        problems.push_back(std::move(problem));
        if (starts) {
            break;
        }
    }
    std::string joined;
    for (const std::string& problem : problems) {
        if (!joined.empty()) {
            joined += "; ";
        }
        joined += problem;
    }
    if (!request.unreadPlatformArgument.empty()) {
        joined += "; Qt does not read " + request.unreadPlatformArgument + ", it takes -platform NAME";
    }
    if (request.platformSource == kDefaultSource) {
        return joined;
    }
    return "cannot start " + request.describe() + ": " + joined;
#else
    static_cast<void>(request);
    static_cast<void>(connection);
    return {};
#endif
}

}  // namespace

DisplayCheck::DisplayCheck(const PlatformRequest& request)
{
    problem_ = DisplayProblem(request, connection_);
}

DisplayCheck::~DisplayCheck()
{
    end();
}

void DisplayCheck::end()
{
#if defined(BALISTROPHE_HAVE_X11)
    if (connection_ != nullptr) {
        XCloseDisplay(static_cast<Display*>(connection_));
    }
#endif
    connection_ = nullptr;
}

int DisplayCheck::connectionNumber() const
{
#if defined(BALISTROPHE_HAVE_X11)
    if (connection_ != nullptr) {
        return ConnectionNumber(static_cast<Display*>(connection_));
    }
#endif
    return -1;
}

std::string ScreenProblem(const PlatformRequest& request)
{
    const bool x = QGuiApplication::platformName() == QStringLiteral("xcb");
    const std::string where = x ? "the display " + request.display
                                : "the Qt platform \"" + QGuiApplication::platformName().toStdString() + "\"";
    if (const char* reason = UnfitPlatformReason(QGuiApplication::platformName().toStdString())) {
        return "cannot use " + where + ": " + reason;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return where + " has no screen";
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* each : screens) {
        if (std::string problem = ScaleProblem(*each); !problem.empty()) {
            return problem.insert(0, "cannot use " + where + ": ");
        }
    }
    if (screen->depth() < kLeastScreenDepth) {
        return "the screen of " + where + " has " + std::to_string(screen->depth()) +
               " bits a pixel; Balistrophe needs at least " + std::to_string(kLeastScreenDepth) +
               " (true colour)";
    }
    return {};
}

}  // namespace startup
