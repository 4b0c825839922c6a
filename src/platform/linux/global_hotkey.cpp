// Global hotkeys on X11: each combination is grabbed on the root window, once per state of
// CapsLock and NumLock (X matches the modifier state exactly), and a GDK filter sees the
// KeyPress before GTK does. Another client holding the combination answers BadAccess.
#include "platform/global_hotkey.h"

#include <array>
#include <map>
#include <utility>

#include <wx/app.h>
#include <wx/defs.h>

// X11 last: its macros (None, Status, Bool) would clash with the toolkit's headers.
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace platform {
namespace {

struct Grab {
    KeyCode code = 0;
    unsigned mods = 0;
};

struct State {
    std::map<int, Grab> grabs;  // by hotkey id
    bool filterInstalled = false;
    std::function<void(int)> handler;
};

State& Hotkeys() {
    static State state;
    return state;
}

constexpr unsigned kRelevantMods = ControlMask | Mod1Mask | ShiftMask | Mod4Mask;

Display* XDisplayOrNull() {
    GdkDisplay* gd = gdk_display_get_default();
    if (gd == nullptr || !GDK_IS_X11_DISPLAY(gd)) return nullptr;  // no display, or Wayland
    return gdk_x11_display_get_xdisplay(gd);
}

unsigned XModifiers(int modifiers) {
    unsigned mods = 0;
    if (modifiers & wxMOD_ALT) mods |= Mod1Mask;
    if (modifiers & wxMOD_CONTROL) mods |= ControlMask;
    if (modifiers & wxMOD_SHIFT) mods |= ShiftMask;
    if (modifiers & 8) mods |= Mod4Mask;  // the Windows (Super) key
    return mods;
}

KeySym KeySymFor(int keyCode) {
    if (keyCode >= 'A' && keyCode <= 'Z') return XK_a + (keyCode - 'A');
    if (keyCode > 32 && keyCode < 127) return static_cast<KeySym>(keyCode);  // Latin-1 = ASCII
    if (keyCode >= WXK_F1 && keyCode <= WXK_F24) return XK_F1 + (keyCode - WXK_F1);
    if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9) return XK_KP_0 + (keyCode - WXK_NUMPAD0);
    switch (keyCode) {
        case WXK_BACK: return XK_BackSpace;
        case WXK_TAB: return XK_Tab;
        case WXK_RETURN: return XK_Return;
        case WXK_ESCAPE: return XK_Escape;
        case WXK_SPACE: return XK_space;
        case WXK_DELETE: return XK_Delete;
        case WXK_END: return XK_End;
        case WXK_HOME: return XK_Home;
        case WXK_LEFT: return XK_Left;
        case WXK_UP: return XK_Up;
        case WXK_RIGHT: return XK_Right;
        case WXK_DOWN: return XK_Down;
        case WXK_INSERT: return XK_Insert;
        case WXK_PAGEUP: return XK_Prior;
        case WXK_PAGEDOWN: return XK_Next;
        case WXK_PAUSE: return XK_Pause;
        case WXK_PRINT:
        case WXK_SNAPSHOT: return XK_Print;
        case WXK_SCROLL: return XK_Scroll_Lock;
        case WXK_HELP: return XK_Help;
        case WXK_CLEAR: return XK_Clear;
        case WXK_MULTIPLY:
        case WXK_NUMPAD_MULTIPLY: return XK_KP_Multiply;
        case WXK_ADD:
        case WXK_NUMPAD_ADD: return XK_KP_Add;
        case WXK_SEPARATOR:
        case WXK_NUMPAD_SEPARATOR: return XK_KP_Separator;
        case WXK_SUBTRACT:
        case WXK_NUMPAD_SUBTRACT: return XK_KP_Subtract;
        case WXK_DECIMAL:
        case WXK_NUMPAD_DECIMAL: return XK_KP_Decimal;
        case WXK_DIVIDE:
        case WXK_NUMPAD_DIVIDE: return XK_KP_Divide;
        case WXK_NUMPAD_ENTER: return XK_KP_Enter;
        case WXK_WINDOWS_LEFT: return XK_Super_L;
        case WXK_WINDOWS_RIGHT: return XK_Super_R;
        case WXK_WINDOWS_MENU: return XK_Menu;
        default: return NoSymbol;
    }
}

// NumLock is Mod2 on nearly every keyboard map; read the map to be sure.
unsigned NumLockMask(Display* dpy) {
    unsigned mask = Mod2Mask;
    const KeyCode numLock = XKeysymToKeycode(dpy, XK_Num_Lock);
    if (XModifierKeymap* map = XGetModifierMapping(dpy)) {
        for (int m = 0; numLock != 0 && m < 8; ++m)
            for (int k = 0; k < map->max_keypermod; ++k)
                if (map->modifiermap[m * map->max_keypermod + k] == numLock) mask = 1u << m;
        XFreeModifiermap(map);
    }
    return mask;
}

std::array<unsigned, 4> LockVariants(Display* dpy) {
    const unsigned num = NumLockMask(dpy);
    return {0u, static_cast<unsigned>(LockMask), num, LockMask | num};
}

void Ungrab(Display* dpy, const Grab& grab) {
    GdkDisplay* gd = gdk_display_get_default();
    gdk_x11_display_error_trap_push(gd);
    for (unsigned lock : LockVariants(dpy))
        XUngrabKey(dpy, grab.code, grab.mods | lock, DefaultRootWindow(dpy));
    XFlush(dpy);
    gdk_x11_display_error_trap_pop_ignored(gd);
}

GdkFilterReturn Filter(GdkXEvent* xevent, GdkEvent*, gpointer) {
    const auto* e = static_cast<const XEvent*>(xevent);
    if (e->type != KeyPress) return GDK_FILTER_CONTINUE;
    State& s = Hotkeys();
    for (const auto& [id, grab] : s.grabs) {
        if (e->xkey.keycode == grab.code && (e->xkey.state & kRelevantMods) == grab.mods) {
            // Leave the X filter before any program code runs (it may open a window or a box).
            if (wxTheApp != nullptr) {
                const int pressed = id;
                wxTheApp->CallAfter([pressed] {
                    if (Hotkeys().handler) Hotkeys().handler(pressed);
                });
            }
            return GDK_FILTER_REMOVE;
        }
    }
    return GDK_FILTER_CONTINUE;
}

}  // namespace

bool RegisterGlobalHotkey(uint64_t, int id, int modifiers, int keyCode) {
    Display* dpy = XDisplayOrNull();
    if (dpy == nullptr) return false;
    const KeySym sym = KeySymFor(keyCode);
    if (sym == NoSymbol) return false;
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    if (code == 0) return false;  // not on this keyboard
    const Grab grab{code, XModifiers(modifiers)};

    State& s = Hotkeys();
    UnregisterGlobalHotkey(0, id);
    // X lets one client grab a combination twice; Windows refuses a second id for it. Keep the
    // Windows rule so that two owners of one combination behave the same on both systems.
    for (const auto& [other, held] : s.grabs)
        if (held.code == grab.code && held.mods == grab.mods) return false;

    GdkDisplay* gd = gdk_display_get_default();
    gdk_x11_display_error_trap_push(gd);
    for (unsigned lock : LockVariants(dpy))
        XGrabKey(dpy, grab.code, grab.mods | lock, DefaultRootWindow(dpy), True, GrabModeAsync,
                 GrabModeAsync);
    XSync(dpy, False);  // grab errors arrive asynchronously: wait for them
    if (gdk_x11_display_error_trap_pop(gd) != 0) {
        Ungrab(dpy, grab);  // variants that did succeed
        return false;
    }
    if (!s.filterInstalled) {
        gdk_window_add_filter(nullptr, &Filter, nullptr);
        s.filterInstalled = true;
    }
    s.grabs[id] = grab;
    return true;
}

void UnregisterGlobalHotkey(uint64_t, int id) {
    State& s = Hotkeys();
    const auto it = s.grabs.find(id);
    if (it == s.grabs.end()) return;
    if (Display* dpy = XDisplayOrNull()) Ungrab(dpy, it->second);
    s.grabs.erase(it);
}

void SetGlobalHotkeyHandler(std::function<void(int id)> handler) {
    Hotkeys().handler = std::move(handler);
}

}  // namespace platform
