// SIGTERM and SIGHUP end the program as the tray's exit does. They are blocked in the GUI thread
// from the program's first moment, and so in every thread made after it (a thread takes the mask
// of its maker): none of them can take one. They wait on a signal descriptor that only the GUI
// thread reads, from its main loop and before it answers a second start, so a request that comes
// after the signal is never taken, whichever thread was running when it came. The end itself runs
// on the GUI thread as ordinary program code.
// A box that GTK runs itself (gtk_dialog_run: the message boxes) has a loop of its own, which the
// end of the main window leaves running: such boxes are answered as if closed first.
#include "platform/session_end.h"

#include "platform/linux/end_signal.h"

#include <csignal>
#include <cstdlib>
#include <mutex>
#include <utility>

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <glib-unix.h>
#include <gtk/gtk.h>

namespace platform {
namespace {

sigset_t EndSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

constexpr char kEndSignalsLastVariable[] = "ZENDRIK_TEST_END_SIGNALS_LAST";

// All of it is used on the GUI thread only.
struct Held {
    int fd = -1;  // the signal descriptor; -1 until the signals are held
    guint source = 0;
    int arrived = 0;  // the first end signal read; 0 while none came
    bool watching = false;
    bool endQueued = false;  // the end is on its way (read outside the loop's watch)
    std::function<void()> onEnd;
};

Held& TheHeld() {
    static Held held;
    return held;
}

void ReadArrived() {
    Held& h = TheHeld();
    if (h.fd < 0) return;
    signalfd_siginfo info{};
    while (read(h.fd, &info, sizeof(info)) == static_cast<ssize_t>(sizeof(info)))
        if (h.arrived == 0) h.arrived = static_cast<int>(info.ssi_signo);
}

// From here an end signal does what the system does with it: the GUI thread takes it again.
void LetSignalsThrough() {
    const sigset_t set = EndSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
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

void EndOnArrival() {
    Held& h = TheHeld();
    if (h.arrived == 0) return;
    if (!h.watching) {
        // Nobody watches (the start has not come that far): the system's own end, as if the
        // signal had never been held.
        LetSignalsThrough();
        raise(h.arrived);
        std::_Exit(128 + h.arrived);  // raise ended the process; this is never reached
    }
    // Stop watching first, so a second signal while the program closes ends it the default way.
    std::function<void()> onEnd = std::move(h.onEnd);
    StopWatchingSessionEnd();
    CloseModalDialogs();
    if (onEnd) onEnd();
}

gboolean OnSignalReadable(gint, GIOCondition, gpointer) {
    ReadArrived();
    EndOnArrival();
    return G_SOURCE_CONTINUE;
}

gboolean OnEndQueued(gpointer) {
    TheHeld().endQueued = false;
    EndOnArrival();
    return G_SOURCE_REMOVE;
}

}  // namespace

int EndSignalDescriptor() { return TheHeld().fd; }

namespace {

// The end signal caught while a start had them open; the handler is installed while any does.
volatile sig_atomic_t g_caughtWhileOpen = 0;
std::mutex g_openLock;
int g_openCount = 0;
struct sigaction g_savedActions[2];

void OnEndSignalWhileOpen(int signal) { g_caughtWhileOpen = signal; }

}  // namespace

EndSignalsOpenForChild::EndSignalsOpenForChild() {
    sigset_t current;
    pthread_sigmask(SIG_BLOCK, nullptr, &current);
    sigemptyset(&opened);
    for (const int signal : {SIGTERM, SIGHUP})
        if (sigismember(&current, signal)) sigaddset(&opened, signal);
    if (!sigismember(&opened, SIGTERM) && !sigismember(&opened, SIGHUP)) return;
    {
        std::lock_guard<std::mutex> hold(g_openLock);
        if (g_openCount++ == 0) {
            struct sigaction catcher {};
            catcher.sa_handler = &OnEndSignalWhileOpen;
            catcher.sa_flags = SA_RESTART;
            sigemptyset(&catcher.sa_mask);
            sigaction(SIGTERM, &catcher, &g_savedActions[0]);
            sigaction(SIGHUP, &catcher, &g_savedActions[1]);
        }
    }
    pthread_sigmask(SIG_UNBLOCK, &opened, nullptr);
    open = true;
}

EndSignalsOpenForChild::~EndSignalsOpenForChild() {
    if (!open) return;
    pthread_sigmask(SIG_BLOCK, &opened, nullptr);
    std::lock_guard<std::mutex> hold(g_openLock);
    if (--g_openCount > 0) return;
    sigaction(SIGTERM, &g_savedActions[0], nullptr);
    sigaction(SIGHUP, &g_savedActions[1], nullptr);
    // Sent to the process again, now held everywhere: it waits on the descriptor as any other.
    if (const int caught = g_caughtWhileOpen) {
        g_caughtWhileOpen = 0;
        kill(getpid(), caught);
    }
}

void HoldEndSignals() {
    Held& h = TheHeld();
    if (h.fd >= 0) return;
    const sigset_t set = EndSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    h.fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (h.fd < 0) {
        LetSignalsThrough();  // nothing could read them: the system's way, as without holding
        return;
    }
    // For tests: with the variable set, the loop reads the signals after all other work that is
    // ready (requests of other starts too), the order a busy GUI thread can take.
    const char* last = std::getenv(kEndSignalsLastVariable);
    const int priority = last != nullptr && *last != '\0' ? G_PRIORITY_LOW + 1 : G_PRIORITY_DEFAULT;
    h.source = g_unix_fd_add_full(priority, h.fd, G_IO_IN, &OnSignalReadable, nullptr, nullptr);
}

void EndIfSignalledWhileStarting() {
    ReadArrived();
    if (!TheHeld().watching) EndOnArrival();
}

void WatchSessionEnd(std::function<void()> onEnd) {
    StopWatchingSessionEnd();
    HoldEndSignals();
    Held& h = TheHeld();
    if (h.fd < 0) return;
    const sigset_t set = EndSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    h.onEnd = std::move(onEnd);
    h.watching = true;
}

void StopWatchingSessionEnd() {
    Held& h = TheHeld();
    if (!h.watching) return;
    h.watching = false;
    h.onEnd = nullptr;
    LetSignalsThrough();
}

bool SessionEndSignalled() {
    Held& h = TheHeld();
    const bool before = h.arrived != 0;
    ReadArrived();
    // Read here, the signal no longer wakes the loop: the end is queued for it instead.
    if (!before && h.arrived != 0 && h.watching && !h.endQueued) {
        h.endQueued = true;
        g_idle_add_full(G_PRIORITY_HIGH, &OnEndQueued, nullptr, nullptr);
    }
    return h.arrived != 0;
}

}  // namespace platform
