// The main window on the real platform layer: the main-window hotkey, pressed as the keyboard
// would, shows the window hidden in the tray, and so does a rule hotkey whose rule shows it; the
// tray menu's exit ends the process.
#include <memory>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/uiaction.h>

#include "child_process.h"
#include "gui_test.h"
#include "store/app_repository.h"
#include "store/automation_repository.h"
#include "store/category_repository.h"
#include "store/note_repository.h"
#include "store/settings_repository.h"
#include "store_fixture.h"
#include "temp_dir.h"
#include "ui/main/main_frame.h"

TEST(MainWindowPlatform, WindowAndRuleHotkeysShowTheHiddenWindow) {
    ScopedAppDirectory programDir;
    TestDatabase db;
    AppRepository apps(db.Db());
    CategoryRepository categories(db.Db());
    NoteRepository notes(db.Db());
    AutomationRepository automations(db.Db());
    SettingsRepository settings(db.Db());
    AutomationRule rule;
    rule.name = "显示";
    rule.trigger_type = "hotkey";
    rule.trigger_config = {{"hotkey", "3,82"}};  // Ctrl+Alt+R
    rule.action_type = "show_main";
    const int64_t id = automations.Add(rule).Value();
    auto frame = std::make_unique<MainFrame>(apps, categories, notes, automations, settings, db.Db(), true);
    ASSERT_FALSE(frame->IsShown());  // its hotkeys are registered by now

    wxUIActionSimulator().Char(WXK_SPACE, wxMOD_CONTROL | wxMOD_ALT);  // Ctrl+Alt+Space
    EXPECT_TRUE(guitest::PumpUntil([&] { return frame->IsShown(); }));
    frame->Hide();
    wxUIActionSimulator().Char('R', wxMOD_CONTROL | wxMOD_ALT);
    EXPECT_TRUE(guitest::PumpUntil([&] { return automations.ListHistory(id, 0).Value().size() == 1; }));
    EXPECT_TRUE(frame->IsShown());
    frame.reset();
    wxTheApp->ProcessIdle();
}

TEST(MainWindowPlatform, TrayExitEndsTheProcess) {
    for (const char* mode : {"", "--autostart"}) {
        TempDir programDir;
        std::vector<wxString> argv = {TestProgramPath("main_frame_exit"), programDir.Path()};
        if (*mode) argv.push_back(mode);
        ChildProcess child(argv);
        ASSERT_TRUE(child.Started());
        EXPECT_TRUE(child.WaitForExit(60000)) << "still running after the exit: " << mode;
        EXPECT_EQ(child.ExitCode(), 0) << mode;
    }
}
