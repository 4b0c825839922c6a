// Opens the main window with sample apps and then one of its editing menus, the category-name
// prompt or the tray menu with automation paused, for looking at them (and taking screenshots) on
// each build. Not shipped.
//
//   edit_showcase tile|app|category|addcategory|tray|tilekey|categorykey [--quit-after=MS]
// (tilekey and categorykey: the menu key on the focused tile or the selected tab)
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "showcase_store.h"
#include "ui/main/apps_panel.h"
#include "ui/main/category_tab_bar.h"
#include "ui/main/main_frame.h"
#include "ui/main/tile_canvas.h"
#include "ui/main/tray_icon.h"

// The workspace's tab bar, over which the category menu opens.
struct AppsPanelProbe {
    static wxWindow* Tabs(const AppsPanel& p) { return p.tabBar; }
    static wxWindow* Page(const AppsPanel& p) { return p.CurrentPage(); }
};

namespace {

AppEntry Sample(const char* name, const wxString& target, int64_t category, bool pinned) {
    AppEntry e;
    e.name = name;
    e.target = target.utf8_string();
    e.category_id = category;
    e.pinned = pinned;
    return e;
}

class ShowcaseApp : public wxApp {
public:
    bool OnInit() override {
        ShowcaseArgs args;
        if (!ReadShowcaseArgs(argv.GetArguments(), args)) return false;
        const wxString& kind = args.kind;
        const long quitAfter = args.quitAfter;
        if (!store.Open("edit-showcase")) return false;
        for (const char* file : {"/code.exe", "/git-bash.exe", "/cmd.exe"})
            wxFFile(store.folder + file, "w").Write("x");
        const int64_t tools = store.categories->Add("开发工具 & 脚本").Value();
        store.categories->Add("办公");
        store.apps->Add(Sample("Visual Studio Code", store.folder + "/code.exe", tools, true));
        store.apps->Add(Sample("Git Bash", store.folder + "/git-bash.exe", tools, false));
        store.apps->Add(Sample("命令提示符", store.folder + "/cmd.exe", tools, false));
        store.settings->Set("last_category_id", std::to_string(tools));

        frame = store.NewFrame();
        frame->SetSize(frame->FromDIP(wxSize(900, 600)));
        frame->Centre();
        start.Bind(wxEVT_TIMER, [this, kind](wxTimerEvent&) { Open(kind); });
        start.StartOnce(600);
        if (quitAfter > 0) {
            quit.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
                wxUIActionSimulator().Char(WXK_ESCAPE);  // closes an open menu
                EndShownModals();
                CallAfter([this] {
                    if (tray) tray->RemoveIcon();
                    tray.reset();
                    frame->ExitApp();
                });
            });
            quit.StartOnce(static_cast<int>(quitAfter));
        }
        return true;
    }

    int OnExit() override {
        store.Close();
        return wxApp::OnExit();
    }

private:
    void Open(const wxString& kind) {
        // The tile and category menus open at the pointer: put it in the middle of the window.
        wxUIActionSimulator().MouseMove(frame->GetScreenRect().GetPosition() + frame->FromDIP(wxPoint(360, 200)));
        wxYield();
        AppsEditor& editor = frame->AppsWorkspace().Editor();
        if (kind == "tile") editor.ShowTileMenu(store.apps->List().Value().front());
        else if (kind == "app") frame->ShowAppMenu();
        else if (kind == "category") editor.ShowCategoryMenu(AppsPanelProbe::Tabs(frame->AppsWorkspace()));
        else if (kind == "addcategory") editor.AddCategory();
        else if (kind == "tray") ShowTrayMenu();
        else if (kind == "tilekey") PressMenuKey(AppsPanelProbe::Page(frame->AppsWorkspace()));
        else if (kind == "categorykey") PressMenuKey(AppsPanelProbe::Tabs(frame->AppsWorkspace()));
    }

    static void PressMenuKey(wxWindow* control) {
        control->SetFocus();
        wxYield();
#ifdef __WINDOWS__
        wxUIActionSimulator().Char(WXK_WINDOWS_MENU);
#else
        wxUIActionSimulator().Char(WXK_MENU);
#endif
    }

    // The tray icon's own menu, opened over the window: a popup of the notification area is not
    // reachable on every desktop.
    void ShowTrayMenu() {
        frame->Commands().togglePaused();
        tray = std::make_unique<TrayIcon>(frame->Commands());
        std::unique_ptr<wxMenu> menu(tray->CreatePopupMenu());
        frame->PopupMenu(menu.get());
    }

    ShowcaseStore store;
    std::unique_ptr<TrayIcon> tray;
    MainFrame* frame = nullptr;
    wxTimer start;
    wxTimer quit;
};

}  // namespace

ZENDRIK_HELPER_MAIN(ShowcaseApp)
