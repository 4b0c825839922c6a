// Linux has no tray balloons: the text goes out as a desktop notification instead, through the
// notification service on the session bus.
#include "platform/balloon.h"

#include <gio/gio.h>

#include <wx/app.h>
#include <wx/taskbar.h>

#include "platform/error_text.h"

namespace platform {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// The session bus of the address in force now, kept while that address stays (a test, or a
// session restarted under the program, may change it).
GDBusConnection* SessionBus() {
    static GDBusConnection* bus = nullptr;
    static gchar* busAddress = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!address) return nullptr;
    if (bus && (g_dbus_connection_is_closed(bus) || g_strcmp0(address, busAddress) != 0)) {
        g_object_unref(bus);
        bus = nullptr;
    }
    if (!bus) {
        const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        bus = g_dbus_connection_new_for_address_sync(address, flags, nullptr, nullptr, nullptr);
        g_free(busAddress);
        busAddress = bus ? g_strdup(address) : nullptr;
    }
    g_free(address);
    return bus;
}

// What a failed call says: nobody there to show it, no answer in time, or the service said no.
uint32_t FailureCode(const GError* error) {
    if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER)) {
        return kErrorNoNotificationService;
    }
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_TIMED_OUT) ||
        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY) ||
        g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CLOSED)) {
        return kErrorNotificationNoAnswer;
    }
    return kErrorNotificationRefused;
}

}  // namespace

uint32_t ShowTrayBalloon(uint64_t, const std::string& title, const std::string& text, int timeoutMs) {
    GDBusConnection* bus = SessionBus();
    if (!bus) return kErrorNoNotificationService;  // the session has no bus
    const std::string appName = wxTheApp ? wxTheApp->GetAppDisplayName().utf8_string() : std::string("Zendrik");
    GVariantBuilder actions;
    GVariantBuilder hints;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    GVariant* parameters = g_variant_new("(susssasa{sv}i)", appName.c_str(), 0u, "dialog-warning", title.c_str(),
                                         text.c_str(), &actions, &hints, timeoutMs);
    GError* error = nullptr;
    // Shown on the window's thread, which also runs the rules: a service that takes the call and
    // never answers holds it no longer than this.
    GVariant* reply =
        g_dbus_connection_call_sync(bus, kService, kPath, kService, "Notify", parameters, G_VARIANT_TYPE("(u)"),
                                    G_DBUS_CALL_FLAGS_NONE, kNotificationAnswerWaitMs, nullptr, &error);
    if (reply) {
        g_variant_unref(reply);
        return 0;
    }
    const uint32_t code = FailureCode(error);
    g_error_free(error);
    return code;
}

bool NotificationAreaAvailable() { return wxTaskBarIcon::IsAvailable(); }

}  // namespace platform
