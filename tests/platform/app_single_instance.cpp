// The single instance with two real processes: a copy of the program in a folder of its own (so
// its data folder is a fresh one) is started twice, hidden or not.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "child_process.h"
#include "gui_test.h"
#include "temp_dir.h"
#include "core/wx_text.h"

#ifdef __WINDOWS__
#include <windows.h>
#else
#include <sys/stat.h>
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
    wxString DataFile(const wxString& name) const {
        return wxFileName(dir_.File("data"), name).GetFullPath();
    }

    std::unique_ptr<ChildProcess> Start(bool hidden) const {
        std::vector<wxString> argv{exe_};
        if (hidden) argv.push_back("--autostart");
        return std::make_unique<ChildProcess>(argv);
    }

    // Up and listening for a second start: on Linux its socket exists, on Windows its window.
    bool WaitUntilRunning(const ChildProcess& process) const {
        return guitest::PumpUntil([&] {
            if (!process.Running()) return true;
#ifdef __WINDOWS__
            return FindWindowW(nullptr, U(kTitle).wc_str()) != nullptr;
#else
            return wxFileName::Exists(DataFile("instance.sock"), wxFILE_EXISTS_ANY);
#endif
        }, 30000) && process.Running();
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
    if (!c.firstHidden) ASSERT_TRUE(guitest::PumpUntil(MainWindowVisible, 30000));
    EXPECT_EQ(MainWindowVisible(), !c.firstHidden);
#ifndef __WINDOWS__
    EXPECT_TRUE(wxFileExists(program.DataFile("instance.lock")));
#endif

    auto second = program.Start(c.secondHidden);
    ASSERT_TRUE(second->WaitForExit(60000)) << "the second instance kept running";
    if (c.shownAfter) {
        EXPECT_TRUE(guitest::PumpUntil(MainWindowVisible, 30000));
    } else {
        // An autostart asks the first for nothing, so there is nothing to wait for; a window that
        // came up anyway would most likely be up within this pause (a slow machine can't fail it).
        guitest::RunLoopFor(500);
        EXPECT_EQ(MainWindowVisible(), !c.firstHidden);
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

INSTANTIATE_TEST_SUITE_P(
    Starts, AppInstance,
    ::testing::Values(InstanceCase{"HiddenThenAutostart", true, true, false},
                      InstanceCase{"HiddenThenNormal", true, false, true},
                      InstanceCase{"ShownThenNormal", false, false, true}),
    [](const ::testing::TestParamInfo<InstanceCase>& info) { return std::string(info.param.name); });

// The default main-window hotkey, pressed by the system's input simulator, brings a hidden
// start's window up.
TEST(AppHotkey, CtrlAltSpaceShowsTheWindowOfAHiddenStart) {
    ProgramCopy program;
    ASSERT_TRUE(program.Copied());
    auto process = program.Start(true);
    ASSERT_TRUE(program.WaitUntilRunning(*process));
    ASSERT_FALSE(MainWindowVisible());
    // The hotkeys are registered after the socket is up: press until the window comes.
    EXPECT_TRUE(guitest::PumpUntil([] {
        wxUIActionSimulator().Char(WXK_SPACE, wxMOD_CONTROL | wxMOD_ALT);
        return guitest::PumpUntil(MainWindowVisible, 2000);
    }, 60000));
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

#ifdef __WINDOWS__
TEST_F(AppSessionEnd, WindowsMayEndTheSessionOnceTheStateIsSaved) {
    HWND window = FindWindowW(nullptr, U(kTitle).wc_str());
    DWORD_PTR mayEnd = 0;
    ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_BLOCK,
                                    5000, &mayEnd));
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
