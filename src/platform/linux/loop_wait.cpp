#include "loop_wait.h"

#include <chrono>

#include <glib.h>

#include "platform/session_end.h"

namespace platform::linux_loop {
namespace {

gboolean TimeIsUp(gpointer) { return G_SOURCE_REMOVE; }

}  // namespace

bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Only wakes the loop when the time is up.
    GSource* timer = g_timeout_source_new(static_cast<guint>(timeoutMs));
    g_source_set_callback(timer, &TimeIsUp, nullptr, nullptr);
    g_source_attach(timer, nullptr);
    bool result = done();
    while (!result && std::chrono::steady_clock::now() < deadline && !SessionEndSignalled()) {
        g_main_context_iteration(nullptr, TRUE);
        result = done();
    }
    g_source_destroy(timer);
    g_source_unref(timer);
    return result;
}

void WakeTheWait() { g_main_context_wakeup(g_main_context_default()); }

}  // namespace platform::linux_loop
