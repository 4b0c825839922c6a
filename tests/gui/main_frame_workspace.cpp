// The main window's hotkeys from the settings, the settings dialog and the about box as it opens
// them, and what it stores and applies when the settings dialog closes.
#include <wx/slider.h>

#include "core/autostart.h"
#include "core/hotkey.h"
#include "fake_platform/fake_autostart.h"
#include "main_frame_fixture.h"
#include "ui/settings/about_dialog.h"
#include "ui/settings/settings_dialog.h"
#include "ui/settings/tab_strip.h"

namespace {

// Checks how the main window reads its two hotkeys from the settings and what it does with the
// answer of the settings dialog. Many tests skip the dialog: they fill a SettingsDialogResult,
// hand it to ApplySettings, then compare the stored settings, the registered hotkeys and the
// window's own values. The last ones open the dialogs through the window's commands and let a
// modal hook answer them.
SettingsDialogResult Accepted(Hotkey show, Hotkey notes) {
    SettingsDialogResult r;
    r.returnCode = wxID_OK;
    r.currentTab = 1;
    r.showWindowHotkey = show;
    r.notesHotkey = notes;
    return r;
}

// Looks the id up without adding it: an id that is not registered gives (-1, -1), which matches no
// expected pair. The main window's hotkey has id 1 and the notes hotkey id 2.
std::pair<int, int> Registered(int id) {
    const auto& registered = fake_platform::GlobalHotkeys().registered;
    const auto found = registered.find(id);
    return found == registered.end() ? std::make_pair(-1, -1) : found->second;
}

}  // namespace

TEST_F(MainFrameTest, ShowWindowHotkeyFallsBackToTheOlderKeysOneByOne) {
    // An empty value counts as not set, so the modifiers come from the palette key, 2, while the
    // key code stays with the show-window entry, 65. Each half falls back alone, which gives {2,
    // 65}.
    settings.Set("show_window_hotkey_modifiers", "");
    settings.Set("palette_hotkey_modifiers", "2");
    settings.Set("show_window_hotkey_key", "65");
    settings.Set("palette_hotkey_key", "66");  // unused: the show-window key has a value
    // 19 is 16 + 3, and the window is expected to use 3: the extra bit is dropped when the stored
    // modifiers are read.
    settings.Set("notes_hotkey_modifiers", "19");
    settings.Set("notes_hotkey_key", "77");
    MainFrame& f = Open(true);
    EXPECT_EQ(MainFrameProbe::ShowHotkey(f), (Hotkey{2, 65}));
    EXPECT_EQ(MainFrameProbe::NotesHotkey(f), (Hotkey{3, 77}));
    EXPECT_EQ(Registered(1), std::make_pair(2, 65));
}

TEST_F(MainFrameTest, AcceptedSettingsAreStoredAndApplied) {
    // SetUp does not reset the autostart fake, so tests that use it do so themselves.
    fake_platform::ResetAutostart();
    AddApp("Editor", MakeFile("editor.exe"));
    MainFrame& f = Open();
    SettingsDialogResult r = Accepted({2, 'K'}, {3, 78});
    r.tileSize = 96;
    r.doubleClickLaunch = false;
    r.startWithWindows = true;
    {
        wxTestingModalHook noBoxes;
        MainFrameProbe::ApplySettings(f, r);
        noBoxes.CheckUnmetExpectations();
    }
    EXPECT_EQ(Setting("settings_tab"), "1");
    EXPECT_EQ(Setting("show_window_hotkey_modifiers"), "2");
    EXPECT_EQ(Setting("show_window_hotkey_key"), "75");
    EXPECT_EQ(Setting("notes_hotkey_modifiers"), "3");
    EXPECT_EQ(Setting("notes_hotkey_key"), "78");
    EXPECT_EQ(Setting("app_tile_size"), "96");
    EXPECT_EQ(Setting("app_launch_mode"), "single");
    EXPECT_EQ(Registered(1), std::make_pair(2, int('K')));
    EXPECT_EQ(MainFrameProbe::ShowHotkey(f), (Hotkey{2, 'K'}));
    EXPECT_EQ(MainFrameProbe::TileSize(f), 96);
    EXPECT_FALSE(MainFrameProbe::DoubleClick(f));
    EXPECT_EQ(fake_platform::AutostartEntries().count("Zendrik"), 1u);
    EXPECT_EQ(MainFrameProbe::Status(f), U("设置已保存"));
}

TEST_F(MainFrameTest, ConflictsAndRefusalsApplyNothingOfTheDialog) {
    AddApp("Tom & Jerry", MakeFile("tom.exe"), 1, Hotkey{3, 'E'});
    // The fake refuses this pair as if another program held it, so the last two cases pass the
    // window's own checks and fail only at registration.
    fake_platform::GlobalHotkeys().takenElsewhere = {{2, 'Z'}};
    struct Case {
        const char* what;
        Hotkey show, notes;
        wxString message;
    };
    // The window starts with {3, 32} for itself and {3, 78} for the notes. New keys are compared
    // with those in use, so even swapping the two is refused. In the last case {2, 'Y'} is free
    // and only the notes hotkey fails, yet the main window must end with its former keys.
    const Case cases[] = {
        {"the notes hotkey", {3, 78}, {3, 78}, wxString::Format(U("快捷键 %s 已用于打开记事本。"), "Ctrl+Alt+N")},
        {"swapping the two", {3, 78}, {3, 32}, wxString::Format(U("快捷键 %s 已用于打开记事本。"), "Ctrl+Alt+N")},
        {"an app's hotkey",
         {3, 'E'},
         {3, 78},
         wxString::Format(U("快捷键 %s 已被「%s」使用。"), "Ctrl+Alt+E", U("Tom & Jerry"))},
        {"both the same", {2, 'Q'}, {2, 'Q'}, U("主窗口和记事本不能使用同一个快捷键。")},
        {"main window taken", {2, 'Z'}, {3, 78}, U("主窗口快捷键已被其他程序占用，请换一个组合键。")},
        {"notes taken", {2, 'Y'}, {2, 'Z'}, U("记事本快捷键已被其他程序占用，请换一个组合键。")},
    };
    MainFrame& f = Open();
    for (const Case& c : cases) {
        SettingsDialogResult r = Accepted(c.show, c.notes);
        r.tileSize = 120;
        wxTEST_DIALOG(MainFrameProbe::ApplySettings(f, r),
                      appdlg::ExpectBox(wxID_OK, c.message, U("快捷键冲突")).Describe(c.what));
        EXPECT_EQ(Registered(1), std::make_pair(3, 32)) << c.what;
        EXPECT_EQ(Registered(2), std::make_pair(3, 78)) << c.what;
        EXPECT_EQ(MainFrameProbe::ShowHotkey(f), (Hotkey{3, 32})) << c.what;
        EXPECT_EQ(MainFrameProbe::TileSize(f), 64) << c.what;
        EXPECT_EQ(Setting("show_window_hotkey_key"), "<none>") << c.what;
        // The tab is stored even though the rest is refused.
        EXPECT_EQ(Setting("settings_tab"), "1") << c.what;
    }
}

TEST_F(MainFrameTest, FailedHotkeyWriteStoresNoneOfTheFour) {
    // RAISE(ABORT) undoes just the failing insert and leaves a surrounding transaction open, so
    // keys written before it vanish only if the window's code rolls back.
    db.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'notes_hotkey_key' "
        "BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
    MainFrame& f = Open();
    appdlg::SeenBox seen;
    wxTEST_DIALOG(MainFrameProbe::ApplySettings(f, Accepted({2, 'K'}, {2, 'L'})),
                  appdlg::ExpectBox(wxID_OK, U("保存设置失败：\ndisk is full"), U("错误"), &seen));
    EXPECT_TRUE(seen.style & wxICON_ERROR);
    for (const char* key :
         {"show_window_hotkey_modifiers", "show_window_hotkey_key", "notes_hotkey_modifiers", "notes_hotkey_key"}) {
        EXPECT_EQ(Setting(key), "<none>") << key;
    }
    EXPECT_EQ(Registered(1), std::make_pair(3, 32));
    EXPECT_EQ(Registered(2), std::make_pair(3, 78));
    EXPECT_EQ(MainFrameProbe::NotesHotkey(f), (Hotkey{3, 78}));
    // The connection is usable again: nothing was left open.
    EXPECT_TRUE(settings.Set("other", "1").Ok());
}

TEST_F(MainFrameTest, CancelledDialogStillStoresItsTabAndCategoryChanges) {
    MainFrame& f = Open();
    // Added after the window opened, so it gets a page only because categoriesChanged makes the
    // window reload: the first category and this one give 2 pages.
    AddCategory("Added meanwhile");
    SettingsDialogResult r;
    r.returnCode = wxID_CANCEL;
    r.currentTab = 2;
    r.categoriesChanged = true;
    r.tileSize = 120;
    MainFrameProbe::ApplySettings(f, r);
    EXPECT_EQ(Setting("settings_tab"), "2");
    EXPECT_EQ(AppsPanelProbe::CategoryPages(f.AppsWorkspace()).size(), 2u);
    EXPECT_EQ(MainFrameProbe::TileSize(f), 64);
}

TEST_F(MainFrameTest, StartWithWindowsFailureLeavesTheOtherSettingsApplied) {
    fake_platform::ResetAutostart();
    fake_platform::SetAutostartFailure(5);
    MainFrame& f = Open();
    // These are the hotkeys already in use. Keeping them is no conflict, so the call gets as far
    // as the autostart step.
    SettingsDialogResult r = Accepted({3, 32}, {3, 78});
    r.tileSize = 100;
    r.startWithWindows = true;
    appdlg::SeenBox seen;
    wxTEST_DIALOG(MainFrameProbe::ApplySettings(f, r), appdlg::ExpectBox(wxID_OK, wxString(), U("错误"), &seen));
    EXPECT_TRUE(seen.message.StartsWith(U("设置开机启动失败：\n"))) << seen.message;
    EXPECT_EQ(MainFrameProbe::TileSize(f), 100);
    EXPECT_EQ(MainFrameProbe::Status(f), U("设置已保存"));
    fake_platform::ResetAutostart();
}

namespace {

// The settings dialog as the main window opens it: checks what it was given, then changes the
// page and the tile size and ends with the answer.
class AnswerSettings : public wxExpectModalBase<SettingsDialog, AnswerSettings> {
public:
    explicit AnswerSettings(int answer) : answer_(answer) {}

protected:
    // Runs in place of the modal loop, and its result is what ShowModal returns. The checks are
    // EXPECT because ASSERT needs a function that returns void.
    int OnInvoked(SettingsDialog* dlg) const override {
        EXPECT_EQ(dlg->GetCurrentTab(), 2);  // the remembered tab
        EXPECT_TRUE(dlg->IsStartWithWindows());
        EXPECT_EQ(dlg->GetTileSize(), 64);
        EXPECT_EQ(dlg->GetShowWindowHotkey(), (Hotkey{3, ' '}));
        dlg->GetTabStrip()->SetSelection(1);
        dlg->GetTileSizeSlider()->SetValue(100);
        return answer_;
    }

private:
    int answer_;
};

// The about box, handed to a function that answers it.
class AnswerAbout : public wxExpectModalBase<AboutDialog, AnswerAbout> {
public:
    explicit AnswerAbout(std::function<int(AboutDialog*)> answer) : answer_(std::move(answer)) {}

protected:
    int OnInvoked(AboutDialog* dlg) const override { return answer_(dlg); }

private:
    std::function<int(AboutDialog*)> answer_;
};

}  // namespace

TEST_F(MainFrameTest, SettingsOpenOnTheRememberedTabAndOnlyOkAppliesTheValues) {
    fake_platform::ResetAutostart();
    // Only the leading number counts: the text is read as tab 2, which AnswerSettings checks.
    settings.Set("settings_tab", "2 and more");
    MainFrame& f = Open();
    ASSERT_TRUE(SetAutostartEnabled(true));
    wxTEST_DIALOG(f.Commands().showSettings(), AnswerSettings(wxID_CANCEL));
    EXPECT_EQ(Setting("settings_tab"), "1");  // after a cancel too
    EXPECT_EQ(Setting("app_tile_size"), "<none>");

    // The first round stored 1, from the hook's change of tab. AnswerSettings expects 2 again, so
    // the setting is put back; the open window reads it anew for the next dialog.
    settings.Set("settings_tab", "2");
    wxTEST_DIALOG(f.Commands().showSettings(), AnswerSettings(wxID_OK));
    EXPECT_EQ(Setting("app_tile_size"), "100");
    EXPECT_EQ(f.AppsWorkspace().TileSize(), 100);
    EXPECT_TRUE(IsAutostartEnabled());
}

TEST_F(MainFrameTest, AboutHasTheWindowAsParentOnlyWhileItIsShown) {
    MainFrame& f = Open(true);
    // Starts as the window, so a null pointer afterwards can only come from the dialog.
    wxWindow* parent = &f;
    const auto seenParent = [&parent](AboutDialog* dlg) {
        parent = dlg->GetParent();
        return wxID_OK;
    };
    wxTEST_DIALOG(f.Commands().showAbout(), AnswerAbout(seenParent));
    EXPECT_EQ(parent, nullptr);
    f.ShowMainWindow();
    wxTEST_DIALOG(f.Commands().showAbout(), AnswerAbout(seenParent));
    EXPECT_EQ(parent, &f);
}
