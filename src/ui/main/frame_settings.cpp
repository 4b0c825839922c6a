/*
 * Turns one run of the settings dialog into changes to the stored settings and the running window.
 * Show copies the dialog's state into a SettingsDialogResult, and Apply works from that plain
 * value alone. Apply takes the hotkeys first: they are checked, registered and stored, and a
 * refusal at any of these steps ends the call, with changed registrations rolled back. The tile
 * options and the start with the system come after that; a failure there is reported, but the
 * remaining steps still run.
 */
#include "ui/main/frame_settings.h"

#include <string>
#include <utility>

#include <wx/msgdlg.h>

#include "core/autostart.h"
#include "core/hotkey_manager.h"
#include "core/wx_text.h"
#include "ui/main/apps_panel.h"
#include "ui/main/frame_hotkeys.h"
#include "ui/main/main_window_settings.h"
#include "ui/settings/settings_dialog.h"

FrameSettings::FrameSettings(wxWindow& frame, CategoryRepository& categoryRepository, AppRepository& appRepository,
                             Database& database, MainWindowSettings& settings, FrameHotkeys& hotkeys, Host host)
    : frame(frame),
      categoryRepository(categoryRepository),
      appRepository(appRepository),
      database(database),
      settings(settings),
      hotkeys(hotkeys),
      host(std::move(host)) {}

void FrameSettings::Show() {
    AppsPanel& panel = host.appsPanel();
    SettingsDialog dialog(&frame, categoryRepository, appRepository, database, hotkeys.ShowWindowHotkey(),
                          hotkeys.NotesHotkey(), panel.TileSize(), panel.DoubleClickLaunch(), IsAutostartEnabled(),
                          settings.LoadSettingsTab());
    SettingsDialogResult result;
    result.returnCode = dialog.ShowModal();
    result.currentTab = dialog.GetCurrentTab();
    result.categoriesChanged = dialog.CategoriesChanged;
    // Runs for every return code, before Apply does any work, so it also follows a cancelled
    // dialog.
    if (host.dialogClosed) host.dialogClosed();
    // Without OK the remaining fields keep their defaults. Apply returns before it reads them, so
    // those defaults never count as choices.
    if (result.returnCode == wxID_OK) {
        result.showWindowHotkey = dialog.GetShowWindowHotkey();
        result.notesHotkey = dialog.GetNotesHotkey();
        result.tileSize = dialog.GetTileSize();
        result.doubleClickLaunch = dialog.IsDoubleClickLaunch();
        result.startWithWindows = dialog.IsStartWithWindows();
    }
    Apply(result);
}

void FrameSettings::Apply(const SettingsDialogResult& result) {
    AppsPanel& panel = host.appsPanel();
    // The tab and the category reload come before the return code is tested, so they take effect
    // after a cancel too.
    settings.SaveSettingsTab(result.currentTab);
    if (result.categoriesChanged) {
        panel.LoadCategories();
        panel.LoadApps();
    }
    if (result.returnCode != wxID_OK) return;

    const auto warn = [this](const wxString& text) {
        wxMessageBox(text, U("快捷键冲突"), wxOK | wxICON_WARNING, &frame);
    };
    const auto fail = [this](const char* what, const std::string& error) {
        wxMessageBox(U(what) + U(error), U("错误"), wxOK | wxICON_ERROR, &frame);
    };
    const Hotkey& newShow = result.showWindowHotkey;
    const Hotkey& newNotes = result.notesHotkey;
    // Both checks run before any registration is touched, so returning here leaves nothing to
    // undo.
    if (const wxString conflict = hotkeys.CheckShowWindowHotkey(newShow); !conflict.empty()) {
        return warn(conflict);
    }
    if (const wxString conflict = hotkeys.CheckNotesHotkey(newNotes); !conflict.empty()) {
        return warn(conflict);
    }
    // The checks above know only the hotkeys held so far. If both fields are changed to the same
    // new combination, say Ctrl+Alt+K, only this comparison sees it. Modifiers are normalized
    // first so that equivalent values match.
    if (NormalizeModifiers(newShow.modifiers) == NormalizeModifiers(newNotes.modifiers) &&
        newShow.key == newNotes.key) {
        return warn(U("主窗口和记事本不能使用同一个快捷键。"));
    }
    // Copies: the previous hotkeys are registered again where a new one cannot be kept.
    const Hotkey oldShow = hotkeys.ShowWindowHotkey();
    const Hotkey oldNotes = hotkeys.NotesHotkey();
    const bool showChanged = newShow != oldShow;
    const bool notesChanged = newNotes != oldNotes;
    // An unchanged hotkey is not registered again; the short circuit skips the manager.
    if (showChanged && !hotkeys.Manager().RegisterMainWindowHotkey(newShow)) {
        hotkeys.RestoreRegistration(false, oldShow);
        return warn(U("主窗口快捷键已被其他程序占用，请换一个组合键。"));
    }
    if (notesChanged && !hotkeys.Manager().RegisterNotesHotkey(newNotes)) {
        hotkeys.RestoreRegistration(true, oldNotes);
        // The new show-window hotkey was already registered above, so it has to be rolled back as
        // well, or the pair would be half old and half new.
        if (showChanged) hotkeys.RestoreRegistration(false, oldShow);
        return warn(U("记事本快捷键已被其他程序占用，请换一个组合键。"));
    }
    // Stored only once the system has accepted the combinations, so a refused hotkey is never
    // written. If the write fails, each changed registration goes back to its old hotkey.
    if (const Status written = settings.SaveWindowHotkeys(newShow, newNotes); !written) {
        if (showChanged) hotkeys.RestoreRegistration(false, oldShow);
        if (notesChanged) hotkeys.RestoreRegistration(true, oldNotes);
        return fail("保存设置失败：\n", written.ErrorText());
    }
    // Updated last: until here ShowWindowHotkey and NotesHotkey still give the old pair, which
    // matches what is stored.
    hotkeys.SetWindowHotkeys(newShow, newNotes);

    // The locals start with the panel's current options and take a new value only after it was
    // saved. If size 96 is saved in place of 64 but the launch mode cannot be, the panel gets 96
    // with the old mode, and the apps are loaded once.
    bool reload = false;
    int tileSize = panel.TileSize();
    bool doubleClickLaunch = panel.DoubleClickLaunch();
    if (result.tileSize != tileSize) {
        if (const Status s = settings.SaveTileSize(result.tileSize)) {
            tileSize = result.tileSize;
            reload = true;
        } else {
            fail("保存应用图标大小失败：\n", s.ErrorText());
        }
    }
    if (result.doubleClickLaunch != doubleClickLaunch) {
        if (const Status s = settings.SaveLaunchMode(result.doubleClickLaunch)) {
            doubleClickLaunch = result.doubleClickLaunch;
            reload = true;
        } else {
            fail("保存打开方式失败：\n", s.ErrorText());
        }
    }
    if (reload) {
        panel.SetTileOptions(tileSize, doubleClickLaunch);
        panel.LoadApps();
    }
    wxString autostartError;
    if (!SetAutostartEnabled(result.startWithWindows, &autostartError)) {
        fail("设置开机启动失败：\n", autostartError.utf8_string());
    }
    host.setStatusLine(U("设置已保存"));
}
