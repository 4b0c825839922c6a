// Starts the program's main window as the program does, over the data folder of the given program
// folder, and takes the tray menu's exit as soon as the event loop runs. The process must then
// end by itself: nothing (such as the notification-area icon) may keep the loop alive.
//
//   main_frame_exit <program folder> [--autostart]
#include <cstdio>

#include <wx/app.h>

#include "app/main_window_start.h"
#include "app/startup.h"
#include "core/paths.h"
#include "helper_main.h"
#include "ui/main/main_frame.h"

namespace {

class ExitAfterStartApp : public wxApp {
public:
    bool OnInit() override {
        if (argc < 2) {
            std::fprintf(stderr, "usage: main_frame_exit <program folder> [--autostart]\n");
            return false;
        }
        SetAppDirectoryForTesting(argv[1]);
        const bool startHidden = StartHiddenRequested(argv.GetArguments());
        StartupHooks hooks;
        hooks.messageBox = [](const wxString& text, const wxString&, long) {
            std::fprintf(stderr, "%s\n", text.utf8_string().c_str());
        };
        hooks.askRunningInstance = [](platform::InstanceRequest) { return platform::RequestAnswer::kTaken; };
        if (!PrepareServices(startHidden, hooks, services)) return false;
        MainFrame* frame = StartMainWindow(services, startHidden, {});
        CallAfter([frame] { frame->ExitApp(); });
        return true;
    }

    int OnExit() override {
        platform::StopListeningForShowRequests();
        ReleaseServices(services);
        return wxApp::OnExit();
    }

private:
    AppServices services;
};

}  // namespace

ZENDRIK_HELPER_MAIN(ExitAfterStartApp)
