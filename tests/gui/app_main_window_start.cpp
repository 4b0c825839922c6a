// The start from the services to the running window: its order, as the program runs it.
#include "app/main_window_start.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/thread.h>

#include "core/paths.h"
#include "fake_platform/fake_shell.h"
#include "fake_platform/fake_single_instance.h"
#include "gui_test.h"
#include "store/automation_rule.h"
#include "temp_dir.h"
#include "ui/main/main_frame.h"

namespace {

// A startup rule's action may not come back for a while (a program that waits on another, a
// desktop service that doesn't answer; here a stand-in that looks around before it returns). By
// then the instance listens, and a later start's request is taken and shows the window, hidden
// start or not.
TEST(AppMainWindowStart, TheInstanceListensBeforeAStartupRuleRuns) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden start" : "normal start");
        fake_platform::ResetSingleInstance();
        ScopedAppDirectory app;
        StartupHooks hooks;
        hooks.messageBox = [](const wxString& text, const wxString&, long) { ADD_FAILURE() << text; };
        AppServices services;
        ASSERT_TRUE(PrepareServices(hidden, hooks, services));
        const wxString program = app.Dir().File("tool");
        ASSERT_TRUE(wxFFile(program, "w").Write("x"));
        AutomationRule rule;
        rule.name = "开机工具";
        rule.trigger_type = "startup";
        rule.action_type = "run_program";
        rule.action_config = {{"path", program.utf8_string()}};
        ASSERT_TRUE(services.automations->Add(rule));

        int runs = 0;
        bool listening = false, taken = false, shown = false;
        fake_platform::SetShellHandler([&](const platform::ShellRequest&) {
            ++runs;
            listening = fake_platform::SingleInstance().listening;
            // Where the action runs on the window's thread, the request is answered there meanwhile.
            if (wxIsMainThread()) {
                taken = fake_platform::SendShowRequest(platform::InstanceRequest::kShowWindow);
                shown = LiveMainFrame() != nullptr && LiveMainFrame()->IsShown();
            }
            return 0u;
        });
        MainFrame* frame = StartMainWindow(services, hidden, {});
        EXPECT_TRUE(guitest::PumpUntil([&] { return runs > 0; })) << "the startup rule did not run";
        EXPECT_TRUE(listening) << "the startup rule ran before the instance listened";
        if (wxIsMainThread() && runs > 0) {
            EXPECT_TRUE(taken) << "a later start's request was not taken while the rule ran";
            EXPECT_TRUE(shown);
        }
        EXPECT_EQ(fake_platform::SingleInstance().listeningDirectory, DataDirectory().utf8_string());
        fake_platform::ResetShell();
        platform::StopListeningForShowRequests();
        delete frame;
        wxTheApp->ProcessIdle();
        ReleaseServices(services);
    }
}

}  // namespace
