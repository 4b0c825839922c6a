#include "app/app.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include "app/main_window_start.h"
#include "core/paths.h"
#include "platform/session_end.h"
#include "platform/single_instance.h"
#include "ui/main/main_frame.h"

App::App() {
    // Before the toolkit starts: an end signal from here on ends the program in order.
    platform::CatchEndSignals();
    // As a release build: no assertion boxes, and debug and trace messages are dropped.
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
}

App::~App() {
    platform::StopWatchingSessionEnd();
    platform::StopListeningForShowRequests();
    // services goes last, in reverse order: repositories, database, instance lock.
}

bool App::OnInit() {
    SetAppName("Zendrik");
    wxInitAllImageHandlers();
    // No window here takes update-UI events; the toolkit would send one to every window whenever
    // it is idle, after each motion of the pointer too.
    wxUpdateUIEvent::SetUpdateInterval(-1);
    const bool startHidden = StartHiddenRequested(argv.GetArguments());

    StartupHooks hooks;
    hooks.messageBox = [](const wxString& text, const wxString& caption, long style) {
        // After the end signal no box comes up any more (an open one is answered as closed).
        if (!platform::SessionEndSignalled()) wxMessageBox(text, caption, style, nullptr);
    };
    hooks.askRunningInstance = [](platform::InstanceRequest request) {
        return platform::AskRunningInstance(DataDirectory().utf8_string(), MainWindowTitle().utf8_string(), request);
    };
    const bool prepared = PrepareServices(startHidden, hooks, services, &handedOver);
    // The end signal came while the start went on (a box of its own open, or the daily backup
    // made): it ends here, without a window, as a later one would end the program.
    endedWhileStarting = platform::SessionEndSignalled();
    if (!prepared || endedWhileStarting) {
        // The toolkit ends a process whose start failed with a fault code; a second start that
        // handed over to the running instance did its job and runs no loop (see OnRun), and so
        // does one that was ended.
        return handedOver || endedWhileStarting;
    }

    // The window, then the listener for later starts, then its content and the startup rules.
    StartMainWindow(services, startHidden, [this] { EndProcess(); });
    // Windows asks whether the session may end: the main window saves its state (its close
    // handler does that and hides it), and the answer is yes. The toolkit's default would pass
    // on the window's refusal of the close and hold up the session.
    Bind(wxEVT_QUERY_END_SESSION, [](wxCloseEvent&) {
        if (MainFrame* live = LiveMainFrame()) live->Close(false);
    });
    // Linux: SIGTERM and SIGHUP end the program as a forced close does, also one that came while
    // the window was made (a startup rule that waits, say).
    platform::WatchSessionEnd([this] { EndSession(); });
    return true;
}

int App::OnRun() { return handedOver || endedWhileStarting ? 0 : wxApp::OnRun(); }

void App::EndSession() {
    // A modal dialog's loop would keep the program running after its main window has gone; the
    // innermost (opened last) ends first.
    std::vector<wxDialog*> modal;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && dialog->IsModal()) modal.push_back(dialog);
    }
    for (auto it = modal.rbegin(); it != modal.rend(); ++it) (*it)->EndModal(wxID_CANCEL);
    if (MainFrame* frame = LiveMainFrame()) frame->Close(true);
}

void App::EndProcess() {
    // The window has done all that shows at exit; the database is closed and the instance lock
    // released as OnExit would, and then the process ends without freeing the rest of the window
    // (the apps, their images and caches) or the toolkit, which the system takes back at once.
    platform::StopWatchingSessionEnd();
    platform::StopListeningForShowRequests();
    ReleaseServices(services);
    std::fflush(nullptr);
    std::_Exit(0);
}

int App::OnExit() {
    platform::StopWatchingSessionEnd();
    platform::StopListeningForShowRequests();
    ReleaseServices(services);
    return wxApp::OnExit();
}
