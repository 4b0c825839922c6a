// Linux session and power: logind (loginctl) for locking and signing out, systemctl for sleep
// and power, DPMS for the monitors, the freedesktop Trash for the recycle bin. Every call is
// refused while the test mode is on (see session_power.h).
#include "platform/session_power.h"

#include <filesystem>
#include <system_error>

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <glib.h>

#include "tools.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

SystemRefusal FromRun(const linux_tools::ToolRun& run) {
    if (run.ok) return std::nullopt;
    return run.detail;
}

fs::path TrashFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "Trash";
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return fs::path(home) / ".local" / "share" / "Trash";
}

// True when the path lies inside the system's temporary folder (after resolving links).
bool InTemporaryFolder(const fs::path& path) {
    std::error_code ec;
    const fs::path temp = fs::weakly_canonical(g_get_tmp_dir(), ec);
    if (ec) return false;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) return false;
    auto t = temp.begin();
    auto p = resolved.begin();
    for (; t != temp.end(); ++t, ++p) {
        if (p == resolved.end() || *t != *p) return false;
    }
    return p != resolved.end();
}

// Removes every entry in the folder (a link is removed, never followed); a missing folder is
// already empty.
bool ClearFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(folder, ec))) return true;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code removed;
        fs::remove_all(it->path(), removed);
        if (removed) return false;
    }
    return !ec;
}

}  // namespace

SystemRefusal LockSession() {
    if (InTestMode()) return std::string(kRefusedInTestMode);
    return FromRun(linux_tools::RunNamed("loginctl", {"lock-session"}));
}

SystemRefusal TurnMonitorsOff() {
    if (InTestMode()) return std::string(kRefusedInTestMode);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::string("此系统不支持。");
    int event = 0, error = 0;
    bool done = false;
    if (DPMSQueryExtension(display, &event, &error) && DPMSCapable(display)) {
        done = DPMSEnable(display) && DPMSForceLevel(display, DPMSModeOff);
        XFlush(display);
    }
    XCloseDisplay(display);
    if (!done) return std::string("此系统不支持。");
    return std::nullopt;
}

SystemRefusal SuspendMachine(bool hibernate) {
    if (InTestMode()) return std::string(kRefusedInTestMode);
    return FromRun(linux_tools::RunNamed("systemctl", {hibernate ? "hibernate" : "suspend"}));
}

RecycleBinResult EmptyRecycleBin() {
    RecycleBinResult result;
    const fs::path trash = TrashFolder();
    // Tests may empty a Trash of their own in the temporary folder, never the user's.
    if (InTestMode() && !InTemporaryFolder(trash)) {
        result.refusal = kRefusedInTestMode;
        return result;
    }
    if (trash.empty()) {
        result.hresult = kRecycleBinFailed;
        return result;
    }
    bool ok = ClearFolder(trash / "files") && ClearFolder(trash / "info");
    std::error_code ec;
    fs::remove(trash / "directorysizes", ec);
    if (ec) ok = false;
    if (!ok) result.hresult = kRecycleBinFailed;
    return result;
}

// polkit decides who may power off; there is nothing to ask for beforehand.
SystemRefusal AcquireShutdownPrivilege() { return std::nullopt; }

SystemRefusal EndSession(SessionEnd mode) {
    if (InTestMode()) return std::string(kRefusedInTestMode);
    switch (mode) {
        case SessionEnd::Shutdown: return FromRun(linux_tools::RunNamed("systemctl", {"poweroff"}));
        case SessionEnd::Restart: return FromRun(linux_tools::RunNamed("systemctl", {"reboot"}));
        case SessionEnd::Logoff: break;
    }
    const char* session = std::getenv("XDG_SESSION_ID");
    if (!session || !*session) return std::string("此系统不支持注销。");
    return FromRun(linux_tools::RunNamed("loginctl", {"terminate-session", session}));
}

}  // namespace platform
