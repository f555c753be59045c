// Preloaded into a measured program: counts the ShmPutImage requests it sends, and writes the
// wall-clock time of its first MapWindow request to the file named by BENCH_MAP_TIME_FILE
// (nanoseconds since the epoch). The measuring programs read the count through
// bench_shm_put_images(). It also counts every X request the program sends (libxcb sends each one
// through xcb_send_request_with_fds64) and, when BENCH_X_REQUESTS_FILE names a file, keeps the
// count written there, so that a script can watch an idle program from outside. The xcb calls
// are declared here, as libxcb gives them, so that no xcb headers are needed to build it.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

std::atomic<long> shmPutImages{0};
std::atomic<bool> mapped{false};
std::atomic<long> requests{0};

// The library's own function. Qt's platform plugin loads libxcb-shm privately, out of reach of
// RTLD_NEXT, so the library is looked up by name as well.
template <typename Function> Function* Next(Function*& next, const char* library, const char* name)
{
    if (next == nullptr) {
        next = reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
    }
    if (next == nullptr) {
        if (void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD)) {
            next = reinterpret_cast<Function*>(dlsym(handle, name));
        }
    }
    return next;
}

void NoteMap()
{
    if (mapped.exchange(true)) {
        return;
    }
    const char* path = std::getenv("BENCH_MAP_TIME_FILE");
    if (path == nullptr) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (std::FILE* file = std::fopen(path, "w")) {
        std::fprintf(file, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(file);
    }
}

// Writes the request count over the start of the file named by BENCH_X_REQUESTS_FILE.
void NoteRequest(long count)
{
    static const int file = [] {
        const char* path = std::getenv("BENCH_X_REQUESTS_FILE");
        return path != nullptr ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600) : -1;
    }();
    if (file < 0) {
        return;
    }
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%20ld\n", count);
    // A count that could not be written shows as the one before it.
    [[maybe_unused]] const ssize_t written = pwrite(file, text, static_cast<std::size_t>(length), 0);
}

}  // namespace

extern "C" {

struct xcb_connection_t;
struct xcb_void_cookie_t {
    unsigned int sequence;
};
struct xcb_protocol_request_t;

long bench_x_requests()
{
    return requests.load();
}

std::uint64_t xcb_send_request_with_fds64(xcb_connection_t* c, int flags, iovec* vector,
                                          const xcb_protocol_request_t* request, unsigned int num_fds,
                                          int* fds)
{
    static decltype(&xcb_send_request_with_fds64) next = nullptr;
    NoteRequest(++requests);
    return Next(next, "libxcb.so.1", "xcb_send_request_with_fds64")(c, flags, vector, request, num_fds, fds);
}

long bench_shm_put_images()
{
    return shmPutImages.load();
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, std::uint32_t drawable, std::uint32_t gc,
                                    std::uint16_t total_width, std::uint16_t total_height,
                                    std::uint16_t src_x, std::uint16_t src_y, std::uint16_t src_width,
                                    std::uint16_t src_height, std::int16_t dst_x, std::int16_t dst_y,
                                    std::uint8_t depth, std::uint8_t format, std::uint8_t send_event,
                                    std::uint32_t shmseg, std::uint32_t offset)
{
    static decltype(&xcb_shm_put_image) next = nullptr;
    ++shmPutImages;
    return Next(next, "libxcb-shm.so.0",
                "xcb_shm_put_image")(c, drawable, gc, total_width, total_height, src_x, src_y, src_width,
                                     src_height, dst_x, dst_y, depth, format, send_event, shmseg, offset);
}

xcb_void_cookie_t xcb_map_window(xcb_connection_t* c, std::uint32_t window)
{
    static decltype(&xcb_map_window) next = nullptr;
    NoteMap();
    return Next(next, "libxcb.so.1", "xcb_map_window")(c, window);
}

xcb_void_cookie_t xcb_map_window_checked(xcb_connection_t* c, std::uint32_t window)
{
    static decltype(&xcb_map_window_checked) next = nullptr;
    NoteMap();
    return Next(next, "libxcb.so.1", "xcb_map_window_checked")(c, window);
}
}
