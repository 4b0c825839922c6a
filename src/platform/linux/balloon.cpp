// Linux has no tray balloons: the text goes out as a desktop notification instead, through the
// notification service on the session bus.
// Reaching the bus and the service is left to a thread of its own: a bus that takes the
// connection and never speaks would hold the window without end. The window's thread waits for
// the answer with its own loop running, so the window goes on answering while a notification is
// on its way, and no longer than kNotificationAnswerWaitMs.
#include "platform/balloon.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <gio/gio.h>

#include <wx/app.h>
#include <wx/taskbar.h>

#include "loop_wait.h"
#include "platform/error_text.h"

namespace platform {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
// A service that has just left a notification unanswered is not asked again for so long: the
// failure notice that follows a failed notification would only wait on it once more.
constexpr auto kSilentServiceRest = std::chrono::seconds(30);

// What a failed call says: nobody there to show it, no answer in time, or the service said no.
uint32_t FailureCode(const GError* error) {
    if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER)) {
        return kErrorNoNotificationService;
    }
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
        g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMED_OUT) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY) ||
        g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CLOSED)) {
        return kErrorNotificationNoAnswer;
    }
    return kErrorNotificationRefused;
}

// A connection to the bus (a new reference), or why there is none.
struct BusConnection {
    GDBusConnection* bus = nullptr;
    uint32_t failure = 0;
};

// The session bus of an address, kept while that address stays in force (a test, or a session
// restarted under the program, may change it). Shared by the sending threads.
class BusCache {
public:
    BusConnection Connect(const gchar* address, GCancellable* cancel) {
        {
            std::lock_guard<std::mutex> hold(lock);
            if (bus && (g_dbus_connection_is_closed(bus) || g_strcmp0(address, busAddress) != 0)) Forget();
            if (bus) return {G_DBUS_CONNECTION(g_object_ref(bus))};
        }
        // Made without the lock: a connection that hangs until it is cancelled holds up no other.
        const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        GError* error = nullptr;
        GDBusConnection* made = g_dbus_connection_new_for_address_sync(address, flags, nullptr, cancel, &error);
        if (!made) {
            // A bus that took the connection and did not answer in time; else nobody listens there.
            const bool unanswered = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
            g_error_free(error);
            return {nullptr, unanswered ? kErrorNotificationNoAnswer : kErrorNoNotificationService};
        }
        std::lock_guard<std::mutex> hold(lock);
        if (!bus) {
            bus = G_DBUS_CONNECTION(g_object_ref(made));
            busAddress = g_strdup(address);
        }
        return {made};
    }

private:
    void Forget() {
        g_object_unref(bus);
        bus = nullptr;
        g_free(busAddress);
        busAddress = nullptr;
    }

    std::mutex lock;
    GDBusConnection* bus = nullptr;
    gchar* busAddress = nullptr;
};

BusCache& Buses() {
    static BusCache* buses = new BusCache;  // used by sending threads that may outlive main
    return *buses;
}

// One notification on its way: filled on the window's thread, sent by a thread of its own, which
// may still run after the window's thread stopped waiting for it.
struct Sending {
    std::string appName;
    std::string title;
    std::string text;
    int timeoutMs = 0;
    GCancellable* cancel = g_cancellable_new();
    std::mutex lock;
    bool done = false;
    uint32_t code = 0;

    ~Sending() { g_object_unref(cancel); }
};

uint32_t Send(Sending& sending) {
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, sending.cancel, nullptr);
    if (!address) return kErrorNoNotificationService;  // the session has no bus
    const BusConnection connection = Buses().Connect(address, sending.cancel);
    g_free(address);
    GDBusConnection* bus = connection.bus;
    if (!bus) return connection.failure;
    GVariantBuilder actions;
    GVariantBuilder hints;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    GVariant* parameters =
        g_variant_new("(susssasa{sv}i)", sending.appName.c_str(), 0u, "dialog-warning", sending.title.c_str(),
                      sending.text.c_str(), &actions, &hints, sending.timeoutMs);
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_sync(bus, kService, kPath, kService, "Notify", parameters, G_VARIANT_TYPE("(u)"),
                                    G_DBUS_CALL_FLAGS_NONE, kNotificationAnswerWaitMs, sending.cancel, &error);
    g_object_unref(bus);
    if (reply) {
        g_variant_unref(reply);
        return 0;
    }
    const uint32_t code = FailureCode(error);
    g_error_free(error);
    return code;
}

// The session bus's address as this process sees it, and when its notification service last
// left a notification unanswered. Window's thread only.
struct SilentService {
    std::string address;
    std::chrono::steady_clock::time_point since;
};
std::optional<SilentService> g_silent;

std::string AddressInForce() {
    const gchar* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
    return address ? address : "";
}

bool ServiceJustFailedToAnswer() {
    if (!g_silent) return false;
    if (g_silent->address == AddressInForce() &&
        std::chrono::steady_clock::now() - g_silent->since < kSilentServiceRest)
        return true;
    g_silent.reset();
    return false;
}

gpointer SendOnItsThread(gpointer data) {
    const std::unique_ptr<std::shared_ptr<Sending>> held(static_cast<std::shared_ptr<Sending>*>(data));
    Sending& sending = **held;
    const uint32_t code = Send(sending);
    {
        std::lock_guard<std::mutex> hold(sending.lock);
        sending.done = true;
        sending.code = code;
    }
    linux_loop::WakeTheWait();
    return nullptr;
}

}  // namespace

uint32_t ShowTrayBalloon(uint64_t, const std::string& title, const std::string& text, int timeoutMs) {
    if (ServiceJustFailedToAnswer()) return kErrorNotificationNoAnswer;
    auto sending = std::make_shared<Sending>();
    sending->appName = wxTheApp ? wxTheApp->GetAppDisplayName().utf8_string() : std::string("Zendrik");
    sending->title = title;
    sending->text = text;
    sending->timeoutMs = timeoutMs;
    // The thread holds its own reference: it may finish after this call has given up on it.
    auto* held = new std::shared_ptr<Sending>(sending);
    GThread* thread = linux_loop::StartThread("notification", &SendOnItsThread, held);
    if (!thread) {
        delete held;
        return kErrorNoThread;
    }
    g_thread_unref(thread);
    const auto answered = [&] {
        std::lock_guard<std::mutex> hold(sending->lock);
        return sending->done;
    };
    // The end signal or the time up: no answer, and the sending thread gives up too.
    const uint32_t code =
        linux_loop::RunLoopUntil(answered, kNotificationAnswerWaitMs) ? sending->code : kErrorNotificationNoAnswer;
    g_cancellable_cancel(sending->cancel);
    if (code == kErrorNotificationNoAnswer)
        g_silent = SilentService{AddressInForce(), std::chrono::steady_clock::now()};
    return code;
}

bool NotificationAreaAvailable() { return wxTaskBarIcon::IsAvailable(); }

}  // namespace platform
