// A small program with one window, for the tests that hide and restore another program's window.
//
//   hidden_window_target <handle file> <title> [--maximized]
//
// Shows a frame with the title (maximized when asked), and once it is on screen writes its native
// window handle, in decimal, to the handle file. It ends by itself after two minutes, so a test that
// died early leaves nothing behind for long.
#include <cstdio>
#include <string>

#include <wx/app.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "platform/other_windows.h"
#include "helper_main.h"

namespace {

class TargetApp : public wxApp {
public:
    bool OnInit() override {
        if (argc < 3) {
            std::fprintf(stderr, "usage: hidden_window_target <handle file> <title> [--maximized]\n");
            return false;
        }
        handleFile = argv[1];
        const bool maximized = argc > 3 && argv[3] == "--maximized";
        frame = new wxFrame(nullptr, wxID_ANY, argv[2], wxPoint(80, 80), wxSize(420, 300));
        if (maximized) frame->Maximize();
        frame->Show();

        poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ReportWhenShown(); });
        poll.Start(50);
        lifetime.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { frame->Destroy(); });
        lifetime.StartOnce(120 * 1000);
        return true;
    }

private:
    void ReportWhenShown() {
        const uint64_t handle = platform::NativeWindowHandle(frame->GetHandle());
        if (handle == 0 || !platform::WindowIsVisible(handle)) return;
        poll.Stop();
        // Written next to the handle file and renamed, so the test never reads half a number.
        const wxString partial = handleFile + ".part";
        wxFile out;
        if (out.Create(partial, true) && out.Write(wxString::Format("%llu\n", static_cast<unsigned long long>(handle)))) {
            out.Close();
            wxRenameFile(partial, handleFile, true);
        }
    }

    wxString handleFile;
    wxFrame* frame = nullptr;
    wxTimer poll;
    wxTimer lifetime;
};

}  // namespace

ZENDRIK_HELPER_MAIN(TargetApp)
