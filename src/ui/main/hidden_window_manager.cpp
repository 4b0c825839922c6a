/*
 * Keeps a map from window handle to the tray icon that stands for the hidden window. HideWindow
 * adds an entry, and a click or menu choice on the icon goes through QueueRestore to
 * RestoreWindow, which shows the window and drops the entry. Erasing an entry is what removes its
 * icon, through the deleter. Every change to the map has to be followed by UpdateCheck, which
 * keeps the timer running exactly while entries exist.
 */
#include "ui/main/hidden_window_manager.h"

#include <vector>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/taskbar.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "core/wx_text.h"
#include "platform/other_windows.h"
#include "ui/kit/icons.h"

namespace {

constexpr int kRestoreMenuId = 7099;
constexpr int kCheckIntervalMs = 2000;
constexpr int kIconSize = 16;


// Splits interleaved RGBA bytes into the separate colour and alpha arrays of wxImage. A 16 by 16
// image must bring 256 * 4 = 1024 bytes; any other length, or a size that is not positive, gives
// an invalid icon, which callers test with IsOk.
wxIcon IconFromImage(const platform::WindowIconImage& image) {
    const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != pixels * 4) return wxIcon();
    wxImage picture(image.width, image.height, false);
    picture.InitAlpha();
    unsigned char* rgb = picture.GetData();
    unsigned char* alpha = picture.GetAlpha();
    // For pixel 2, bytes 8 to 10 go to rgb 6 to 8 and byte 11 to alpha 2. The image was created
    // uncleared, so this loop has to fill every pixel.
    for (size_t i = 0; i < pixels; ++i) {
        rgb[i * 3 + 0] = image.rgba[i * 4 + 0];
        rgb[i * 3 + 1] = image.rgba[i * 4 + 1];
        rgb[i * 3 + 2] = image.rgba[i * 4 + 2];
        alpha[i] = image.rgba[i * 4 + 3];
    }
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(picture));
    return icon;
}

}  // namespace

// The tray icon of one hidden window. It holds the handle rather than the map entry, so a restore
// that runs later looks the window up afresh and does nothing if it is already forgotten.
class HiddenWindowTrayIcon : public wxTaskBarIcon {
public:
    HiddenWindowTrayIcon(HiddenWindowManager* manager, uint64_t hwnd, const wxString& title, const wxIcon& icon)
        : manager(manager), hwnd(hwnd), tooltip(title + U("\n点击恢复窗口")) {
        SetIcon(icon.IsOk() ? icon : GetAppIcon(kIconSize), tooltip);
        Bind(wxEVT_TASKBAR_LEFT_DOWN, &HiddenWindowTrayIcon::OnLeftDown, this);
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { this->manager->QueueRestore(this->hwnd); }, kRestoreMenuId);
    }

    const wxString& Tooltip() const { return tooltip; }

protected:
    // The toolkit deletes the returned menu after use, so a new one is made each time.
    wxMenu* CreatePopupMenu() override {
        auto* menu = new wxMenu;
        menu->Append(kRestoreMenuId, U("恢复窗口"), wxString());
        return menu;
    }

private:
    void OnLeftDown(wxTaskBarIconEvent&) { manager->QueueRestore(hwnd); }

    HiddenWindowManager* manager;
    uint64_t hwnd;
    wxString tooltip;
};

void HiddenWindowTrayIconDeleter::operator()(HiddenWindowTrayIcon* icon) const {
    icon->RemoveIcon();
    icon->Destroy();
}

HiddenWindowManager::HiddenWindowManager(wxWindow* owner) : owner(owner), timer(this) {
    Bind(wxEVT_TIMER, &HiddenWindowManager::OnTimer, this);
}

// Shows every window still hidden, since their tray icons go away with the manager and would leave
// no way back to them.
HiddenWindowManager::~HiddenWindowManager() {
    timer.Stop();
    RestoreAll();
}

// Hiding a window that is already hidden succeeds without change. The entry and its icon are made
// only once the hide request went through, so a failure leaves nothing behind.
Status HiddenWindowManager::HideWindow(uint64_t hwnd) {
    if (const auto it = windows.find(hwnd); it != windows.end()) {
        // Already hidden by us: no second icon. A window shown meanwhile starts afresh.
        if (platform::WindowExists(hwnd) && !platform::WindowIsVisible(hwnd)) return {};
        windows.erase(it);
        UpdateCheck();
    }
    if (hwnd == 0 || !platform::WindowExists(hwnd)) return Status::Error("所选窗口不存在或已关闭。");
    if (!platform::WindowIsVisible(hwnd)) return Status::Error("所选窗口当前不可见。");

    wxString title = WindowTitle(hwnd);
    if (title.empty()) title = U("隐藏的窗口");
    // Read before the window is hidden, because the restore needs the state it had while visible.
    const bool wasMaximized = platform::WindowIsMaximized(hwnd);
    if (!platform::HideWindowAsync(hwnd)) return Status::Error("隐藏窗口失败。");

    HiddenWindowEntry entry;
    entry.hwnd = hwnd;
    entry.wasMaximized = wasMaximized;
    entry.icon.reset(new HiddenWindowTrayIcon(this, hwnd, title, WindowIcon(hwnd)));
    windows.emplace(hwnd, std::move(entry));
    UpdateCheck();
    return {};
}

void HiddenWindowManager::QueueRestore(uint64_t hwnd) {
    if (!owner) {
        RestoreWindow(hwnd);
        return;
    }
    // The icon whose event asked for this is destroyed by the restore, so it runs only after that
    // event has been handled.
    wxWeakRef<HiddenWindowManager> self(this);
    // The weak reference becomes null if the manager is destroyed before the queued call runs.
    owner->CallAfter([self, hwnd] {
        if (self) self->RestoreWindow(hwnd);
    });
}

void HiddenWindowManager::RestoreWindow(uint64_t hwnd) {
    const auto it = windows.find(hwnd);
    if (it == windows.end()) return;
    if (platform::WindowExists(hwnd)) {
        // Minimized is tested first, so a window that is minimized now gets Restore even if it was
        // maximized when hidden. For a window that no longer exists only the entry is dropped.
        const platform::WindowShowMode mode = platform::WindowIsMinimized(hwnd) ? platform::WindowShowMode::Restore
                                              : it->second.wasMaximized ? platform::WindowShowMode::Maximized
                                                                        : platform::WindowShowMode::Normal;
        platform::ShowAndActivateWindow(hwnd, mode);
    }
    windows.erase(hwnd);
    UpdateCheck();
}

void HiddenWindowManager::RestoreAll() {
    // The handles are copied first because RestoreWindow erases from the map, which would
    // invalidate an iterator walking over it.
    std::vector<uint64_t> handles;
    handles.reserve(windows.size());
    for (const auto& [hwnd, entry] : windows) handles.push_back(hwnd);
    for (uint64_t hwnd : handles) RestoreWindow(hwnd);
}

// Falls back to the program's own icon both when the platform gives none and when its pixels
// cannot be turned into a valid icon.
wxIcon HiddenWindowManager::WindowIcon(uint64_t hwnd) const {
    platform::WindowIconImage image;
    if (platform::WindowIcon(hwnd, kIconSize, &image)) {
        wxIcon icon = IconFromImage(image);
        if (icon.IsOk()) return icon;
    }
    return GetAppIcon(kIconSize);
}

wxString HiddenWindowManager::TooltipOf(uint64_t hwnd) const {
    const auto it = windows.find(hwnd);
    return it == windows.end() ? wxString() : it->second.icon->Tooltip();
}

wxTaskBarIcon* HiddenWindowManager::TrayIconOf(uint64_t hwnd) const {
    const auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.icon.get();
}

void HiddenWindowManager::OnTimer(wxTimerEvent&) {
    // Windows that were closed, or shown by their own program, are forgotten without being touched.
    for (auto it = windows.begin(); it != windows.end();) {
        if (!platform::WindowExists(it->first) || platform::WindowIsVisible(it->first))
            it = windows.erase(it);
        else
            ++it;
    }
    UpdateCheck();
}

void HiddenWindowManager::UpdateCheck() {
    // A running timer is left alone: starting it again would begin a new interval, and hiding
    // several windows in a row would keep delaying the check.
    if (windows.empty()) timer.Stop();
    else if (!timer.IsRunning()) timer.Start(kCheckIntervalMs);
}

wxString WindowTitle(uint64_t hwnd) { return U(platform::WindowTitle(hwnd)); }
