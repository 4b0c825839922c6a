// SIGTERM and SIGHUP end the program as the tray's exit does. The signal handler only notes the
// signal and wakes the GUI thread's main loop through a pipe; the end itself runs there as
// ordinary program code.
// A box that GTK runs itself (gtk_dialog_run: the message boxes) has a loop of its own, which the
// end of the main window leaves running: such boxes are answered as if closed first.
#include "platform/session_end.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <glib-unix.h>
#include <gtk/gtk.h>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};

std::atomic<bool> g_signalled{false};
std::atomic<int> g_wakeWrite{-1};  // the pipe's writing end, for the handler

struct Watch {
    std::function<void()> onEnd;
    int wake[2] = {-1, -1};
    guint source = 0;
};

Watch& TheWatch() {
    static Watch watch;
    return watch;
}

void OnSignalArrived(int) {
    const int saved = errno;
    g_signalled.store(true);
    const int fd = g_wakeWrite.load();
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
    errno = saved;
}

void SetHandlers(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) sigaction(signal, &action, nullptr);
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

gboolean OnWake(gint, GIOCondition, gpointer) {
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
    if (pipe2(w.wake, O_CLOEXEC | O_NONBLOCK) != 0) return;
    w.onEnd = std::move(onEnd);
    w.source = g_unix_fd_add(w.wake[0], G_IO_IN, &OnWake, nullptr);
    g_wakeWrite.store(w.wake[1]);
    SetHandlers(&OnSignalArrived);
}

void StopWatchingSessionEnd() {
    Watch& w = TheWatch();
    if (w.wake[0] < 0) return;
    SetHandlers(SIG_DFL);
    g_wakeWrite.store(-1);
    if (w.source != 0) g_source_remove(w.source);
    close(w.wake[0]);
    close(w.wake[1]);
    w = Watch{};
}

bool SessionEndSignalled() { return g_signalled.load(); }

}  // namespace platform
