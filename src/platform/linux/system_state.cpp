#include "platform/system_state.h"

#include <atomic>
#include <filesystem>
#include <fstream>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gio/gio.h>

#include "loop_wait.h"

namespace platform {

namespace {

std::string FirstLine(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Making the network monitor asks the network service on the system bus, which may never answer:
// it is made on a thread of its own, and the state is unknown until it is there. Nothing waits
// for it.
std::atomic<GNetworkMonitor*> g_monitor{nullptr};

gpointer MakeMonitor(gpointer) {
    g_monitor.store(g_network_monitor_get_default());  // its updates come on the GUI thread's loop
    return nullptr;
}

GNetworkMonitor* NetworkMonitor() {
    static bool asked = false;  // GUI thread only
    if (!asked) {
        asked = true;
        if (GThread* thread = linux_loop::StartThread("network-monitor", &MakeMonitor, nullptr)) g_thread_unref(thread);
    }
    return g_monitor.load();
}

}  // namespace

std::optional<bool> IsOnAcPower() {
    std::error_code ec;
    std::filesystem::directory_iterator it("/sys/class/power_supply", ec);
    if (ec) return std::nullopt;
    std::optional<bool> result;
    for (const auto& entry : it) {
        if (FirstLine(entry.path() / "type") != "Mains") continue;
        const std::string online = FirstLine(entry.path() / "online");
        if (online == "1") return true;
        if (online == "0") result = false;
    }
    return result;
}

std::optional<bool> IsNetworkConnected() {
    GNetworkMonitor* monitor = NetworkMonitor();
    if (monitor == nullptr) return std::nullopt;  // not made yet: not known
    return g_network_monitor_get_network_available(monitor) != FALSE;
}

std::optional<uint64_t> IdleMilliseconds() {
    GdkDisplay* gd = gdk_display_get_default();
    if (gd == nullptr || !GDK_IS_X11_DISPLAY(gd)) return std::nullopt;
    Display* dpy = gdk_x11_display_get_xdisplay(gd);
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(dpy, &eventBase, &errorBase)) return std::nullopt;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (info == nullptr) return std::nullopt;
    std::optional<uint64_t> idle;
    if (XScreenSaverQueryInfo(dpy, DefaultRootWindow(dpy), info)) idle = info->idle;
    XFree(info);
    return idle;
}

}  // namespace platform
