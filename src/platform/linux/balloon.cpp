// Linux has no tray balloons: the text goes out as a desktop notification instead, through the
// notification service on the session bus.
// Reaching the bus and the service is left to a worker (platform/waits.h): a bus that takes the
// connection and never speaks would hold the window without end. The answer comes back through
// the window's loop, within kNotificationAnswerWaitMs, and nothing waits for it meanwhile.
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
#include "platform/waits.h"
#include "session_bus.h"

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

// One notification on its way: filled on the window's thread, sent by a worker.
struct Sending {
    std::string appName;
    std::string title;
    std::string text;
    int timeoutMs = 0;
};

uint32_t Send(const Sending& sending) {
    linux_loop::Waiting* wait = linux_loop::CurrentWait();
    GCancellable* cancel = wait ? wait->Cancellable() : nullptr;
    // Given up on before the bus answered, the bus is what gave no answer.
    if (wait) wait->WhenGivenUp(&linux_bus::NoteSilentBus);
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, cancel, nullptr);
    if (!address) return kErrorNoNotificationService;  // the session has no bus
    const BusConnection connection = Buses().Connect(address, cancel);
    g_free(address);
    if (wait) wait->WhenGivenUp({});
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
                                    G_DBUS_CALL_FLAGS_NONE, kNotificationAnswerWaitMs, cancel, &error);
    g_object_unref(bus);
    if (reply) {
        g_variant_unref(reply);
        return 0;
    }
    const uint32_t code = FailureCode(error);
    g_error_free(error);
    return code;
}

// When the notification service at the bus address in force last left a notification unanswered.
// Window's thread only.
struct SilentService {
    std::string address;
    std::chrono::steady_clock::time_point since;
};
std::optional<SilentService> g_silent;

bool ServiceJustFailedToAnswer() {
    if (!g_silent) return false;
    if (g_silent->address == linux_bus::AddressInForce() &&
        std::chrono::steady_clock::now() - g_silent->since < kSilentServiceRest)
        return true;
    g_silent.reset();
    return false;
}

}  // namespace

void ShowTrayBalloon(uint64_t, const std::string& title, const std::string& text, int timeoutMs,
                     std::function<void(uint32_t code)> answered) {
    // The bus or the service has just left one unanswered: this one is not sent at all.
    if (linux_bus::BusJustFailedToAnswer() || ServiceJustFailedToAnswer()) return answered(kErrorNotificationSkipped);
    Sending sending;
    sending.appName = wxTheApp ? wxTheApp->GetAppDisplayName().utf8_string() : std::string("Zendrik");
    sending.title = title;
    sending.text = text;
    sending.timeoutMs = timeoutMs;
    AwaitOffTheWindow<uint32_t>(
        "notification", [sending] { return Send(sending); }, kNotificationAnswerWaitMs,
        [answered = std::move(answered)](std::optional<uint32_t> code) {
            // No answer in time: the worker gives up too.
            const uint32_t result = code.value_or(kErrorNotificationNoAnswer);
            if (result == kErrorNotificationNoAnswer && !linux_bus::BusJustFailedToAnswer())
                g_silent = SilentService{linux_bus::AddressInForce(), std::chrono::steady_clock::now()};
            answered(result);
        });
}

bool NotificationAreaAvailable() { return wxTaskBarIcon::IsAvailable(); }

}  // namespace platform
