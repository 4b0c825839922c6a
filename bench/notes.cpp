// The notes page's speed over 2,000 notes of 2 KB each: opening the page with its list shown and
// painted; one search keystroke that filters, until the list has repainted, and the first one of
// a page just opened; saving a 1 MB note among them with a new version, until the list has
// repainted (save_call_ms: the save alone); and one edit of a 1 MB note in the editor. Each checks
// that the list painted rows. Needs an X display (scripts/bench runs it under Xvfb).
//
//   bench_notes [--benchmark_filter=...]
//   bench_notes --program-folder   (a program folder for scripts/bench-outside: the program beside
//                                   the same 2,000 notes and a 1 MB note, opening on the notes page)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/region.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

#include "core/wx_text.h"
#include "store/database.h"
#include "store/note_repository.h"
#include "store/settings_repository.h"
#include "ui/main/main_window_settings.h"
#include "ui/notes/note_editor.h"
#include "ui/notes/note_list_box.h"
#include "ui/notes/note_list_pane.h"
#include "ui/notes/notes_panel.h"

namespace {

const char* const kWords[] = {"会议", "report", "计划", "Alpha", "总结", "budget", "项目", "notes"};

// A database in a temporary folder (or in folder/data/launcher.db, which the caller keeps) with
// count notes of about 2 KB each. Note i has the word kWords[i % 8] in its title and content and
// kWords[(i * 3) % 8] as its tag, so a word finds about a quarter of the notes; its number is in
// its title and content.
class NotesDatabase {
public:
    explicit NotesDatabase(int count, const wxString& folder = wxString()) : keep_(!folder.empty()) {
        char pattern[] = "/tmp/zendrik-bench-notes-XXXXXX";
        dir_ = keep_ ? folder + "/data" : U(mkdtemp(pattern));
        if (keep_) wxMkdir(dir_);
        std::string error;
        if (!db.Open((dir_ + "/launcher.db").utf8_string(), error)) {
            std::fprintf(stderr, "cannot create the database: %s\n", error.c_str());
            std::exit(1);
        }
        // Each save is its own transaction; the filling need not wait for the disk.
        db.Exec("PRAGMA synchronous = OFF;", error);
        for (int i = 0; i < count; ++i) {
            const std::string word = kWords[i % 8];
            std::string content;
            while (content.size() < 2048)
                content += word + " 第" + std::to_string(i) + "条，今天的内容写在这一行里 lorem ipsum dolor sit amet\n";
            Add(word + " " + std::to_string(i), content, kWords[(i * 3) % 8], i % 50 == 0);
        }
        db.Exec("PRAGMA synchronous = FULL;", error);
    }
    ~NotesDatabase() {
        db.Close();
        if (!keep_) wxFileName::Rmdir(dir_, wxPATH_RMDIR_RECURSIVE);
    }

    void Add(const std::string& title, const std::string& content, const std::string& tags, bool pinned) {
        Result<Note> note = notes.Create(title, content, tags, pinned);
        if (!note) {
            std::fprintf(stderr, "cannot add a note: %s\n", note.ErrorText().c_str());
            std::exit(1);
        }
    }

    Database db;
    NoteRepository notes{db};

private:
    bool keep_;
    wxString dir_;
};

// About 1 MB of ordinary lines (one line of 1 MB takes the text control itself minutes to lay out).
std::string OneMegabyteText() {
    std::string text;
    while (text.size() < 1024 * 1024 - 100) text += std::string(99, 'x') + "\n";
    return text;
}

// What the list's last paint drew: the rows that meet the painted area and that area's height.
struct ListPaint {
    bool painted = false;
    int rows = 0;
    int height = 0;
};

ListPaint g_paint;

void WatchListPaint(wxPaintEvent& event) {
    auto* list = static_cast<NoteListBox*>(event.GetEventObject());
    const wxRect area = list->GetUpdateRegion().GetBox();
    int rows = 0;
    for (size_t n = list->GetVisibleRowsBegin(); n < list->GetVisibleRowsEnd(); ++n) {
        if (list->GetItemRect(n).Intersects(area)) ++rows;
    }
    g_paint = {true, rows, area.height};
    event.Skip();  // the list paints itself as usual
}

// Runs the list's pending repaint now, or the toolkit's events until it comes (at most two
// seconds). Asks for no repaint itself: what was timed must have asked for it.
ListPaint WaitUntilListPainted(NoteListBox* list) {
    g_paint = {};
    list->Bind(wxEVT_PAINT, &WatchListPaint);
    list->Update();
    if (!g_paint.painted) {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!g_paint.painted && std::chrono::steady_clock::now() < deadline) {
            if (loop.Pending()) {
                loop.Dispatch();
            } else {
                loop.ProcessIdle();
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
    }
    list->Unbind(wxEVT_PAINT, &WatchListPaint);
    return g_paint;
}

// Runs the toolkit's events for a while, so that the window is mapped and settled.
void Settle(int ms) {
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        if (loop.Pending()) {
            loop.Dispatch();
        } else {
            loop.ProcessIdle();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
}

// Runs the toolkit's events until it has nothing left to do (at most two seconds): a text
// control lays a megabyte out in idle time after it was filled, which a user's save would not
// wait for either.
void SettleIdle() {
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (int quiet = 0; quiet < 3 && std::chrono::steady_clock::now() < deadline;) {
        if (loop.Pending()) {
            loop.Dispatch();
            quiet = 0;
        } else if (loop.ProcessIdle()) {
            quiet = 0;
        } else {
            ++quiet;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

// A frame of the main window's usual size, shown and mapped before the page comes.
wxFrame* NewFrame() {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "notes", wxDefaultPosition, wxSize(1000, 640));
    frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    frame->Show();
    Settle(200);
    return frame;
}

// The page as the main window opens it, with its list expanded (it starts collapsed).
NotesPanel* OpenPage(wxFrame* frame, NoteRepository& notes) {
    auto* page = new NotesPanel(frame, notes);
    frame->GetSizer()->Add(page, 1, wxEXPAND);
    frame->Layout();
    page->ToggleList();
    return page;
}

// Reports a list that painted no rows as the benchmark's error; true when it painted some.
bool CheckPainted(benchmark::State& state, const ListPaint& paint) {
    if (paint.rows > 0) return true;
    state.SkipWithError("the note list painted no rows");
    return false;
}

void BM_OpenPageUntilPainted(benchmark::State& state) {
    NotesDatabase data(2000);
    wxFrame* frame = NewFrame();
    ListPaint paint;
    for (auto _ : state) {
        NotesPanel* page = OpenPage(frame, data.notes);
        paint = WaitUntilListPainted(page->ListPane()->List());
        state.PauseTiming();
        const bool ok = CheckPainted(state, paint);
        page->Destroy();
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
        if (!ok) break;
    }
    state.counters["rows_painted"] = paint.rows;
    state.counters["painted_px"] = paint.height;
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_OpenPageUntilPainted)->Unit(benchmark::kMillisecond)->Iterations(20);

// One more character typed into the search field (from before to after), until the list has
// repainted with the notes that match.
void BM_SearchKeystrokeUntilRepainted(benchmark::State& state, const char* before, const char* after) {
    NotesDatabase data(2000);
    wxFrame* frame = NewFrame();
    NotesPanel* page = OpenPage(frame, data.notes);
    WaitUntilListPainted(page->ListPane()->List());
    wxSearchCtrl* search = page->ListPane()->SearchField();
    ListPaint paint;
    for (auto _ : state) {
        state.PauseTiming();
        search->SetValue(U(before));
        WaitUntilListPainted(page->ListPane()->List());
        state.ResumeTiming();
        search->SetValue(U(after));  // the text event filters and refreshes the list
        paint = WaitUntilListPainted(page->ListPane()->List());
        state.PauseTiming();
        const bool ok = CheckPainted(state, paint);
        state.ResumeTiming();
        if (!ok) break;
    }
    state.counters["matches"] = static_cast<double>(page->ListPane()->List()->GetItemCount());
    state.counters["rows_painted"] = paint.rows;
    state.counters["painted_px"] = paint.height;
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
// A number finds 11 notes; a word a quarter of them; the first character of a query too.
BENCHMARK_CAPTURE(BM_SearchKeystrokeUntilRepainted, number, "12", "123")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystrokeUntilRepainted, word, "repor", "report")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystrokeUntilRepainted, first_character, "", "会")->Unit(benchmark::kMillisecond);

// The first character typed into the search of a page just opened (and then left idle, as a page
// is between its first paint and the user's first key), until the list has repainted: nothing of
// an earlier search is kept yet.
void BM_FirstSearchCharacterAfterOpening(benchmark::State& state) {
    NotesDatabase data(2000);
    data.Add("megabyte", OneMegabyteText(), "", true);
    wxFrame* frame = NewFrame();
    ListPaint paint;
    for (auto _ : state) {
        state.PauseTiming();
        NotesPanel* page = OpenPage(frame, data.notes);
        WaitUntilListPainted(page->ListPane()->List());
        SettleIdle();
        state.ResumeTiming();
        page->ListPane()->SearchField()->SetValue(U("会"));
        paint = WaitUntilListPainted(page->ListPane()->List());
        state.PauseTiming();
        const bool ok = CheckPainted(state, paint);
        state.counters["matches"] = static_cast<double>(page->ListPane()->List()->GetItemCount());
        page->Destroy();
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
        if (!ok) break;
    }
    state.counters["rows_painted"] = paint.rows;
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_FirstSearchCharacterAfterOpening)->Unit(benchmark::kMillisecond)->Iterations(10);

// Saving a note of 1 MB that was edited, among the 2,000 notes with the list shown, until the list
// has repainted.
void BM_SaveOneMegabyteNote(benchmark::State& state) {
    NotesDatabase data(2000);
    wxFrame* frame = NewFrame();
    NotesPanel* page = OpenPage(frame, data.notes);
    page->NewNote();
    page->Editor()->TitleField()->SetValue("big");
    page->SaveNote();
    WaitUntilListPainted(page->ListPane()->List());
    const std::string base = OneMegabyteText();
    int n = 0;
    const int firstVersion = page->Current().version;
    ListPaint paint;
    std::chrono::duration<double, std::milli> inSave{0};
    for (auto _ : state) {
        state.PauseTiming();
        page->Editor()->ContentField()->SetValue(U(base + std::to_string(n++)));
        SettleIdle();
        // A user takes longer than that between two saves: the database copies the last save's
        // log into its file meanwhile.
        Settle(Database::kCheckpointDelayMs + 200);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        page->SaveNote();
        inSave += std::chrono::steady_clock::now() - start;
        paint = WaitUntilListPainted(page->ListPane()->List());
    }
    if (page->Current().version != firstVersion + n) state.SkipWithError("a save made no new version");
    state.counters["save_call_ms"] = n > 0 ? inSave.count() / n : 0;  // without the repaint
    state.counters["note_bytes"] = static_cast<double>(page->Current().content.size());
    state.counters["rows_painted"] = paint.rows;
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
// A fixed count: refilling the editor with 1 MB between the timed saves is slow and untimed.
BENCHMARK(BM_SaveOneMegabyteNote)->Unit(benchmark::kMillisecond)->Iterations(10);

// One edit of a 1 MB note in the editor, without the repaint: the field's change and the page's
// check whether the form still differs from the stored note. longer: a character typed at the end,
// which the length alone tells apart; same_length: the first character replaced, by turns with
// another and with itself again, after which the whole text is compared with the stored one.
void BM_EditOneMegabyteNote(benchmark::State& state, bool sameLength) {
    NotesDatabase data(20);
    wxFrame* frame = NewFrame();
    NotesPanel* page = OpenPage(frame, data.notes);
    page->NewNote();
    page->Editor()->TitleField()->SetValue("big");
    page->Editor()->ContentField()->SetValue(U(OneMegabyteText()));
    page->SaveNote();
    SettleIdle();
    wxTextCtrl* content = page->Editor()->ContentField();
    int n = 0;
    for (auto _ : state) {
        if (sameLength) {
            content->Replace(0, 1, n++ % 2 == 0 ? "y" : "x");
        } else {
            content->AppendText("x");
        }
    }
    if (sameLength && page->IsDirty() != (n % 2 == 1)) state.SkipWithError("the unsaved state is wrong");
    state.counters["note_bytes"] = static_cast<double>(page->Current().content.size());
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK_CAPTURE(BM_EditOneMegabyteNote, longer, false)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK_CAPTURE(BM_EditOneMegabyteNote, same_length, true)->Unit(benchmark::kMillisecond)->Iterations(50);

// The program copied beside a database of the 2,000 notes and one of 1 MB titled "megabyte",
// pinned and newest, so the list's first row; the notes page is the page it opens on. titles.txt
// holds the notes' titles (for rofi). Prints the folder, which the caller removes.
int MakeProgramFolder() {
    const wxString program = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/zendrik";
    if (!wxFileExists(program)) {
        std::fprintf(stderr, "the program is not built beside the bench\n");
        return 1;
    }
    char pattern[] = "/tmp/zendrik-bench-notes-XXXXXX";
    const wxString folder = U(mkdtemp(pattern));
    {
        NotesDatabase data(2000, folder);
        data.Add("megabyte", OneMegabyteText(), "", true);
        SettingsRepository(data.db).Set(setting_key::kLastWorkspace, "notes");
        std::ofstream titles((folder + "/titles.txt").utf8_string());
        if (auto listed = data.notes.ListActive()) {
            for (const Note& note : listed.Value()) titles << note.title << '\n';
        }
    }
    wxCopyFile(program, folder + "/zendrik");
    wxFileName(folder + "/zendrik").SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
    std::printf("%s\n", folder.utf8_string().c_str());
    return 0;
}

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
    if (argc == 2 && std::strcmp(argv[1], "--program-folder") == 0) return MakeProgramFolder();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
