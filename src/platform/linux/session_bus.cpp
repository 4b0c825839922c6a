#include "session_bus.h"

#include <memory>
#include <mutex>
#include <utility>

#include <gio/gio.h>

#include "loop_wait.h"
#include "platform/balloon.h"

namespace platform::linux_bus {
namespace {

// Held for the life of the program: GIO keeps the session bus only while somebody holds it.
GDBusConnection* g_held = nullptr;

// One connection on its way: made by a thread of its own, which may still run after the GUI
// thread stopped waiting for it.
struct Connecting {
    GCancellable* cancel = g_cancellable_new();
    std::mutex lock;
    bool done = false;
    bool ready = false;
    GDBusConnection* bus = nullptr;

    ~Connecting() {
        g_object_unref(cancel);
        if (bus) g_object_unref(bus);
    }
};

gpointer Connect(gpointer data) {
    const std::unique_ptr<std::shared_ptr<Connecting>> held(static_cast<std::shared_ptr<Connecting>*>(data));
    Connecting& connecting = **held;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, connecting.cancel, &error);
    {
        std::lock_guard<std::mutex> hold(connecting.lock);
        connecting.done = true;
        // Given up on (this time, or an earlier time that GIO still remembers): no answer.
        connecting.ready = bus != nullptr || !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        connecting.bus = bus;
    }
    g_clear_error(&error);
    linux_loop::WakeTheWait();
    return nullptr;
}

}  // namespace

bool SessionBusReady() {
    if (g_held && !g_dbus_connection_is_closed(g_held)) return true;
    auto connecting = std::make_shared<Connecting>();
    auto* held = new std::shared_ptr<Connecting>(connecting);
    GThread* thread = linux_loop::StartThread("session-bus", &Connect, held);
    if (!thread) {
        delete held;
        return true;  // GIO is left to try itself
    }
    g_thread_unref(thread);
    const auto done = [&] {
        std::lock_guard<std::mutex> hold(connecting->lock);
        return connecting->done;
    };
    // As long as a notification waits for the bus.
    linux_loop::RunLoopUntil(done, kNotificationAnswerWaitMs);
    g_cancellable_cancel(connecting->cancel);
    std::lock_guard<std::mutex> hold(connecting->lock);
    if (!connecting->done) return false;
    if (connecting->bus) {
        if (g_held) g_object_unref(g_held);
        g_held = std::exchange(connecting->bus, nullptr);
    }
    return connecting->ready;
}

}  // namespace platform::linux_bus
