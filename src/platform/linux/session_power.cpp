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

uint32_t LockSession() {
    if (InTestMode()) return kErrorRefusedInTestMode;
    return linux_tools::RunNamed("loginctl", {"lock-session"}, kErrorLoginctlMissing);
}

uint32_t TurnMonitorsOff() {
    if (InTestMode()) return kErrorRefusedInTestMode;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return kErrorNotSupported;
    int event = 0, error = 0;
    bool done = false;
    if (DPMSQueryExtension(display, &event, &error) && DPMSCapable(display)) {
        done = DPMSEnable(display) && DPMSForceLevel(display, DPMSModeOff);
        XFlush(display);
    }
    XCloseDisplay(display);
    return done ? 0 : kErrorNotSupported;
}

uint32_t SuspendMachine(bool hibernate) {
    if (InTestMode()) return kErrorRefusedInTestMode;
    return linux_tools::RunNamed("systemctl", {hibernate ? "hibernate" : "suspend"}, kErrorSystemctlMissing);
}

uint32_t EmptyRecycleBin() {
    const fs::path trash = TrashFolder();
    // Tests may empty a Trash of their own, named by XDG_DATA_HOME in the temporary folder; never
    // the user's.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (InTestMode() && !(data && *data && InTemporaryFolder(trash))) return kErrorRefusedInTestMode;
    if (trash.empty()) return kRecycleBinFailed;
    bool ok = ClearFolder(trash / "files") && ClearFolder(trash / "info");
    std::error_code ec;
    fs::remove(trash / "directorysizes", ec);
    if (ec) ok = false;
    return ok ? 0 : kRecycleBinFailed;
}

// polkit decides who may power off; there is nothing to ask for beforehand.
uint32_t AcquireShutdownPrivilege() { return 0; }

uint32_t EndSession(SessionEnd mode) {
    if (InTestMode()) return kErrorRefusedInTestMode;
    switch (mode) {
        case SessionEnd::Shutdown: return linux_tools::RunNamed("systemctl", {"poweroff"}, kErrorSystemctlMissing);
        case SessionEnd::Restart: return linux_tools::RunNamed("systemctl", {"reboot"}, kErrorSystemctlMissing);
        case SessionEnd::Logoff: break;
    }
    const char* session = std::getenv("XDG_SESSION_ID");
    if (!session || !*session) return kErrorLogoffUnsupported;
    return linux_tools::RunNamed("loginctl", {"terminate-session", session}, kErrorLoginctlMissing);
}

}  // namespace platform
