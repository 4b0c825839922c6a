// SIGTERM and SIGHUP end the program as the tray's exit does. From the program's first moment a
// handler catches them, on whichever thread the system hands them to: it only notes the first one
// and writes to an event descriptor that the GUI thread's main loop watches. No thread blocks them,
// so nothing that the program, the toolkit or GLib starts, from any thread, begins with them
// blocked; and a caught signal's handler does not survive an exec, so every program started begins
// with the system's own handling of them. A second start's request is answered only after a look
// at the note, so one read after the signal is never taken. The end itself runs on the GUI thread
// as ordinary program code, in the start too: a start that the signal meets ends without its
// window (see App::OnInit).
// A box that GTK runs itself (gtk_dialog_run: the message boxes) has a loop of its own, which the
// end of the main window leaves running: such boxes are answered as if closed first.
#include "platform/session_end.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include "platform/linux/end_signal.h"

namespace platform {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP};
constexpr char kEndSignalsLastVariable[] = "ZENDRIK_TEST_END_SIGNALS_LAST";

// Set by the handler, on any thread.
static_assert(std::atomic<int>::is_always_lock_free, "the handler's note must be safe in a signal handler");
std::atomic<int> g_arrived{0};  // the first end signal caught; 0 while none came
int g_wakeFd = -1;              // readable from the first signal on, never emptied
pid_t g_ownProcess = 0;         // a child between its fork and its exec still has the handler

void OnEndSignal(int signal) {
    const int savedErrno = errno;
    if (getpid() != g_ownProcess) {
        // Not this program any more: the system's end, as the child's program would have had.
        struct sigaction system {};
        system.sa_handler = SIG_DFL;
        sigaction(signal, &system, nullptr);
        raise(signal);  // held until the handler returns, then it ends the child
        errno = savedErrno;
        return;
    }
    int none = 0;
    g_arrived.compare_exchange_strong(none, signal);
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(g_wakeFd, &one, sizeof(one));
    errno = savedErrno;
}

// All of it is used on the GUI thread only.
struct Watch {
    bool caught = false;    // the handler is in place
    bool acted = false;     // the boxes were answered and the system's handling is back
    bool watching = false;  // onEnd waits for the signal
    std::function<void()> onEnd;
};

Watch& TheWatch() {
    static Watch watch;
    return watch;
}

// From here an end signal does what the system does with it.
void LetSignalsThrough() {
    Watch& w = TheWatch();
    if (!w.caught) return;
    w.caught = false;
    struct sigaction system {};
    system.sa_handler = SIG_DFL;
    for (const int signal : kEndSignals) sigaction(signal, &system, nullptr);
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

void EndNow() {
    Watch& w = TheWatch();
    std::function<void()> onEnd = std::move(w.onEnd);
    w.onEnd = nullptr;
    w.watching = false;
    if (onEnd) onEnd();
}

// Once, at the first signal. A second one while the program closes ends it the system's way.
void ActOnArrival() {
    Watch& w = TheWatch();
    if (g_arrived.load() == 0 || w.acted) return;
    w.acted = true;
    LetSignalsThrough();
    CloseModalDialogs();
    // Otherwise the start is on its way: it looks at SessionEndSignalled and ends without its
    // window, or watches and ends at once.
    if (w.watching) EndNow();
}

gboolean OnSignalReadable(gint, GIOCondition, gpointer) {
    ActOnArrival();
    // The descriptor stays readable, so that every later wait on it stops at once.
    return G_SOURCE_REMOVE;
}

gboolean OnEndQueued(gpointer) {
    if (TheWatch().watching) EndNow();
    return G_SOURCE_REMOVE;
}

}  // namespace

int EndSignalDescriptor() { return g_wakeFd; }

void CatchEndSignals() {
    Watch& w = TheWatch();
    if (g_wakeFd >= 0) return;
    g_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (g_wakeFd < 0) return;  // nothing could wake the loop: the system's way
    g_ownProcess = getpid();
    struct sigaction catcher {};
    catcher.sa_handler = &OnEndSignal;
    catcher.sa_flags = SA_RESTART;
    sigemptyset(&catcher.sa_mask);
    for (const int signal : kEndSignals) sigaddset(&catcher.sa_mask, signal);
    sigset_t open;
    sigemptyset(&open);
    for (const int signal : kEndSignals) {
        struct sigaction before {};
        sigaction(signal, nullptr, &before);
        // Ignored by whoever started the program (nohup): left so.
        if (before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &catcher, nullptr);
        sigaddset(&open, signal);
    }
    // Whoever started the program may have left them blocked: open here, so they reach it, and
    // the programs it starts begin with them open too.
    pthread_sigmask(SIG_UNBLOCK, &open, nullptr);
    w.caught = true;
    // For tests: with the variable set, the loop reads the signal after all other work that is
    // ready (requests of other starts too), the order a busy GUI thread can take.
    const char* last = std::getenv(kEndSignalsLastVariable);
    const int priority = last != nullptr && *last != '\0' ? G_PRIORITY_LOW + 1 : G_PRIORITY_DEFAULT;
    g_unix_fd_add_full(priority, g_wakeFd, G_IO_IN, &OnSignalReadable, nullptr, nullptr);
}

void EndIfSignalledWhileStarting() {
    if (g_arrived.load() == 0) return;
    // Nothing is open yet that would need closing, and the locks go with the process.
    std::fflush(nullptr);
    std::_Exit(0);
}

void WatchSessionEnd(std::function<void()> onEnd) {
    StopWatchingSessionEnd();
    CatchEndSignals();
    Watch& w = TheWatch();
    if (g_wakeFd < 0) return;
    w.onEnd = std::move(onEnd);
    w.watching = true;
    // The signal came while the program was starting: it ends now, as it would have later.
    if (g_arrived.load() != 0) g_idle_add_full(G_PRIORITY_HIGH, &OnEndQueued, nullptr, nullptr);
}

void StopWatchingSessionEnd() {
    Watch& w = TheWatch();
    if (!w.watching) return;
    w.watching = false;
    w.onEnd = nullptr;
    LetSignalsThrough();
}

bool SessionEndSignalled() { return g_arrived.load() != 0; }

}  // namespace platform
