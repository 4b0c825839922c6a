// MainFrame: the three workspaces, the window's rectangle, workspace and category across runs, the
// window's settings, the results of the settings dialog, pausing automation and tray balloons.
#include "ui/main/main_frame.h"

#include <string>
#include <utility>

#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/simplebook.h>

#include "core/autostart.h"
#include "core/hotkey_manager.h"
#include "store/database.h"
#include "store/settings_repository.h"
#include "ui/kit/theme.h"
#include "ui/main/apps_panel.h"
#include "ui/main/main_frame_logic.h"
#include "ui/main/nav_button.h"
#include "ui/main/tray_icon.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Minimum frame sizes in DIP, by workspace.
wxSize MinimumSizeOf(MainFrame::WorkspacePage page) {
    switch (page) {
        case MainFrame::Notes: return wxSize(700, 400);
        case MainFrame::Automation: return wxSize(820, 520);
        default: return wxSize(480, 380);
    }
}

const char* WorkspaceName(MainFrame::WorkspacePage page) {
    switch (page) {
        case MainFrame::Notes: return "notes";
        case MainFrame::Automation: return "automation";
        default: return "apps";
    }
}

}  // namespace

void MainFrame::SwitchWorkspace(WorkspacePage page, bool show) {
    if (!workspaceBook) return;
    // The notes and automation pages are created the first time they are needed. Until their
    // own pages exist they are plain empty pages.
    std::unique_ptr<wxWindow>* lazyPage = page == Notes        ? &notesPanel
                                          : page == Automation ? &automationPanel
                                                               : nullptr;
    if (lazyPage && !*lazyPage) {
        auto* placeholder = new wxPanel(workspaceBook, wxID_ANY, wxDefaultPosition,
                                        wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
        placeholder->SetBackgroundColour(ThemeBackground);
        lazyPage->reset(placeholder);
        workspaceBook->AddPage(placeholder, WorkspaceName(page), false);
    }
    currentPage = page;

    wxWindow* shown = lazyPage ? lazyPage->get() : appsPanel;
    const int index = workspaceBook->FindPage(shown);
    if (index != wxNOT_FOUND) workspaceBook->ChangeSelection(index);
    if (lazyPage) shown->Layout();
    workspaceBook->Layout();

    navApps->SetActive(page == Apps);
    navNotes->SetActive(page == Notes);
    navAutomation->SetActive(page == Automation);

    const wxSize minimum = FromDIP(MinimumSizeOf(page));
    SetMinSize(minimum);
    const wxSize current = GetSize();
    if (current.x < minimum.x || current.y < minimum.y) {
        SetSize(wxSize(std::max(current.x, minimum.x), std::max(current.y, minimum.y)));
        Centre(wxBOTH);
    }
    if (page == Apps) appsPanel->UpdateStatus();
    if (show) {
        RaiseMainWindow();
        FocusWorkspace();
    }
}

void MainFrame::ShowNotes() { SwitchWorkspace(Notes, true); }

void MainFrame::ShowAutomation() { SwitchWorkspace(Automation, true); }

void MainFrame::RestoreWorkspace() {
    const std::string value = settingsRepository.Get("last_workspace", "");
    WorkspacePage page = Apps;
    if (value == "notes") page = Notes;
    if (value == "automation") page = Automation;
    SwitchWorkspace(page, false);
}

void MainFrame::SaveWindowState() {
    // A window that was never shown still has its construction-time rectangle: keep the stored one.
    if (geometryApplied && !IsIconized()) {
        const wxRect rect = GetRect();
        settingsRepository.Set("main_window_x", std::to_string(rect.x));
        settingsRepository.Set("main_window_y", std::to_string(rect.y));
        settingsRepository.Set("main_window_width", std::to_string(rect.width));
        settingsRepository.Set("main_window_height", std::to_string(rect.height));
    }
    settingsRepository.Set("last_workspace", WorkspaceName(currentPage));
    settingsRepository.Set("last_category_id",
                           std::to_string(appsPanel->Catalog().SelectedCategoryId()));
}

void MainFrame::ApplyInitialGeometry() {
    if (geometryApplied) return;
    geometryApplied = true;
    appsPanel->RefreshHeights();
    const wxSize minimum = FromDIP(wxSize(480, 380));
    SetMinSize(minimum);

    int x = 0, y = 0, width = 0, height = 0;
    if (ReadIntSetting("main_window_x", x) && ReadIntSetting("main_window_y", y) &&
        ReadIntSetting("main_window_width", width) && ReadIntSetting("main_window_height", height) &&
        width > 0 && height > 0) {
        std::vector<wxRect> clientAreas;
        for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
            clientAreas.push_back(wxDisplay(i).GetClientArea());
        }
        if (const auto rect = PlaceStoredRect(wxRect(x, y, width, height), clientAreas, minimum,
                                              FromDIP(wxSize(120, 60)))) {
            SetSize(*rect);
            appsPanel->RebuildPages();
            return;
        }
    }
    const wxRect area = wxDisplay(this).GetClientArea();
    SetSize(DefaultFrameSize(area.GetSize(), FromDIP(wxSize(1000, 660)), FromDIP(40)));
    Centre(wxBOTH);
    appsPanel->RebuildPages();
}

bool MainFrame::ReadIntSetting(const std::string& key, int& value) const {
    return ParseSettingInt(settingsRepository.Get(key, ""), value);
}

int MainFrame::LoadTileSize() const {
    return TileSizeFromSetting(settingsRepository.Get("app_tile_size", ""));
}

bool MainFrame::LoadLaunchMode() const {
    return DoubleClickFromSetting(settingsRepository.Get("app_launch_mode", ""));
}

int64_t MainFrame::LoadLastCategoryId() const {
    return LastCategoryFromSetting(settingsRepository.Get("last_category_id", ""));
}

void MainFrame::ShowSettings() {
    // The settings dialog comes with its own page set; it will run here, opened on the stored
    // tab ("settings_tab") with the start-with-Windows state, and hand what it returns to
    // ApplySettingsResult.
}

void MainFrame::ApplySettingsResult(const SettingsDialogResult& result) {
    settingsRepository.Set("settings_tab", std::to_string(result.currentTab));
    if (result.categoriesChanged) {
        appsPanel->LoadCategories();
        appsPanel->LoadApps();
    }
    if (result.returnCode != wxID_OK) return;

    const auto warn = [this](const wxString& text) {
        wxMessageBox(text, U("快捷键冲突"), wxOK | wxICON_WARNING, this);
    };
    const auto fail = [this](const char* what, const std::string& error) {
        wxMessageBox(U(what) + wxString::FromUTF8(error), U("错误"), wxOK | wxICON_ERROR, this);
    };
    const Hotkey& newShow = result.showWindowHotkey;
    const Hotkey& newNotes = result.notesHotkey;
    if (const wxString conflict = CheckShowWindowHotkey(newShow); !conflict.empty()) {
        return warn(conflict);
    }
    if (const wxString conflict = CheckNotesHotkey(newNotes); !conflict.empty()) {
        return warn(conflict);
    }
    if (NormalizeModifiers(newShow.modifiers) == NormalizeModifiers(newNotes.modifiers) &&
        newShow.key == newNotes.key) {
        return warn(U("主窗口和记事本不能使用同一个快捷键。"));
    }
    const bool showChanged = newShow != showWindowHotkey;
    const bool notesChanged = newNotes != notesHotkey;
    if (showChanged && !hotkeyManager->RegisterMainWindowHotkey(newShow)) {
        RestoreHotkeyRegistration(false, showWindowHotkey);
        return warn(U("主窗口快捷键已被其他程序占用，请换一个组合键。"));
    }
    if (notesChanged && !hotkeyManager->RegisterNotesHotkey(newNotes)) {
        RestoreHotkeyRegistration(true, notesHotkey);
        if (showChanged) RestoreHotkeyRegistration(false, showWindowHotkey);
        return warn(U("记事本快捷键已被其他程序占用，请换一个组合键。"));
    }
    if (const Status written = WriteHotkeySettings(newShow, newNotes); !written) {
        if (showChanged) RestoreHotkeyRegistration(false, showWindowHotkey);
        if (notesChanged) RestoreHotkeyRegistration(true, notesHotkey);
        return fail("保存设置失败：\n", written.ErrorText());
    }
    showWindowHotkey = newShow;
    notesHotkey = newNotes;

    bool reload = false;
    int tileSize = appsPanel->TileSize();
    bool doubleClickLaunch = appsPanel->DoubleClickLaunch();
    if (result.tileSize != tileSize) {
        if (const Status s = settingsRepository.Set("app_tile_size", std::to_string(result.tileSize))) {
            tileSize = result.tileSize;
            reload = true;
        } else {
            fail("保存应用图标大小失败：\n", s.ErrorText());
        }
    }
    if (result.doubleClickLaunch != doubleClickLaunch) {
        const char* mode = result.doubleClickLaunch ? "double" : "single";
        if (const Status s = settingsRepository.Set("app_launch_mode", mode)) {
            doubleClickLaunch = result.doubleClickLaunch;
            reload = true;
        } else {
            fail("保存打开方式失败：\n", s.ErrorText());
        }
    }
    if (reload) {
        appsPanel->SetTileOptions(tileSize, doubleClickLaunch);
        appsPanel->LoadApps();
    }
    wxString autostartError;
    if (!SetAutostartEnabled(result.startWithWindows, &autostartError)) {
        fail("设置开机启动失败：\n", autostartError.utf8_string());
    }
    SetStatusLine(U("设置已保存"));
}

void MainFrame::RestoreHotkeyRegistration(bool notes, const Hotkey& previous) {
    if (previous.key != 0) {
        notes ? hotkeyManager->RegisterNotesHotkey(previous)
              : hotkeyManager->RegisterMainWindowHotkey(previous);
    } else {
        notes ? hotkeyManager->UnregisterNotesHotkey() : hotkeyManager->UnregisterMainWindowHotkey();
    }
}

// The four values go in one transaction, so a failure can't leave a half-new combination stored.
Status MainFrame::WriteHotkeySettings(const Hotkey& show, const Hotkey& notes) {
    std::string error;
    if (!database.Exec("BEGIN IMMEDIATE;", error)) return Status::Error(error);
    const std::pair<const char*, int> values[] = {
        {"show_window_hotkey_modifiers", show.modifiers},
        {"show_window_hotkey_key", show.key},
        {"notes_hotkey_modifiers", notes.modifiers},
        {"notes_hotkey_key", notes.key},
    };
    for (const auto& [key, value] : values) {
        if (const Status s = settingsRepository.Set(key, std::to_string(value)); !s) {
            return RollbackWithError(database, s.ErrorText());
        }
    }
    if (!database.Exec("COMMIT;", error)) return RollbackWithError(database, error);
    return {};
}

void MainFrame::ShowAbout() {
    // The about box comes with the settings dialog; it will be shown here, parented to the
    // window while it is shown and to nothing while it is hidden.
}

void MainFrame::ToggleAutomationPaused() {
    // Nothing to pause without the automation engine.
}

bool MainFrame::IsAutomationPaused() const { return false; }

void MainFrame::ShowTrayNotification(const std::string& title, const std::string& text) {
    if (trayIcon) trayIcon->ShowNotification(wxString::FromUTF8(title), wxString::FromUTF8(text));
}
