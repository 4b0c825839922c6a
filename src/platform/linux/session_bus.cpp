#include "session_bus.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include <gio/gio.h>

#include "loop_wait.h"
#include "platform/waits.h"

namespace platform::linux_bus {
namespace {

// A bus that has just given no answer is not asked again, for what can do without it, for so long.
constexpr auto kSilentBusRest = std::chrono::seconds(30);

// Held while its address stays in force: GIO keeps the session bus only while somebody holds it.
// Shared by the GUI thread and the workers.
struct Held {
    std::mutex lock;
    GDBusConnection* bus = nullptr;
    std::string address;
};

Held& HeldBus() {
    static Held* held = new Held;  // used by workers that may outlive main
    return *held;
}

bool HoldsUsableBus(const std::string& address) {
    Held& held = HeldBus();
    std::lock_guard<std::mutex> hold(held.lock);
    if (held.bus && (g_dbus_connection_is_closed(held.bus) || held.address != address)) {
        // Another address (a session restarted under the program, a test): GIO makes its next
        // connection anew once nobody holds this one.
        g_object_unref(held.bus);
        held.bus = nullptr;
    }
    return held.bus != nullptr;
}

void Keep(GDBusConnection* bus, const std::string& address) {
    Held& held = HeldBus();
    std::lock_guard<std::mutex> hold(held.lock);
    if (held.bus) g_object_unref(held.bus);
    held.bus = bus;
    held.address = address;
}

// Connects in the calling thread until the cancellable gives up; whether the bus answered or is
// plainly absent.
bool Connect(GCancellable* cancel, const std::string& address) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, cancel, &error);
    // Given up on (this time, or an earlier time that GIO still remembers): no answer.
    const bool ready = bus != nullptr || !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_clear_error(&error);
    if (bus) Keep(bus, address);
    return ready;
}

// The GUI thread's connection on its way, handed to a worker; GUI thread only. A call made while
// one is on its way waits for that one, so no wait stretches another.
struct Connecting {
    std::string address;
    std::chrono::steady_clock::time_point deadline;
    bool done = false;
    bool ready = false;
};
std::weak_ptr<Connecting> g_inflight;

// When the bus at an address last gave no answer; the GUI thread and the workers note it.
std::mutex g_silentLock;
std::optional<std::chrono::steady_clock::time_point> g_silentSince;
std::string g_silentAddress;

}  // namespace

std::string AddressInForce() {
    const gchar* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    return address ? address : "";
}

bool SessionBusReady() {
    const std::string address = AddressInForce();
    if (HoldsUsableBus(address)) return true;
    if (linux_loop::Waiting* wait = linux_loop::CurrentWait()) {
        // Given up on here, the bus is what gave no answer.
        wait->WhenGivenUp(&NoteSilentBus);
        const bool ready = Connect(wait->Cancellable(), address);
        wait->WhenGivenUp({});
        if (!ready) NoteSilentBus();
        return ready;
    }

    std::shared_ptr<Connecting> connecting = g_inflight.lock();
    if (!connecting || connecting->address != address) {
        connecting = std::make_shared<Connecting>();
        connecting->address = address;
        connecting->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSessionBusWaitMs);
        g_inflight = connecting;
        // On the worker, this function connects in that thread.
        AwaitOffTheWindow<bool>(
            "session-bus", [] { return SessionBusReady(); }, kSessionBusWaitMs,
            [connecting](std::optional<bool> ready) {
                connecting->done = true;
                connecting->ready = ready.value_or(false);
            });
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(connecting->deadline - std::chrono::steady_clock::now());
    // The answer or the limit ends it; the margin only guards against a loop that never turns.
    linux_loop::RunLoopUntil([&] { return connecting->done; }, std::max<int>(0, static_cast<int>(left.count())) + 1000);
    return connecting->done && connecting->ready;
}

void NoteSilentBus() {
    std::lock_guard<std::mutex> hold(g_silentLock);
    g_silentSince = std::chrono::steady_clock::now();
    g_silentAddress = AddressInForce();
}

bool BusJustFailedToAnswer() {
    std::lock_guard<std::mutex> hold(g_silentLock);
    if (!g_silentSince) return false;
    if (g_silentAddress == AddressInForce() && std::chrono::steady_clock::now() - *g_silentSince < kSilentBusRest)
        return true;
    g_silentSince.reset();
    return false;
}

}  // namespace platform::linux_bus
