// The main window's speed, with 100, 500 and 2,000 apps in 10 categories (and 10,000 for the
// search alone): one search with its ranking over the app cache; loading the apps into the pages
// until the window has painted; one search keystroke until the repaint; and the start of the
// program until its window has painted (500 apps), next to a bare toolkit frame process started
// the same way in the same run. Needs an X display (scripts/bench runs it under Xvfb).
//
//   bench_main_window [--benchmark_filter=...]
//   bench_main_window --bare-frame      (the yardstick process: one empty frame, as the program's)
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/srchctrl.h>
#include <wx/stdpaths.h>

#include "app/startup.h"
#include "core/paths.h"
#include "core/wx_text.h"
#include "store/app_repository.h"
#include "store/automation_repository.h"
#include "store/category_repository.h"
#include "store/database.h"
#include "store/note_repository.h"
#include "store/settings_repository.h"
#include "ui/kit/theme.h"
#include "ui/main/app_ranking.h"
#include "ui/main/apps_panel.h"
#include "ui/main/main_frame.h"
#include "ui/main/tile_canvas.h"

// X11 last: its macros clash with the toolkit's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

const char* const kWords[] = {
    "Calculator", "Editor",  "Terminal", "Browser", "Mail",    "Music",   "Photos",   "Notes",
    "Player",     "Viewer",  "Studio",   "Office",  "Writer",  "Sheets",  "Slides",   "Paint",
    "Backup",     "Sync",    "Monitor",  "Console", "Designer", "Reader", "Recorder", "Scanner",
    "Translator", "Weather", "Maps",     "Clock",   "Compass", "Camera", "Files",    "Archive",
};

// count apps spread over categories 1..categoryCount, with names such as "Editor Sync 17".
std::vector<AppEntry> MakeApps(int count, int categoryCount) {
    std::mt19937 random(42);
    std::vector<AppEntry> apps;
    for (int i = 0; i < count; ++i) {
        AppEntry e;
        e.id = i + 1;
        e.name = std::string(kWords[random() % std::size(kWords)]) + " " +
                 kWords[random() % std::size(kWords)] + " " + std::to_string(i);
        e.target = "C:\\Program Files\\Vendor " + std::to_string(i % 37) + "\\" +
                   kWords[i % std::size(kWords)] + "\\app" + std::to_string(i) + ".exe";
        e.category_id = 1 + i % categoryCount;
        e.category_name = "Category " + std::to_string(e.category_id);
        e.use_count = static_cast<int>(random() % 4 == 0 ? random() % 50 : 0);
        if (e.use_count > 0) e.last_used_at = "2024-05-" + std::to_string(10 + random() % 18) + " 09:30:00";
        e.pinned = random() % 25 == 0;
        apps.push_back(std::move(e));
    }
    return apps;
}

void BM_Search(benchmark::State& state, const char* query) {
    const std::vector<AppEntry> apps = MakeApps(static_cast<int>(state.range(0)), 10);
    const wxString q = NormalizeSearchQuery(query);
    size_t found = 0;
    for (auto _ : state) {
        std::vector<const AppEntry*> result = SearchAppEntries(apps, q);
        found = result.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["results"] = static_cast<double>(found);
}
// "edit" finds a few percent of the names; "a" finds nearly all, the worst case of ranking.
BENCHMARK_CAPTURE(BM_Search, selective, "edit")
    ->Arg(100)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, broad, "a")
    ->Arg(100)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void WaitUntilPainted(wxWindow* frame);

// A program folder (exe folder) with "data/launcher.db" holding count apps in 10 categories, whose
// targets are real files of a few kinds.
class ProgramFolder {
public:
    explicit ProgramFolder(int count) {
        char pattern[] = "/tmp/zendrik-bench-XXXXXX";
        dir_ = U(mkdtemp(pattern));
        wxMkdir(dir_ + "/data");
        wxMkdir(dir_ + "/targets");
        Database db;
        std::string error;
        if (!db.Open((dir_ + "/data/launcher.db").utf8_string(), error)) {
            std::fprintf(stderr, "cannot create the database: %s\n", error.c_str());
            std::exit(1);
        }
        CategoryRepository categories(db);
        for (int c = 2; c <= 10; ++c) categories.Add("Category " + std::to_string(c));
        AppRepository apps(db);
        const char* const kinds[] = {".sh", ".txt", ".png", ""};
        db.Exec("BEGIN;", error);
        for (AppEntry e : MakeApps(count, 10)) {
            e.target = (dir_ + "/targets/app" + std::to_string(e.id) + kinds[e.id % 4]).utf8_string();
            wxFFile(U(e.target), "w").Write("x");
            apps.Add(e);
        }
        db.Exec("COMMIT;", error);
    }
    ~ProgramFolder() { wxFileName::Rmdir(dir_, wxPATH_RMDIR_RECURSIVE); }
    const wxString& Path() const { return dir_; }

private:
    wxString dir_;
};

// The program's main window over a ProgramFolder, shown as at a normal start.
class ShownWindow {
public:
    explicit ShownWindow(int count) : folder(count) {
        SetAppDirectoryForTesting(folder.Path());
        std::string error;
        db.Open(DatabasePath().utf8_string(), error);
        frame = new MainFrame(apps, categories, notes, automations, settings, db, false);
        WaitUntilPainted(frame);
    }
    ~ShownWindow() {
        delete frame;
        wxTheApp->ProcessIdle();
        db.Close();
        SetAppDirectoryForTesting(wxString());
    }

    ProgramFolder folder;
    Database db;
    AppRepository apps{db};
    CategoryRepository categories{db};
    NoteRepository notes{db};
    AutomationRepository automations{db};
    SettingsRepository settings{db};
    MainFrame* frame = nullptr;
};

// --- waiting for the repaint ------------------------------------------------------------------

bool g_painted = false;

void NoteTilePaint(wxPaintEvent& event) {
    g_painted = true;
    event.Skip();  // the page paints itself as usual
}

// The pages of tiles that lie in view, at any depth below window.
void CollectTilesInView(wxWindow* window, std::vector<wxWindow*>& tiles) {
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShownOnScreen()) continue;
        if (dynamic_cast<TileCanvas*>(child)) {
            if (child->GetScreenRect().Intersects(child->GetParent()->GetScreenRect())) {
                tiles.push_back(child);
            }
        } else {
            CollectTilesInView(child, tiles);
        }
    }
}

// Runs the toolkit's events until a page in view has painted its tiles (at most two seconds).
void WaitUntilPainted(wxWindow* frame) {
    std::vector<wxWindow*> tiles;
    CollectTilesInView(frame, tiles);
    g_painted = false;
    for (wxWindow* tile : tiles) tile->Bind(wxEVT_PAINT, &NoteTilePaint);
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!g_painted && !tiles.empty() && std::chrono::steady_clock::now() < deadline) {
        if (loop.Pending()) {
            loop.Dispatch();
        } else {
            loop.ProcessIdle();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    for (wxWindow* tile : tiles) tile->Unbind(wxEVT_PAINT, &NoteTilePaint);
}

void BM_LoadAppsUntilPainted(benchmark::State& state) {
    ShownWindow window(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window.frame->AppsWorkspace().LoadApps();
        WaitUntilPainted(window.frame);
    }
}
BENCHMARK(BM_LoadAppsUntilPainted)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// One more letter typed into the search field, until the window has repainted.
void BM_SearchKeystroke(benchmark::State& state, const char* before, const char* after) {
    ShownWindow window(static_cast<int>(state.range(0)));
    wxSearchCtrl* search = nullptr;
    for (wxWindow* w = wxWindow::FindFocus(); w && !search; w = w->GetParent()) {
        search = dynamic_cast<wxSearchCtrl*>(w);
    }
    if (!search) {
        state.SkipWithError("no search field has the focus");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        search->SetValue(before);
        WaitUntilPainted(window.frame);
        state.ResumeTiming();
        search->SetValue(after);  // the text event rebuilds the pages
        WaitUntilPainted(window.frame);
    }
}
BENCHMARK_CAPTURE(BM_SearchKeystroke, selective, "edi", "edit")
    ->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, first_letter, "", "e")
    ->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// --- start-up, measured from outside -------------------------------------------------------------

std::string WindowName(Display* display, ::Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, netName, 0, 256, False, utf8, &type, &format, &items,
                           &after, &data) == Success && data) {
        name.assign(reinterpret_cast<char*>(data), items);
    }
    if (data) XFree(data);
    return name;
}

// The process that owns a window, 0 when it does not say.
long WindowPid(Display* display, ::Window window) {
    const Atom netPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, netPid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success && data && items == 1) {
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) XFree(data);
    return pid;
}

// Whether the process shows a viewable top-level window with this title whose pixel at (5, 5)
// has the given colour.
bool PaintedWindowShown(Display* display, pid_t pid, const std::string& title, unsigned long rgb) {
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) ||
            attributes.map_state != IsViewable || WindowPid(display, children[i]) != pid ||
            WindowName(display, children[i]) != title) {
            continue;
        }
        XImage* image = XGetImage(display, children[i], 5, 5, 1, 1, AllPlanes, ZPixmap);
        if (image) {
            found = (XGetPixel(image, 0, 0) & 0xFFFFFF) == rgb;
            XDestroyImage(image);
        }
    }
    if (children) XFree(children);
    return found;
}

// Seconds from spawning the program until its window shows painted; the process is then ended.
double TimeUntilPainted(const std::vector<std::string>& command, const std::string& title) {
    Display* display = XOpenDisplay(nullptr);
    const unsigned long rgb = (ThemeBackground.Red() << 16) | (ThemeBackground.Green() << 8) |
                              ThemeBackground.Blue();
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    double seconds = -1;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        if (PaintedWindowShown(display, pid, title, rgb)) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(display);
    return seconds;
}

std::string OwnPath() { return wxStandardPaths::Get().GetExecutablePath().utf8_string(); }

void BM_StartupBareFrame(benchmark::State& state) {
    for (auto _ : state) {
        const double s = TimeUntilPainted({OwnPath(), "--bare-frame"}, "bare frame");
        if (s < 0) return state.SkipWithError("the bare frame did not show");
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_StartupBareFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_StartupZendrik(benchmark::State& state) {
    const wxString program = wxFileName(U(OwnPath())).GetPath() + "/zendrik";
    if (!wxFileExists(program)) return state.SkipWithError("the program is not built beside the bench");
    ProgramFolder folder(static_cast<int>(state.range(0)));
    const wxString copy = folder.Path() + "/zendrik";
    wxCopyFile(program, copy);
    wxFileName(copy).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
    for (auto _ : state) {
        const double s = TimeUntilPainted({copy.utf8_string()}, MainWindowTitle().utf8_string());
        if (s < 0) return state.SkipWithError("the program's window did not show");
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_StartupZendrik)->Arg(500)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

bool g_bareFrame = false;

class BenchApp : public wxApp {
public:
    bool OnInit() override {
        if (!g_bareFrame) return true;  // the benchmarks make their own windows
        // As the program's window starts: same size, same background.
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bare frame", wxDefaultPosition,
                                  wxSize(1000, 660));
        frame->SetBackgroundColour(ThemeBackground);
        frame->Centre();
        frame->Show();
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare-frame") == 0) {
        g_bareFrame = true;
        return wxEntry(argc, argv);
    }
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
