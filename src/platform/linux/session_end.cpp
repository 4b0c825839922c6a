// SIGTERM and SIGHUP end the program as the tray's exit does. GLib turns the signals into
// sources of the GUI thread's main loop, so the handler runs as ordinary program code.
#include "platform/session_end.h"

#include <csignal>
#include <utility>

#include <glib-unix.h>

namespace platform {
namespace {

struct Watch {
    std::function<void()> onEnd;
    guint sources[2] = {0, 0};
};

Watch& TheWatch() {
    static Watch watch;
    return watch;
}

gboolean OnSignal(gpointer) {
    // Stop watching first, so a second signal while the program closes ends it the default way.
    std::function<void()> onEnd = std::move(TheWatch().onEnd);
    StopWatchingSessionEnd();
    if (onEnd) onEnd();
    return G_SOURCE_REMOVE;
}

}  // namespace

void WatchSessionEnd(std::function<void()> onEnd) {
    StopWatchingSessionEnd();
    Watch& w = TheWatch();
    w.onEnd = std::move(onEnd);
    w.sources[0] = g_unix_signal_add(SIGTERM, &OnSignal, nullptr);
    w.sources[1] = g_unix_signal_add(SIGHUP, &OnSignal, nullptr);
}

void StopWatchingSessionEnd() {
    Watch& w = TheWatch();
    for (guint& source : w.sources) {
        if (source != 0) g_source_remove(source);
        source = 0;
    }
    w.onEnd = nullptr;
}

}  // namespace platform
