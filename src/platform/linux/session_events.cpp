#include "platform/session_events.h"

#include <unistd.h>

#include <cstdlib>
#include <utility>

#include <gio/gio.h>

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

// The object of this process's session: asked of logind, else built from XDG_SESSION_ID.
std::string OwnSessionPath(GDBusConnection* bus) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, kLogin1, kManagerPath, kManagerInterface, "GetSessionByPID",
                                                  g_variant_new("(u)", static_cast<guint32>(getpid())),
                                                  G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
    if (reply) {
        const gchar* path = nullptr;
        g_variant_get(reply, "(&o)", &path);
        std::string result = path ? path : "";
        g_variant_unref(reply);
        return result;
    }
    g_clear_error(&error);
    const char* id = std::getenv("XDG_SESSION_ID");
    return id && *id ? SessionPathFromId(id) : std::string();
}

class LogindWatch : public platform::SessionEventWatch {
public:
    explicit LogindWatch(std::function<void(const std::string&)> onEvent) : on_event(std::move(onEvent)) {
        GError* error = nullptr;
        bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
        if (!bus) {  // no system bus: no events, nothing to report
            g_clear_error(&error);
            return;
        }
        sleep_id = g_dbus_connection_signal_subscribe(bus, nullptr, kManagerInterface, "PrepareForSleep", kManagerPath,
                                                      nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &LogindWatch::OnSignal, this,
                                                      nullptr);
        const std::string session = OwnSessionPath(bus);
        if (!session.empty()) {
            lock_id =
                g_dbus_connection_signal_subscribe(bus, nullptr, kSessionInterface, nullptr, session.c_str(), nullptr,
                                                   G_DBUS_SIGNAL_FLAGS_NONE, &LogindWatch::OnSignal, this, nullptr);
        }
    }

    ~LogindWatch() override {
        if (!bus) return;
        if (sleep_id) g_dbus_connection_signal_unsubscribe(bus, sleep_id);
        if (lock_id) g_dbus_connection_signal_unsubscribe(bus, lock_id);
        g_object_unref(bus);
    }

private:
    // Runs in the main context the subscription was made in: the toolkit's, on the GUI thread.
    static void OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* signal,
                         GVariant* parameters, gpointer data) {
        auto* self = static_cast<LogindWatch*>(data);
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
        if (event && self->on_event) self->on_event(event);
    }

    std::function<void(const std::string&)> on_event;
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
