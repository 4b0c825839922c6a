#include "platform/session_events.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include <gio/gio.h>

#include "platform/waits.h"

namespace {

constexpr const char* kLogin1 = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManagerInterface = "org.freedesktop.login1.Manager";
constexpr const char* kSessionInterface = "org.freedesktop.login1.Session";

// logind's object path of a session id: characters other than letters and digits as _xx.
std::string SessionPathFromId(const std::string& id) {
    std::string path = "/org/freedesktop/login1/session/";
    static const char* hex = "0123456789abcdef";
    for (unsigned char c : id) {
        if (g_ascii_isalnum(c)) {
            path += static_cast<char>(c);
        } else {
            path += '_';
            path += hex[c >> 4];
            path += hex[c & 15];
        }
    }
    return path;
}

// The object of this process's session from logind's answer, else built from XDG_SESSION_ID.
std::string OwnSessionPath(GVariant* reply) {
    if (reply) {
        const gchar* path = nullptr;
        g_variant_get(reply, "(&o)", &path);
        if (path && *path) return path;
    }
    const char* id = std::getenv("XDG_SESSION_ID");
    return id && *id ? SessionPathFromId(id) : std::string();
}

// Nothing here waits on the bus: the connection and logind's answer come to the GUI thread's loop
// when they come (a bus that never answers only leaves the events out), and an answer that comes
// after the watch has gone finds it gone.
class LogindWatch : public platform::SessionEventWatch {
public:
    explicit LogindWatch(std::function<void(const std::string&)> onEvent)
        : on_event(std::move(onEvent)), self(std::make_shared<LogindWatch*>(this)) {
        // The connection waits on a worker; the watch, once gone, cancels it and drops what comes.
        GCancellable* connecting = G_CANCELLABLE(g_object_ref(cancel));
        const Alive watch = self;
        platform::AwaitOffTheWindow<GDBusConnection*>(
            "system-bus",
            [connecting] {
                GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, connecting, nullptr);
                g_object_unref(connecting);
                return bus;
            },
            platform::kNoWaitLimit,
            [watch](std::optional<GDBusConnection*> bus) {
                if (bus && *bus) OnBus(*watch, *bus);
            });
    }

    ~LogindWatch() override {
        *self = nullptr;
        g_cancellable_cancel(cancel);
        g_object_unref(cancel);
        if (!bus) return;
        if (sleep_id) g_dbus_connection_signal_unsubscribe(bus, sleep_id);
        if (lock_id) g_dbus_connection_signal_unsubscribe(bus, lock_id);
        g_object_unref(bus);
    }

private:
    using Alive = std::shared_ptr<LogindWatch*>;

    // What an answer carries back: the watch while it lives, else null.
    gpointer Link() const { return new Alive(self); }
    static LogindWatch* Follow(gpointer link) {
        const std::unique_ptr<Alive> held(static_cast<Alive*>(link));
        return **held;
    }

    // The system bus arrived (on the GUI thread): taken by the watch while it lives.
    static void OnBus(LogindWatch* watch, GDBusConnection* bus) {
        if (!watch) {
            g_object_unref(bus);
            return;
        }
        watch->bus = bus;
        watch->sleep_id = g_dbus_connection_signal_subscribe(bus, nullptr, kManagerInterface, "PrepareForSleep",
                                                             kManagerPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                             &LogindWatch::OnSignal, watch, nullptr);
        g_dbus_connection_call(bus, kLogin1, kManagerPath, kManagerInterface, "GetSessionByPID",
                               g_variant_new("(u)", static_cast<guint32>(getpid())), G_VARIANT_TYPE("(o)"),
                               G_DBUS_CALL_FLAGS_NONE, 2000, watch->cancel, &LogindWatch::OnSession, watch->Link());
    }

    static void OnSession(GObject* bus, GAsyncResult* result, gpointer link) {
        LogindWatch* watch = Follow(link);
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr);
        const std::string session = watch ? OwnSessionPath(reply) : std::string();
        if (reply) g_variant_unref(reply);
        if (session.empty()) return;
        watch->lock_id = g_dbus_connection_signal_subscribe(watch->bus, nullptr, kSessionInterface, nullptr,
                                                            session.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                            &LogindWatch::OnSignal, watch, nullptr);
    }

    // Runs in the main context the subscription was made in: the toolkit's, on the GUI thread.
    static void OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                         GVariant* parameters, gpointer data) {
        auto* watch = static_cast<LogindWatch*>(data);
        const std::string name = signal ? signal : "";
        const char* event = nullptr;
        if (name == "PrepareForSleep" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) {
            gboolean sleeping = FALSE;
            g_variant_get(parameters, "(b)", &sleeping);
            event = sleeping ? "suspend" : "resume";
        } else if (name == "Lock") {
            event = "lock";
        } else if (name == "Unlock") {
            event = "unlock";
        }
        if (event && watch->on_event) watch->on_event(event);
    }

    std::function<void(const std::string&)> on_event;
    Alive self;
    GCancellable* cancel = g_cancellable_new();
    GDBusConnection* bus = nullptr;
    guint sleep_id = 0;
    guint lock_id = 0;
};

}  // namespace

namespace platform {

std::unique_ptr<SessionEventWatch> WatchSessionEvents(wxWindow*, std::function<void(const std::string& name)> onEvent) {
    return std::make_unique<LogindWatch>(std::move(onEvent));
}

}  // namespace platform
