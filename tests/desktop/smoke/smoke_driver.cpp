// Starts Balistrophe on a bare X server, finds its window, optionally presses Start and checks
// the trail of the default flight pixel by pixel, then closes the window as a window manager
// would and requires a clean exit.
//
// Usage: smoke_driver <path-to-balistrophe> [--screenshot out.png] [--fly] [--badge]
// With --badge it double-clicks the badge, with a stand-in for the desktop's opener that records
// the addresses it is asked to open, and requires the home page to be opened once, then once
// more by a single click. With --outlines it requires every uncovered edge of both rails to
// show, on a screen scaled by QT_SCALE_FACTOR (which the program gets too).
// The X server is the one named by DISPLAY. SMOKE_WRAPPER, when set, is a command line put in
// front of the program (for example a memory checker); every wait is then more generous.

#include "child_process.h"
#include "flight/flight_model.h"
#include "support/launched_flight.h"
#include "window/layout.h"

#include <QImage>

// After Qt: Xlib defines macros (Status, None) that Qt's headers use as names.
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kWindowTitle = "Tir Balistrophe";

// The window at its design size. With no window manager there is no frame, so the outer size
// the layout works with is the client size.
constexpr int kWindowWidth = window_layout::kDesignOuterWidth;
constexpr int kWindowHeight = window_layout::kDesignOuterHeight;

// Where onformresize (window/form1.cpp) puts things at that size, by the layout of
// window/layout.h.
constexpr int kPanelWidth = window_layout::kPanelWidth;
constexpr int kPanelLeft = kWindowWidth - kPanelWidth - window_layout::kPanelRightMargin;
constexpr int kPanelTop = 4;
constexpr int kPicLeft = 24;
constexpr int kPicTop = -1;
constexpr int kPicWidth = kWindowWidth - kPanelWidth;
constexpr int kPicHeight = kWindowHeight - window_layout::kDrawingBottomMargin;

// The Start button, inside the panel.
constexpr int kStartLeft = kPanelLeft + 16;
constexpr int kStartTop = kPanelTop + 289;
constexpr int kStartWidth = 73;
constexpr int kStartHeight = 28;

// The badge, inside the panel.
constexpr int kBadgeLeft = kPanelLeft + 27;
constexpr int kBadgeTop = kPanelTop + 409;
constexpr int kBadgeSize = 45;
constexpr const char* kHomePage = "http://balistrophe.example.org/";

using driver::Child;
using driver::DescribeStatus;
using driver::Failure;
using driver::Rect;
using driver::Rgb;
using driver::RootGeometry;

struct Options {
    std::string program;
    std::optional<std::string> screenshot;
    bool fly = false;
    bool badge = false;
    bool outlines = false;
};

struct Timeouts {
    Clock::duration window;
    Clock::duration trail;
    Clock::duration exit;
};

Options ParseOptions(int argc, char** argv)
{
    if (argc < 2) {
        throw Failure("usage: smoke_driver <path-to-balistrophe> [--screenshot out.png] [--fly] [--badge] "
                      "[--outlines]");
    }
    Options options;
    options.program = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--fly") {
            options.fly = true;
        } else if (argument == "--badge") {
            options.badge = true;
        } else if (argument == "--outlines") {
            options.outlines = true;
        } else if (argument == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else {
            throw Failure("unknown or incomplete option: " + argument);
        }
    }
    return options;
}

std::vector<std::string> WrapperWords()
{
    std::vector<std::string> words;
    const char* wrapper = std::getenv("SMOKE_WRAPPER");
    if (wrapper == nullptr) {
        return words;
    }
    std::istringstream stream(wrapper);
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

std::optional<std::string> Utf8Property(Display* display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                           &remaining, &data) != Success ||
        data == nullptr) {
        return std::nullopt;
    }
    std::string bytes(reinterpret_cast<const char*>(data), count);
    XFree(data);
    if (format != 8) {
        return std::nullopt;
    }
    if (type == XA_STRING) {  // ISO 8859-1
        std::string utf8;
        for (const unsigned char c : bytes) {
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return utf8;
    }
    return bytes;
}

bool HasTitle(Display* display, Window window, const std::string& title)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    return Utf8Property(display, window, netName) == title ||
           Utf8Property(display, window, XA_WM_NAME) == title;
}

std::optional<Window> FindMappedWindow(Display* display, const std::string& title)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return std::nullopt;
    }
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            HasTitle(display, children[i], title)) {
            found = children[i];
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

Window WaitForWindow(Display* display, Child& child, Clock::duration timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (const auto status = child.ExitStatus()) {
            throw Failure("the program ended before showing its window (" + DescribeStatus(*status) + ")");
        }
        if (const auto window = FindMappedWindow(display, kWindowTitle)) {
            return *window;
        }
        std::this_thread::sleep_for(50ms);
    }
    throw Failure(std::string("no mapped top-level window titled \"") + kWindowTitle + "\" appeared");
}

Rect CentredGeometry(Display* display)
{
    const int screen = DefaultScreen(display);
    return {std::max(0, (DisplayWidth(display, screen) - kWindowWidth) / 2),
            std::max(0, (DisplayHeight(display, screen) - kWindowHeight) / 2), kWindowWidth, kWindowHeight};
}

// Allows a moment for a window that settles right after mapping.
void CheckCentred(Display* display, Window window)
{
    const Rect expected = CentredGeometry(display);
    Rect actual;
    const auto deadline = Clock::now() + 2s;
    do {
        actual = RootGeometry(display, window);
        if (actual == expected) {
            return;
        }
        std::this_thread::sleep_for(50ms);
    } while (Clock::now() < deadline);
    throw Failure("window is " + Describe(actual) + ", expected " + Describe(expected) + " (centred)");
}

class Screenshot {
public:
    Screenshot(Display* display, Window window)
    {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes)) {
            throw Failure("the window vanished");
        }
        visual_ = attributes.visual;
        image_ = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                           static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image_ == nullptr) {
            throw Failure("cannot grab the window's contents");
        }
    }

    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    ~Screenshot() { XDestroyImage(image_); }

    int Width() const { return image_->width; }
    int Height() const { return image_->height; }

    Rgb At(int x, int y) const { return driver::ColourOf(*visual_, XGetPixel(image_, x, y)); }

    void Save(const std::string& path) const
    {
        QImage image(Width(), Height(), QImage::Format_RGB32);
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < Width(); ++x) {
                const Rgb colour = At(x, y);
                image.setPixel(x, y, qRgb(colour.red, colour.green, colour.blue));
            }
        }
        if (!image.save(QString::fromStdString(path), "PNG")) {
            throw Failure("cannot save the screenshot to " + path);
        }
    }

    // An unpainted window shows black or the server's black and white root pattern; any other
    // colour in the rectangle means the program has painted there.
    bool ShowsPaint(int left, int top, int width, int height) const
    {
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                const Rgb colour = At(x, y);
                const int sum = colour.red + colour.green + colour.blue;
                if (sum != 0 && sum != 3 * 255) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    Visual* visual_ = nullptr;
    XImage* image_ = nullptr;
};

// The device pixels per pixel of the program's screen.
double ScreenScale()
{
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    return factor != nullptr && *factor != '\0' ? std::stod(factor) : 1.0;
}

int ToDevice(int pixels, double scale)
{
    return static_cast<int>(std::lround(pixels * scale));
}

void WaitUntilPainted(Display* display, Window window, Clock::duration timeout, double scale = 1)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (Screenshot(display, window)
                .ShowsPaint(ToDevice(kStartLeft, scale), ToDevice(kStartTop, scale),
                            ToDevice(kStartWidth, scale), ToDevice(kStartHeight, scale))) {
            return;
        }
        std::this_thread::sleep_for(100ms);
    }
    throw Failure("the Start button never appeared at window (" + std::to_string(kStartLeft) + ", " +
                  std::to_string(kStartTop) + ")");
}

void Click(Display* display, Window window, int x, int y)
{
    const Rect geometry = RootGeometry(display, window);
    XTestFakeMotionEvent(display, DefaultScreen(display), geometry.left + x, geometry.top + y, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(100ms);
    XTestFakeButtonEvent(display, Button1, True, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(50ms);
    XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    XSync(display, False);
}

// Two clicks of the left button in quick succession. The four button events go to the server
// in one batch, so that they reach it well within any double-click interval even on a busy
// machine (the program times them by the server's clock).
void DoubleClick(Display* display, Window window, int x, int y)
{
    const Rect geometry = RootGeometry(display, window);
    XTestFakeMotionEvent(display, DefaultScreen(display), geometry.left + x, geometry.top + y, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(100ms);
    for (int click = 0; click < 2; ++click) {
        XTestFakeButtonEvent(display, Button1, True, CurrentTime);
        XTestFakeButtonEvent(display, Button1, False, CurrentTime);
    }
    XSync(display, False);
}

// Stands in for the desktop's opener (xdg-open, found first on PATH): records each address it
// is given, one a line, in a file of its own folder. The folder goes with it.
class RecordingOpener {
public:
    RecordingOpener()
    {
        std::string folder = std::filesystem::temp_directory_path() / "balistrophe-opener-XXXXXX";
        if (mkdtemp(folder.data()) == nullptr) {
            throw Failure("cannot make a folder for the stand-in opener");
        }
        folder_ = folder;
        const std::filesystem::path script = folder_ / "xdg-open";
        std::ofstream{script} << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << (folder_ / "opened").string()
                              << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        const std::string searched = folder_.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
        setenv("PATH", searched.c_str(), 1);
    }

    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    ~RecordingOpener()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    [[nodiscard]] std::vector<std::string> Addresses() const
    {
        std::vector<std::string> addresses;
        std::ifstream file{folder_ / "opened"};
        for (std::string line; std::getline(file, line);) {
            addresses.push_back(line);
        }
        return addresses;
    }

private:
    std::filesystem::path folder_;
};

std::string DescribeAddresses(const std::vector<std::string>& addresses)
{
    std::string text = std::to_string(addresses.size()) + " address(es):";
    for (const std::string& address : addresses) {
        text += " \"" + address + "\"";
    }
    return text;
}

// Waits until the opener has recorded `count` addresses, then as long again for any more.
std::vector<std::string> WaitForAddresses(const RecordingOpener& opener, std::size_t count,
                                          Clock::duration timeout)
{
    const auto start = Clock::now();
    while (Clock::now() < start + timeout && opener.Addresses().size() < count) {
        std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(std::max<Clock::duration>(Clock::now() - start, 1s));
    return opener.Addresses();
}

void DoubleClickTheBadge(Display* display, Window window, const RecordingOpener& opener,
                         Clock::duration timeout)
{
    const int x = kBadgeLeft + kBadgeSize / 2;
    const int y = kBadgeTop + kBadgeSize / 2;
    DoubleClick(display, window, x, y);
    const std::vector<std::string> once = WaitForAddresses(opener, 1, timeout);
    if (once != std::vector<std::string>{kHomePage}) {
        throw Failure("a double click on the badge asked the desktop to open " + DescribeAddresses(once) +
                      "; expected the home page once");
    }
    Click(display, window, x, y);
    const std::vector<std::string> twice = WaitForAddresses(opener, 2, timeout);
    if (twice != std::vector<std::string>{kHomePage, kHomePage}) {
        throw Failure("after a double click and a click on the badge the desktop was asked to open " +
                      DescribeAddresses(twice) + "; expected the home page twice");
    }
    std::printf("smoke: a double click on the badge opened the home page once, a click once more\n");
}

// `area` without what lies outside the screenshot.
Rect InsideScreenshot(const Screenshot& screenshot, const Rect& area)
{
    const int left = std::max(0, area.left);
    const int top = std::max(0, area.top);
    const int right = std::min(screenshot.Width(), area.left + area.width);
    const int bottom = std::min(screenshot.Height(), area.top + area.height);
    return right <= left || bottom <= top ? Rect{} : Rect{left, top, right - left, bottom - top};
}

// The smallest rectangle that holds every pixel of `colour` inside `area`; empty when none.
Rect BoundsOfColour(const Screenshot& screenshot, const Rect& area, const Rgb& colour)
{
    const Rect inside = InsideScreenshot(screenshot, area);
    int left = inside.left + inside.width;
    int right = inside.left - 1;
    int top = inside.top + inside.height;
    int bottom = inside.top - 1;
    for (int y = inside.top; y < inside.top + inside.height; ++y) {
        for (int x = inside.left; x < inside.left + inside.width; ++x) {
            if (screenshot.At(x, y) == colour) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < left ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

int CountOfColour(const Screenshot& screenshot, const Rect& area, const Rgb& colour)
{
    const Rect inside = InsideScreenshot(screenshot, area);
    int count = 0;
    for (int y = inside.top; y < inside.top + inside.height; ++y) {
        for (int x = inside.left; x < inside.left + inside.width; ++x) {
            count += screenshot.At(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

struct Rail {
    const char* name;
    Rgb colour;
    // Where the rail lies at the design size, in the window's pixels: the outline's first and
    // last column and row.
    int left;
    int right;
    int top;
    int bottom;
    // Whether the ends show on their own: the panel covers the right end of horiz, and the
    // distance marker's yellow lies against its left end.
    bool endsShow;
};

// Each rail's outline lies where its pixels' device pixels are (within a device pixel either
// way), and each edge that shows holds the rail's colour along nearly all its length.
void CheckRailOutlines(const Screenshot& screenshot, double scale)
{
    const Rail rails[] = {
        {"vertic", {0, 128, 0}, 9, 23, 2, 432, true},
        {"horiz", {255, 255, 0}, 24, 712, 431, 444, false},
    };
    for (const Rail& rail : rails) {
        // Where the ends do not show, only the part between them is looked at.
        const int first = rail.endsShow ? rail.left - 3 : rail.left + 10;
        const int last = rail.endsShow ? rail.right + 3 : std::min(rail.right, kPanelLeft) - 10;
        const Rect area{ToDevice(first, scale), ToDevice(rail.top - 3, scale),
                        ToDevice(last - first + 1, scale), ToDevice(rail.bottom - rail.top + 7, scale)};
        const Rect found = BoundsOfColour(screenshot, area, rail.colour);
        const int expectedLeft = ToDevice(rail.left, scale);
        const int expectedTop = ToDevice(rail.top, scale);
        const int expectedBottom = ToDevice(rail.bottom + 1, scale) - 1;
        const int expectedRight = ToDevice(rail.right + 1, scale) - 1;
        const int right = found.left + found.width - 1;
        const int bottom = found.top + found.height - 1;
        const auto near = [](int actual, int expected) { return std::abs(actual - expected) <= 1; };
        if (found.width == 0 || !near(found.top, expectedTop) || !near(bottom, expectedBottom) ||
            (rail.endsShow && (!near(found.left, expectedLeft) || !near(right, expectedRight)))) {
            throw Failure(std::string("the ") + rail.name + " rail's outline spans " + Describe(found) +
                          " in device pixels; expected columns " + std::to_string(expectedLeft) + " to " +
                          std::to_string(expectedRight) + ", rows " + std::to_string(expectedTop) + " to " +
                          std::to_string(expectedBottom) + ", each within one");
        }
        const struct {
            const char* name;
            Rect line;
            int length;
        } edges[] = {
            {"left", {found.left, found.top, 1, found.height}, rail.endsShow ? found.height : 0},
            {"right", {right, found.top, 1, found.height}, rail.endsShow ? found.height : 0},
            {"top", {found.left, found.top, found.width, 1}, found.width},
            {"bottom", {found.left, bottom, found.width, 1}, found.width},
        };
        for (const auto& edge : edges) {
            const int shown = CountOfColour(screenshot, edge.line, rail.colour);
            if (shown < edge.length * 9 / 10) {
                throw Failure(std::string("the ") + edge.name + " edge of the " + rail.name + " rail shows " +
                              std::to_string(shown) + " of its " + std::to_string(edge.length) +
                              " device pixels");
            }
        }
    }
    std::printf("smoke: both rails show every edge at scale %g\n", scale);
}

struct TrailPixel {
    int tick = 0;  // 0 is the launch point, where the first segment starts
    int x = 0;
    int y = 0;
};

// Every point the default flight's segments start from, in window coordinates, that the drawing
// area shows at the design size: inside the drawing area and left of the panel. A segment stops
// short of its end point, where the next one starts, so the landing point itself stays undrawn.
std::vector<TrailPixel> DefaultTrail()
{
    flight::FlightModel model = test_support::Launched(test_support::ControlSettings{});

    std::vector<flight::ScreenPoint> points{{0, kPicHeight - flight::kGroundRowsAboveBottom}};
    do {
        model.StepFlight();
        points.push_back(model.ToPixels(kPicHeight));
    } while (!model.Landed() && points.size() < 100000);
    points.pop_back();

    std::vector<TrailPixel> trail;
    for (std::size_t tick = 0; tick < points.size(); ++tick) {
        const int x = kPicLeft + points[tick].column;
        const int y = kPicTop + points[tick].row;
        const bool shown = x >= std::max(0, kPicLeft) && x < std::min(kPanelLeft, kPicLeft + kPicWidth) &&
                           y >= std::max(0, kPicTop) && y < std::min(kWindowHeight, kPicTop + kPicHeight);
        if (shown) {
            trail.push_back({static_cast<int>(tick), x, y});
        }
    }
    return trail;
}

std::vector<TrailPixel> NotRed(const Screenshot& screenshot, const std::vector<TrailPixel>& trail)
{
    std::vector<TrailPixel> wrong;
    for (const TrailPixel& pixel : trail) {
        const Rgb colour = screenshot.At(pixel.x, pixel.y);
        if (colour.red != 255 || colour.green != 0 || colour.blue != 0) {
            wrong.push_back(pixel);
        }
    }
    return wrong;
}

std::string DescribeWrong(const Screenshot& screenshot, const std::vector<TrailPixel>& wrong,
                          std::size_t total)
{
    std::string text = std::to_string(wrong.size()) + " of " + std::to_string(total) +
                       " trail pixels are not red (255,0,0):";
    constexpr std::size_t kShown = 12;
    for (std::size_t i = 0; i < std::min(wrong.size(), kShown); ++i) {
        const TrailPixel& pixel = wrong[i];
        const Rgb colour = screenshot.At(pixel.x, pixel.y);
        text += " tick " + std::to_string(pixel.tick) + " (" + std::to_string(pixel.x) + "," +
                std::to_string(pixel.y) + ")=" + std::to_string(colour.red) + "," +
                std::to_string(colour.green) + "," + std::to_string(colour.blue) + ";";
    }
    if (wrong.size() > kShown) {
        text += " ...";
    }
    return text;
}

void Fly(Display* display, Window window, const Options& options, Clock::duration timeout)
{
    Click(display, window, kStartLeft + kStartWidth / 2, kStartTop + kStartHeight / 2);

    const std::vector<TrailPixel> trail = DefaultTrail();
    if (trail.empty()) {
        throw Failure("the default flight has no visible point");
    }
    // A flight lasts about a second and a half (the timer's ticks are at least 10 ms apart); keep
    // looking until the whole trail is there.
    std::this_thread::sleep_for(500ms);
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline && !NotRed(Screenshot(display, window), trail).empty()) {
        std::this_thread::sleep_for(100ms);
    }
    const Screenshot screenshot(display, window);
    if (options.screenshot) {
        screenshot.Save(*options.screenshot);
    }
    const std::vector<TrailPixel> wrong = NotRed(screenshot, trail);
    if (!wrong.empty()) {
        throw Failure(DescribeWrong(screenshot, wrong, trail.size()));
    }
    std::printf("smoke: all %zu trail pixels of the default flight are red\n", trail.size());
}

void RequestClose(Display* display, Window window)
{
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom* supported = nullptr;
    int count = 0;
    bool accepts = false;
    if (XGetWMProtocols(display, window, &supported, &count)) {
        accepts = std::find(supported, supported + count, deleteWindow) != supported + count;
        XFree(supported);
    }
    if (!accepts) {
        throw Failure("the window does not take part in WM_DELETE_WINDOW");
    }
    if (!driver::SendDeleteWindow(display, window)) {
        throw Failure("cannot send WM_DELETE_WINDOW");
    }
}

int Run(const Options& options)
{
    std::vector<std::string> command = WrapperWords();
    const bool wrapped = !command.empty();
    const Timeouts timeouts = wrapped ? Timeouts{60s, 30s, 60s} : Timeouts{20s, 10s, 10s};
    command.push_back(options.program);

    std::optional<RecordingOpener> opener;
    if (options.badge) {
        opener.emplace();
    }
    const driver::XConnection connection;
    Display* display = connection.get();
    Child child(command, "smoke");

    try {
        const Window window = WaitForWindow(display, child, timeouts.window);
        if (options.outlines) {
            // On a scaled screen the window's size and place are in device pixels.
            const double scale = ScreenScale();
            WaitUntilPainted(display, window, timeouts.window, scale);
            CheckRailOutlines(Screenshot(display, window), scale);
            if (options.screenshot) {
                Screenshot(display, window).Save(*options.screenshot);
            }
            RequestClose(display, window);
            const auto status = child.WaitForExit(timeouts.exit);
            if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
                throw Failure("the program did not close cleanly");
            }
            return 0;
        }
        CheckCentred(display, window);
        std::printf("smoke: window \"%s\" is %dx%d and centred\n", kWindowTitle, kWindowWidth, kWindowHeight);
        WaitUntilPainted(display, window, timeouts.window);

        if (options.badge) {
            DoubleClickTheBadge(display, window, *opener, timeouts.trail);
        }
        if (options.fly) {
            Fly(display, window, options, timeouts.trail);
        } else if (options.screenshot) {
            Screenshot(display, window).Save(*options.screenshot);
        }

        RequestClose(display, window);
    } catch (const Failure& failure) {
        // A vanished window is most often a crash; say so.
        if (const auto status = child.WaitForExit(500ms)) {
            throw Failure(std::string(failure.what()) + " (the program had ended with " +
                          DescribeStatus(*status) + ")");
        }
        throw;
    }
    const auto status = child.WaitForExit(timeouts.exit);
    if (!status) {
        throw Failure("the program did not exit after its window was asked to close");
    }
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        throw Failure("the program ended with " + DescribeStatus(*status));
    }
    std::printf("smoke: the program closed with exit status 0\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    try {
        return Run(ParseOptions(argc, argv));
    } catch (const Failure& failure) {
        std::fprintf(stderr, "smoke: FAIL: %s\n", failure.what());
        return 1;
    }
}
