// MainFrame: construction in both start modes, the window tree, raising and focusing, the
// window-wide keys, hiding on close, the real exit and the order of destruction.
#include "ui/main/main_frame.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

#include "core/hotkey_manager.h"
#include "platform/foreground.h"
#include "platform/global_hotkey.h"
#include "ui/kit/icons.h"
#include "ui/kit/card_panel.h"
#include "ui/kit/search_box.h"
#include "ui/kit/theme.h"
#include "ui/main/app_drop_target.h"
#include "ui/main/app_tile.h"
#include "ui/main/category_tab_bar.h"
#include "ui/main/hidden_window_manager.h"
#include "ui/main/nav_button.h"
#include "ui/main/tray_icon.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

wxPanel* PlainPanel(wxWindow* parent, const wxColour& background) {
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    panel->SetBackgroundColour(background);
    return panel;
}

NavButton* AddNavButton(wxWindow* parent, wxSizer* sizer, const char* label, NavButtonKind kind,
                        const char* tooltip) {
    auto* button = new NavButton(parent, U(label), kind);
    if (tooltip) button->SetToolTip(U(tooltip));
    sizer->Add(button, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, parent->FromDIP(4));
    return button;
}

}  // namespace

MainFrame::MainFrame(AppRepository& appRepository, CategoryRepository& categoryRepository,
                     NoteRepository& noteRepository, AutomationRepository& automationRepository,
                     SettingsRepository& settingsRepository, Database& database, bool startHidden)
    : wxFrame(nullptr, wxID_ANY, U("泽德 - Zendrik"), wxDefaultPosition, wxSize(960, 640),
              wxDEFAULT_FRAME_STYLE | wxFRAME_NO_TASKBAR, "frame"),
      appRepository(appRepository),
      categoryRepository(categoryRepository),
      noteRepository(noteRepository),
      automationRepository(automationRepository),
      settingsRepository(settingsRepository),
      database(database) {
    ApplyAppIcons(this);
    tileSize = LoadTileSize();
    doubleClickLaunch = LoadLaunchMode();
    currentCategoryId = LoadLastCategoryId();
    BuildUi();

#if wxUSE_HOTKEY
    Bind(wxEVT_HOTKEY, &MainFrame::OnHotkey, this);
#endif
    Bind(wxEVT_CHAR_HOOK, &MainFrame::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);

    hotkeyManager = std::make_unique<HotkeyManager>(
        GlobalHotkeyRegistrar(reinterpret_cast<uint64_t>(GetHandle())));
    // Where the system delivers presses by id instead of sending the hotkey event.
    platform::SetGlobalHotkeyHandler([this](int id) { DispatchHotkey(id); });
    trayIcon = std::make_unique<TrayIcon>(this);
    hiddenWindows = std::make_unique<HiddenWindowManager>(this);
    showWindowHotkey = LoadShowWindowHotkey();
    notesHotkey = LoadNotesHotkey();

    // The content, the same in both start modes. The automation engine's warnings will join
    // startupMessage here, after the hotkeys.
    const auto loadContent = [this] {
        LoadCategories();
        LoadApps();
        RegisterAllHotkeys();
        RestoreWorkspace();
    };
    if (startHidden) {
        loadContent();
        SetStatusLine(U("程序已在系统托盘运行"));
        return;  // the geometry is applied at the first show; startupMessage is never shown
    }
    Show();
    ApplyInitialGeometry();  // before any content is loaded
    loadContent();
    FocusWorkspace();
    if (!startupMessage.empty()) CallAfter(&MainFrame::ShowStartupWarning);
}

MainFrame::~MainFrame() {
    SaveWindowState();
    DestroyWorkspacePage(automationPanel);
    if (hiddenWindows) hiddenWindows->RestoreAll();
    DestroyWorkspacePage(notesPanel);
    if (hotkeyManager) hotkeyManager->UnregisterAll();
    platform::SetGlobalHotkeyHandler({});
    // The members go in reverse order: the hidden-window manager, the tray icon (unless the
    // close already released it), the hotkey manager.
}

void MainFrame::BuildUi() {
    SetBackgroundColour(ThemeBackground);
    auto* frameSizer = new wxBoxSizer(wxHORIZONTAL);

    auto* sidebar = new CardPanel(this, ThemeSurface, ThemeBorder, 6, true);
    sidebar->SetMinSize(wxSize(FromDIP(78), -1));
    frameSizer->Add(sidebar, 0, wxEXPAND | wxALL, FromDIP(10));
    wxPanel* content = PlainPanel(this, ThemeBackground);
    frameSizer->Add(content, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, FromDIP(10));
    SetSizer(frameSizer);

    // Sidebar: the workspace buttons scroll when the window is low; the others stay below.
    auto* sidebarSizer = new wxBoxSizer(wxVERTICAL);
    auto* navArea = new wxScrolledWindow(sidebar, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                         wxVSCROLL | wxBORDER_NONE, "panel");
    navArea->SetBackgroundColour(ThemeSurface);
    navArea->SetScrollRate(0, FromDIP(8));
    navArea->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
    navArea->SetMinSize(wxSize(-1, FromDIP(60)));
    sidebarSizer->Add(navArea, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(8));
    auto* navSizer = new wxBoxSizer(wxVERTICAL);
    navApps = AddNavButton(navArea, navSizer, "应用", NavButtonKind::Apps, nullptr);
    navNotes = AddNavButton(navArea, navSizer, "记事本", NavButtonKind::Notes, "在主窗口中打开记事本");
    navAutomation = AddNavButton(navArea, navSizer, "自动化", NavButtonKind::Automation, "在主窗口中打开自动化规则");
    navArea->SetSizer(navSizer);
    navArea->FitInside();

    // The lower group sits on the card itself: a panel of its own kept stale pixels under wine
    // when the layout moved it.
    auto* bottomSizer = new wxBoxSizer(wxVERTICAL);
    sidebarSizer->Add(bottomSizer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    wxPanel* divider = PlainPanel(sidebar, ThemeBorder);
    divider->SetMinSize(wxSize(-1, FromDIP(1)));
    bottomSizer->Add(divider, 0, wxEXPAND | wxALL, FromDIP(8));
    navMenu = AddNavButton(sidebar, bottomSizer, "菜单", NavButtonKind::Menu, "添加应用、从开始菜单导入、批量管理应用");
    navPin = AddNavButton(sidebar, bottomSizer, "置顶", NavButtonKind::Pin, "让主窗口始终显示在最上层");
    navSettings = AddNavButton(sidebar, bottomSizer, "设置", NavButtonKind::Settings, "打开设置");
    sidebar->SetSizer(sidebarSizer);

    navApps->SetActive(true);
    navApps->SetOnClick([this] { SwitchWorkspace(Apps, true); });
    navNotes->SetOnClick([this] { SwitchWorkspace(Notes, true); });
    navAutomation->SetOnClick([this] { SwitchWorkspace(Automation, true); });
    navMenu->SetOnClick([this] { ShowAppMenu(); });
    navPin->SetOnClick([this] { TogglePin(); });
    navSettings->SetOnClick([this] { ShowSettings(); });

    // Content: the workspace book, whose first page holds the apps.
    auto* contentSizer = new wxBoxSizer(wxVERTICAL);
    workspaceBook = new wxSimplebook(content, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxBORDER_NONE);
    workspaceBook->SetBackgroundColour(ThemeBackground);
    contentSizer->Add(workspaceBook, 1, wxEXPAND);
    content->SetSizer(contentSizer);

    appsPage = PlainPanel(workspaceBook, ThemeBackground);
    auto* appsSizer = new wxBoxSizer(wxVERTICAL);
    wxPanel* searchRow = PlainPanel(appsPage, ThemeBackground);
    auto* searchRowSizer = new wxBoxSizer(wxHORIZONTAL);
    searchBox = new SearchBox(searchRow, 36);
    searchRowSizer->Add(searchBox, 1, wxALIGN_CENTER_VERTICAL);
    searchRow->SetSizer(searchRowSizer);
    appsSizer->Add(searchRow, 0, wxEXPAND);
    searchCtrl = searchBox->GetSearchCtrl();
    searchCtrl->SetDescriptiveText(U("搜索应用..."));  // the hint, on the native and the generic control
    searchCtrl->SetToolTip(U("按应用名称、分类或路径搜索"));
    wxFont searchFont = searchCtrl->GetFont();
    searchFont.SetPointSize(searchFont.GetPointSize() + 1);
    searchCtrl->SetFont(searchFont);

    tabBar = new CategoryTabBar(appsPage);
    appsSizer->Add(tabBar, 0, wxEXPAND | wxTOP, FromDIP(6));
    categoryBook = new wxSimplebook(appsPage, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxBORDER_NONE);
    categoryBook->SetBackgroundColour(ThemeBackground);
    appsSizer->Add(categoryBook, 1, wxEXPAND | wxTOP, FromDIP(8));
    statusText = new wxStaticText(appsPage, wxID_ANY, wxString(), wxDefaultPosition,
                                  wxDefaultSize, 0, "staticText");
    statusText->SetForegroundColour(ThemeTextMuted);
    wxFont statusFont = statusText->GetFont();
    statusFont.SetPointSize(std::max(8, statusFont.GetPointSize() - 1));
    statusText->SetFont(statusFont);
    appsSizer->Add(statusText, 0, wxEXPAND | wxTOP, FromDIP(4));
    appsPage->SetSizer(appsSizer);
    workspaceBook->AddPage(appsPage, "apps", true);

    searchCtrl->Bind(wxEVT_TEXT, &MainFrame::OnSearchChanged, this);
    searchCtrl->Bind(wxEVT_SEARCH, &MainFrame::OnSearchEnter, this);
    tabBar->SetOnSelect([this](int index) { OnTabSelected(index); });
    tabBar->SetOnAdd([this] { AddCategory(); });
    tabBar->SetOnContextMenu([this](int, const wxPoint&) { ShowCategoryMenu(); });
    tabBar->SetOnReorder(
        [this](int from, int to, bool after) { ReorderCategories(from, to, after); });
    SetDropTarget(new AppDropTarget(this));
}

void MainFrame::TogglePin() {
    alwaysOnTop = !alwaysOnTop;
    const long style = GetWindowStyleFlag();
    SetWindowStyleFlag(alwaysOnTop ? style | wxSTAY_ON_TOP : style & ~wxSTAY_ON_TOP);
    navPin->SetActive(alwaysOnTop);
    navPin->SetToolTip(U(alwaysOnTop ? "取消主窗口置顶" : "让主窗口始终显示在最上层"));
    if (alwaysOnTop) platform::BringOwnWindowToForeground(reinterpret_cast<uint64_t>(GetHandle()));
}

void MainFrame::OnTabSelected(int index) {
    if (rebuildingPages || searching || !categoryBook) return;
    if (index < 0 || index >= static_cast<int>(categories.size())) return;
    currentCategoryId = categories[index].id;
    categoryBook->SetSelection(index);
    UpdateStatus();
}

void MainFrame::RaiseMainWindow() {
    if (!IsShown()) Show();
    ApplyInitialGeometry();
    if (IsIconized()) Iconize(false);
    platform::BringOwnWindowToForeground(reinterpret_cast<uint64_t>(GetHandle()));
    Layout();
}

void MainFrame::ShowMainWindow() {
    RaiseMainWindow();
    SetFocus();
    FocusWorkspace();
}

void MainFrame::FocusWorkspace() {
    // The notes and automation pages bring their own main controls; until then only the apps
    // workspace has one.
    if (currentPage == Apps && searchCtrl) searchCtrl->SetFocus();
}

void MainFrame::ShowStartupWarning() {
    wxMessageBox(startupMessage, U("快捷键"), wxOK | wxICON_WARNING, this);
}

void MainFrame::OnCharHook(wxKeyEvent& event) {
    const bool ctrl = event.ControlDown();
    const bool alt = event.AltDown();
    const int key = event.GetKeyCode();
    if (currentPage == Apps) {
        if (ctrl && !alt && (key == 'F' || key == 'f')) {
            if (searchCtrl) {
                searchCtrl->SetFocus();
                searchCtrl->SelectAll();
            }
            return;
        }
        if (!ctrl && !alt && key == WXK_ESCAPE) {
            if (searchCtrl) {
                if (!searchCtrl->GetValue().empty()) searchCtrl->SetValue(wxString());
                searchCtrl->SetFocus();
            }
            return;
        }
        if (!ctrl && !alt && key == WXK_DOWN && searchBox && searchBox->HasFocusInside()) {
            FocusFirstTile();
            return;
        }
    }
    event.Skip();
}

void MainFrame::FocusFirstTile() {
    if (!categoryBook) return;
    wxWindow* page = categoryBook->GetCurrentPage();
    if (!page) return;
    AppTile* first = nullptr;
    for (const auto& [tile, entry] : tileEntries) {
        if (tile->GetParent() != page || !tile->IsShown()) continue;
        const wxPoint p = tile->GetPosition();
        if (!first) {
            first = tile;
            continue;
        }
        const wxPoint best = first->GetPosition();
        if (p.y < best.y || (p.y == best.y && p.x < best.x)) first = tile;
    }
    if (!first) return;
    first->SetFocus();
    ScrollTileIntoView(first);
}

void MainFrame::OnClose(wxCloseEvent& event) {
    SaveWindowState();
    if (!exiting && event.CanVeto()) {
        event.Veto();
        Hide();
        return;
    }
    // Closing for good: without its icon the toolkit's loop can end with the frame.
    ReleaseTrayIcon();
    event.Skip();
    // The frame (and the icon) are deleted at the next idle time; make sure one comes, also when
    // the close came from a signal while the window was hidden.
    wxWakeUpIdle();
}

void MainFrame::ExitApp() {
    exiting = true;
    Close(true);
}

void MainFrame::ReleaseTrayIcon() {
    if (!trayIcon) return;
    trayIcon->RemoveIcon();
    // Deleted once the current event is done: the exit may come from the icon's own menu.
    trayIcon.release()->Destroy();
}

void MainFrame::DestroyWorkspacePage(std::unique_ptr<wxWindow>& page) {
    if (!page) return;
    if (workspaceBook) {
        const int index = workspaceBook->FindPage(page.get());
        if (index != wxNOT_FOUND) workspaceBook->RemovePage(index);
    }
    page.reset();
}

void MainFrame::SetStatusLine(const wxString& text) {
    if (statusText) statusText->SetLabelText(text);  // names may hold "&"
}
