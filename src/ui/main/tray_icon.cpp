#include "ui/main/tray_icon.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/menu.h>

#include "core/wx_text.h"
#include "platform/balloon.h"
#include "ui/kit/icons.h"
#include "ui/main/main_frame_logic.h"

namespace {}  // namespace

TrayIcon::TrayIcon(WindowCommands commands) : commands(std::move(commands)) {
    SetIcon(GetAppIcon(32), U("泽德 - Zendrik"));
    Bind(wxEVT_TASKBAR_LEFT_DOWN, &TrayIcon::OnLeftDown, this);
}

TrayIcon::~TrayIcon() = default;

wxMenu* TrayIcon::CreatePopupMenu() {
    auto* menu = new wxMenu;
    menu->Append(kShowMainWindowItem, U("显示主窗口"));
    menu->Append(kOpenNotesItem, U("打开记事本"));
    menu->Append(kOpenAutomationItem, U("打开自动化"));

    auto* apps = new wxMenu;
    const std::vector<AppEntry> frequent = commands.frequentApps ? commands.frequentApps(8) : std::vector<AppEntry>{};
    if (frequent.empty()) {
        apps->Append(kNoFrequentAppsItem, U("暂无常用应用"));
        apps->Enable(kNoFrequentAppsItem, false);
    }
    for (size_t i = 0; i < frequent.size(); ++i) {
        const int id = kFirstAppItem + static_cast<int>(i);
        apps->Append(id, MenuLabelText(U(frequent[i].name)));
        // A copy taken now: the cache may be reloaded while the menu is open.
        apps->Bind(
            wxEVT_MENU,
            [launch = commands.launch, entry = frequent[i]](wxCommandEvent&) {
                if (launch) wxTheApp->CallAfter([launch, entry] { launch(entry); });  // as below
            },
            id);
    }
    menu->AppendSubMenu(apps, U("常用应用"));

    menu->AppendCheckItem(kPauseAutomationItem, U("暂停全部自动化"));
    menu->Check(kPauseAutomationItem, commands.isPaused && commands.isPaused());
    menu->AppendSeparator();
    menu->Append(kAboutItem, U("关于"));
    menu->Append(kExitItem, U("退出"));

    // Copies of the commands: the menu may outlive this call, not the icon. Each runs once the
    // menu's call has returned: until then GTK's toolkit reports the focus on the menu's hidden
    // window, so a dialog opened inside it (关于) would never see its controls focused and draw
    // no focus at all.
    const auto bind = [menu](int id, const std::function<void()>& command) {
        menu->Bind(
            wxEVT_MENU,
            [command](wxCommandEvent&) {
                if (command) wxTheApp->CallAfter(command);
            },
            id);
    };
    bind(kShowMainWindowItem, commands.showMainWindow);
    bind(kOpenNotesItem, commands.openNotes);
    bind(kOpenAutomationItem, commands.openAutomation);
    bind(kPauseAutomationItem, commands.togglePaused);
    bind(kAboutItem, commands.showAbout);
    bind(kExitItem, commands.exit);
    return menu;
}

void TrayIcon::OnLeftDown(wxTaskBarIconEvent&) {
    if (commands.showMainWindow) commands.showMainWindow();
}

void TrayIcon::ShowNotification(const wxString& title, const wxString& text, std::function<void(uint32_t)> answered) {
    const auto self = reinterpret_cast<uintptr_t>(static_cast<wxTaskBarIcon*>(this));
    platform::ShowTrayBalloon(self, title.utf8_string(), text.utf8_string(), 5000, std::move(answered));
}
