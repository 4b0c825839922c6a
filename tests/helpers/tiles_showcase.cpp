// Opens the main window on a page of many tiles in one of its states and saves a picture of the
// window, for looking at the tiles on each build. Not shipped.
//
//   tiles_showcase page|scrolled|drag|dropped|staged|staged-notes --size=DIP --shot=FILE.png
//
// page: the first tile focused, another under the pointer, pinned, hotkey and missing tiles;
// scrolled: the page scrolled half way; drag: a tile dragged onto the right half of another;
// dropped: the page scrolled to its end, where a tile was dragged onto the left half of another;
// staged, staged-notes: a restore staged, the window shown again on the apps or the notes page.
// The pointer is moved with the system's input, as a user would.
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/scrolwin.h>
#include <wx/simplebook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "core/paths.h"
#include "helper_main.h"
#include "showcase_store.h"
#include "store/backup_service.h"
#include "store/chosen_file_check.h"
#include "ui/main/apps_panel.h"
#include "ui/main/main_frame.h"
#include "ui/main/tile_canvas.h"

// The workspace's book of pages, for finding where the tiles are drawn.
struct AppsPanelProbe {
    static wxSimplebook* Book(const AppsPanel& p) { return p.categoryBook; }
};

namespace {

const char* const kNames[] = {"记事本", "计算器", "Visual Studio Code", "微信", "Terminal", "画图",
                              "A very long application name indeed", "浏览器", "Tom & Jerry", "资源管理器",
                              "Git Bash", "音乐播放器"};

class ShowcaseApp : public wxApp {
public:
    bool OnInit() override {
        ShowcaseArgs args;
        if (!ReadShowcaseArgs(argv.GetArguments(), args)) return false;
        kind = args.kind;
        long size = 64;
        for (size_t i = 2; i < argv.GetArguments().size(); ++i) {
            const wxString a = argv.GetArguments()[i];
            if (a.StartsWith("--size=")) a.AfterFirst('=').ToLong(&size);
            if (a.StartsWith("--shot=")) shot = a.AfterFirst('=');
        }
        tileSize = static_cast<int>(size);
        wxInitAllImageHandlers();
        if (!store.Open("tiles-showcase")) return false;
        const int64_t common = store.categories->Add("常用").Value();
        store.categories->Add("开发工具");
        for (int i = 0; i < 150; ++i) {
            AppEntry e;
            e.name = std::string(kNames[i % 12]) + (i < 12 ? "" : " " + std::to_string(i));
            const wxString file = wxFileName(store.folder, wxString::Format("app%d.txt", i)).GetFullPath();
            if (i % 11 != 5) wxFFile(file, "w").Write("x");  // every eleventh target is missing
            e.target = file.utf8_string();
            e.category_id = common;
            if (i % 4 == 1 && i < 52) e.hotkey = {3, static_cast<int>('A' + i / 4)};  // Ctrl+Alt+A to M
            e.pinned = i == 2 || i == 7;
            store.apps->Add(e);
        }
        store.settings->Set("app_tile_size", std::to_string(tileSize));
        store.settings->Set("last_category_id", std::to_string(common));
        store.settings->Set("last_workspace", "apps");
        if (kind.StartsWith("staged")) {
            wxString error, backup;
            wxFileName::Mkdir(DataDirectory(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            if (!CreateBackup(store.db, "manual", error, &backup) || !ScheduleRestore(backup, error)) return false;
        }
        frame = store.NewFrame();
        frame->SetSize(frame->FromDIP(wxSize(1000, 640)));
        frame->Move(0, 0);
        frame->Show();
        frame->Raise();
        start.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Arrange(); });
        start.StartOnce(1200);
        return true;
    }

    int OnExit() override {
        store.Close();
        return wxApp::OnExit();
    }

private:
    wxWindow* Page() const { return AppsPanelProbe::Book(frame->AppsWorkspace())->GetCurrentPage(); }

    // The middle of the tile at index (page not scrolled), on the screen.
    wxPoint TileCentre(int index) const {
        const int side = frame->FromDIP(tileSize), border = frame->FromDIP(4), pitch = side + 2 * border;
        const int columns = std::max(1, Page()->GetClientSize().x / pitch);
        const wxPoint client(index % columns * pitch + border + side / 2, index / columns * pitch + border + side / 2);
        return Page()->ClientToScreen(client);
    }

    // The left button pressed at from and the pointer moved to `to` in steps, as a hand drags.
    static void PressAndDrag(wxUIActionSimulator& input, const wxPoint& from, const wxPoint& to) {
        input.MouseMove(from);
        wxYield();
        input.MouseDown();
        for (int step = 1; step <= 10; ++step) {
            input.MouseMove(from + (to - from) * step / 10);
            wxYield();
        }
    }

    void Arrange() {
        wxUIActionSimulator input;
        if (kind == "scrolled") {
            if (auto* scrolled = dynamic_cast<wxScrollHelper*>(Page())) {
                int ux = 0, uy = 0;
                scrolled->GetScrollPixelsPerUnit(&ux, &uy);
                if (uy > 0) scrolled->Scroll(0, Page()->GetVirtualSize().y / 2 / uy);
            }
            const wxSize client = Page()->GetClientSize();
            input.MouseMove(Page()->ClientToScreen(wxPoint(client.x / 2, client.y / 2)));
        } else if (kind == "drag") {
            const wxPoint from = TileCentre(1), to = TileCentre(5) + wxPoint(frame->FromDIP(tileSize) / 4, 0);
            PressAndDrag(input, from, to);
        } else if (kind == "dropped") {
            if (auto* page = dynamic_cast<TileCanvas*>(Page())) {
                const int last = page->TileCount() - 1;
                page->ScrollTileIntoView(last);
                const auto at = [page](int index, int quarters) {
                    const wxRect r = page->TileRect(index);
                    return page->ClientToScreen(r.GetPosition() + wxPoint(r.width * quarters / 4, r.height / 2));
                };
                const wxPoint from = at(last - 1, 2), to = at(last - 5, 1);
                PressAndDrag(input, from, to);
                input.MouseUp();
            }
        } else if (kind.StartsWith("staged")) {
            frame->ShowMainWindow();
            if (kind == "staged-notes") frame->SwitchWorkspace(MainFrame::Notes, true);
        } else {
            frame->AppsWorkspace().FocusSearch();
            wxKeyEvent down(wxEVT_KEY_DOWN);
            down.m_keyCode = WXK_DOWN;
            frame->AppsWorkspace().HandleKey(down);
            input.MouseMove(TileCentre(3));
        }
        snap.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Snap(); });
        snap.StartOnce(800);
    }

    void Snap() {
        const wxRect rect = frame->GetScreenRect();
        wxBitmap bitmap(rect.width, rect.height, 24);
        {
            wxMemoryDC memory(bitmap);
            wxScreenDC screen;
            memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
        }
        if (!shot.empty()) bitmap.ConvertToImage().SaveFile(shot, wxBITMAP_TYPE_PNG);
        if (kind == "drag") {
            wxUIActionSimulator input;
            input.MouseMove(TileCentre(1));  // back onto the dragged tile: the drop changes nothing
            input.MouseUp();
        }
        CallAfter([this] { frame->ExitApp(); });
    }

    wxString kind;
    wxString shot;
    int tileSize = 64;
    ShowcaseStore store;
    MainFrame* frame = nullptr;
    wxTimer start;
    wxTimer snap;
};

}  // namespace

ZENDRIK_HELPER_MAIN(ShowcaseApp)
