// Starts a program and waits until one of its windows is viewable on the X display, then reports
// the time that took and the program's memory: its peak (VmHWM) and resident set (VmRSS) at that
// moment and again after an idle pause, and whether anything of the sound system is mapped.
//   bench_mapwait <idle-ms> <program> [arguments...]
// prints "ms hwm-kib rss-kib idle-hwm-kib idle-rss-kib sound-mapped" on one line.

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

long statusField(pid_t pid, const char* field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    }
    return -1;
}

bool soundMapped(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("Multimedia") != std::string::npos || line.find("keyflow_sound") != std::string::npos
            || line.find("libpulse") != std::string::npos)
            return true;
    }
    return false;
}

bool viewable(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply
        = xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool result = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_mapwait <idle-ms> <program> [arguments...]\n");
        return 2;
    }
    const int idleMs = std::atoi(argv[1]);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "bench_mapwait: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(connection);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }

    // Every window made from now on is watched; the program's window is the first to become
    // viewable (the window manager maps its frame after the window).
    std::set<xcb_window_t> watched;
    bool mapped = false;
    while (!mapped) {
        xcb_generic_event_t* event = xcb_wait_for_event(connection);
        if (!event) {
            std::fprintf(stderr, "bench_mapwait: lost the X display\n");
            kill(pid, SIGKILL);
            return 2;
        }
        const uint8_t type = event->response_type & ~0x80;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(connection, created->window, XCB_CW_EVENT_MASK, &events);
            watched.insert(created->window);
            mapped = viewable(connection, created->window);
        } else if (type == XCB_MAP_NOTIFY) {
            for (xcb_window_t window : watched) {
                if (viewable(connection, window)) {
                    mapped = true;
                    break;
                }
            }
        }
        std::free(event);
        int status = 0;
        if (!mapped && waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "bench_mapwait: the program ended before its window was shown\n");
            return 1;
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long hwm = statusField(pid, "VmHWM:");
    const long rss = statusField(pid, "VmRSS:");
    std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
    const long idleHwm = statusField(pid, "VmHWM:");
    const long idleRss = statusField(pid, "VmRSS:");
    const bool sound = soundMapped(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(connection);
    std::printf("%.1f %ld %ld %ld %ld %d\n", ms, hwm, rss, idleHwm, idleRss, sound ? 1 : 0);
    return 0;
}
