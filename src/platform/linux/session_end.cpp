// SIGTERM and SIGHUP end the program as the tray's exit does. GLib turns the signals into
// sources of the GUI thread's main loop, so the handler runs as ordinary program code.
// A box that GTK runs itself (gtk_dialog_run: the message boxes) has a loop of its own, which the
// end of the main window leaves running: such boxes are answered as if closed first.
#include "platform/session_end.h"

#include <csignal>
#include <utility>

#include <glib-unix.h>
#include <gtk/gtk.h>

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

void CloseModalDialogs() {
    // Held while answering: an answer can destroy windows of the list.
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) g_object_ref(item->data);
    for (GList* item = windows; item != nullptr; item = item->next) {
        auto* window = static_cast<GtkWidget*>(item->data);
        if (GTK_IS_DIALOG(window) && gtk_window_get_modal(GTK_WINDOW(window)) && gtk_widget_get_visible(window))
            gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_DELETE_EVENT);
    }
    g_list_free_full(windows, g_object_unref);
}

gboolean OnSignal(gpointer) {
    // Stop watching first, so a second signal while the program closes ends it the default way.
    std::function<void()> onEnd = std::move(TheWatch().onEnd);
    StopWatchingSessionEnd();
    CloseModalDialogs();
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
