// A second program that holds a global hotkey, for the tests of a combination that is taken.
//
//   hotkey_holder <result file> <modifiers> <key code>
//
// Registers the combination on a hidden window of its own, writes "registered" or "refused" to
// the result file, and then keeps the combination until it is killed (or for two minutes, so a
// test that died early leaves nothing behind for long).
#include <cstdint>
#include <cstdio>

#include <wx/app.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "platform/global_hotkey.h"

namespace {

class HolderApp : public wxApp {
public:
    bool OnInit() override {
        long modifiers = 0;
        long key = 0;
        if (argc < 4 || !argv[2].ToLong(&modifiers) || !argv[3].ToLong(&key)) {
            std::fprintf(stderr, "usage: hotkey_holder <result file> <modifiers> <key code>\n");
            return false;
        }
        frame = new wxFrame(nullptr, wxID_ANY, "hotkey holder");
        const auto window = reinterpret_cast<uintptr_t>(frame->GetHandle());
        const bool ok = platform::RegisterGlobalHotkey(window, 1, int(modifiers), int(key));

        const wxString result = argv[1];
        wxFile out;
        if (!out.Create(result + ".part", true) || !out.Write(ok ? "registered" : "refused")) return false;
        out.Close();
        wxRenameFile(result + ".part", result, true);

        lifetime.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { frame->Destroy(); });
        lifetime.StartOnce(120 * 1000);
        return true;
    }

private:
    wxFrame* frame = nullptr;
    wxTimer lifetime;
};

}  // namespace

wxIMPLEMENT_APP(HolderApp);
