// Other programs' windows on Linux: X11 with the window manager hints of EWMH and ICCCM. A window id
// comes from outside and may name nothing, or a window that goes away between two calls, so every
// request on a foreign window runs inside an X error trap; a failed request counts as "no window".
// Without an X11 display (Wayland) there are no foreign windows to reach and everything says no.
#include "platform/other_windows.h"

#include <algorithm>
#include <cstring>

#include <unistd.h>

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {
namespace {

constexpr long kMaxTitleLongs = 16 * 1024;       // 64 KiB of title text
constexpr long kMaxIconLongs = 4 * 1024 * 1024;  // enough for a few large icon sizes
constexpr unsigned long kMaxIconEdge = 1024;
constexpr long kSourcePager = 2;  // EWMH source indication: a pager or similar tool acting for the user

GdkDisplay* X11Display() {
    GdkDisplay* display = gdk_display_get_default();
    return display && GDK_IS_X11_DISPLAY(display) ? display : nullptr;
}

// X ids are 29-bit numbers; anything larger cannot name a window.
bool PlausibleId(uint64_t window) { return window != 0 && window <= 0x1FFFFFFFu; }

class ErrorTrap {
public:
    explicit ErrorTrap(GdkDisplay* display) : display_(display) {
        gdk_x11_display_error_trap_push(display_);
    }
    ~ErrorTrap() {
        if (!popped_) gdk_x11_display_error_trap_pop_ignored(display_);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    // Waits for the server to answer everything sent so far; true when any request failed.
    bool Failed() {
        popped_ = true;
        return gdk_x11_display_error_trap_pop(display_) != 0;
    }

private:
    GdkDisplay* display_;
    bool popped_ = false;
};

// A foreign window and the display it lives on, for the duration of one call.
struct Target {
    GdkDisplay* gdk = nullptr;
    Display* x = nullptr;
    Window window = 0;
    explicit operator bool() const { return x != nullptr; }
};

Target TargetOf(uint64_t window) {
    Target t;
    if (!PlausibleId(window)) return t;
    t.gdk = X11Display();
    if (!t.gdk) return t;
    t.x = GDK_DISPLAY_XDISPLAY(t.gdk);
    t.window = static_cast<Window>(window);
    return t;
}

Atom AtomOf(const Target& t, const char* name) {
    return gdk_x11_get_xatom_by_name_for_display(t.gdk, name);
}

// A property read with a length limit. Format-32 items arrive as C longs (Xlib's convention), of
// which only the low 32 bits count.
struct Property {
    Atom type = None;
    int format = 0;
    std::vector<unsigned long> longs;
    std::string bytes;
};

bool ReadProperty(const Target& t, Atom name, Atom type, long maxLongs, Property* out) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int rc = XGetWindowProperty(t.x, t.window, name, 0, maxLongs, False, type, &actualType,
                                      &actualFormat, &items, &after, &data);
    if (rc != Success) return false;
    bool found = false;
    if (data && actualType != None && (type == AnyPropertyType || actualType == type)) {
        out->type = actualType;
        out->format = actualFormat;
        if (actualFormat == 32) {
            const long* values = reinterpret_cast<const long*>(data);
            out->longs.resize(items);
            for (unsigned long i = 0; i < items; ++i)
                out->longs[i] = static_cast<unsigned long>(values[i]) & 0xFFFFFFFFul;
            found = true;
        } else if (actualFormat == 8) {
            out->bytes.assign(reinterpret_cast<const char*>(data), items);
            found = true;
        }
    }
    if (data) XFree(data);
    return found;
}

std::vector<Atom> NetWmState(const Target& t) {
    Property p;
    std::vector<Atom> atoms;
    if (ReadProperty(t, AtomOf(t, "_NET_WM_STATE"), XA_ATOM, 64, &p))
        for (unsigned long a : p.longs) atoms.push_back(static_cast<Atom>(a));
    return atoms;
}

bool Contains(const std::vector<Atom>& atoms, Atom a) {
    return std::find(atoms.begin(), atoms.end(), a) != atoms.end();
}

long WmState(const Target& t) {
    Property p;
    const Atom wmState = AtomOf(t, "WM_STATE");
    if (ReadProperty(t, wmState, wmState, 2, &p) && !p.longs.empty()) return static_cast<long>(p.longs[0]);
    return WithdrawnState;
}

bool Attributes(const Target& t, XWindowAttributes* attrs) {
    return XGetWindowAttributes(t.x, t.window, attrs) != 0;
}

// A title cut at the length limit may end inside a character; that partial character goes.
std::string WithoutCutCharacter(std::string text) {
    size_t start = text.size();
    while (start > 0 && text.size() - start < 3 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start == 0) return text;
    const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > 1 && text.size() - (start - 1) < length) text.resize(start - 1);
    return text;
}

void SendRootMessage(const Target& t, Window root, Atom type, long l0, long l1, long l2, long l3) {
    XEvent ev;
    std::memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = t.window;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = l0;
    ev.xclient.data.l[1] = l1;
    ev.xclient.data.l[2] = l2;
    ev.xclient.data.l[3] = l3;
    XSendEvent(t.x, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

}  // namespace

bool WindowExists(uint64_t window) {
    const Target t = TargetOf(window);
    if (!t) return false;
    ErrorTrap trap(t.gdk);
    XWindowAttributes attrs;
    const bool ok = Attributes(t, &attrs);
    return !trap.Failed() && ok;
}

bool WindowIsVisible(uint64_t window) {
    const Target t = TargetOf(window);
    if (!t) return false;
    ErrorTrap trap(t.gdk);
    XWindowAttributes attrs;
    bool visible = false;
    if (Attributes(t, &attrs))
        visible = attrs.map_state != IsUnmapped || WmState(t) == IconicState;
    return !trap.Failed() && visible;
}

bool WindowIsMaximized(uint64_t window) {
    const Target t = TargetOf(window);
    if (!t) return false;
    ErrorTrap trap(t.gdk);
    const std::vector<Atom> state = NetWmState(t);
    const bool maximized = Contains(state, AtomOf(t, "_NET_WM_STATE_MAXIMIZED_VERT")) &&
                           Contains(state, AtomOf(t, "_NET_WM_STATE_MAXIMIZED_HORZ"));
    return !trap.Failed() && maximized;
}

bool WindowIsMinimized(uint64_t window) {
    const Target t = TargetOf(window);
    if (!t) return false;
    ErrorTrap trap(t.gdk);
    const bool minimized =
        WmState(t) == IconicState || Contains(NetWmState(t), AtomOf(t, "_NET_WM_STATE_HIDDEN"));
    return !trap.Failed() && minimized;
}

std::string WindowTitle(uint64_t window) {
    const Target t = TargetOf(window);
    if (!t) return {};
    ErrorTrap trap(t.gdk);
    std::string title;
    Property p;
    if (ReadProperty(t, AtomOf(t, "_NET_WM_NAME"), AtomOf(t, "UTF8_STRING"), kMaxTitleLongs, &p) &&
        p.format == 8) {
        title = p.bytes;
    } else {
        XTextProperty text{};
        if (XGetWMName(t.x, t.window, &text) && text.value) {
            char** list = nullptr;
            int count = 0;
            if (Xutf8TextPropertyToTextList(t.x, &text, &list, &count) >= Success && list) {
                if (count > 0 && list[0]) title = list[0];
                XFreeStringList(list);
            }
            XFree(text.value);
        }
    }
    if (trap.Failed()) return {};
    return WithoutCutCharacter(title);
}

bool HideWindowAsync(uint64_t window) {
    const Target t = TargetOf(window);
    if (!t) return false;
    ErrorTrap trap(t.gdk);
    XWindowAttributes attrs;
    bool sent = false;
    // Withdrawing (unmap plus the synthetic notice to the root) also takes the window off the
    // taskbar, where a plain unmap would leave it as an iconic entry.
    if (Attributes(t, &attrs))
        sent = XWithdrawWindow(t.x, t.window, XScreenNumberOfScreen(attrs.screen)) != 0;
    return !trap.Failed() && sent;
}

void ShowAndActivateWindow(uint64_t window, WindowShowMode mode) {
    const Target t = TargetOf(window);
    if (!t) return;
    ErrorTrap trap(t.gdk);
    XWindowAttributes attrs;
    if (!Attributes(t, &attrs)) return;
    const Atom netState = AtomOf(t, "_NET_WM_STATE");
    const Atom maxV = AtomOf(t, "_NET_WM_STATE_MAXIMIZED_VERT");
    const Atom maxH = AtomOf(t, "_NET_WM_STATE_MAXIMIZED_HORZ");
    const Atom hidden = AtomOf(t, "_NET_WM_STATE_HIDDEN");

    if (attrs.map_state == IsUnmapped) {
        // A withdrawn window: the window manager takes the wanted state from the window's own
        // properties when it is mapped again.
        std::vector<Atom> state = NetWmState(t);
        auto drop = [&state](Atom a) { state.erase(std::remove(state.begin(), state.end(), a), state.end()); };
        drop(hidden);
        if (mode == WindowShowMode::Normal) {
            drop(maxV);
            drop(maxH);
        } else if (mode == WindowShowMode::Maximized) {
            if (!Contains(state, maxV)) state.push_back(maxV);
            if (!Contains(state, maxH)) state.push_back(maxH);
        }
        std::vector<long> values(state.begin(), state.end());
        XChangeProperty(t.x, t.window, netState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
        if (XWMHints* hints = XGetWMHints(t.x, t.window)) {
            if ((hints->flags & StateHint) && hints->initial_state == IconicState) {
                hints->initial_state = NormalState;
                XSetWMHints(t.x, t.window, hints);
            }
            XFree(hints);
        }
    } else if (mode != WindowShowMode::Restore) {
        const long action = mode == WindowShowMode::Maximized ? 1 : 0;  // add, remove
        SendRootMessage(t, attrs.root, netState, action, static_cast<long>(maxV), static_cast<long>(maxH),
                        kSourcePager);
    }
    XMapRaised(t.x, t.window);
    SendRootMessage(t, attrs.root, AtomOf(t, "_NET_ACTIVE_WINDOW"), kSourcePager, CurrentTime, 0, 0);
    XRaiseWindow(t.x, t.window);
    XFlush(t.x);
    trap.Failed();
}

bool WindowIcon(uint64_t window, int sizeHint, WindowIconImage* out) {
    const Target t = TargetOf(window);
    if (!t || !out) return false;
    ErrorTrap trap(t.gdk);
    Property p;
    const bool read = ReadProperty(t, AtomOf(t, "_NET_WM_ICON"), XA_CARDINAL, kMaxIconLongs, &p);
    if (trap.Failed() || !read) return false;

    // The property is a list of (width, height, width*height ARGB pixels); it is another program's
    // data, so every entry is checked against what was actually received before it is used.
    const std::vector<unsigned long>& v = p.longs;
    const unsigned long wanted = sizeHint > 0 ? static_cast<unsigned long>(sizeHint) : 16;
    size_t best = v.size();
    unsigned long bestW = 0, bestH = 0;
    size_t i = 0;
    while (v.size() - i >= 2) {
        const unsigned long w = v[i], h = v[i + 1];
        if (w == 0 || h == 0 || w > kMaxIconEdge || h > kMaxIconEdge) break;
        const unsigned long long pixels = static_cast<unsigned long long>(w) * h;
        if (pixels > v.size() - i - 2) break;
        const unsigned long edge = std::max(w, h);
        const unsigned long bestEdge = std::max(bestW, bestH);
        // The smallest size that is at least the wanted one, else the largest there is.
        const bool better = best == v.size() ||
                            (edge >= wanted ? (bestEdge < wanted || edge < bestEdge) : edge > bestEdge);
        if (better) {
            best = i;
            bestW = w;
            bestH = h;
        }
        i += 2 + static_cast<size_t>(pixels);
    }
    if (best == v.size()) return false;

    out->width = static_cast<int>(bestW);
    out->height = static_cast<int>(bestH);
    out->rgba.resize(static_cast<size_t>(bestW) * bestH * 4);
    const unsigned long* px = v.data() + best + 2;
    for (size_t k = 0; k < static_cast<size_t>(bestW) * bestH; ++k) {
        const unsigned long argb = px[k];
        out->rgba[k * 4 + 0] = static_cast<uint8_t>(argb >> 16);
        out->rgba[k * 4 + 1] = static_cast<uint8_t>(argb >> 8);
        out->rgba[k * 4 + 2] = static_cast<uint8_t>(argb);
        out->rgba[k * 4 + 3] = static_cast<uint8_t>(argb >> 24);
    }
    return true;
}

uint64_t NativeWindowHandle(void* toolkitHandle) {
    if (!toolkitHandle || !X11Display()) return 0;
    GdkWindow* gdkWindow = gtk_widget_get_window(static_cast<GtkWidget*>(toolkitHandle));
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow)) return 0;
    return static_cast<uint64_t>(GDK_WINDOW_XID(gdkWindow));
}

namespace {

// The file name of the program a process runs; empty when the process can't be looked at.
std::string ProgramFileName(unsigned long pid) {
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    char path[4096];
    const ssize_t n = readlink(link.c_str(), path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string full(path, static_cast<size_t>(n));
    const size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

// What the window manager says a window is for: desktops, docks, menus, tool palettes, splash
// screens and notifications are not windows a user switches to.
bool IsSwitchableType(const Target& t) {
    Property p;
    if (!ReadProperty(t, AtomOf(t, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, &p)) return true;
    for (const char* name : {"_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_TOOLBAR",
                             "_NET_WM_WINDOW_TYPE_MENU", "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_SPLASH",
                             "_NET_WM_WINDOW_TYPE_NOTIFICATION"})
        if (Contains(std::vector<Atom>(p.longs.begin(), p.longs.end()), AtomOf(t, name))) return false;
    return true;
}

}  // namespace

std::vector<WindowListEntry> ListOtherTopLevelWindows() {
    std::vector<WindowListEntry> entries;
    GdkDisplay* gdk = X11Display();
    if (!gdk) return entries;
    Display* x = GDK_DISPLAY_XDISPLAY(gdk);
    Target root;
    root.gdk = gdk;
    root.x = x;
    root.window = DefaultRootWindow(x);
    // The stacking list runs bottom to top; the plain client list (oldest first) serves when a
    // window manager keeps only that one.
    Property list;
    bool stacking = true;
    {
        ErrorTrap trap(gdk);
        if (!ReadProperty(root, AtomOf(root, "_NET_CLIENT_LIST_STACKING"), XA_WINDOW, 4096, &list)) {
            stacking = false;
            ReadProperty(root, AtomOf(root, "_NET_CLIENT_LIST"), XA_WINDOW, 4096, &list);
        }
        if (trap.Failed()) return entries;
    }
    std::vector<unsigned long> windows = list.longs;
    if (stacking) std::reverse(windows.begin(), windows.end());
    const unsigned long ownPid = static_cast<unsigned long>(getpid());
    for (unsigned long id : windows) {
        const Target t = TargetOf(id);
        if (!t) continue;
        ErrorTrap trap(gdk);
        XWindowAttributes attrs;
        if (!Attributes(t, &attrs) || (attrs.map_state != IsViewable && WmState(t) != IconicState)) continue;
        if (!IsSwitchableType(t)) continue;
        if (Contains(NetWmState(t), AtomOf(t, "_NET_WM_STATE_SKIP_TASKBAR"))) continue;
        Window owner = None;
        if (XGetTransientForHint(t.x, t.window, &owner) && owner != None) continue;
        Property pid;
        const bool hasPid = ReadProperty(t, AtomOf(t, "_NET_WM_PID"), XA_CARDINAL, 1, &pid) && !pid.longs.empty();
        if (hasPid && pid.longs[0] == ownPid) continue;
        if (trap.Failed()) continue;
        const std::string title = WindowTitle(id);
        if (title.empty()) continue;
        entries.push_back({id, WindowListLabel(title, hasPid ? ProgramFileName(pid.longs[0]) : std::string())});
    }
    return entries;
}

}  // namespace platform
