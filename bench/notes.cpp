// The notes page's speed over 2,000 notes of 2 KB each: opening the page with its list shown and
// repainted; one search keystroke with the list repainted; and saving a 1 MB note with a new
// version. Needs an X display (scripts/bench runs it under Xvfb).
//
//   bench_notes [--benchmark_filter=...]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/textctrl.h>

#include "core/wx_text.h"
#include "store/database.h"
#include "store/note_repository.h"
#include "ui/notes/note_list_box.h"
#include "ui/notes/notes_panel.h"

namespace {

// A database in a temporary folder with count notes of about 2 KB each.
class NotesDatabase {
public:
    explicit NotesDatabase(int count) {
        char pattern[] = "/tmp/zendrik-bench-notes-XXXXXX";
        dir_ = U(mkdtemp(pattern));
        std::string error;
        if (!db.Open((dir_ + "/launcher.db").utf8_string(), error)) {
            std::fprintf(stderr, "cannot create the database: %s\n", error.c_str());
            std::exit(1);
        }
        const char* const words[] = {"会议", "report", "计划", "Alpha", "总结", "budget", "项目", "notes"};
        db.Exec("BEGIN;", error);
        for (int i = 0; i < count; ++i) {
            std::string content;
            while (content.size() < 2048) content += std::string(words[(i + content.size()) % 8]) + " 第" + std::to_string(i) + "行\n";
            notes.Create(std::string(words[i % 8]) + " " + std::to_string(i), content, words[(i * 3) % 8], i % 50 == 0);
        }
        db.Exec("COMMIT;", error);
    }
    ~NotesDatabase() {
        db.Close();
        wxFileName::Rmdir(dir_, wxPATH_RMDIR_RECURSIVE);
    }

    Database db;
    NoteRepository notes{db};

private:
    wxString dir_;
};

// Repaints the window now. The paint event of the list box did not arrive under the benchmark's
// bare Xvfb (no window manager), so this takes the synchronous repaint rather than waiting for it.
void WaitUntilPainted(wxWindow* window) {
    window->Refresh();
    window->Update();
    wxTheApp->ProcessPendingEvents();
}

wxFrame* NewFrame() {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "notes", wxDefaultPosition, wxSize(1000, 640));
    frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    frame->Show();
    // Mapped and sized before the page comes.
    for (int i = 0; i < 50 && !frame->IsShownOnScreen(); ++i) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return frame;
}

NotesPanel* OpenPage(wxFrame* frame, NoteRepository& notes) {
    auto* page = new NotesPanel(frame, notes);
    frame->GetSizer()->Add(page, 1, wxEXPAND);
    frame->Layout();
    page->SetSize(frame->GetClientSize());
    page->Layout();
    page->ToggleList();
    return page;
}

void BM_OpenPageUntilPainted(benchmark::State& state) {
    NotesDatabase data(2000);
    wxFrame* frame = NewFrame();
    for (auto _ : state) {
        NotesPanel* page = OpenPage(frame, data.notes);
        WaitUntilPainted(page->List());
        state.PauseTiming();
        page->Destroy();
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_OpenPageUntilPainted)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SearchKeystrokeUntilRepainted(benchmark::State& state) {
    NotesDatabase data(2000);
    wxFrame* frame = NewFrame();
    NotesPanel* page = OpenPage(frame, data.notes);
    WaitUntilPainted(page->List());
    const wxString queries[] = {"r", "re", "rep", U("会"), U("会议"), ""};
    size_t i = 0;
    for (auto _ : state) {
        page->SearchField()->SetValue(queries[i++ % 6]);
        WaitUntilPainted(page->List());
    }
    state.counters["list_px"] = page->List()->GetClientSize().y;  // a list of no height paints nothing
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_SearchKeystrokeUntilRepainted)->Unit(benchmark::kMillisecond);

void BM_SaveOneMegabyteNote(benchmark::State& state) {
    NotesDatabase data(1);
    wxFrame* frame = NewFrame();
    NotesPanel* page = OpenPage(frame, data.notes);
    page->TitleField()->SetValue("big");
    page->SaveNote();
    // About 1 MB of ordinary lines (one line of 1 MB takes the text control itself minutes to lay out).
    std::string base;
    while (base.size() < 1024 * 1024 - 100) base += std::string(99, 'x') + "\n";
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page->ContentField()->SetValue(U(base + std::to_string(n++)));
        state.ResumeTiming();
        page->SaveNote();
    }
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
// A fixed count: refilling the editor with 1 MB between the timed saves is slow and untimed.
BENCHMARK(BM_SaveOneMegabyteNote)->Unit(benchmark::kMillisecond)->Iterations(10);

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
