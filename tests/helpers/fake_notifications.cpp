// Started by tests as the desktop's notification service on the session bus of
// DBUS_SESSION_BUS_ADDRESS: "fake_notifications MODE READY_FILE [CALLS_FILE]" takes the service's
// name, creates READY_FILE once it holds it, and answers every Notify call as MODE says: "answer"
// with an id, "refuse" with an error, "hang" never; its other calls are answered as a real service
// does. Each Notify call adds a line with its text to CALLS_FILE. It runs until it is killed.
#ifdef _WIN32
int main() { return 2; }
#else
#include <gio/gio.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* kInterface =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
    "<arg type='u' direction='out'/></method>"
    "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
    "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
    "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "</interface></node>";

std::string mode;
std::string readyFile;
std::string callsFile;

void NoteCall(GVariant* parameters) {
    if (callsFile.empty()) return;
    const gchar* text = nullptr;
    g_variant_get_child(parameters, 4, "&s", &text);
    if (FILE* calls = std::fopen(callsFile.c_str(), "a")) {
        std::fprintf(calls, "%s\n", text);
        std::fclose(calls);
    }
}

void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
            GDBusMethodInvocation* invocation, gpointer) {
    // The service describes itself as any does; only showing a notification goes as the mode says.
    if (g_strcmp0(method, "GetCapabilities") == 0) {
        const gchar* const capabilities[] = {"body", nullptr};
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
        return;
    }
    if (g_strcmp0(method, "GetServerInformation") == 0) {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "fake", "tests", "1", "1.2"));
        return;
    }
    if (g_strcmp0(method, "Notify") != 0) {
        g_dbus_method_invocation_return_value(invocation, nullptr);
        return;
    }
    NoteCall(parameters);
    if (mode == "refuse") {
        g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.AccessDenied",
                                                   "notifications are turned off");
    } else if (mode == "answer") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 1u));
    } else {
        g_object_ref(invocation);  // "hang": kept, never answered
    }
}

void OnNameAcquired(GDBusConnection*, const gchar*, gpointer) {
    if (FILE* ready = std::fopen(readyFile.c_str(), "w")) std::fclose(ready);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) return 2;
    mode = argv[1];
    readyFile = argv[2];
    if (argc == 4) callsFile = argv[3];
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) return 1;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    static const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};
    if (!g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0], &vtable, nullptr,
                                           nullptr, nullptr)) {
        return 1;
    }
    g_bus_own_name_on_connection(bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE, OnNameAcquired,
                                 nullptr, nullptr, nullptr);
    g_main_loop_run(g_main_loop_new(nullptr, false));
    return 0;
}
#endif
