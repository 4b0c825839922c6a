// The main window's speed, with 100, 500 and 2,000 apps in 10 categories (and 10,000 for the
// search alone): one search with its ranking over the app cache; the icon cache's lookups of real
// files' icons, cold and warm; loading the apps into the pages until the window has painted; one
// search keystroke after the window was idle, until the repaint (wall and CPU time); the pointer
// moving across a page of 2,000 tiles (CPU share of one core); the hidden window's own wake-ups in
// a minute; the start of the program until its window has painted (500 apps) and its resident
// memory (2,000 apps, and none), next to a bare toolkit frame process started the same way in the
// same run. The end of the run lists each figure beside its target and the yardstick. Needs an X
// display (scripts/bench runs it under Xvfb).
//
//   bench_main_window [--benchmark_filter=...]
//   bench_main_window --bare-frame      (the yardstick process: one empty frame, as the program's)
//   bench_main_window --program-folder COUNT CATEGORIES   (a program folder for scripts/bench-outside)
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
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
#include <wx/timer.h>
#include <wx/utils.h>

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
#include "ui/main/icon_cache.h"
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

// One search as a keystroke runs it: over the ranking, which is made once per load (or launch).
void BM_Search(benchmark::State& state, const char* query) {
    const std::vector<AppEntry> apps = MakeApps(static_cast<int>(state.range(0)), 10);
    const std::vector<const AppEntry*> ranked = RankAppEntries(apps);
    const wxString q = NormalizeSearchQuery(query);
    size_t found = 0;
    for (auto _ : state) {
        std::vector<const AppEntry*> result = FilterRankedEntries(ranked, q);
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

// The ranking itself, the first search's share after a load or a launch.
void BM_RankApps(benchmark::State& state) {
    const std::vector<AppEntry> apps = MakeApps(static_cast<int>(state.range(0)), 10);
    for (auto _ : state) benchmark::DoNotOptimize(RankAppEntries(apps));
}
BENCHMARK(BM_RankApps)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void WaitUntilPainted(wxWindow* frame, bool orIdle = false);

// A program folder (exe folder) with "data/launcher.db" holding count apps in categoryCount
// categories, whose targets are real files of a few kinds.
class ProgramFolder {
public:
    explicit ProgramFolder(int count, int categoryCount = 10) {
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
        for (int c = 2; c <= categoryCount; ++c) categories.Add("Category " + std::to_string(c));
        AppRepository apps(db);
        const char* const kinds[] = {".sh", ".txt", ".png", ""};
        db.Exec("BEGIN;", error);
        for (AppEntry e : MakeApps(count, categoryCount)) {
            e.target = (dir_ + "/targets/app" + std::to_string(e.id) + kinds[e.id % 4]).utf8_string();
            wxFFile(U(e.target), "w").Write("x");
            apps.Add(e);
        }
        db.Exec("COMMIT;", error);
    }
    ~ProgramFolder() {
        if (!keep_) wxFileName::Rmdir(dir_, wxPATH_RMDIR_RECURSIVE);
    }
    const wxString& Path() const { return dir_; }
    // Leaves the folder behind for the caller (the outside measurements).
    void Keep() { keep_ = true; }
    // The apps' targets, real files.
    std::vector<wxString> Targets() const {
        std::vector<wxString> targets;
        Database db;
        std::string error;
        db.Open((dir_ + "/data/launcher.db").utf8_string(), error);
        AppRepository apps(db);
        if (auto listed = apps.List()) {
            for (const AppEntry& e : listed.Value()) targets.push_back(U(e.target));
        }
        return targets;
    }

private:
    wxString dir_;
    bool keep_ = false;
};

// The program's main window over a ProgramFolder, shown as at a normal start (or started hidden).
class ShownWindow {
public:
    explicit ShownWindow(int count, int categoryCount = 10, bool hidden = false) : folder(count, categoryCount) {
        SetAppDirectoryForTesting(folder.Path());
        std::string error;
        db.Open(DatabasePath().utf8_string(), error);
        frame = new MainFrame(apps, categories, notes, automations, settings, db, hidden);
        if (!hidden) WaitUntilPainted(frame);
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

// Runs the toolkit's events until a page in view has painted its tiles (at most two seconds) and
// the X server has drawn them. orIdle: also done once the loop has nothing left to do, as after a
// letter that leaves every tile as it was (only the field repaints then).
void WaitUntilPainted(wxWindow* frame, bool orIdle) {
    std::vector<wxWindow*> tiles;
    CollectTilesInView(frame, tiles);
    g_painted = false;
    for (wxWindow* tile : tiles) tile->Bind(wxEVT_PAINT, &NoteTilePaint);
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int idleRounds = 0;
    while (!g_painted && !tiles.empty() && std::chrono::steady_clock::now() < deadline) {
        if (loop.Pending()) {
            loop.Dispatch();
            idleRounds = 0;
        } else {
            if (!loop.ProcessIdle() && orIdle && ++idleRounds >= 3) break;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    for (wxWindow* tile : tiles) tile->Unbind(wxEVT_PAINT, &NoteTilePaint);
    // The paint is only sent to the X server yet: wait until it has drawn it, as the user sees it
    // (the server's share of a frame is about as large as ours).
    const wxDisplayInfo display = wxGetDisplayInfo();
    if (display.type == wxDisplayX11) XSync(static_cast<Display*>(display.dpy), False);
}

void BM_LoadAppsUntilPainted(benchmark::State& state) {
    ShownWindow window(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window.frame->AppsWorkspace().LoadApps();
        WaitUntilPainted(window.frame);
    }
}
BENCHMARK(BM_LoadAppsUntilPainted)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// The icons of count real files (targets of a ProgramFolder) at the tiles' 48 pixels: every one
// loaded through the shell lookup (cold), or every one a hit of a filled cache (warm).
void BM_IconCache(benchmark::State& state, bool warm) {
    const ProgramFolder folder(static_cast<int>(state.range(0)));
    const std::vector<wxString> targets = folder.Targets();
    IconCache cache;
    for (const wxString& t : targets) cache.Icon(t, 48);
    for (auto _ : state) {
        if (!warm) cache.Clear();
        for (const wxString& t : targets) benchmark::DoNotOptimize(cache.Icon(t, 48).GetWidth());
    }
    state.counters["icons"] = static_cast<double>(targets.size());
}
BENCHMARK_CAPTURE(BM_IconCache, cold, false)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IconCache, warm, true)->Arg(500)->Unit(benchmark::kMillisecond);

// Runs the toolkit's events as its own loop does (idle events once the queue is empty) until the
// deadline, sleeping in the toolkit while there is nothing to do.
void RunEventsUntil(std::chrono::steady_clock::time_point deadline) {
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
        if (loop.Pending()) {
            loop.Dispatch();
            continue;
        }
        loop.ProcessIdle();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        loop.DispatchTimeout(static_cast<unsigned long>(std::max<long long>(left, 1)));
    }
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// --- a search keystroke ------------------------------------------------------------------------

// The frames the process painted since g_paintFrames was set to 0, counted by the bench's
// application object while g_countingPaints is set: paint events less than 3 ms apart belong to
// one frame (the toolkit paints every window of a frame in one pass).
bool g_countingPaints = false;
long g_paintFrames = 0;
std::chrono::steady_clock::time_point g_lastPaint;

void NotePaintEvent() {
    const auto now = std::chrono::steady_clock::now();
    if (g_paintFrames == 0 || now - g_lastPaint > std::chrono::milliseconds(3)) ++g_paintFrames;
    g_lastPaint = now;
}

// One more letter typed into the search field, as a typing user meets it: the window has been
// idle for 100 ms (keys come far more than a frame apart, so the frame clock is not mid-frame),
// then the letter until the window has repainted (or, when no tile changed, has nothing left to
// do). The time is the wall time until then; cpu_ms is the process's CPU time in it; frames is how
// many frames the process painted from the letter until 100 ms later (1 when a keystroke costs one
// repaint).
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
    const auto idle = std::chrono::milliseconds(100);
    double cpu = 0;
    long frames = 0;
    for (auto _ : state) {
        search->SetValue(before);
        WaitUntilPainted(window.frame, true);
        RunEventsUntil(std::chrono::steady_clock::now() + idle);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        g_paintFrames = 0;
        g_countingPaints = true;
        search->SetValue(after);  // the text event refills the results page
        WaitUntilPainted(window.frame, true);
        cpu += ProcessCpuSeconds() - cpuStart;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        RunEventsUntil(std::chrono::steady_clock::now() + idle);
        g_countingPaints = false;
        frames += g_paintFrames;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpu * 1000 / n;
    state.counters["frames"] = static_cast<double>(frames) / n;
}
BENCHMARK_CAPTURE(BM_SearchKeystroke, selective, "edi", "edit")
    ->Arg(100)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, first_letter, "", "e")
    ->Arg(100)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, clearing, "e", "")
    ->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The pointer swept row by row across the shown page, here the one category of count apps, at a
// mouse's 125 moves a second; the figure is the process's CPU time over the wall time, in percent
// of one core (the X server's own work is not in it).
void BM_PointerAcrossPage(benchmark::State& state) {
    ShownWindow window(static_cast<int>(state.range(0)), 1);
    std::vector<wxWindow*> tiles;
    CollectTilesInView(window.frame, tiles);
    if (tiles.empty()) return state.SkipWithError("no tile in view");
    wxRect area = tiles.front()->GetParent()->GetScreenRect();
    area.Deflate(4);
    Display* display = XOpenDisplay(nullptr);
    const ::Window root = DefaultRootWindow(display);
    double cpu = 0, wall = 0;
    int moves = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        auto next = start;
        bool rightwards = true;
        for (int y = area.y; y < area.GetBottom(); y += 40, rightwards = !rightwards) {
            for (int step = 0; step * 16 < area.width; ++step) {
                const int x = rightwards ? area.x + step * 16 : area.GetRight() - step * 16;
                XWarpPointer(display, None, root, 0, 0, 0, 0, x, y);
                XFlush(display);
                ++moves;
                next += std::chrono::milliseconds(8);
                RunEventsUntil(next);
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += ProcessCpuSeconds() - cpuStart;
        wall += seconds;
        state.SetIterationTime(seconds);
    }
    XWarpPointer(display, None, root, 0, 0, 0, 0, 0, 0);
    XCloseDisplay(display);
    state.counters["core_pct"] = wall > 0 ? 100 * cpu / wall : 0;
    state.counters["moves"] = moves;
}
BENCHMARK(BM_PointerAcrossPage)->Arg(2000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// --- the hidden window's wake-ups ---------------------------------------------------------------

// Counted by the bench's application object while g_counting is set: the timer events and the
// queued calls of the whole process (every timer and queued call is the program's own: the
// toolkit's internal polls are neither) and, apart, the idle passes (one after every wake-up of
// the loop, the toolkit's own included).
std::atomic<bool> g_counting{false};
long g_timerEvents = 0;
long g_queuedCalls = 0;
long g_idlePasses = 0;

// The main thread's voluntary context switches so far: how often it went to sleep, for whatever.
long VoluntaryContextSwitches() {
    std::ifstream status("/proc/thread-self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    }
    return -1;
}

// Started hidden, with no rules and no hidden window, for a minute: its own wake-ups in that time.
void BM_HiddenWakeups(benchmark::State& state) {
    const int seconds = 60;
    ShownWindow window(static_cast<int>(state.range(0)), 10, true);
    RunEventsUntil(std::chrono::steady_clock::now() + std::chrono::seconds(1));  // the start-up's own work
    double cpu = 0;
    long switches = 0;
    for (auto _ : state) {
        g_timerEvents = g_queuedCalls = g_idlePasses = 0;
        const double cpuStart = ProcessCpuSeconds();
        const long switchesStart = VoluntaryContextSwitches();
        g_counting = true;
        wxGUIEventLoop loop;
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::seconds(seconds));
            g_counting = false;
            wxTheApp->CallAfter([&loop] { loop.Exit(); });
        });
        loop.Run();
        stopper.join();
        cpu = ProcessCpuSeconds() - cpuStart;
        switches = VoluntaryContextSwitches() - switchesStart;
        state.SetIterationTime(seconds);
    }
    state.counters["own_wakeups"] = static_cast<double>(g_timerEvents + g_queuedCalls);
    state.counters["timer_events"] = static_cast<double>(g_timerEvents);
    state.counters["queued_calls"] = static_cast<double>(g_queuedCalls);
    state.counters["idle_passes"] = static_cast<double>(g_idlePasses);
    state.counters["ctx_switches"] = static_cast<double>(switches);
    state.counters["cpu_ms"] = cpu * 1000;
}
BENCHMARK(BM_HiddenWakeups)->Arg(2000)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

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

struct PaintedRun {
    double seconds = -1;    // from spawning the process until its window showed painted
    double residentMB = 0;  // its resident memory a second later, when asked for
};

long ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

// Spawns the program, waits until its window shows painted and ends the process.
PaintedRun RunUntilPainted(const std::vector<std::string>& command, const std::string& title, bool memory = false) {
    Display* display = XOpenDisplay(nullptr);
    const unsigned long rgb = (ThemeBackground.Red() << 16) | (ThemeBackground.Green() << 8) |
                              ThemeBackground.Blue();
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    PaintedRun run;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return run;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        if (PaintedWindowShown(display, pid, title, rgb)) {
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (memory && run.seconds >= 0) {
        std::this_thread::sleep_for(std::chrono::seconds(1));  // what the first idle passes add
        run.residentMB = ResidentKilobytes(pid) / 1024.0;
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(display);
    return run;
}

std::string OwnPath() { return wxStandardPaths::Get().GetExecutablePath().utf8_string(); }

// The program copied into a ProgramFolder of count apps, started as a user would.
class ProgramCopy {
public:
    explicit ProgramCopy(int count, int categoryCount = 10) : folder(count, categoryCount) {
        const wxString program = wxFileName(U(OwnPath())).GetPath() + "/zendrik";
        if (!wxFileExists(program)) return;
        path = folder.Path() + "/zendrik";
        wxCopyFile(program, path);
        wxFileName(path).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
    }
    ProgramFolder folder;
    wxString path;  // empty when the program is not built beside the bench
};

void BM_StartupBareFrame(benchmark::State& state) {
    for (auto _ : state) {
        const PaintedRun run = RunUntilPainted({OwnPath(), "--bare-frame"}, "bare frame");
        if (run.seconds < 0) return state.SkipWithError("the bare frame did not show");
        state.SetIterationTime(run.seconds);
    }
}
BENCHMARK(BM_StartupBareFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_StartupZendrik(benchmark::State& state) {
    const ProgramCopy program(static_cast<int>(state.range(0)));
    if (program.path.empty()) return state.SkipWithError("the program is not built beside the bench");
    for (auto _ : state) {
        const PaintedRun run = RunUntilPainted({program.path.utf8_string()}, MainWindowTitle().utf8_string());
        if (run.seconds < 0) return state.SkipWithError("the program's window did not show");
        state.SetIterationTime(run.seconds);
    }
}
BENCHMARK(BM_StartupZendrik)->Arg(500)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Resident memory a second after the window painted, in MB (the mean of the runs).
void BM_MemoryBareFrame(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        const PaintedRun run = RunUntilPainted({OwnPath(), "--bare-frame"}, "bare frame", true);
        if (run.seconds < 0) return state.SkipWithError("the bare frame did not show");
        total += run.residentMB;
        state.SetIterationTime(run.seconds);
    }
    state.counters["rss_MB"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MemoryBareFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_MemoryZendrik(benchmark::State& state) {
    const ProgramCopy program(static_cast<int>(state.range(0)));
    if (program.path.empty()) return state.SkipWithError("the program is not built beside the bench");
    double total = 0;
    for (auto _ : state) {
        const PaintedRun run = RunUntilPainted({program.path.utf8_string()}, MainWindowTitle().utf8_string(), true);
        if (run.seconds < 0) return state.SkipWithError("the program's window did not show");
        total += run.residentMB;
        state.SetIterationTime(run.seconds);
    }
    state.counters["rss_MB"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MemoryZendrik)->Arg(0)->Arg(2000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// --- the figures beside their targets -------------------------------------------------------------

// Keeps every run's mean time (in ms) and counters for the list at the end.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    struct Figure {
        double ms = 0;
        std::map<std::string, double> counters;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            Figure& f =
                figures[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)];
            f.ms = run.GetAdjustedRealTime() * 1000 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) f.counters[name] = counter.value;
        }
    }

    const Figure* Find(const std::string& name) const {
        const auto found = figures.find(name);
        return found == figures.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, Figure> figures;
};

// One line per target: the figure, the target and whether it is met; "-" for what did not run.
void PrintTargets(const FigureReporter& r) {
    const FigureReporter::Figure* bare = r.Find("BM_StartupBareFrame");
    const FigureReporter::Figure* bareMemory = r.Find("BM_MemoryBareFrame");
    std::printf(
        "\nTargets (the yardstick: a bare toolkit frame measured in this run: start-up %s, %s resident)\n",
        bare ? (std::to_string(static_cast<int>(bare->ms + 0.5)) + " ms").c_str() : "-",
        bareMemory ? (std::to_string(static_cast<int>(bareMemory->counters.at("rss_MB") + 0.5)) + " MB").c_str() : "-");
    auto line = [](const char* what, const FigureReporter::Figure* f, double value, const char* unit, double limit,
                   const std::string& target) {
        if (!f) {
            std::printf("  %-52s %12s   target %-28s\n", what, "-", target.c_str());
            return;
        }
        std::printf("  %-52s %9.2f %-2s   target %-28s %s\n", what, value, unit, target.c_str(),
                    value <= limit ? "met" : "MISSED");
    };
    auto ms = [&](const char* what, const char* name, double limit) {
        const FigureReporter::Figure* f = r.Find(name);
        char target[64];
        std::snprintf(target, sizeof target, "<= %g ms", limit);
        line(what, f, f ? f->ms : 0, "ms", limit, target);
    };
    if (const FigureReporter::Figure* z = r.Find("BM_StartupZendrik/500"); bare) {
        char target[64];
        std::snprintf(target, sizeof target, "<= 1.3 x bare = %.0f ms", 1.3 * bare->ms);
        line("start-up until painted, 500 apps", z, z ? z->ms : 0, "ms", 1.3 * bare->ms, target);
        if (z) std::printf("  %-52s %9.2f x\n", "  (as a multiple of the bare frame)", z->ms / bare->ms);
    } else {
        line("start-up until painted, 500 apps", nullptr, 0, "ms", 0, "<= 1.3 x bare");
    }
    ms("loading 500 apps into pages until painted", "BM_LoadAppsUntilPainted/500", 30);
    ms("loading 2,000 apps into pages until painted", "BM_LoadAppsUntilPainted/2000", 60);
    std::printf("  %s\n", "(a keystroke: typed after 100 ms idle; the wall time until repainted, below it the CPU");
    std::printf("  %s\n", " time in that and the frames painted for it)");
    auto keystroke = [&](const char* what, const char* name, double limit) {
        ms(what, name, limit);
        if (const FigureReporter::Figure* f = r.Find(name)) {
            std::printf("  %-52s %9.2f ms CPU, %.1f frames\n", "", f->counters.at("cpu_ms"), f->counters.at("frames"));
        }
    };
    keystroke("search keystroke until repainted, 500 apps", "BM_SearchKeystroke/selective/500", 8);
    keystroke("search keystroke until repainted, 2,000 apps", "BM_SearchKeystroke/selective/2000", 16);
    keystroke("first letter until repainted, 500 apps", "BM_SearchKeystroke/first_letter/500", 8);
    keystroke("first letter until repainted, 2,000 apps", "BM_SearchKeystroke/first_letter/2000", 16);
    ms("broad search over 10,000 apps", "BM_Search/broad/10000", 1);
    if (const FigureReporter::Figure* m = r.Find("BM_MemoryZendrik/2000"); bareMemory) {
        const double limit = bareMemory->counters.at("rss_MB") + 15;
        char target[64];
        std::snprintf(target, sizeof target, "<= bare + 15 = %.0f MB", limit);
        line("resident memory, 2,000 apps", m, m ? m->counters.at("rss_MB") : 0, "MB", limit, target);
        // The window without apps apart: what the tiles and their entries add is the difference.
        if (const FigureReporter::Figure* empty = r.Find("BM_MemoryZendrik/0"); empty && m) {
            std::printf("  %-52s %9.2f MB, so %.2f MB for the 2,000 apps\n", "  (the window with no apps)",
                        empty->counters.at("rss_MB"), m->counters.at("rss_MB") - empty->counters.at("rss_MB"));
        }
    } else {
        line("resident memory, 2,000 apps", nullptr, 0, "MB", 0, "<= bare + 15 MB");
    }
    const FigureReporter::Figure* hidden = r.Find("BM_HiddenWakeups/2000");
    line("own wake-ups in 60 s, hidden, no rules (timers+calls)", hidden,
         hidden ? hidden->counters.at("own_wakeups") : 0, "", 0, "0");
    const FigureReporter::Figure* pointer = r.Find("BM_PointerAcrossPage/2000");
    line("pointer across a page of 2,000 tiles, % of a core", pointer, pointer ? pointer->counters.at("core_pct") : 0,
         "%", 5, "<= 5 %");
    const FigureReporter::Figure* cold = r.Find("BM_IconCache/cold/500");
    const FigureReporter::Figure* warm = r.Find("BM_IconCache/warm/500");
    if (cold && warm) {
        std::printf("  %-52s %9.2f ms cold, %.3f ms warm (%.0fx)\n", "icons of 500 real files", cold->ms, warm->ms,
                    warm->ms > 0 ? cold->ms / warm->ms : 0);
    }
}

bool g_bareFrame = false;

// For the measurements from outside (scripts/bench-outside): the program copied into a folder of
// count apps in categories categories, the apps' names one a line in names.txt beside it (the
// keystroke yardstick's list); prints the folder, which the caller removes.
int MakeProgramFolder(const char* count, const char* categories) {
    ProgramCopy program(std::atoi(count), std::atoi(categories));
    if (program.path.empty()) {
        std::fprintf(stderr, "the program is not built beside the bench\n");
        return 1;
    }
    std::ofstream names((program.folder.Path() + "/names.txt").utf8_string());
    for (const AppEntry& e : MakeApps(std::atoi(count), std::atoi(categories))) names << e.name << '\n';
    program.folder.Keep();
    std::printf("%s\n", program.folder.Path().utf8_string().c_str());
    return 0;
}

class BenchApp : public wxApp {
public:
    int FilterEvent(wxEvent& event) override {
        if (g_countingPaints && event.GetEventType() == wxEVT_PAINT) NotePaintEvent();
        if (g_counting) {
            if (event.GetEventType() == wxEVT_TIMER) ++g_timerEvents;
            else if (event.GetEventType() == wxEVT_ASYNC_METHOD_CALL) ++g_queuedCalls;
        }
        return Event_Skip;
    }
    bool ProcessIdle() override {
        if (g_counting) ++g_idlePasses;
        return wxApp::ProcessIdle();
    }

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
    if (argc == 4 && std::strcmp(argv[1], "--program-folder") == 0) return MakeProgramFolder(argv[2], argv[3]);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTargets(reporter);
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
