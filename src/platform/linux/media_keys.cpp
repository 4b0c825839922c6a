// Linux media keys: the XF86 audio keys pressed and released through the XTest extension.
#include "platform/media_keys.h"

#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace platform {

// Uses a connection of its own, opened and closed within the call. True means both key events were
// handed to Xlib, not that a program acted on them.
bool SendMediaKey(MediaKey key) {
    // A value that matches no case below is sent as Play.
    KeySym symbol = XF86XK_AudioPlay;
    switch (key) {
        case MediaKey::PlayPause: symbol = XF86XK_AudioPlay; break;
        case MediaKey::Next: symbol = XF86XK_AudioNext; break;
        case MediaKey::Previous: symbol = XF86XK_AudioPrev; break;
        case MediaKey::Stop: symbol = XF86XK_AudioStop; break;
        case MediaKey::Mute: symbol = XF86XK_AudioMute; break;
        case MediaKey::VolumeUp: symbol = XF86XK_AudioRaiseVolume; break;
        case MediaKey::VolumeDown: symbol = XF86XK_AudioLowerVolume; break;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    int event = 0, error = 0, major = 0, minor = 0;
    bool sent = false;
    // XTest takes keycodes, not symbols: 0 means the keymap has no key for this symbol, and then
    // nothing is sent.
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code != 0 && XTestQueryExtension(display, &event, &error, &major, &minor)) {
        // The release follows only a press that was accepted.
        sent = XTestFakeKeyEvent(display, code, True, 0) && XTestFakeKeyEvent(display, code, False, 0);
        XFlush(display);
    }
    XCloseDisplay(display);
    return sent;
}

}  // namespace platform
