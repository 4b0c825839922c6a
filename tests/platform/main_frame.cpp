// The main window on the real platform layer: the main-window hotkey, pressed as the keyboard
// would, shows the window hidden in the tray, and so does a rule hotkey whose rule shows it; the
// tray menu's exit ends the process.
#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "appdlg_modal.h"
#include "core/paths.h"
#include "core/wx_text.h"
#include "platform/balloon.h"
#include "platform/single_instance.h"

#include "child_process.h"
#include "gui_test.h"
#include "main_window_stores.h"
#include "store/app_repository.h"
#include "store/automation_repository.h"
#include "store/backup_service.h"
#include "store/category_repository.h"
#include "store/chosen_file_check.h"
#include "store/note_repository.h"
#include "store/settings_repository.h"
#include "store_fixture.h"
#include "temp_dir.h"
#include "ui/kit/hotkey_ctrl.h"
#include "ui/kit/status_line.h"
#include "ui/main/main_frame.h"

#ifdef __WINDOWS__
#include <windows.h>
#endif

namespace {

struct PlatformWindowStores : MainWindowStores {
    std::unique_ptr<MainFrame> Open(bool hidden) {
        return std::make_unique<MainFrame>(apps, categories, notes, automations, settings, db.Db(), hidden);
    }
};

}  // namespace

TEST(MainWindowPlatform, WindowAndRuleHotkeysShowTheHiddenWindow) {
    PlatformWindowStores stores;
    AutomationRule rule;
    rule.name = "显示";
    rule.trigger_type = "hotkey";
    rule.trigger_config = {{"hotkey", "3,82"}};  // Ctrl+Alt+R
    rule.action_type = "show_main";
    const int64_t id = stores.automations.Add(rule).Value();
    auto frame = stores.Open(true);
    // Without a notification area the hidden start shows the window minimised; hide it here.
    if (!platform::NotificationAreaAvailable()) frame->Hide();
    ASSERT_FALSE(frame->IsShown());  // its hotkeys are registered by now

    // A loaded machine's input simulator (wine's above all) can drop the first press of a run:
    // press again until the answer comes.
    const auto pressUntil = [](int key, const std::function<bool()>& done) {
        return guitest::RepeatInputUntil([key] { wxUIActionSimulator().Char(key, wxMOD_CONTROL | wxMOD_ALT); }, done);
    };
    EXPECT_TRUE(pressUntil(WXK_SPACE, [&] { return frame->IsShown(); }));  // Ctrl+Alt+Space
    frame->Hide();
    EXPECT_TRUE(pressUntil('R', [&] { return !stores.automations.ListHistory(id, 0).Value().empty(); }));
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

// A hotkey field gets every combination, the program's own too; and a global hotkey pressed while
// a modal dialog is open changes nothing behind the dialog. Keys come from the system's input
// simulator, so the real hotkey backend sees them.
TEST(MainWindowPlatform, HotkeysStepAsideForAHotkeyFieldAndChangeNothingBehindADialog) {
    PlatformWindowStores stores;
    auto frame = stores.Open(false);
    ASSERT_TRUE(guitest::PumpUntil([&] { return frame->IsShownOnScreen(); }));
    const auto workspace = [&] {
        frame->SaveWindowState();
        return stores.settings.Get("last_workspace", "");
    };
    const auto pressNotesHotkey = [] { wxUIActionSimulator().Char('N', wxMOD_CONTROL | wxMOD_ALT); };

    auto* dlg = new wxDialog(frame.get(), wxID_ANY, "dialog");
    auto* field = new HotkeyCtrl(dlg, wxID_ANY, wxSize(200, -1));
    auto* text = new wxTextCtrl(dlg, wxID_ANY, "", wxPoint(0, 60), wxSize(200, -1));
    appdlg::RunModal(*dlg, [&] {
        field->SetFocus();
        EXPECT_TRUE(guitest::RepeatInputUntil(pressNotesHotkey, [&] {
            return field->GetHotkey() == Hotkey{3, 'N'};
        })) << "the field never got Ctrl+Alt+N";

        // The same hotkey with the focus elsewhere in the dialog: the letter typed after it shows
        // that the hotkey has been dealt with by then.
        text->SetFocus();
        EXPECT_TRUE(guitest::PumpUntil([&] { return text->HasFocus(); }));
        pressNotesHotkey();
        EXPECT_TRUE(guitest::RepeatInputUntil([] { wxUIActionSimulator().Char('x'); },
                                              [&] { return text->GetValue().Contains("x"); }));
        EXPECT_EQ(workspace(), "apps");
        EXPECT_TRUE(dlg->IsShown());
    });
    dlg->Destroy();
    wxTheApp->ProcessIdle();

    // The field is gone and the program holds its hotkeys again.
    EXPECT_TRUE(guitest::RepeatInputUntil(pressNotesHotkey, [&] { return workspace() == "notes"; }));
    frame.reset();
    wxTheApp->ProcessIdle();
}

// A second start while a modal dialog of the program is open brings the dialog forward and leaves
// the window as it was: hidden behind an about box without parent, shown behind a dialog of its
// own. The second start is played by this process through the real request channel.
TEST(MainWindowPlatform, ASecondStartBringsAnOpenDialogForwardAndLeavesTheWindowAsItWas) {
    PlatformWindowStores stores;
    auto frame = stores.Open(true);
    // Without a notification area the hidden start shows the window minimised; hide it here once
    // what the start queued has run.
    ASSERT_TRUE(guitest::PumpQueued(*frame));
    frame->Hide();
    wxFileName::Mkdir(DataDirectory(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string dataDirectory = DataDirectory().utf8_string();
    int requests = 0;
    ASSERT_TRUE(platform::ListenForShowRequests(dataDirectory, reinterpret_cast<uint64_t>(frame->GetHandle()),
                                                [&](platform::InstanceRequest) {
                                                    ++requests;
                                                    frame->Commands().showMainWindow();
                                                    return true;
                                                }));
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "window shown" : "window hidden");
        if (shown) frame->ShowMainWindow();
        ASSERT_TRUE(guitest::PumpUntil([&] { return frame->IsShownOnScreen() == shown; }));
        wxDialog dialog(shown ? frame.get() : nullptr, wxID_ANY, "dialog");
        appdlg::RunModal(dialog, [&] {
            ASSERT_TRUE(guitest::PumpUntil([&] { return dialog.IsShownOnScreen(); }));
            const int before = requests;
            // The listener answers on this thread, after the show: the request comes from another.
            auto sent = std::async(std::launch::async, [&] {
                return platform::AskRunningInstance(dataDirectory, U("泽德 - Zendrik").utf8_string(),
                                                    platform::InstanceRequest::kShowWindow);
            });
            EXPECT_TRUE(guitest::PumpUntil(
                [&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
            EXPECT_EQ(sent.get(), platform::RequestAnswer::kTaken);
            EXPECT_GT(requests, before);
#ifdef __WINDOWS__
            EXPECT_EQ(IsWindowVisible(static_cast<HWND>(frame->GetHandle())) != 0, shown);
            EXPECT_EQ(GetForegroundWindow(), static_cast<HWND>(dialog.GetHandle()));
#endif
            EXPECT_EQ(frame->IsShown(), shown);
            EXPECT_TRUE(dialog.IsShown());
        });
    }
    platform::StopListeningForShowRequests();
    frame.reset();
    wxTheApp->ProcessIdle();
}

// A restore staged in the running program waits for the next start, and closing the window only
// hides it: whenever the window comes back (the hotkey or tray, and a second start, which asks
// this instance to show it) it says that the restore still waits and what it will replace.
TEST(MainWindowPlatform, AStagedRestoreIsToldWhenTheWindowComesBackAndByASecondStart) {
    PlatformWindowStores stores;
    auto frame = stores.Open(false);
    ASSERT_TRUE(guitest::PumpQueued(*frame));
    const auto line = [&] {
        return dynamic_cast<StatusLine*>(wxWindow::FindWindowByName("stagedChange", frame.get()));
    };
    ASSERT_NE(line(), nullptr);
    EXPECT_FALSE(line()->IsShown());  // nothing staged

    wxString error, backup;
    ASSERT_TRUE(CreateBackup(stores.db.Db(), "manual", error, &backup)) << error;
    ASSERT_TRUE(ScheduleRestore(backup, error)) << error;
    const wxString told = U("已安排恢复备份：退出并重新启动程序后生效，在此之前所做的修改都会被覆盖。");

    // Closed as the user closes it, to the tray (without a notification area closing minimises,
    // which takes a window manager: hidden then), then shown as the tray and the hotkey show it.
    const auto close = [&] {
        frame->Close();
        if (!platform::NotificationAreaAvailable()) frame->Hide();
    };
    const auto closed = [&] { return !frame->IsShown(); };
    close();
    ASSERT_TRUE(guitest::PumpUntil(closed));
    frame->Commands().showMainWindow();
    ASSERT_TRUE(guitest::PumpUntil([&] { return !closed(); }));
    EXPECT_TRUE(line()->IsShownOnScreen());
    EXPECT_EQ(line()->Text(), told);
    EXPECT_GT(line()->GetSize().y, 0);

    // Closed again, then a second start.
    close();
    ASSERT_TRUE(guitest::PumpUntil(closed));
    wxFileName::Mkdir(DataDirectory(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string dataDirectory = DataDirectory().utf8_string();
    ASSERT_TRUE(platform::ListenForShowRequests(dataDirectory, reinterpret_cast<uint64_t>(frame->GetHandle()),
                                                [&](platform::InstanceRequest) {
                                                    frame->Commands().showMainWindow();
                                                    return true;
                                                }));
    auto sent = std::async(std::launch::async, [&] {
        return platform::AskRunningInstance(dataDirectory, U("泽德 - Zendrik").utf8_string(),
                                            platform::InstanceRequest::kShowWindow);
    });
    EXPECT_TRUE(
        guitest::PumpUntil([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(sent.get(), platform::RequestAnswer::kTaken);
    ASSERT_TRUE(guitest::PumpUntil([&] { return !closed(); }));
    EXPECT_TRUE(line()->IsShownOnScreen());
    EXPECT_EQ(line()->Text(), told);
    platform::StopListeningForShowRequests();
    frame.reset();
    wxTheApp->ProcessIdle();
}
