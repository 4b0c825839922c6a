// Linux start with the session: an XDG autostart desktop file, "<name>.desktop" in
// $XDG_CONFIG_HOME/autostart (default ~/.config/autostart). The command is the Exec value.
#include "platform/autostart.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <glib.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr char kGroup[] = "Desktop Entry";

// Read anew on every call (GLib's own lookup is cached for the life of the process).
std::string ConfigHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : "";
    }
    return std::string(home) + "/.config";
}

std::string AutostartFolder() { return ConfigHome() + "/autostart"; }
std::string EntryPath(const std::string& name) { return AutostartFolder() + "/" + name + ".desktop"; }

// A value of type string in a desktop file: backslash, line breaks and tabs are escaped, and a
// leading space would be dropped unless written \s.
std::string EscapeValue(const std::string& value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case ' ': out += i == 0 ? "\\s" : " "; break;
            default: out += c;
        }
    }
    return out;
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool ReadAutostartEntry(const std::string& name, std::string* command) {
    GKeyFile* file = g_key_file_new();
    bool present = false;
    if (g_key_file_load_from_file(file, EntryPath(name).c_str(), G_KEY_FILE_NONE, nullptr)) {
        gchar* exec = g_key_file_get_string(file, kGroup, "Exec", nullptr);
        // Hidden=true, or switched off in the desktop's own start-up settings, means off.
        const bool hidden = g_key_file_get_boolean(file, kGroup, "Hidden", nullptr);
        GError* error = nullptr;
        const bool enabled = g_key_file_get_boolean(file, kGroup, "X-GNOME-Autostart-enabled", &error);
        const bool switchedOff = !error && !enabled;
        if (error) g_error_free(error);
        if (exec && !hidden && !switchedOff) {
            present = true;
            if (command) *command = exec;
        }
        g_free(exec);
    }
    g_key_file_free(file);
    return present;
}

uint32_t WriteAutostartEntry(const std::string& name, const std::string& command) {
    const std::string folder = AutostartFolder();
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return static_cast<uint32_t>(errno);

    const std::string content = "[Desktop Entry]\nType=Application\nName=" + EscapeValue(name) +
                                "\nExec=" + EscapeValue(command) + "\n";
    // Written beside the target and renamed over it, so a failure leaves the old file whole.
    const std::string path = EntryPath(name);
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return static_cast<uint32_t>(errno);
    int error = 0;
    if (fchmod(fd, 0644) != 0 || !WriteAll(fd, content) || fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) unlink(temp.c_str());
    return static_cast<uint32_t>(error);
}

uint32_t DeleteAutostartEntry(const std::string& name) {
    if (unlink(EntryPath(name).c_str()) != 0 && errno != ENOENT) return static_cast<uint32_t>(errno);
    return 0;
}

}  // namespace platform
