// The single instance with two real processes: a copy of the program in a folder of its own (so
// its data folder is a fresh one) is started twice, hidden or not.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "child_process.h"
#include "core/wx_text.h"
#include "gui_test.h"
#include "piped_child.h"
#include "platform/balloon.h"
#include "platform/exclusive_file_lock.h"
#include "temp_dir.h"

#ifdef __WINDOWS__
#include <windows.h>

#include <tlhelp32.h>
#else
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/linux/instance_socket.h"
#include "silent_bus.h"
#endif

namespace {

const char kTitle[] = "泽德 - Zendrik";

// Whether the program's main window is on screen (hidden windows don't count).
bool MainWindowVisible() {
#ifdef __WINDOWS__
    HWND window = FindWindowW(nullptr, U(kTitle).wc_str());
    return window != nullptr && IsWindowVisible(window);
#else
    // No window manager under Xvfb: ask the server for a mapped window of the program (its one
    // window without a box open; xdotool ends with 0 only when it found one).
    const wchar_t* argv[] = {L"xdotool", L"search", L"--onlyvisible", L"--class", L"^zendrik$", nullptr};
    wxProcess quiet;
    quiet.Redirect();  // the window ids it prints are of no interest
    return wxExecute(argv, wxEXEC_SYNC | wxEXEC_NODISABLE, &quiet) == 0;
#endif
}

std::string SettingOf(const wxString& database, const char* key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(database.utf8_string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

#ifndef __WINDOWS__
// Whether a socket of this machine listens at the path (a file left by a process that was killed
// doesn't count): the system's table of sockets lists it with the flag of a listening one.
bool ListeningAt(const wxString& path) {
    std::ifstream table("/proc/net/unix");  // its size reads as 0: read it line by line
    const std::string wanted = path.utf8_string();
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string number, references, protocol, flags, type, state, inode, where;
        if (fields >> number >> references >> protocol >> flags >> type >> state >> inode >> where && where == wanted &&
            flags == "00010000")
            return true;
    }
    return false;
}

// Whether a new client of the display is answered, asked from a process of its own: while some
// client holds the X server grabbed, every other one waits, this process too.
bool DisplayAnswers() {
    const pid_t child = fork();
    if (child == 0) {
        execlp("timeout", "timeout", "5", "xdotool", "getdisplaygeometry", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Stops the process (SIGSTOP) at a moment when it doesn't hold the display: GTK grabs the X server
// for a moment now and then (around a look at who owns a selection), and a client stopped inside
// such a grab would hold every window of the display still, this test's too.
bool StopOffTheDisplayGrab(int pid) {
    const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (kill(pid, SIGSTOP) != 0) return false;
        // Stopped for sure only once the system says so ("PID (NAME) T ...").
        for (std::string state; state != "T";) {
            std::ifstream file(stat);
            std::string line;
            if (!std::getline(file, line) || line.rfind(") ") == std::string::npos) return false;
            state = line.substr(line.rfind(") ") + 2, 1);
        }
        if (DisplayAnswers()) return true;
        kill(pid, SIGCONT);
    }
    return false;
}
#endif

class ProgramCopy {
public:
    ProgramCopy() {
        const wxString original = TestProgramPath(ProgramName());
        exe_ = dir_.File(wxFileName(original).GetFullName());
        copied_ = wxCopyFile(original, exe_);
#ifndef __WINDOWS__
        chmod(exe_.fn_str(), 0755);
#endif
    }

    bool Copied() const { return copied_; }
    const TempDir& Folder() const { return dir_; }
    wxString DataFile(const wxString& name) const { return wxFileName(dir_.File("data"), name).GetFullPath(); }
    // Started once and ended, so its data folder and database exist.
    bool MakeData() const {
        const auto first = Start(false);
        if (!WaitUntilRunning(*first)) return false;
        wxProcess::Kill(static_cast<int>(first->Pid()), wxSIGTERM);
        return first->WaitForExit(60000);
    }
    // Runs SQL on the copy's database while no instance runs; false when it did not all run.
    bool RunSql(const char* sql) const {
        sqlite3* db = nullptr;
        const bool done = sqlite3_open(DataFile("launcher.db").utf8_string().c_str(), &db) == SQLITE_OK &&
                          sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return done;
    }

    std::unique_ptr<ChildProcess> Start(bool hidden) const { return StartWith({}, hidden); }
    // With arguments before the program's own path (such as "env DISPLAY=...").
    std::unique_ptr<ChildProcess> StartWith(std::vector<wxString> argv, bool hidden) const {
        argv.push_back(exe_);
        if (hidden) argv.push_back("--autostart");
        return std::make_unique<ChildProcess>(argv);
    }

    // Up and listening for a second start: on Linux a socket listens at its path, on Windows its
    // window exists.
    bool WaitUntilRunning(const ChildProcess& process) const {
        return guitest::PumpUntil(
                   [&] {
                       if (!process.Running()) return true;
#ifdef __WINDOWS__
                       return FindWindowW(nullptr, U(kTitle).wc_str()) != nullptr;
#else
                       return ListeningAt(DataFile("instance.sock"));
#endif
                   },
                   30000) &&
               process.Running();
    }

private:
    static wxString ProgramName() {
#ifdef __WINDOWS__
        return "Zendrik";
#else
        return "zendrik";
#endif
    }

    TempDir dir_;
    wxString exe_;
    bool copied_ = false;
};

struct InstanceCase {
    const char* name;
    bool firstHidden;
    bool secondHidden;
    bool shownAfter;
};

void PrintTo(const InstanceCase& c, std::ostream* out) { *out << c.name; }

class AppInstance : public ::testing::TestWithParam<InstanceCase> {};

TEST_P(AppInstance, TheSecondStartEndsAndShowsTheFirstUnlessItIsHidden) {
    const InstanceCase& c = GetParam();
    ProgramCopy program;
    ASSERT_TRUE(program.Copied());
    auto first = program.Start(c.firstHidden);
    ASSERT_TRUE(program.WaitUntilRunning(*first));
    // Without a notification area (Xvfb has none) a hidden start shows its window minimised.
    const bool firstShown = !c.firstHidden || !platform::NotificationAreaAvailable();
    if (firstShown) {
        ASSERT_TRUE(guitest::PumpUntil(MainWindowVisible, 30000));
    }
    EXPECT_EQ(MainWindowVisible(), firstShown);
#ifndef __WINDOWS__
    EXPECT_TRUE(wxFileExists(program.DataFile("instance.lock")));
#endif

    auto second = program.Start(c.secondHidden);
    ASSERT_TRUE(second->WaitForExit(60000)) << "the second instance kept running";
    EXPECT_EQ(second->ExitCode(), 0) << "handing over is a success";
    if (c.shownAfter) {
        EXPECT_TRUE(guitest::PumpUntil(MainWindowVisible, 30000));
    } else {
        // An autostart asks the first for nothing, so there is nothing to wait for; a window that
        // came up anyway would most likely be up within this pause (a slow machine can't fail it).
        guitest::RunLoopFor(500);
        EXPECT_EQ(MainWindowVisible(), firstShown);
    }
    EXPECT_TRUE(first->Running());
#ifdef __WINDOWS__
    // Shown from outside, the window must still close to the tray as usual.
    if (c.shownAfter) {
        PostMessageW(FindWindowW(nullptr, U(kTitle).wc_str()), WM_CLOSE, 0, 0);
        EXPECT_TRUE(guitest::PumpUntil([] { return !MainWindowVisible(); }));
        EXPECT_TRUE(first->Running());
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(Starts, AppInstance,
                         ::testing::Values(InstanceCase{"HiddenThenAutostart", true, true, false},
                                           InstanceCase{"HiddenThenNormal", true, false, true},
                                           InstanceCase{"ShownThenNormal", false, false, true}),
                         [](const ::testing::TestParamInfo<InstanceCase>& info) {
                             return std::string(info.param.name);
                         });

// The default main-window hotkey, pressed by the system's input simulator, brings a hidden
// start's window up.
TEST(AppHotkey, CtrlAltSpaceShowsTheWindowOfAHiddenStart) {
    ProgramCopy program;
    ASSERT_TRUE(program.Copied());
    if (!platform::NotificationAreaAvailable()) GTEST_SKIP() << "without a notification area the window starts shown";
    auto process = program.Start(true);
    ASSERT_TRUE(program.WaitUntilRunning(*process));
    ASSERT_FALSE(MainWindowVisible());
    // The hotkeys are registered after the socket is up: press until the window comes.
    EXPECT_TRUE(guitest::RepeatInputUntil([] { wxUIActionSimulator().Char(WXK_SPACE, wxMOD_CONTROL | wxMOD_ALT); },
                                          MainWindowVisible));
}

// A normal start, its window on screen.
class AppSessionEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.Copied());
        process = program.Start(false);
        ASSERT_TRUE(program.WaitUntilRunning(*process));
        ASSERT_TRUE(guitest::PumpUntil(MainWindowVisible, 30000));
    }
    std::string Setting(const char* key) const { return SettingOf(program.DataFile("launcher.db"), key); }

    ProgramCopy program;
    std::unique_ptr<ChildProcess> process;
};

#ifndef __WINDOWS__
// What a command (no argument holds a space) prints on its standard output, run with the given
// display.
wxString OutputOn(const wxString& display, const std::vector<wxString>& argv) {
    wxString command = "env DISPLAY=" + display;
    for (const wxString& arg : argv) command += " " + arg;
    wxArrayString out, err;
    wxExecute(command, out, err, wxEXEC_SYNC | wxEXEC_NODISABLE);
    wxString text;
    for (const wxString& line : out) text += line + "\n";
    return text;
}

// The value of NAME=value in xdotool's --shell output, or -1.
int ShellValue(const wxString& text, const wxString& name) {
    long value = -1;
    for (const wxString& line : wxSplit(text, '\n'))
        if (line.StartsWith(name + "=")) line.AfterFirst('=').ToLong(&value);
    return static_cast<int>(value);
}

// A window of the program on screen with this title.
bool ProgramWindowTitled(const wxString& title) {
    const wxString names = OutputOn(
        wxGetenv("DISPLAY"), {"xdotool", "search", "--onlyvisible", "--class", "^zendrik$", "getwindowname", "%@"});
    return wxSplit(names, '\n').Index(title) != wxNOT_FOUND;
}

bool WriteText(const wxString& path, const wxString& text) {
    wxFFile file(path, "wb");
    return file.IsOpened() && file.Write(text, wxConvUTF8);
}

// The start-up warning box (an app's hotkey is not valid) runs a loop of its own; SIGTERM ends it
// and the program as it would without the box.
TEST(AppSignal, SigTermEndsTheProgramWhileItsStartupWarningIsOpen) {
    ProgramCopy program;
    ASSERT_TRUE(program.Copied());
    ASSERT_TRUE(program.MakeData());
    ASSERT_TRUE(
        program.RunSql("INSERT INTO apps(name, target, hotkey_modifiers, hotkey_key) "
                       "VALUES ('no modifier', '/bin/true', 0, 65)"));

    auto second = program.Start(false);
    ASSERT_TRUE(program.WaitUntilRunning(*second));
    ASSERT_TRUE(guitest::PumpUntil([] { return ProgramWindowTitled(U("快捷键")); }, 30000)) << "no start-up warning";
    wxProcess::Kill(static_cast<int>(second->Pid()), wxSIGTERM);
    ASSERT_TRUE(second->WaitForExit(30000)) << "the box kept the program running";
    EXPECT_EQ(second->ExitCode(), 0);
    EXPECT_FALSE(wxFileExists(program.DataFile("instance.lock")));
}

// A rule's notification waits on a session bus that takes the connection and never speaks:
// SIGTERM still ends the program, and cleanly.
TEST(AppSignal, SigTermEndsTheProgramWhileANotificationWaitsOnASilentBus) {
    ProgramCopy program;
    ASSERT_TRUE(program.Copied());
    ASSERT_TRUE(program.MakeData());
    // Run a second after the start, once the program watches for the end signal.
    ASSERT_TRUE(
        program.RunSql("INSERT INTO automation_rules(name, trigger_type, action_type, startup_delay_seconds) "
                       "VALUES ('通知', 'startup', 'show_notification', 1);"
                       "INSERT INTO automation_rule_params(rule_id, scope, key, value) "
                       "VALUES (last_insert_rowid(), 'action', 'message', 'silent bus');"));

    SilentBus bus(program.Folder().File("bus"));
    ASSERT_TRUE(bus.Listening());
    // Without the toolkit's accessibility bridge, which asks the session bus while the toolkit
    // starts, before any of the program's own code.
    auto second = program.StartWith({"env", "NO_AT_BRIDGE=1", "DBUS_SESSION_BUS_ADDRESS=" + bus.Address()}, false);
    ASSERT_TRUE(program.WaitUntilRunning(*second));
    ASSERT_TRUE(guitest::PumpUntil([&] { return bus.Connected() || !second->Running(); }, 30000));
    ASSERT_TRUE(second->Running());
    wxProcess::Kill(static_cast<int>(second->Pid()), wxSIGTERM);
    ASSERT_TRUE(second->WaitForExit(30000)) << "the waiting notification kept the program running";
    EXPECT_EQ(second->ExitCode(), 0);
    EXPECT_FALSE(wxFileExists(program.DataFile("instance.lock")));
}

// How many sockets of this machine are bound to the path: the listening one, and one more for each
// connection made to it that it has not taken yet.
int SocketsAt(const wxString& path) {
    std::ifstream table("/proc/net/unix");  // its size reads as 0: read it line by line
    const std::string ending = " " + path.utf8_string();
    int count = 0;
    for (std::string line; std::getline(table, line);)
        if (line.size() >= ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0)
            ++count;
    return count;
}

enum class StartStep { kBox, kRuleWaits, kBesideAStoppedInstance };

struct StartEndCase {
    const char* name;
    int signal;
    StartStep step;
};

// An end signal that comes while the program starts ends it as it would later: code 0, and the
// instance lock given back. Its start-up box may be open (a damaged staged restore), a startup
// rule may wait on a session bus that never speaks, or the start may wait for an instance that is
// stopped.
TEST(AppSignal, AnEndSignalDuringTheStartEndsItInOrder) {
    for (const StartEndCase& c : {StartEndCase{"SIGHUP while a start-up box is open", SIGHUP, StartStep::kBox},
                                  StartEndCase{"SIGTERM while a startup rule waits", SIGTERM, StartStep::kRuleWaits},
                                  StartEndCase{"SIGTERM while the start waits for a stopped instance", SIGTERM,
                                               StartStep::kBesideAStoppedInstance}}) {
        SCOPED_TRACE(c.name);
        ProgramCopy program;
        ASSERT_TRUE(program.Copied());
        ASSERT_TRUE(program.MakeData());
        SilentBus bus(program.Folder().File("bus"));
        ASSERT_TRUE(bus.Listening());
        std::vector<wxString> env = {"env", "NO_AT_BRIDGE=1"};
        std::unique_ptr<ChildProcess> stopped;
        std::function<bool()> starting;
        if (c.step == StartStep::kBox) {
            ASSERT_TRUE(WriteText(program.DataFile("launcher.db.pending-restore"), "not a database"));
            starting = [] { return ProgramWindowTitled(U("恢复备份失败")); };
        } else if (c.step == StartStep::kRuleWaits) {
            ASSERT_TRUE(
                program.RunSql("INSERT INTO automation_rules(name, trigger_type, action_type) "
                               "VALUES ('通知', 'startup', 'show_notification');"
                               "INSERT INTO automation_rule_params(rule_id, scope, key, value) "
                               "VALUES (last_insert_rowid(), 'action', 'message', 'silent bus');"));
            env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus.Address());
            starting = [&] { return bus.Connected(); };
        } else {
            stopped = program.Start(false);
            ASSERT_TRUE(program.WaitUntilRunning(*stopped));
            ASSERT_TRUE(StopOffTheDisplayGrab(static_cast<int>(stopped->Pid())));
            // Connected to the stopped one's socket, and waiting for its answer.
            starting = [&] { return SocketsAt(program.DataFile("instance.sock")) > 1; };
        }
        auto running = program.StartWith(env, false);
        ASSERT_TRUE(guitest::PumpUntil([&] { return !running->Running() || starting(); }, 30000));
        ASSERT_TRUE(running->Running());
        ASSERT_EQ(kill(static_cast<pid_t>(running->Pid()), c.signal), 0);
        ASSERT_TRUE(running->WaitForExit(30000)) << "the start kept running";
        EXPECT_EQ(running->ExitCode(), 0);
        if (stopped) {
            ASSERT_EQ(kill(static_cast<pid_t>(stopped->Pid()), SIGCONT), 0);
            wxProcess::Kill(static_cast<int>(stopped->Pid()), wxSIGTERM);
            ASSERT_TRUE(stopped->WaitForExit(60000));
        }
        EXPECT_FALSE(wxFileExists(program.DataFile("instance.lock")));
    }
}

// A second start asks a running instance that ends before it answers (held still, then killed):
// the start is not lost but opens its own window once the other has gone.
TEST(AppInstanceEnding, AStartWhoseRequestWasNotAnsweredOpensItsOwnWindowOnceTheOtherHasGone) {
    ProgramCopy program;
    ASSERT_TRUE(program.Copied());
    const wxString socket = program.DataFile("instance.sock");
    auto running = program.Start(false);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(program.WaitUntilRunning(*running));
        ASSERT_TRUE(guitest::PumpUntil(MainWindowVisible, 30000));
        const int pid = static_cast<int>(running->Pid());
        ASSERT_TRUE(StopOffTheDisplayGrab(pid));
        auto next = program.Start(false);
        ASSERT_TRUE(guitest::PumpUntil([&] { return !next->Running() || SocketsAt(socket) > 1; }, 30000));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        ASSERT_TRUE(running->WaitForExit(60000));
        ASSERT_TRUE(guitest::PumpUntil([&] { return !next->Running() || MainWindowVisible(); }, 60000));
        ASSERT_TRUE(next->Running()) << "the start was lost";
        running = std::move(next);
    }
}

// The end signal has come, and before the instance has handled it a start asks it (the instance is
// held still between the two, then let go): the request is not taken, and the start, hidden or
// not, goes on in its place once the other has gone.
TEST(AppInstanceEnding, ARequestAfterTheEndSignalIsNotTakenAndTheStartRunsInstead) {
    for (const bool hidden : {false, true, false, true}) {
        SCOPED_TRACE(hidden ? "hidden start" : "normal start");
        ProgramCopy program;
        ASSERT_TRUE(program.Copied());
        auto running = program.Start(false);
        ASSERT_TRUE(program.WaitUntilRunning(*running));
        ASSERT_TRUE(guitest::PumpUntil(MainWindowVisible, 30000));
        const int pid = static_cast<int>(running->Pid());
        ASSERT_TRUE(StopOffTheDisplayGrab(pid));
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        auto next = program.Start(hidden);
        const wxString socket = program.DataFile("instance.sock");
        ASSERT_TRUE(guitest::PumpUntil([&] { return !next->Running() || SocketsAt(socket) > 1; }, 30000));
        ASSERT_EQ(kill(pid, SIGCONT), 0);
        ASSERT_TRUE(running->WaitForExit(60000));
        ASSERT_TRUE(program.WaitUntilRunning(*next)) << "the start was lost";
        if (!hidden) {
            EXPECT_TRUE(guitest::PumpUntil(MainWindowVisible, 30000));
        }
        wxProcess::Kill(static_cast<int>(next->Pid()), wxSIGTERM);
        EXPECT_TRUE(next->WaitForExit(60000));
    }
}

constexpr unsigned long long kEndSignals = (1ull << (SIGTERM - 1)) | (1ull << (SIGHUP - 1));

// The signals a status file of /proc says are blocked.
unsigned long long BlockedSignals(const wxString& status) {
    std::ifstream file(status.utf8_string());
    unsigned long long blocked = 0;
    for (std::string line; std::getline(file, line);)
        if (line.rfind("SigBlk:", 0) == 0) blocked = std::stoull(line.substr(7), nullptr, 16);
    return blocked;
}

// The signals a status file of /proc says are ignored.
unsigned long long IgnoredSignals(const wxString& status) {
    std::ifstream file(status.utf8_string());
    unsigned long long ignored = 0;
    for (std::string line; std::getline(file, line);)
        if (line.rfind("SigIgn:", 0) == 0) ignored = std::stoull(line.substr(7), nullptr, 16);
    return ignored;
}

// One way the program starts another program, with the rule that makes it do so and the name the
// started one is called by (a copy of record_status under that name).
struct StartCase {
    const char* name;
    const char* action;
    std::vector<std::pair<std::string, std::string>> settings;  // "{dir}" is the test's folder
    const char* startedAs;
};

// Every way the program starts another program (a rule's program, a desktop entry, the default
// handlers of a web address and a folder through GIO, a PowerShell command, speech, the desktop
// tools, waited for or not) begins it with no signal blocked and the end signals not ignored, so
// that SIGTERM and SIGHUP can end it: a blocked signal stays blocked across exec, and GLib's spawn
// keeps the mask. Each started program records its own status; none goes through a shell, which
// would open its mask itself. The session bus is a private one, as the GIO launches need one.
TEST(AppSignal, EveryProgramItStartsBeginsWithTheEndSignalsOpen) {
    const std::vector<StartCase> cases = {
        {"a rule's program", "run_program", {{"path", "{dir}/bin/spawned"}}, "spawned"},
        {"a desktop entry", "run_program", {{"path", "{dir}/entry.desktop"}}, "desktop-entry"},
        {"a web address's handler", "open_url", {{"url", "zendrik-test:start"}}, "url-handler"},
        {"a folder's handler", "open_folder", {{"folder", "{dir}/folder"}}, "folder-handler"},
        {"a PowerShell command", "run_command", {{"shell", "powershell"}, {"command", "AA=="}}, "pwsh"},
        {"speech", "speak_text", {{"text", "start"}}, "espeak-ng"},
        {"a volume tool", "set_volume", {{"action", "mute"}}, "wpctl"},
        {"an alert sound", "play_sound", {{"sound", "information"}}, "canberra-gtk-play"},
    };
    ProgramCopy program;
    ASSERT_TRUE(program.Copied());
    ASSERT_TRUE(program.MakeData());
    const wxString dir = program.Folder().File("starts");
    const wxString bin = dir + "/bin";
    const wxString records = dir + "/records";
    for (const wxString& folder : {dir, bin, records, dir + "/folder", dir + "/share", dir + "/share/applications",
                                   dir + "/config", dir + "/runtime"})
        ASSERT_TRUE(wxMkdir(folder, 0700)) << folder;
    const std::string recorder = TestProgramPath("record_status").utf8_string();
    for (const StartCase& c : cases)
        ASSERT_EQ(symlink(recorder.c_str(), (bin + "/" + c.startedAs).utf8_string().c_str()), 0) << c.startedAs;
    const wxString entry = "[Desktop Entry]\nType=Application\nName=%s\nExec=" + bin + "/%s %s\nMimeType=%s;\n";
    ASSERT_TRUE(
        WriteText(dir + "/entry.desktop", wxString::Format(entry, "entry", "desktop-entry", "", "text/x-none")));
    ASSERT_TRUE(WriteText(dir + "/share/applications/zendrik-url.desktop",
                          wxString::Format(entry, "url", "url-handler", "%u", "x-scheme-handler/zendrik-test")));
    ASSERT_TRUE(WriteText(dir + "/share/applications/zendrik-folder.desktop",
                          wxString::Format(entry, "folder", "folder-handler", "%f", "inode/directory")));
    ASSERT_TRUE(WriteText(dir + "/config/mimeapps.list",
                          "[Default Applications]\n"
                          "x-scheme-handler/zendrik-test=zendrik-url.desktop\n"
                          "inode/directory=zendrik-folder.desktop\n"));
    std::string sql;
    for (const StartCase& c : cases) {
        sql += "INSERT INTO automation_rules(name, trigger_type, action_type) VALUES ('" + std::string(c.startedAs) +
               "', 'startup', '" + c.action + "');";
        for (const auto& [key, value] : c.settings) {
            wxString text = U(value);
            text.Replace("{dir}", dir);
            sql +=
                "INSERT INTO automation_rule_params(rule_id, scope, key, value) VALUES ((SELECT MAX(id) FROM "
                "automation_rules), 'action', '" +
                key + "', '" + text.utf8_string() + "');";
        }
    }
    ASSERT_TRUE(program.RunSql(sql.c_str()));

    const wxString busAddress = "unix:path=" + dir + "/runtime/bus";
    ChildProcess bus({"dbus-daemon", "--session", "--nofork", "--address=" + busAddress});
    ASSERT_TRUE(guitest::PumpUntil(
        [&] { return access((dir + "/runtime/bus").utf8_string().c_str(), F_OK) == 0 || !bus.Running(); }, 30000));
    ASSERT_TRUE(bus.Running()) << "no session bus";
    auto running = program.StartWith(
        {"env", "NO_AT_BRIDGE=1", "DBUS_SESSION_BUS_ADDRESS=" + busAddress, "XDG_RUNTIME_DIR=" + dir + "/runtime",
         "XDG_DATA_HOME=" + dir + "/share", "XDG_CONFIG_HOME=" + dir + "/config",
         "PATH=" + bin + ":" + wxGetenv("PATH"), "ZENDRIK_STATUS_FOLDER=" + records},
        false);
    ASSERT_TRUE(program.WaitUntilRunning(*running));
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString record = records + "/" + c.startedAs;
        EXPECT_TRUE(guitest::PumpUntil([&] { return wxFileExists(record); }, 30000)) << "it did not start";
        if (!wxFileExists(record)) continue;
        EXPECT_EQ(BlockedSignals(record), 0u) << "blocked signals";
        EXPECT_EQ(IgnoredSignals(record) & kEndSignals, 0u) << "ignored end signals";
    }
    wxProcess::Kill(static_cast<int>(running->Pid()), wxSIGTERM);
    EXPECT_TRUE(running->WaitForExit(60000));
    EXPECT_EQ(running->ExitCode(), 0);
}

// A connection to the running instance's socket that has sent its request byte.
int SendRequest(const wxString& socketPath, char request) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketPath.utf8_string();
    if (path.size() >= sizeof(address.sun_path)) return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
                    send(fd, &request, 1, MSG_NOSIGNAL) != 1)) {
        close(fd);
        return -1;
    }
    return fd;
}

// The order a loaded machine can take, made sure here: the end signal and a request are both
// waiting when the instance runs on, and its loop answers the request before it reads the signal
// (a variable of the program's for tests puts the signal last). The request is still not taken.
TEST(AppInstanceEnding, ARequestAnsweredBeforeTheEndSignalIsHandledIsNotTaken) {
    for (const char request : {'s', 'r'}) {
        SCOPED_TRACE(request == 's' ? "show" : "stay");
        ProgramCopy program;
        ASSERT_TRUE(program.Copied());
        auto running = program.StartWith({"env", "ZENDRIK_TEST_END_SIGNALS_LAST=1"}, false);
        ASSERT_TRUE(program.WaitUntilRunning(*running));
        ASSERT_TRUE(guitest::PumpUntil(MainWindowVisible, 30000));
        const int pid = static_cast<int>(running->Pid());
        ASSERT_TRUE(StopOffTheDisplayGrab(pid));
        const int connection = SendRequest(program.DataFile("instance.sock"), request);
        ASSERT_GE(connection, 0);
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        ASSERT_EQ(kill(pid, SIGCONT), 0);
        std::string answer;
        ASSERT_TRUE(guitest::PumpUntil(
            [&] {
                char byte = 0;
                const ssize_t got = recv(connection, &byte, 1, MSG_DONTWAIT);
                if (got == 1) answer += byte;
                return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
            },
            60000))
            << "the connection stayed open";
        close(connection);
        EXPECT_EQ(answer, "") << "taken by an instance that was ending";
        ASSERT_TRUE(running->WaitForExit(60000));
        EXPECT_EQ(running->ExitCode(), 0);
    }
}

// A start whose request channel can't be opened (the socket's name taken by a folder, its abstract
// name by another process) runs on without it and says so in the error log.
TEST(AppRequestChannel, AChannelThatCantBeOpenedIsLogged) {
    ProgramCopy program;
    ASSERT_TRUE(program.Copied());
    ASSERT_TRUE(wxFileName::Mkdir(program.DataFile("instance.sock"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxFFile(program.DataFile("instance.sock") + "/inside", "w").Close();
    const std::string name = platform::AbstractInstanceSocketName(program.DataFile("").utf8_string(), getuid());
    ASSERT_FALSE(name.empty());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.c_str(), name.size());
    const int squatter = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(bind(squatter, reinterpret_cast<sockaddr*>(&address),
                   static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
              0);
    auto process = program.Start(false);
    ASSERT_TRUE(guitest::PumpUntil([&] { return !process->Running() || MainWindowVisible(); }, 30000));
    EXPECT_TRUE(process->Running());
    const wxString log = program.DataFile("logs") + "/error.log";
    EXPECT_TRUE(guitest::PumpUntil([&] {
        wxFFile file;
        wxString text;
        return wxFileExists(log) && file.Open(log) && file.ReadAll(&text, wxConvUTF8) &&
               text.Contains(U("无法接收程序再次启动时的请求"));
    })) << "nothing logged";
    wxProcess::Kill(static_cast<int>(process->Pid()), wxSIGTERM);
    EXPECT_TRUE(process->WaitForExit(60000));
    close(squatter);
}

// A display of its own (Xvfb), with nothing on it.
class OwnDisplay {
public:
    OwnDisplay() {
        // The server takes the first free display number itself and writes it to descriptor 3 once
        // it accepts connections: a number another suite's server is taking at the same time can't
        // be picked, and a socket of another server is never taken for this one.
        const wxString numberFile = scratch.File("display");
        server = std::make_unique<ChildProcess>(std::vector<wxString>{
            "sh", "-c", "exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>\"$0\"", numberFile});
        guitest::PumpUntil(
            [&] {
                wxFFile file;
                wxString text;
                if (!wxFileExists(numberFile) || !file.Open(numberFile) || !file.ReadAll(&text) || !text.EndsWith("\n"))
                    return false;
                name = ":" + text.Strip(wxString::both);
                return true;
            },
            30000);
    }

    wxString name;  // empty when the server did not come up

private:
    TempDir scratch;
    std::unique_ptr<ChildProcess> server;
};

// A display of its own with openbox managing its windows.
class ManagedDisplay {
public:
    ManagedDisplay() : name(display.name) {
        if (name.empty()) return;
        manager = std::make_unique<ChildProcess>(std::vector<wxString>{"env", "DISPLAY=" + name, "openbox"});
        managed = guitest::PumpUntil(
            [&] {
                return OutputOn(name, {"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).Contains("window id");
            },
            30000);
        // A notification area, so that closing the window hides it as on a desktop. On a loaded
        // machine a trayer start is sometimes lost (it never maps its window): start it again.
        for (int attempt = 0; attempt < 3 && !withTray; ++attempt) {
            tray = std::make_unique<ChildProcess>(std::vector<wxString>{"env", "DISPLAY=" + name, "trayer"});
            withTray = guitest::PumpUntil(
                [&] {
                    return !OutputOn(name, {"xdotool", "search", "--onlyvisible", "--class", "trayer"}).empty();
                },
                20000);
        }
    }

    OwnDisplay display;
    wxString name;
    bool managed = false;   // openbox came up
    bool withTray = false;  // and trayer

    // The client area of the program's main window once `placed` holds for it (or the last one
    // seen after 30 s): the window manager may map the window at a place of its own before the
    // program moves it, so the first reading can be an early one.
    wxRect ProgramWindow(const std::function<bool(const wxRect&)>& placed) const {
        wxRect rect;
        guitest::PumpUntil(
            [&] {
                rect = MainWindowNow().second;
                return rect.x > 0 && placed(rect);
            },
            30000);
        return rect;
    }

    bool ProgramWindowVisible() const { return MainWindowNow().second.width > 100; }

    // Activates the program's main window and presses the keys there, as the window manager sees
    // keys from the keyboard.
    void PressOnProgramWindow(const wxString& keys) const {
        const wxString id = MainWindowNow().first;
        if (!id.empty()) OutputOn(name, {"xdotool", "windowactivate", "--sync", id, "key", "--clearmodifiers", keys});
    }

private:
    // The widest of the program's mapped windows (the other one is its tray icon): its id and
    // client area; no id when there is none.
    std::pair<wxString, wxRect> MainWindowNow() const {
        std::pair<wxString, wxRect> widest(wxString(), wxRect(-1, -1, 0, 0));
        const wxString ids = OutputOn(name, {"xdotool", "search", "--onlyvisible", "--class", "^zendrik$"});
        for (const wxString& id : wxSplit(ids, '\n')) {
            if (id.empty()) continue;
            const wxString text = OutputOn(name, {"xdotool", "getwindowgeometry", "--shell", id});
            const wxRect rect(ShellValue(text, "X"), ShellValue(text, "Y"), ShellValue(text, "WIDTH"),
                              ShellValue(text, "HEIGHT"));
            if (rect.width > widest.second.width) widest = {id, rect};
        }
        return widest;
    }

    std::unique_ptr<ChildProcess> manager;
    std::unique_ptr<ChildProcess> tray;
};

#ifndef __WINDOWS__
// The processes whose environment holds the line (the program's helpers inherit it, also those the
// bus daemons start), by process number with their names.
std::vector<std::pair<long, std::string>> ProcessesWith(const std::string& line) {
    std::vector<std::pair<long, std::string>> found;
    wxDir proc("/proc");
    wxString entry;
    for (bool more = proc.GetFirst(&entry, "", wxDIR_DIRS); more; more = proc.GetNext(&entry)) {
        long pid = 0;
        if (!entry.ToLong(&pid)) continue;
        std::ifstream environment("/proc/" + entry.utf8_string() + "/environ", std::ios::binary);
        for (std::string item; std::getline(environment, item, '\0');) {
            if (item != line) continue;
            std::ifstream comm("/proc/" + entry.utf8_string() + "/comm");
            std::string name;
            std::getline(comm, name);
            found.emplace_back(pid, name);
            break;
        }
    }
    return found;
}

// Gone, or ended and not yet reaped by whoever took it over.
bool ProcessEnded(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(") ") == std::string::npos) return true;
    return line.substr(line.rfind(") ") + 2, 1) == "Z";
}

struct HelperCase {
    const char* name;
    bool accessibilityBridge;
    bool notification;   // a startup rule shows one
    const char* helper;  // one of the helpers that must come up
};

void PrintTo(const HelperCase& c, std::ostream* out) { *out << c.name; }

class AppSignalHelpers : public ::testing::TestWithParam<HelperCase> {};

// On a display without a session bus the start (the toolkit's accessibility bridge) and a
// notification make GLib and the toolkit start one (dbus-launch, dbus-daemon) and the
// accessibility bus with its registry: none of them begins with the end signals blocked or
// ignored, and SIGTERM ends each of them once the program has gone.
TEST_P(AppSignalHelpers, WhatAStartWithoutASessionBusBringsUpCanBeEndedBySigTerm) {
    const HelperCase& c = GetParam();
    const OwnDisplay display;
    ASSERT_FALSE(display.name.empty()) << "no display";
    ProgramCopy program;
    ASSERT_TRUE(program.Copied());
    ASSERT_TRUE(program.MakeData());
    if (c.notification) {
        ASSERT_TRUE(
            program.RunSql("INSERT INTO automation_rules(name, trigger_type, action_type) "
                           "VALUES ('通知', 'startup', 'show_notification');"
                           "INSERT INTO automation_rule_params(rule_id, scope, key, value) "
                           "VALUES (last_insert_rowid(), 'action', 'message', 'no bus');"));
    }
    const wxString runtime = program.Folder().File("runtime");
    ASSERT_TRUE(wxMkdir(runtime, 0700));
    const std::string mark = "ZENDRIK_TEST_HELPERS_OF=" + program.Folder().File("").utf8_string();
    std::vector<wxString> env = {"env",
                                 "-u",
                                 "DBUS_SESSION_BUS_ADDRESS",
                                 "-u",
                                 "AT_SPI_BUS_ADDRESS",
                                 "-u",
                                 "NO_AT_BRIDGE",
                                 "DISPLAY=" + display.name,
                                 "XDG_RUNTIME_DIR=" + runtime,
                                 U(mark)};
    if (!c.accessibilityBridge) env.push_back("NO_AT_BRIDGE=1");
    auto running = program.StartWith(env, false);
    ASSERT_TRUE(program.WaitUntilRunning(*running));
    std::vector<std::pair<long, std::string>> helpers;
    const auto helpersUp = [&] {
        helpers.clear();
        bool wanted = false;
        for (const auto& [pid, name] : ProcessesWith(mark)) {
            if (pid == running->Pid()) continue;
            helpers.emplace_back(pid, name);
            wanted = wanted || name == c.helper;
        }
        return wanted;
    };
    const bool up = guitest::PumpUntil(helpersUp, 30000);
    // Whatever came up goes at the end, also when the test fails.
    struct Cleanup {
        std::vector<std::pair<long, std::string>>& helpers;
        ~Cleanup() {
            for (const auto& helper : helpers)
                if (!ProcessEnded(helper.first)) kill(static_cast<pid_t>(helper.first), SIGKILL);
        }
    } cleanup{helpers};
    ASSERT_TRUE(up) << c.helper << " did not come up";
    for (const auto& [pid, name] : helpers) {
        const wxString status = wxString::Format("/proc/%ld/status", pid);
        EXPECT_EQ(BlockedSignals(status) & kEndSignals, 0u) << name << " blocks the end signals";
        EXPECT_EQ(IgnoredSignals(status) & kEndSignals, 0u) << name << " ignores the end signals";
    }
    wxProcess::Kill(static_cast<int>(running->Pid()), wxSIGTERM);
    ASSERT_TRUE(running->WaitForExit(60000));
    EXPECT_EQ(running->ExitCode(), 0);
    for (const auto& [pid, name] : helpers) kill(static_cast<pid_t>(pid), SIGTERM);
    for (const auto& [pid, name] : helpers)
        EXPECT_TRUE(guitest::PumpUntil([&] { return ProcessEnded(pid); }, 30000)) << name << " outlived SIGTERM";
}

INSTANTIATE_TEST_SUITE_P(Helpers, AppSignalHelpers,
                         ::testing::Values(HelperCase{"TheAccessibilityBridge", true, false, "at-spi2-registr"},
                                           HelperCase{"ANotification", false, true, "dbus-daemon"}),
                         [](const ::testing::TestParamInfo<HelperCase>& info) { return std::string(info.param.name); });
#endif

// Under a window manager the first start is centred on the screen and a later start goes to the
// stored rectangle.
TEST(AppPlacement, UnderAWindowManagerTheFirstStartIsCentredAndALaterOneGoesToTheStoredPlace) {
    const ManagedDisplay managed;
    ASSERT_TRUE(managed.managed) << "openbox did not come up";
    const wxString& display = managed.name;
    const auto geometry = [&](const std::function<bool(const wxRect&)>& placed) {
        return managed.ProgramWindow(placed);
    };

    ProgramCopy program;
    ASSERT_TRUE(program.Copied());

    auto first = program.StartWith({"env", "DISPLAY=" + display}, false);
    ASSERT_TRUE(program.WaitUntilRunning(*first));
    // The window with its frame is centred: the client area's centre is within a title bar's
    // height of the screen's.
    const auto isCentred = [](const wxRect& r) {
        return std::abs(r.x + r.width / 2 - 640) <= 10 && std::abs(r.y + r.height / 2 - 512) <= 40;
    };
    const wxRect centred = geometry(isCentred);
    EXPECT_NEAR(centred.x + centred.width / 2, 640, 10) << centred.x;
    EXPECT_NEAR(centred.y + centred.height / 2, 512, 40) << centred.y;
    wxProcess::Kill(static_cast<int>(first->Pid()), wxSIGTERM);
    ASSERT_TRUE(first->WaitForExit(60000));

    ASSERT_TRUE(
        program.RunSql("INSERT OR REPLACE INTO settings(key, value) VALUES ('main_window_x', '300'), "
                       "('main_window_y', '100'), ('main_window_width', '800'), ('main_window_height', '600')"));
    auto second = program.StartWith({"env", "DISPLAY=" + display}, false);
    ASSERT_TRUE(program.WaitUntilRunning(*second));
    // The frame's outer rectangle is the stored one: the client area lies just inside it.
    const wxRect stored = geometry([](const wxRect& r) {
        return r.x >= 300 && r.x <= 310 && r.y >= 100 && r.y <= 150 && r.width > 780 && r.width <= 800;
    });
    EXPECT_GE(stored.x, 300);
    EXPECT_LE(stored.x, 310);
    EXPECT_GE(stored.y, 100);
    EXPECT_LE(stored.y, 150);
    EXPECT_GT(stored.width, 780);
    EXPECT_LE(stored.width, 800);
}

// Closing the window hides it, and the window manager takes the frame away as it unmaps it; the
// exit that follows still stores the size the window had while shown, so every start opens at
// the same size.
TEST(AppPlacement, UnderAWindowManagerEveryStartOpensAtTheSameSize) {
    const ManagedDisplay managed;
    ASSERT_TRUE(managed.managed) << "openbox did not come up";
    ASSERT_TRUE(managed.withTray) << "trayer did not come up";
    ProgramCopy program;
    ASSERT_TRUE(program.Copied());
    std::vector<std::string> opened;  // client areas, "width x height"
    std::vector<std::string> stored;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        auto process = program.StartWith({"env", "DISPLAY=" + managed.name}, false);
        ASSERT_TRUE(program.WaitUntilRunning(*process));
        const wxRect shown = managed.ProgramWindow([](const wxRect& r) { return r.width > 900; });
        opened.push_back(std::to_string(shown.width) + "x" + std::to_string(shown.height));
        // The close box, as openbox offers it on Alt+F4; pressed again when the key got lost.
        ASSERT_TRUE(guitest::PumpUntil(
            [&] {
                managed.PressOnProgramWindow("alt+F4");
                return guitest::PumpUntil([&] { return !managed.ProgramWindowVisible(); }, 3000);
            },
            60000));
        wxProcess::Kill(static_cast<int>(process->Pid()), wxSIGTERM);
        ASSERT_TRUE(process->WaitForExit(60000));
        const wxString database = program.DataFile("launcher.db");
        stored.push_back(SettingOf(database, "main_window_width") + "x" + SettingOf(database, "main_window_height"));
    }
    EXPECT_EQ(opened[1], opened[0]);
    EXPECT_EQ(opened[2], opened[0]);
    EXPECT_EQ(stored[1], stored[0]);
    EXPECT_EQ(stored[2], stored[0]);
}
#endif

#ifdef __WINDOWS__
// Holds every thread of the process still, or lets them go on, as a stopped process is held.
bool HoldStill(long pid, bool hold) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    int held = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != static_cast<DWORD>(pid)) continue;
        if (const HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
            if ((hold ? SuspendThread(thread) : ResumeThread(thread)) != static_cast<DWORD>(-1)) ++held;
            CloseHandle(thread);
        }
    }
    CloseHandle(snapshot);
    return held > 0;
}
bool ErrorBoxShown() { return FindWindowW(nullptr, U("错误").wc_str()) != nullptr; }
void EndErrorBox(const ChildProcess&) {
    if (HWND box = FindWindowW(nullptr, U("错误").wc_str())) PostMessageW(box, WM_COMMAND, IDOK, 0);
}
#else
bool HoldStill(long pid, bool hold) {
    return hold ? StopOffTheDisplayGrab(static_cast<int>(pid)) : kill(static_cast<pid_t>(pid), SIGCONT) == 0;
}
bool ErrorBoxShown() {
    const wxString names = OutputOn(
        wxGetenv("DISPLAY"), {"xdotool", "search", "--onlyvisible", "--class", "^zendrik$", "getwindowname", "%@"});
    return wxSplit(names, '\n').Index(U("错误")) != wxNOT_FOUND;
}
// No window manager to give the box the keyboard: the end signal, which the box's loop takes.
void EndErrorBox(const ChildProcess& start) { wxProcess::Kill(static_cast<int>(start.Pid()), wxSIGTERM); }
#endif

// The text of the program's error log in its data folder; empty while there is none.
wxString ErrorLogOf(const ProgramCopy& program) {
    const wxString log = program.DataFile("logs") + "/error.log";
    wxFFile file;
    wxString text;
    if (wxFileExists(log) && file.Open(log)) file.ReadAll(&text, wxConvUTF8);
    return text;
}

// A start beside an instance that is stopped (it holds its locks and listens, but answers
// nothing) gives up on it once the bound has passed: a normal start says so in a box, a hidden
// one in the error log, both with its process number, and no second instance runs.
TEST(AppInstanceStopped, AStartBesideAStoppedInstanceSaysItDoesNotAnswerAndEnds) {
    ProgramCopy program;
    ASSERT_TRUE(program.Copied());
    auto running = program.Start(false);
    ASSERT_TRUE(program.WaitUntilRunning(*running));
    ASSERT_TRUE(guitest::PumpUntil(MainWindowVisible, 30000));
    const long pid = running->Pid();
    ASSERT_TRUE(HoldStill(pid, true));
    const wxString told = U("程序已在运行，但没有回应（进程号 ") + wxString::Format("%ld", pid) + U("）");
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden start" : "normal start");
        wxRemoveFile(program.DataFile("logs") + "/error.log");
        auto next = program.Start(hidden);
        if (hidden) {
            ASSERT_TRUE(next->WaitForExit(60000)) << "the start waits on";
            EXPECT_NE(next->ExitCode(), 0);
        } else {
            ASSERT_TRUE(guitest::PumpUntil([&] { return !next->Running() || ErrorBoxShown(); }, 60000)) << "no box";
            ASSERT_TRUE(next->Running());
            EndErrorBox(*next);
            EXPECT_TRUE(next->WaitForExit(60000)) << "the box kept the start running";
        }
        EXPECT_TRUE(ErrorLogOf(program).Contains(told)) << ErrorLogOf(program);
        EXPECT_TRUE(running->Running());
    }
#ifndef __WINDOWS__
    // A start that waits for the answer ends on the end signal, without waiting for the bound.
    wxRemoveFile(program.DataFile("logs") + "/error.log");
    const wxString socket = program.DataFile("instance.sock");
    const int queued = SocketsAt(socket);  // the connections of the starts before stay queued
    auto waiting = program.Start(false);
    ASSERT_TRUE(guitest::PumpUntil([&] { return !waiting->Running() || SocketsAt(socket) > queued; }, 30000));
    ASSERT_TRUE(waiting->Running());
    wxProcess::Kill(static_cast<int>(waiting->Pid()), wxSIGTERM);
    EXPECT_TRUE(waiting->WaitForExit(60000));
    EXPECT_FALSE(ErrorLogOf(program).Contains(told)) << "it waited for the bound";
#endif
    EXPECT_TRUE(HoldStill(pid, false));
}

const char kStartBoxCaption[] = "恢复备份失败";

#ifdef __WINDOWS__
bool StartBoxShown() { return FindWindowW(nullptr, U(kStartBoxCaption).wc_str()) != nullptr; }
void DismissStartBox() {
    if (HWND box = FindWindowW(nullptr, U(kStartBoxCaption).wc_str())) PostMessageW(box, WM_COMMAND, IDOK, 0);
}
bool MainWindowShown() {
    HWND window = FindWindowW(nullptr, U(kTitle).wc_str());
    return window != nullptr && IsWindowVisible(window) && !IsIconic(window);
}
#endif

// A staged restore that is no database: the copy's start stops in a box of its start-up.
void StageDamagedRestore(const ProgramCopy& program) {
    ASSERT_TRUE(wxFileName::Mkdir(program.DataFile(""), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxFFile staged(program.DataFile("launcher.db.pending-restore"), "wb");
    ASSERT_TRUE(staged.IsOpened());
    staged.Write(wxString("not a database"));
}

// The start at logon: a hidden start is still starting (held here in a box of its start, which
// comes before it listens) when the user starts the program. That start's first request is not
// taken; it asks again until the first instance, once up, takes it and shows its window.
TEST(AppInstanceStarting, AStartWhileTheOtherIsStillStartingAsksUntilTheWindowShows) {
#ifdef __WINDOWS__
    if (!platform::NotificationAreaAvailable()) GTEST_SKIP() << "without a notification area the window starts shown";
    const std::vector<wxString> prefix;
    const auto startBoxShown = [] { return StartBoxShown(); };
    const auto dismissStartBox = [] { DismissStartBox(); };
    const auto windowShown = [] { return guitest::PumpUntil(MainWindowShown, 30000); };
    const std::string instanceName = "Zendrik";
#else
    const ManagedDisplay managed;
    ASSERT_TRUE(managed.managed) << "openbox did not come up";
    ASSERT_TRUE(managed.withTray) << "trayer did not come up";
    const std::vector<wxString> prefix = {"env", "DISPLAY=" + managed.name};
    // The program's mapped window of that caption (found by class: a title that is no ASCII does
    // not pass through a command line here); empty when there is none.
    const auto boxId = [&] {
        const wxString ids = OutputOn(managed.name, {"xdotool", "search", "--onlyvisible", "--class", "^zendrik$"});
        for (const wxString& id : wxSplit(ids, '\n'))
            if (!id.empty() && OutputOn(managed.name, {"xdotool", "getwindowname", id}).Strip() == U(kStartBoxCaption))
                return id;
        return wxString();
    };
    const auto startBoxShown = [&] { return !boxId().empty(); };
    const auto dismissStartBox = [&] {
        guitest::PumpUntil(
            [&] {
                const wxString id = boxId();
                if (id.empty()) return true;
                OutputOn(managed.name,
                         {"xdotool", "windowactivate", "--sync", id, "key", "--clearmodifiers", "Return"});
                return guitest::PumpUntil([&] { return boxId().empty(); }, 3000);
            },
            60000);
    };
    const auto windowShown = [&] {
        return managed.ProgramWindow([](const wxRect& r) { return r.width > 900; }).width > 900;
    };
    const std::string instanceName = "instance.lock";
#endif
    ProgramCopy program;
    ASSERT_TRUE(program.Copied());
    ASSERT_NO_FATAL_FAILURE(StageDamagedRestore(program));
    auto first = program.StartWith(prefix, true);
    ASSERT_TRUE(guitest::PumpUntil([&] { return !first->Running() || startBoxShown(); }, 30000));
    ASSERT_TRUE(first->Running());

    const auto second = StartReady(
        {TestProgramPath("start_services").utf8_string(), program.Folder().PathUtf8(), instanceName, "--ask"});
    ASSERT_TRUE(second) << "is start_services built?";
    ASSERT_TRUE(second->WriteLine("go"));
    std::string line;
    ASSERT_TRUE(second->ReadLine(line));
    EXPECT_EQ(line, "show");  // its first request, while the first instance is in its box
    dismissStartBox();
    ASSERT_TRUE(second->ReadLine(line));
    EXPECT_EQ(line, "handed over");
    EXPECT_TRUE(windowShown()) << "the request was never taken";
    EXPECT_TRUE(first->Running());
}

// A start at logon is held in a box of its start (it says so in its start-up lock) for longer than
// an instance may stay silent: a hidden start meanwhile does not wait as long as the box stays
// open, but gives up after the bound and writes to the error log that the program waits on its
// own dialog, with that start's process number. No second instance runs.
TEST(AppInstanceStarting, AStartBesideAStartHeldInItsBoxGivesUpAndSaysSo) {
    ProgramCopy program;
    ASSERT_TRUE(program.Copied());
    ASSERT_NO_FATAL_FAILURE(StageDamagedRestore(program));
    auto first = program.Start(true);
    const std::string lock = program.DataFile("startup.lock").utf8_string();
    ASSERT_TRUE(guitest::PumpUntil(
        [&] { return !first->Running() || platform::ReadLockNote(lock).rfind("dialog ", 0) == 0; }, 30000))
        << "no box of its start";
    ASSERT_TRUE(first->Running());

    auto next = program.Start(true);
    ASSERT_TRUE(next->WaitForExit(60000)) << "the start waits on for as long as the box stays";
    EXPECT_NE(next->ExitCode(), 0);
    const wxString told =
        U("程序正在启动，但在等待它的一个对话框（进程号 ") + wxString::Format("%ld", first->Pid()) + U("）");
    EXPECT_TRUE(ErrorLogOf(program).Contains(told)) << ErrorLogOf(program);
    EXPECT_TRUE(first->Running());
    EXPECT_EQ(platform::ReadLockNote(lock).rfind("dialog ", 0), 0u) << "the box is still open";
}

#ifdef __WINDOWS__
TEST_F(AppSessionEnd, WindowsMayEndTheSessionOnceTheStateIsSaved) {
    HWND window = FindWindowW(nullptr, U(kTitle).wc_str());
    DWORD_PTR mayEnd = 0;
    ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_BLOCK, 5000, &mayEnd));
    EXPECT_NE(mayEnd, 0u);
    EXPECT_EQ(Setting("last_workspace"), "apps");
    EXPECT_TRUE(process->Running());
}
#else
TEST_F(AppSessionEnd, SigTermEndsTheProgramAfterItSavedItsState) {
    wxProcess::Kill(static_cast<int>(process->Pid()), wxSIGTERM);
    ASSERT_TRUE(process->WaitForExit(60000));
    EXPECT_EQ(process->ExitCode(), 0);
    EXPECT_EQ(Setting("last_workspace"), "apps");
    EXPECT_FALSE(Setting("main_window_width").empty());
    EXPECT_FALSE(wxFileExists(program.DataFile("instance.lock")));
    EXPECT_FALSE(wxFileName::Exists(program.DataFile("instance.sock"), wxFILE_EXISTS_ANY));
}
#endif

}  // namespace
