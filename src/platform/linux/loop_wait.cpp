#include "loop_wait.h"

#include <pthread.h>

#include <chrono>
#include <csignal>

#include <glib.h>

#include "platform/session_end.h"

namespace platform::linux_loop {
namespace {

gboolean TimeIsUp(gpointer) { return G_SOURCE_REMOVE; }

}  // namespace

bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto timeIsUp = [&] { return timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline; };
    // Only wakes the loop when the time is up.
    GSource* timer = nullptr;
    if (timeoutMs >= 0) {
        timer = g_timeout_source_new(static_cast<guint>(timeoutMs));
        g_source_set_callback(timer, &TimeIsUp, nullptr, nullptr);
        g_source_attach(timer, nullptr);
    }
    bool result = done();
    while (!result && !timeIsUp() && !SessionEndSignalled()) {
        g_main_context_iteration(nullptr, TRUE);
        result = done();
    }
    if (timer) {
        g_source_destroy(timer);
        g_source_unref(timer);
    }
    return result;
}

void WakeTheWait() { g_main_context_wakeup(g_main_context_default()); }

GThread* StartThread(const char* name, gpointer (*run)(gpointer), gpointer data) {
    // With the mask of the caller, which blocks no signal of the program's: the end signals are
    // caught on any thread, and what GLib starts from this one begins with nothing blocked.
    return g_thread_try_new(name, run, data, nullptr);
}

}  // namespace platform::linux_loop
