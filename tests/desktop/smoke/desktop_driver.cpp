// Starts Balistrophe again and again under a real window manager and checks, on every start, what
// a user of that desktop sees: the window comes up at its outer size (790 x 496 with the frame the
// manager reports in _NET_FRAME_EXTENTS) and centred; a move by the user or a pager is kept, size
// and all; maximised and restored, the layout follows the outer size of the moment, frame as it is
// then. Each start ends by closing the window as the manager would, and requires a clean exit.
//
// Other runs start the program once and then do one thing to it (--scenario):
//   replace, kill, kill-start  the manager replaced by a new one, killed, or killed and started
//       again (by the command in DESKTOP_MANAGER); after one second with no input the window has
//       the outer size and place it should, is laid out for it and shows its bottom-right corner;
//   windowclose  another client destroys the window: the program exits 0;
//   huge  another client sizes the window 32767 x 32767: it stays within the screen and the
//       program within a modest memory;
//   shown, shown-with-start  only the first show: the window wholly on screen, and Start too;
//   hostile-extents  another client sets the window's _NET_FRAME_EXTENTS to the four values of
//       --extents L,R,T,B (any 32-bit values): a second later the client area is --client X,Y,W,H,
//       wholly on screen, and the program runs on.
// --expect X,Y,W,H gives the outer geometry of the first show (centred 790 x 496 by default; any
// with "any"),
// --scale N the program's QT_SCALE_FACTOR (the first show is then not checked), --scaled a scale
// at which the first show's outer geometry is checked but not its layout, --no-manager a bare
// server, and each --arg one more argument for the program. Under a compositor's Xwayland,
// --no-drag leaves out the drags of the title bar (XTest's pointer does not reach the
// compositor), and --no-frame-report takes a manager that reports no frame (weston's) as one whose
// frame cannot be known: the window is then checked for what can be seen of it, on screen and
// closed.
//
// Usage: desktop_driver <path-to-balistrophe> [--starts N] [--scenario NAME] [options]
// The X server is the one named by DISPLAY, with a window manager already starting on it.

#include "child_process.h"
#include "window/layout.h"
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kWindowTitle = "Tir Balistrophe";
constexpr int kOuterWidth = window_layout::kDesignOuterWidth;
constexpr int kOuterHeight = window_layout::kDesignOuterHeight;
constexpr int kPanelWidth = window_layout::kPanelWidth;

// Where the window's layout (window/layout.h) puts, in client coordinates, for an outer size
// W x H: the panel's left edge, the horizontal rail's top edge (the drawing area's height) and
// the vertical rail's bottom edge (it starts at row 2 and is as high as the drawing area).
constexpr int PanelLeft(int outerWidth)
{
    return outerWidth - kPanelWidth - window_layout::kPanelRightMargin;
}
constexpr int RailTop(int outerHeight)
{
    return outerHeight - window_layout::kDrawingBottomMargin;
}
constexpr int RailBottom(int outerHeight)
{
    return 2 + RailTop(outerHeight) - 1;
}

// Generous, for a machine that is busy with other work.
constexpr auto kWindowTimeout = 20s;
constexpr auto kSettleTimeout = 5s;
constexpr auto kStaysFor = 300ms;

using driver::Child;
using driver::DescribeStatus;
using driver::Failure;
using driver::Rect;
using driver::Rgb;

struct Extents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    friend bool operator==(const Extents&, const Extents&) = default;
    friend auto operator<=>(const Extents&, const Extents&) = default;
};

std::string Describe(const Extents& extents)
{
    return std::to_string(extents.left) + ", " + std::to_string(extents.right) + ", " +
           std::to_string(extents.top) + ", " + std::to_string(extents.bottom);
}

// Polls until `condition` holds, then requires it to go on holding for a moment, so that a
// window that is put back right after a change does not pass.
bool Settles(const std::function<bool()>& condition, Clock::duration timeout = kSettleTimeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (condition()) {
            const auto until = Clock::now() + kStaysFor;
            bool held = true;
            while (held && Clock::now() < until) {
                std::this_thread::sleep_for(40ms);
                held = condition();
            }
            if (held) {
                return true;
            }
        }
        std::this_thread::sleep_for(30ms);
    }
    return false;
}

class Desktop {
public:
    Desktop() : display_(connection_.get()), root_(DefaultRootWindow(display_)) {}

    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    [[nodiscard]] Display* display() const { return display_; }
    [[nodiscard]] Window root() const { return root_; }

    Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

    [[nodiscard]] Rect screen() const
    {
        const int number = DefaultScreen(display_);
        return {0, 0, DisplayWidth(display_, number), DisplayHeight(display_, number)};
    }

    std::vector<unsigned long> longs(Window window, const char* property, Atom type) const
    {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        if (XGetWindowProperty(display_, window, atom(property), 0, 1024, False, type, &actualType, &format,
                               &count, &remaining, &data) == Success &&
            data != nullptr) {
            if (actualType == type && format == 32) {
                const auto* items = reinterpret_cast<const unsigned long*>(data);
                values.assign(items, items + count);
            }
            XFree(data);
        }
        return values;
    }

    std::optional<std::string> text(Window window, const char* property) const
    {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window, atom(property), 0, 1024, False, AnyPropertyType, &actualType,
                               &format, &count, &remaining, &data) != Success ||
            data == nullptr) {
            return std::nullopt;
        }
        std::string bytes(reinterpret_cast<const char*>(data), format == 8 ? count : 0);
        XFree(data);
        return bytes;
    }

    // The running window manager's name, once it has announced itself.
    std::optional<std::string> managerName() const
    {
        const auto check = managerCheck();
        if (!check) {
            return std::nullopt;
        }
        return text(*check, "_NET_WM_NAME").value_or("(unnamed)");
    }

    // The window of the running manager: the owner of the screen's manager selection (WM_S0).
    // A manager holds it for as long as it runs, and a new one takes it over from the one it
    // replaces; the check window of _NET_SUPPORTING_WM_CHECK is no sure sign, as mutter's old
    // instance deletes the root's property on its way out after the new one has set it.
    std::optional<Window> manager() const
    {
        const std::string selection = "WM_S" + std::to_string(DefaultScreen(display_));
        const Window owner = XGetSelectionOwner(display_, atom(selection.c_str()));
        if (owner == None) {
            return std::nullopt;
        }
        return owner;
    }

    // The window by which the running manager announces itself; none once it has gone, though it
    // may leave the root's property behind.
    std::optional<Window> managerCheck() const
    {
        const auto check = longs(root_, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
        if (check.size() != 1 || longs(check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) != check) {
            return std::nullopt;
        }
        return check[0];
    }

    // The viewable window with the program's title, wherever the manager has put it.
    std::optional<Window> findClient(Window under) const
    {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, under, &rootReturn, &parent, &children, &count)) {
            return std::nullopt;
        }
        std::optional<Window> found;
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display_, children[i], &attributes) ||
                attributes.map_state != IsViewable) {
                continue;
            }
            if (text(children[i], "_NET_WM_NAME") == kWindowTitle) {
                found = children[i];
            } else {
                found = findClient(children[i]);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        return found;
    }

    [[nodiscard]] Rect client(Window window) const { return driver::RootGeometry(display_, window); }

    std::optional<Extents> extents(Window window) const
    {
        const auto values = longs(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
        if (values.size() != 4) {
            return std::nullopt;
        }
        return Extents{static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                       static_cast<int>(values[3])};
    }

    void sendToRoot(Window window, const char* type, std::initializer_list<long> data) const
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom(type);
        event.xclient.format = 32;
        int i = 0;
        for (const long value : data) {
            event.xclient.data.l[i++] = value;
        }
        XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(display_, False);
    }

    void pointerTo(int x, int y) const
    {
        XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
        XSync(display_, False);
    }

    void button(bool pressed) const
    {
        XTestFakeButtonEvent(display_, Button1, pressed ? True : False, CurrentTime);
        XSync(display_, False);
    }

private:
    driver::XConnection connection_;
    Display* display_ = nullptr;
    Window root_ = 0;
};

// Where the window and its frame are now, as the manager reports them.
struct Look {
    Rect client;
    Extents extents;

    [[nodiscard]] Rect outer() const
    {
        return {client.left - extents.left, client.top - extents.top,
                client.width + extents.left + extents.right, client.height + extents.top + extents.bottom};
    }
};

std::string Describe(const Look& look)
{
    return "outer " + Describe(look.outer()) + " (client " + Describe(look.client) + ", frame " +
           Describe(look.extents) + ")";
}

// The panel's left edge and the rails' ends, found in a picture of the client area: left of the
// panel the window shows only its background at row 10, the first yellow pixel down column 100
// is the horizontal rail's top edge and the last green pixel down column 9, the vertical rail's
// left side, is its bottom edge.
struct Layout {
    int panelLeft = -1;
    int railTop = -1;
    int railBottom = -1;

    friend bool operator==(const Layout&, const Layout&) = default;
};

Layout ExpectedLayout(const Rect& outer)
{
    return {PanelLeft(outer.width), RailTop(outer.height), RailBottom(outer.height)};
}

std::string Describe(const Layout& layout)
{
    return "panel at " + std::to_string(layout.panelLeft) + ", horizontal rail at " +
           std::to_string(layout.railTop) + ", vertical rail down to " + std::to_string(layout.railBottom);
}

Layout MeasureLayout(Display* display, Window window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return {};
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {};
    }
    auto rgb = [&](int x, int y) { return driver::ColourOf(*attributes.visual, XGetPixel(image, x, y)); };
    Layout layout;
    constexpr int kRow = 10;
    constexpr int kFrom = 40;
    if (image->height > kRow && image->width > kFrom) {
        const auto background = rgb(kFrom, kRow);
        for (int x = kFrom + 1; x < image->width && layout.panelLeft < 0; ++x) {
            if (rgb(x, kRow) != background) {
                layout.panelLeft = x;
            }
        }
    }
    constexpr int kColumn = 100;
    if (image->width > kColumn) {
        for (int y = 0; y < image->height && layout.railTop < 0; ++y) {
            if (rgb(kColumn, y) == Rgb{255, 255, 0}) {
                layout.railTop = y;
            }
        }
    }
    constexpr int kRailColumn = 9;
    if (image->width > kRailColumn) {
        for (int y = image->height - 1; y >= 0 && layout.railBottom < 0; --y) {
            if (rgb(kRailColumn, y) == Rgb{0, 128, 0}) {
                layout.railBottom = y;
            }
        }
    }
    XDestroyImage(image);
    return layout;
}

// One pixel of a window, black when it cannot be read.
Rgb PixelAt(Display* display, Window window, int x, int y)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return {};
    }
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {};
    }
    const Rgb colour = driver::ColourOf(*attributes.visual, XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return colour;
}

enum class Move { Drag, Pager, Configure };

const char* Name(Move move)
{
    switch (move) {
    case Move::Drag:
        return "a drag of the title bar";
    case Move::Pager:
        return "a pager's _NET_MOVERESIZE_WINDOW";
    case Move::Configure:
        return "another client's XMoveWindow";
    }
    return "";
}

struct Figures {
    int starts = 0;
    int rightAtFirstSight = 0;
    std::map<Extents, int> normalFrames;
    std::map<Extents, int> maximisedFrames;
    std::map<Move, int> movesKept;
};

struct Options {
    std::vector<std::string> command;
    std::string scenario;
    std::optional<Rect> expected;
    int scale = 1;
    bool manager = true;
    bool checkFirstShown = true;
    bool drags = true;
    bool frameReported = true;
    // The program runs at a scale (QT_SCALE_FACTOR and the like) where its layout is not measured
    // in the screen's pixels; its outer geometry still is.
    bool scaled = false;
    std::vector<unsigned long> extents;
    std::optional<Rect> client;
};

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (auto at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

// The resident memory of a process, in kB.
long ResidentKilobytes(pid_t pid)
{
    std::ifstream status{"/proc/" + std::to_string(pid) + "/status"};
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

class Start {
public:
    Start(const Desktop& desktop, const Options& options, Figures& figures)
        : desktop_{desktop}, options_{options}, child_{options.command, "desktop"}, figures_{figures}
    {
    }

    void runScenario()
    {
        try {
            window_ = waitForWindow();
            checkFirstShown();
            const std::string& scenario = options_.scenario;
            if (scenario == "replace" || scenario == "kill" || scenario == "kill-start") {
                changeManager(scenario);
                checkAfterAQuietSecond("after the window manager's " + scenario);
            } else if (scenario == "windowclose") {
                destroyByAnotherClient();
                return;
            } else if (scenario == "huge") {
                sizeHuge();
            } else if (scenario == "hostile-extents") {
                setExtentsFromAnotherClient();
            } else if (scenario == "shown") {
                checkOnScreen();
            } else if (scenario == "shown-with-start") {
                checkOnScreen();
                checkStartOnScreen();
            } else {
                throw Failure("unknown scenario " + scenario);
            }
            close();
        } catch (const Failure& failure) {
            if (const auto status = child_.WaitForExit(300ms)) {
                throw Failure(std::string(failure.what()) + " (the program had ended with " +
                              DescribeStatus(*status) + ")");
            }
            throw;
        }
    }

    void run(int number)
    {
        try {
            window_ = waitForWindow();
            checkFirstShown();
            const Move move = options_.drags ? static_cast<Move>(number % 3)
                                             : (number % 2 == 0 ? Move::Pager : Move::Configure);
            // Half the starts are maximised before anybody has moved the window.
            if (number % 2 == 0) {
                moveBy(move, -180, -110);
                maximiseAndRestore();
            } else {
                maximiseAndRestore();
                moveBy(move, 150, 90);
            }
            close();
        } catch (const Failure& failure) {
            if (const auto status = child_.WaitForExit(300ms)) {
                throw Failure(std::string(failure.what()) + " (the program had ended with " +
                              DescribeStatus(*status) + ")");
            }
            throw;
        }
    }

private:
    // With no manager running the window has no frame, whatever a manager that has gone left
    // behind; under one that reports none, it is taken to have none.
    [[nodiscard]] std::optional<Look> look() const
    {
        if (!desktop_.manager() || !options_.frameReported) {
            return Look{desktop_.client(window_), {}};
        }
        const auto extents = desktop_.extents(window_);
        if (!extents) {
            return std::nullopt;
        }
        return Look{desktop_.client(window_), *extents};
    }

    [[nodiscard]] Look lookNow() const
    {
        const auto now = look();
        if (!now) {
            throw Failure("the window manager does not report a frame (_NET_FRAME_EXTENTS) for the window");
        }
        return *now;
    }

    // The layout onformresize gives for the outer size of the moment.
    [[nodiscard]] bool laidOutForOuterSize() const
    {
        const auto now = look();
        if (!now) {
            return false;
        }
        const Rect outer = now->outer();
        return MeasureLayout(desktop_.display(), window_) == ExpectedLayout(outer);
    }

    // Waits until the window has the outer geometry `expected`, laid out for that size, and keeps
    // them; `when` says at what point of the start.
    void expectSettled(const std::string& when, const Rect& expected) const
    {
        if (!Settles([&] {
                const auto now = look();
                return now && now->outer() == expected && (options_.scaled || laidOutForOuterSize());
            })) {
            const Look now = lookNow();
            if (now.outer() != expected) {
                throw Failure(when + ", the window has " + Describe(now) + ", expected outer " +
                              Describe(expected));
            }
            throw Failure(when + ", the window is laid out with " + describeLayout());
        }
    }

    [[nodiscard]] std::string describeLayout() const
    {
        const Look now = lookNow();
        const Rect outer = now.outer();
        return Describe(MeasureLayout(desktop_.display(), window_)) + ", expected " +
               Describe(ExpectedLayout(outer)) + " for " + Describe(now);
    }

    Window waitForWindow()
    {
        const auto deadline = Clock::now() + kWindowTimeout;
        while (Clock::now() < deadline) {
            if (const auto status = child_.ExitStatus()) {
                throw Failure("the program ended before showing its window (" + DescribeStatus(*status) +
                              ")");
            }
            if (const auto window = desktop_.findClient(desktop_.root())) {
                return *window;
            }
            std::this_thread::sleep_for(10ms);
        }
        throw Failure(std::string("no viewable window titled \"") + kWindowTitle + "\" appeared");
    }

    [[nodiscard]] Rect centred() const
    {
        if (options_.expected) {
            return *options_.expected;
        }
        const Rect screen = desktop_.screen();
        return {std::max(0, (screen.width - kOuterWidth) / 2),
                std::max(0, (screen.height - kOuterHeight) / 2), kOuterWidth, kOuterHeight};
    }

    void checkFirstShown()
    {
        const Rect expected = centred();
        const auto deadline = Clock::now() + kSettleTimeout;
        std::optional<Look> first;
        while (!(first = look()) && Clock::now() < deadline) {
            std::this_thread::sleep_for(5ms);
        }
        if (!first) {
            throw Failure("the window manager never reported a frame (_NET_FRAME_EXTENTS): is it managing?");
        }
        figures_.rightAtFirstSight += first->outer() == expected ? 1 : 0;
        // Scaled, the outer size is the screen's pixels of a layout in the program's; asked for
        // a size of its own (-geometry), the window need not come up at the usual one.
        if (options_.scale != 1 || !options_.checkFirstShown) {
            return;
        }
        expectSettled("first shown (centred)", expected);
        ++figures_.normalFrames[lookNow().extents];
    }

    void moveBy(Move move, int dx, int dy)
    {
        const Look before = lookNow();
        const Rect from = before.outer();
        const Rect expected{from.left + dx, from.top + dy, from.width, from.height};
        switch (move) {
        case Move::Drag: {
            // Grab the title bar halfway down its height, well clear of its buttons.
            const int x = from.left + 200;
            const int y = from.top + before.extents.top / 2;
            desktop_.pointerTo(x, y);
            std::this_thread::sleep_for(50ms);
            desktop_.button(true);
            constexpr int kSteps = 10;
            for (int step = 1; step <= kSteps; ++step) {
                std::this_thread::sleep_for(15ms);
                desktop_.pointerTo(x + dx * step / kSteps, y + dy * step / kSteps);
            }
            std::this_thread::sleep_for(50ms);
            desktop_.button(false);
            break;
        }
        case Move::Pager: {
            // With the window's own gravity (static), the place asked for is the client area's.
            constexpr long kOwnGravity = 0;
            constexpr long kPosition = (1 << 8) | (1 << 9);
            constexpr long kFromPager = 2L << 12;
            desktop_.sendToRoot(window_, "_NET_MOVERESIZE_WINDOW",
                                {kOwnGravity | kPosition | kFromPager, before.client.left + dx,
                                 before.client.top + dy, 0, 0});
            break;
        }
        case Move::Configure:
            // The program's window takes its place by its client area (static gravity).
            XMoveWindow(desktop_.display(), window_, before.client.left + dx, before.client.top + dy);
            XSync(desktop_.display(), False);
            break;
        }
        expectSettled(std::string("after ") + Name(move), expected);
        ++figures_.movesKept[move];
    }

    void setMaximised(bool maximised)
    {
        desktop_.sendToRoot(window_, "_NET_WM_STATE",
                            {maximised ? 1 : 0,
                             static_cast<long>(desktop_.atom("_NET_WM_STATE_MAXIMIZED_VERT")),
                             static_cast<long>(desktop_.atom("_NET_WM_STATE_MAXIMIZED_HORZ")), 2});
    }

    void maximiseAndRestore()
    {
        const Rect normal = lookNow().outer();
        const Rect screen = desktop_.screen();
        setMaximised(true);
        expectSettled("maximised", screen);
        ++figures_.maximisedFrames[lookNow().extents];
        setMaximised(false);
        expectSettled("restored", normal);
    }

    void changeManager(const std::string& change)
    {
        const char* command = std::getenv("DESKTOP_MANAGER");
        if (command == nullptr) {
            throw Failure("DESKTOP_MANAGER does not say how to change the window manager");
        }
        auto run = [&](const char* action) {
            if (std::system((std::string(command) + " " + action).c_str()) != 0) {
                throw Failure(std::string("could not ") + action + " the window manager");
            }
        };
        auto await = [&](const char* what, const std::function<bool()>& condition) {
            const auto deadline = Clock::now() + kWindowTimeout;
            while (!condition()) {
                if (Clock::now() > deadline) {
                    throw Failure(std::string("the window manager's ") + change +
                                  " did not come about: " + what);
                }
                std::this_thread::sleep_for(20ms);
            }
        };
        // A new manager may get the window ids of one that has gone, so it is told apart by the
        // gap between them, or by its selection window.
        const auto before = desktop_.manager();
        auto managesAnew = [&] {
            return desktop_.extents(window_).has_value() && desktop_.client(window_) != Rect{};
        };
        if (change == "replace") {
            run("replace");
            await("a new manager", [&] {
                const auto owner = desktop_.manager();
                return owner && owner != before && managesAnew();
            });
            return;
        }
        run("kill");
        await("the manager gone", [&] { return !desktop_.manager(); });
        if (change == "kill-start") {
            run("start");
            await("a new manager", [&] { return desktop_.manager() && managesAnew(); });
        }
    }

    // Nothing is done for a second: no input, no request to the manager. Then the window has to
    // be right, with no further wait.
    void checkAfterAQuietSecond(const std::string& when) const
    {
        std::this_thread::sleep_for(1s);
        const Rect expected = centred();
        const Look now = lookNow();
        if (now.outer() != expected) {
            throw Failure(when + ", the window has " + Describe(now) + ", expected outer " +
                          Describe(expected));
        }
        if (MeasureLayout(desktop_.display(), window_) != ExpectedLayout(now.outer())) {
            throw Failure(when + ", the window is laid out with " + describeLayout());
        }
        const Rgb corner = PixelAt(desktop_.display(), window_, now.client.width - 1, now.client.height - 1);
        if (corner == Rgb{}) {
            throw Failure(when + ", the client area's bottom-right pixel is black (nothing drawn there)");
        }
    }

    void setExtentsFromAnotherClient()
    {
        // What `xprop -set _NET_FRAME_EXTENTS` does.
        std::vector<long> values(options_.extents.begin(), options_.extents.end());
        XChangeProperty(desktop_.display(), window_, desktop_.atom("_NET_FRAME_EXTENTS"), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(values.data()),
                        static_cast<int>(values.size()));
        XSync(desktop_.display(), False);
        std::this_thread::sleep_for(1s);
        const Rect client = desktop_.client(window_);
        if (!onScreen(client) || (options_.client && client != *options_.client)) {
            throw Failure(
                "after another client set _NET_FRAME_EXTENTS, the client area is " + Describe(client) +
                (options_.client ? ", expected " + Describe(*options_.client) : ", off the screen"));
        }
        if (const auto status = child_.WaitForExit(0ms)) {
            throw Failure("after another client set _NET_FRAME_EXTENTS, the program ended with " +
                          DescribeStatus(*status));
        }
    }

    void destroyByAnotherClient()
    {
        // What `xdotool windowclose` does.
        XDestroyWindow(desktop_.display(), window_);
        XSync(desktop_.display(), False);
        const auto status = child_.WaitForExit(10s);
        if (!status) {
            throw Failure("the program went on running after another client destroyed its window");
        }
        if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
            throw Failure("after another client destroyed its window, the program ended with " +
                          DescribeStatus(*status));
        }
    }

    [[nodiscard]] bool onScreen(const Rect& rect) const
    {
        const Rect screen = desktop_.screen();
        return rect.left >= screen.left && rect.top >= screen.top &&
               rect.left + rect.width <= screen.left + screen.width &&
               rect.top + rect.height <= screen.top + screen.height;
    }

    void checkOnScreen() const
    {
        const Look now = lookNow();
        if (!onScreen(now.outer())) {
            throw Failure("the window lies partly off the screen: " + Describe(now));
        }
    }

    // Start's place in the client area is the panel's (at the outer width less 111) plus
    // (16, 289), and it is 73 x 28 large, in the program's pixels.
    void checkStartOnScreen() const
    {
        const Look now = lookNow();
        const int scale = options_.scale;
        const int frameWidth = static_cast<int>(std::lround(static_cast<double>(now.extents.left) / scale)) +
                               static_cast<int>(std::lround(static_cast<double>(now.extents.right) / scale));
        const int outerWidth = now.client.width / scale + frameWidth;
        const Rect start{now.client.left + (outerWidth - 111 + 16) * scale,
                         now.client.top + (4 + 289) * scale, 73 * scale, 28 * scale};
        if (!onScreen(start)) {
            throw Failure("Start lies at " + Describe(start) + ", off the screen, with the window at " +
                          Describe(now));
        }
    }

    void sizeHuge() const
    {
        // What `xdotool windowsize` does.
        XResizeWindow(desktop_.display(), window_, 32767, 32767);
        XSync(desktop_.display(), False);
        std::this_thread::sleep_for(1s);
        const Rect screen = desktop_.screen();
        if (!Settles([&] {
                const Rect client = desktop_.client(window_);
                return client.width <= screen.width && client.height <= screen.height;
            })) {
            throw Failure("asked for 32767 x 32767, the window has " + Describe(lookNow()) +
                          ", larger than the screen");
        }
        constexpr long kModestKilobytes = 300 * 1024;
        const long resident = ResidentKilobytes(child_.pid());
        std::printf("desktop: after 32767 x 32767 was asked, %s, the program %ld kB resident\n",
                    Describe(lookNow()).c_str(), resident);
        if (resident > kModestKilobytes) {
            throw Failure("asked for 32767 x 32767, the program holds " + std::to_string(resident) + " kB");
        }
    }

    void close()
    {
        driver::SendDeleteWindow(desktop_.display(), window_);
        const auto status = child_.WaitForExit(10s);
        if (!status) {
            throw Failure("the program did not exit after its window was asked to close");
        }
        if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
            throw Failure("the program ended with " + DescribeStatus(*status));
        }
    }

    const Desktop& desktop_;
    const Options& options_;
    Child child_;
    Figures& figures_;
    Window window_ = 0;
};

std::string DescribeCounts(const std::map<Extents, int>& counts)
{
    std::string text;
    for (const auto& [extents, count] : counts) {
        text += (text.empty() ? "" : "; ") + Describe(extents) + " (" + std::to_string(count) + "x)";
    }
    return text;
}

int Run(const Options& options, int starts)
{
    const Desktop desktop;
    std::optional<std::string> manager;
    if (options.manager) {
        const auto deadline = Clock::now() + 20s;
        while (!(manager = desktop.managerName()) && Clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
        }
        if (!manager) {
            throw Failure("no window manager announced itself (_NET_SUPPORTING_WM_CHECK)");
        }
    }
    std::printf("desktop: window manager \"%s\", screen %dx%d\n", manager.value_or("none").c_str(),
                desktop.screen().width, desktop.screen().height);

    Figures figures;
    if (!options.scenario.empty()) {
        Start(desktop, options, figures).runScenario();
        std::printf("desktop: %s passed\n", options.scenario.c_str());
        return 0;
    }
    for (int number = 1; number <= starts; ++number) {
        try {
            Start(desktop, options, figures).run(number);
        } catch (const Failure& failure) {
            throw Failure("start " + std::to_string(number) + ": " + failure.what());
        }
        ++figures.starts;
    }
    std::printf("desktop: %d starts, each at outer %dx%d centred (%d already so when first seen)\n",
                figures.starts, kOuterWidth, kOuterHeight, figures.rightAtFirstSight);
    std::printf("desktop: frame extents (left, right, top, bottom): %s; maximised: %s\n",
                DescribeCounts(figures.normalFrames).c_str(),
                DescribeCounts(figures.maximisedFrames).c_str());
    for (const auto& [move, count] : figures.movesKept) {
        std::printf("desktop: %d moves by %s kept\n", count, Name(move));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    auto usage = [] {
        std::fprintf(stderr, "usage: desktop_driver <path-to-balistrophe> [--starts N] [--scenario NAME] "
                             "[--expect X,Y,W,H] [--scale N] [--scaled] [--no-manager] [--no-drag] "
                             "[--no-frame-report] [--arg ARG]... [--extents L,R,T,B --client X,Y,W,H]\n");
        return 2;
    };
    if (argc < 2) {
        return usage();
    }
    Options options;
    options.command.emplace_back(argv[1]);
    int starts = 20;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--no-manager") {
            options.manager = false;
            continue;
        }
        if (option == "--no-drag") {
            options.drags = false;
            continue;
        }
        if (option == "--no-frame-report") {
            options.frameReported = false;
            continue;
        }
        if (option == "--scaled") {
            options.scaled = true;
            continue;
        }
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string value = argv[++i];
        if (option == "--starts") {
            starts = std::atoi(value.c_str());
        } else if (option == "--scenario") {
            options.scenario = value;
        } else if (option == "--scale") {
            options.scale = std::max(1, std::atoi(value.c_str()));
        } else if (option == "--arg") {
            options.command.push_back(value);
        } else if (option == "--expect" && value == "any") {
            options.checkFirstShown = false;
        } else if (option == "--extents") {
            for (const std::string& part : Split(value, ',')) {
                options.extents.push_back(std::stoul(part));
            }
        } else if (option == "--client") {
            const auto parts = Split(value, ',');
            if (parts.size() != 4) {
                return usage();
            }
            options.client = Rect{std::atoi(parts[0].c_str()), std::atoi(parts[1].c_str()),
                                  std::atoi(parts[2].c_str()), std::atoi(parts[3].c_str())};
        } else if (option == "--expect") {
            const auto parts = Split(value, ',');
            if (parts.size() != 4) {
                return usage();
            }
            options.expected = Rect{std::atoi(parts[0].c_str()), std::atoi(parts[1].c_str()),
                                    std::atoi(parts[2].c_str()), std::atoi(parts[3].c_str())};
        } else {
            return usage();
        }
    }
    try {
        return Run(options, starts);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "desktop: FAIL: %s\n", failure.what());
        return 1;
    }
}
