// The main window's decisions that need no window: hotkey conflicts and start-up messages,
// first-show geometry, scrolling a tile into view, and the two text helpers.
#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "core/wx_text.h"
#include "temp_dir.h"
#include "ui/main/main_frame_logic.h"

namespace {
// Calls the window's decisions as plain functions and compares what they return, mostly from
// tables whose rows each single out one rule. Hotkeys, rectangles and paths are passed in as
// values, so the results do not depend on the displays or settings of the machine. Only the
// trailing-separator test touches the disk, inside a temporary folder. Format() lets a table row
// build its expected message from a pattern and its arguments.
template <typename... Args>
wxString Format(const wxString& format, Args... args) {
    return wxString::Format(format, args...);
}
}  // namespace

TEST(MainLogic, ConflictsAreReportedInOrderOfHolders) {
    AppEntry editor;
    editor.id = 7;
    editor.name = "Editor & Co";
    editor.hotkey = {3, 'A'};
    AppEntry none;
    none.id = 8;
    none.name = "No hotkey";
    // The app without a hotkey comes first, so the search has to pass over it to reach the holder.
    const std::vector<AppEntry> apps = {none, editor};
    // The first number holds the modifiers and the second the key: 3 is shown as Ctrl+Alt and 32
    // as Space.
    const Hotkey show{3, 32};
    const Hotkey notes{3, 'N'};

    struct Case {
        const char* what;
        Hotkey hotkey;
        // Id of the app being edited, whose own hotkey is no conflict; 0 matches neither app here.
        int64_t skip;
        bool withShow, withNotes;
        wxString expected;
    };
    // 3 | 16 is 19, yet it matches 3 and is shown as Ctrl+Alt, so the extra bit is masked off
    // before comparing. 2 differs from 3 within the compared bits, which leaves {2, 'N'} free.
    const Case cases[] = {
        {"an app holds it",
         {3, 'A'},
         0,
         true,
         true,
         Format(U("快捷键 %s 已被「%s」使用。"), "Ctrl+Alt+A", "Editor & Co")},
        {"masked bits still match",
         {3 | 16, 'A'},
         0,
         true,
         true,
         Format(U("快捷键 %s 已被「%s」使用。"), "Ctrl+Alt+A", "Editor & Co")},
        {"the edited app keeps its own", {3, 'A'}, 7, true, true, ""},
        {"main window", {3, 32}, 0, true, true, Format(U("快捷键 %s 已用于显示主窗口。"), "Ctrl+Alt+Space")},
        {"main window not compared", {3, 32}, 0, false, true, ""},
        {"notes", {3, 'N'}, 0, true, true, Format(U("快捷键 %s 已用于打开记事本。"), "Ctrl+Alt+N")},
        {"other modifiers are free", {2, 'N'}, 0, true, true, ""},
        {"no key matches nothing", {0, 0}, 0, true, true, ""},
    };
    for (const Case& c : cases) {
        // A null pointer leaves the main window's or the notes hotkey out of the comparison.
        EXPECT_EQ(
            HotkeyConflictText(c.hotkey, apps, c.skip, c.withShow ? &show : nullptr, c.withNotes ? &notes : nullptr),
            c.expected)
            << c.what;
    }
    // Two unset hotkeys must not count as equal, or every app without one would conflict with the
    // next.
    EXPECT_FALSE(SameHotkey({0, 0}, {0, 0}));
}

TEST(MainLogic, StartupMessageListsFailuresThenWarnings) {
    // The ampersand must come through single, since the expected text has no doubled one.
    wxString message = HotkeyFailureList({U("主窗口"), U("Tom & Jerry")}) + HotkeyFailureFooter();
    AppendWarningLines(message, {"rule A"});
    EXPECT_EQ(message, U("以下快捷键被占用或无效，暂时无法使用：\n") + U("\n- 主窗口\n- Tom & Jerry") +
                           U("\n\n可在「设置」或应用编辑对话框中修改。") + U("\n- rule A"));

    // Each warning brings its own leading line break, even when the message was empty.
    wxString onlyRules;
    AppendWarningLines(onlyRules, {"one", "two"});
    EXPECT_EQ(onlyRules, U("\n- one\n- two"));
}

TEST(MainLogic, StoredRectangleIsUsedOnlyWhereEnoughOfItShowsAndKeptInsideThatArea) {
    const std::vector<wxRect> displays = {wxRect(0, 0, 1920, 1040), wxRect(1920, 0, 1280, 984)};
    const wxSize minSize(480, 380);
    const wxSize minVisible(120, 60);
    struct Case {
        const char* what;
        wxRect stored;
        std::optional<wxRect> expected;
    };
    // At (1810, 990) only 110 x 50 px show on the first display, less than the 120 x 60 required,
    // and the second ends above that height. At (1800, 980) exactly 120 x 60 show, which is
    // enough; the size is then raised to 480 x 380 and the corner moved to 1920 - 480 = 1440 and
    // 1040 - 380 = 660.
    const Case cases[] = {
        {"on the first display", {100, 100, 900, 600}, wxRect(100, 100, 900, 600)},
        {"on the second display", {2000, 50, 800, 600}, wxRect(2000, 50, 800, 600)},
        {"small sizes raised", {100, 100, 100, 50}, wxRect(100, 100, 480, 380)},
        {"on a removed display", {3400, 100, 800, 600}, std::nullopt},
        {"only a sliver shows", {1810, 990, 800, 600}, std::nullopt},
        {"just enough shows, moved inside", {1800, 980, 120, 60}, wxRect(1440, 660, 480, 380)},
        {"larger than its display, clipped", {-8, -60, 2600, 1500}, wxRect(0, 0, 1920, 1040)},
        {"higher than the second display", {2100, 40, 900, 1200}, wxRect(2100, 0, 900, 984)},
        {"partly off to the left", {-300, 200, 900, 600}, wxRect(0, 200, 900, 600)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceStoredRect(c.stored, displays, minSize, minVisible), c.expected) << c.what;
    }
    EXPECT_EQ(DefaultFrameSize(wxSize(1920, 1040), wxSize(1000, 660), 40), wxSize(1000, 660));
    // The 40 is taken off once per direction: 800 - 40 = 760 and 600 - 40 = 560.
    EXPECT_EQ(DefaultFrameSize(wxSize(800, 600), wxSize(1000, 660), 40), wxSize(760, 560));
}

TEST(MainLogic, ScrollingKeepsTheTileInsideTheMargin) {
    struct Case {
        const char* what;
        int top, height, viewTop, clientHeight;
        std::optional<int> step;
    };
    // Steps are 8 px and the margin is 8 px. For the tile at 400, its last pixel 469 plus the
    // margin is 77 past the view; 77 / 8 + 1 = 10 steps put the view at 80, enough to show it.
    // Upwards, 152 / 8 = 19 leaves exactly the margin above the tile. At 4 the margin would reach
    // above the page, so the step stops at 0.
    const Case cases[] = {
        {"inside: nothing", 100, 70, 0, 400, std::nullopt},
        {"below the view", 400, 70, 0, 400, (400 + 69 + 8 - 400) / 8 + 1},
        {"above the view after scrolling down", 160, 70, 320, 400, (160 - 8) / 8},
        {"at the very top", 4, 70, 80, 400, 0},
        {"too close to the bottom edge", 330, 70, 0, 400, (330 + 69 + 8 - 400) / 8 + 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrollStepToShow(c.top, c.height, c.viewTop, c.clientHeight, 8, 8), c.step) << c.what;
    }
    // A step size of 0 gives no answer instead of a division by zero.
    EXPECT_EQ(ScrollStepToShow(400, 70, 0, 400, 0, 8), std::nullopt);
}

TEST(MainLogic, JoinLinesSkipsLeadingEmptyStrings) {
    // Once a line with text has been written, an empty string becomes a blank line.
    EXPECT_EQ(JoinLines({"", "a", "", "b"}), "a\n\nb");
    EXPECT_EQ(JoinLines({}), "");
    EXPECT_EQ(JoinLines({"x"}), "x");
}

TEST(MainLogic, TrailingSeparatorMarksOnlyExistingFolders) {
    TempDir dir;
    const wxString folder = dir.File("Tools");
    ASSERT_TRUE(wxMkdir(folder));
    const wxString file = dir.File("tool.exe");
    ASSERT_TRUE(wxFFile(file, "w").IsOpened());

    EXPECT_EQ(AddTrailingSeparatorIfDir(folder), folder + wxFILE_SEP_PATH);
    // Either separator counts as already present on every platform, so no second one is added.
    EXPECT_EQ(AddTrailingSeparatorIfDir(folder + "/"), folder + "/");
    EXPECT_EQ(AddTrailingSeparatorIfDir(folder + "\\"), folder + "\\");
    EXPECT_EQ(AddTrailingSeparatorIfDir(file), file);
    EXPECT_EQ(AddTrailingSeparatorIfDir(dir.File("missing")), dir.File("missing"));
    EXPECT_EQ(AddTrailingSeparatorIfDir(""), "");
}

TEST(MainLogic, RelocatedWorkingDirectoryFollowsOnlyTheTargetsFolder) {
    // Native paths: the folder part is taken with this platform's rules.
    const wxString root = wxFileName::GetPathSeparator() == '\\' ? "D:\\" : "/";
    const auto path = [&](const wxString& rest) {
        wxString p = root + rest;
        p.Replace("/", wxString(wxFileName::GetPathSeparator()));
        return p;
    };
    struct Case {
        const char* what;
        wxString oldTarget, newTarget, workingDir, expected;
    };
    // An empty working directory is treated like the old target's folder. Otherwise the two are
    // compared without regard to a trailing separator but with regard to letter case. For a folder
    // target the folder that counts is its parent, so Tools becomes Apps.
    const Case cases[] = {
        {"empty: the new folder", path("Old/tool.exe"), path("New/tool.exe"), "", path("New")},
        {"the old folder follows", path("Old/tool.exe"), path("New/tool.exe"), path("Old"), path("New")},
        {"with a trailing separator too", path("Old/tool.exe"), path("New/tool.exe"), path("Old/"), path("New")},
        {"elsewhere stays", path("Old/tool.exe"), path("New/tool.exe"), path("Work"), path("Work")},
        {"other letter case stays", path("Old/tool.exe"), path("New/tool.exe"), path("OLD"), path("OLD")},
        {"a folder target's parent", path("Tools/App/"), path("Apps/App2/"), path("Tools"), path("Apps")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RelocatedWorkingDirectory(c.oldTarget, c.newTarget, c.workingDir), c.expected) << c.what;
    }
}
