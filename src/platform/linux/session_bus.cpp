#include "session_bus.h"

#include <memory>

#include <gio/gio.h>

#include "loop_wait.h"
#include "platform/balloon.h"

namespace platform::linux_bus {
namespace {

// Held for the life of the program: GIO keeps the session bus only while somebody holds it.
GDBusConnection* g_held = nullptr;

struct Asking {
    bool done = false;
    bool ready = false;
};

void OnBus(GObject*, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<std::shared_ptr<Asking>> asking(static_cast<std::shared_ptr<Asking>*>(data));
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_finish(result, &error);
    (*asking)->done = true;
    // A connection given up on (this one, or an earlier one the bus still holds) did not answer.
    (*asking)->ready = bus != nullptr || !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_clear_error(&error);
    if (!bus) return;
    if (g_held) g_object_unref(g_held);
    g_held = bus;
}

}  // namespace

bool SessionBusReady() {
    if (g_held && !g_dbus_connection_is_closed(g_held)) return true;
    auto asking = std::make_shared<Asking>();
    GCancellable* cancel = g_cancellable_new();
    g_bus_get(G_BUS_TYPE_SESSION, cancel, &OnBus, new std::shared_ptr<Asking>(asking));
    // As long as a notification waits for the bus.
    const bool answered = linux_loop::RunLoopUntil([&] { return asking->done; }, kNotificationAnswerWaitMs);
    g_cancellable_cancel(cancel);
    g_object_unref(cancel);
    return answered && asking->ready;
}

}  // namespace platform::linux_bus
