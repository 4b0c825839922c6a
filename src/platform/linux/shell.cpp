// Linux shell launch: programs are spawned directly with an argument vector (the arguments are
// split the way a shell would split them, but no shell runs); everything else goes to its
// default application through GIO, once the session bus is known to answer (see session_bus.h).
// There is no elevation.
#include "platform/shell.h"

#include <cerrno>
#include <string>
#include <vector>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error_text.h"
#include "session_bus.h"
#include "tools.h"

namespace platform {
namespace {

uint32_t GioErrorCode(const GError* error) {
    if (error->domain == G_IO_ERROR) {
        if (error->code == G_IO_ERROR_NOT_FOUND) return ENOENT;
        if (error->code == G_IO_ERROR_PERMISSION_DENIED) return EACCES;
    }
    return kErrorNoAssociatedApp;
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EndsWith(const std::string& text, const char* suffix) {
    const std::string s(suffix);
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

uint32_t SpawnProgram(const ShellRequest& request) {
    // Absolute before the child changes folder, so a relative target still means what it meant here.
    gchar* program = g_canonicalize_filename(request.file.c_str(), nullptr);
    std::vector<gchar*> argv{program};
    gchar** extra = nullptr;
    if (request.parameters) {
        GError* error = nullptr;
        if (!g_shell_parse_argv(request.parameters->c_str(), nullptr, &extra, &error)) {
            const bool blank = g_error_matches(error, G_SHELL_ERROR, G_SHELL_ERROR_EMPTY_STRING);
            g_error_free(error);
            if (!blank) {
                g_free(program);
                return kErrorBadArguments;
            }
        }
    }
    for (gchar** p = extra; p && *p; ++p) argv.push_back(*p);
    argv.push_back(nullptr);

    // A working folder that does not exist is left out rather than failing the start.
    const char* directory = request.directory && IsDirectory(*request.directory) ? request.directory->c_str() : nullptr;
    GError* error = nullptr;
    // Without DO_NOT_REAP_CHILD GLib detaches the program, so no zombie is left behind.
    const gboolean ok =
        g_spawn_async(directory, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error);
    g_strfreev(extra);
    g_free(program);
    if (ok) return 0;
    const uint32_t code = linux_tools::SpawnErrorCode(error);
    g_error_free(error);
    return code;
}

uint32_t LaunchDesktopEntry(GDesktopAppInfo* info) {
    if (!linux_bus::SessionBusReady()) {
        g_object_unref(info);
        return kErrorDesktopNoAnswer;
    }
    GError* error = nullptr;
    const gboolean ok = g_app_info_launch(G_APP_INFO(info), nullptr, nullptr, &error);
    g_object_unref(info);
    if (ok) return 0;
    const uint32_t code = GioErrorCode(error);
    g_error_free(error);
    return code;
}

uint32_t OpenWithDefaultApp(const std::string& path) {
    if (!linux_bus::SessionBusReady()) return kErrorDesktopNoAnswer;
    GFile* file = g_file_new_for_path(path.c_str());
    gchar* uri = g_file_get_uri(file);
    GError* error = nullptr;
    const gboolean ok = g_app_info_launch_default_for_uri(uri, nullptr, &error);
    g_free(uri);
    g_object_unref(file);
    if (ok) return 0;
    const uint32_t code = GioErrorCode(error);
    g_error_free(error);
    // The message names what the user tried to open.
    return code == kErrorNoAssociatedApp && IsDirectory(path) ? kErrorNoAssociatedAppForFolder : code;
}

// "scheme:" as web addresses and other URIs begin; a lone drive letter is no scheme.
bool HasUriScheme(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon < 2 || !g_ascii_isalpha(text[0])) return false;
    for (size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!g_ascii_isalnum(c) && c != '+' && c != '.' && c != '-') return false;
    }
    return true;
}

}  // namespace

uint32_t ShellLaunch(const ShellRequest& request) {
    if (request.verb == "runas") return kErrorRunAsUnsupported;
    struct stat st {};
    if (stat(request.file.c_str(), &st) != 0) return static_cast<uint32_t>(errno);
    if (S_ISREG(st.st_mode)) {
        // A desktop entry is this system's shortcut: start what it describes (even when it is
        // marked executable, as trusted ones on a desktop are).
        if (EndsWith(request.file, ".desktop")) {
            if (GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(request.file.c_str())) {
                return LaunchDesktopEntry(info);
            }
        }
        if (access(request.file.c_str(), X_OK) == 0) return SpawnProgram(request);
    }
    return OpenWithDefaultApp(request.file);
}

}  // namespace platform

namespace platform {

// The target reaches its handler only as a URI (a path becomes a file URI), never as an option
// or a shell word: a text that begins with "-" is refused outright.
uint32_t ShellOpen(const std::string& target) {
    if (target.empty() || target[0] == '-') return EINVAL;
    std::string uri;
    if (HasUriScheme(target)) {
        uri = target;
    } else {
        if (!g_file_test(target.c_str(), G_FILE_TEST_EXISTS)) return ENOENT;
        GFile* file = g_file_new_for_path(target.c_str());
        gchar* text = g_file_get_uri(file);
        uri = text;
        g_free(text);
        g_object_unref(file);
    }
    if (!linux_bus::SessionBusReady()) return kErrorDesktopNoAnswer;
    GError* error = nullptr;
    const gboolean ok = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    if (ok) return 0;
    const uint32_t code = GioErrorCode(error);
    g_error_free(error);
    return code;
}

}  // namespace platform
