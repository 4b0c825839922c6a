// The Start-menu import dialog over a scripted Start menu: what the scan lists and marks, the
// search filter and the ticks that survive it, and what the caller gets back.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

#include "appdlg_modal.h"
#include "checklist_keys.h"
#include "core/wx_text.h"
#include "fake_platform/fake_start_menu.h"
#include "fake_platform/fake_system_name.h"
#include "temp_dir.h"
#include "ui/main/app_imports.h"
#include "ui/main/start_menu_import_dialog.h"

using appdlg::Child;
using appdlg::Click;

namespace {

// Searches depth first: each child is tried before its own descendants, and the first match wins.
// Returns null when no descendant has the type, so a caller checks the result before using it.
template <typename T>
T* FindOfType(wxWindow* parent) {
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (T* found = FindOfType<T>(child)) return found;
    }
    return nullptr;
}

// Fixture with real folders and a scripted menu. Seven shortcuts are scripted and five are
// expected in the list: "Ghost" sits under a root that is not on disk, and one entry of the second
// root repeats "Editor Tool".
class AppDlgStartMenuDialog : public ::testing::Test {
protected:
    AppDlgStartMenuDialog() {
        auto& menu = fake_platform::StartMenu();
        // The fake menu is shared by all tests, so it is emptied before it is filled here and
        // again in the destructor.
        menu.Reset();
        for (const char* sub : {"user", "all", "bin"}) wxFileName::Mkdir(dir.File(sub), wxS_DIR_DEFAULT);
        // These two targets must really exist on disk, because a shortcut's target is expected
        // back only when it is an existing file. uninstalled.exe, used below, is deliberately not
        // written.
        for (const char* exe : {"editor.exe", "Zeta.exe"}) wxFile(Bin(exe), wxFile::write).Write("x");
        const std::string user = dir.FileUtf8("user"), all = dir.FileUtf8("all");
        // The folder "missing" is not created, although files are scripted for it, so a scan that
        // skipped the check for the root would list "Ghost".
        menu.roots = {user, dir.FileUtf8("missing"), all};
        menu.filesByRoot[user] = {Lnk("user", "Editor Tool"), Lnk("user", "Folder Tool"), Lnk("user", "Broken Tool")};
        menu.filesByRoot[dir.FileUtf8("missing")] = {Lnk("missing", "Ghost")};
        // The second root repeats one shortcut in other letter case.
        menu.filesByRoot[all] = {Lnk("all", "zeta"), Lnk("all", "Calc"),
                                 U(Lnk("user", "Editor Tool")).Upper().utf8_string()};
        // "Calc" gets no entry among these targets, which makes it the shortcut that cannot be
        // read.
        menu.targets[Lnk("user", "Editor Tool")] =
            fake_platform::Shortcut(Bin("editor.exe").utf8_string(), "-n", "/work");
        menu.targets[Lnk("all", "zeta")] = fake_platform::Shortcut(Bin("Zeta.exe").utf8_string(), "", "");
        // The arguments and working folder given to this folder target and to the vanished one
        // below are there to be dropped: the scan test expects empty arguments and the shortcut's
        // own folder instead.
        menu.targets[Lnk("user", "Folder Tool")] = fake_platform::Shortcut(dir.FileUtf8("bin"), "--x", "/w");
        menu.targets[Lnk("user", "Broken Tool")] =
            fake_platform::Shortcut(Bin("uninstalled.exe").utf8_string(), "--y", "/w");
    }
    ~AppDlgStartMenuDialog() override { fake_platform::StartMenu().Reset(); }

    wxString Bin(const char* name) const { return dir.File("bin") + wxFileName::GetPathSeparator() + name; }
    // The result is the key that joins filesByRoot and targets, so both must be filled through
    // this function to match.
    std::string Lnk(const char* root, const char* name) const {
        return (dir.File(root) + wxFileName::GetPathSeparator() + name + ".lnk").utf8_string();
    }

    // Builds the dialog over the menu as scripted at that moment, so changes to the fake have to
    // come first. The control pointers are set to the newest dialog, which owns the controls: keep
    // the returned pointer as long as they are used.
    std::unique_ptr<StartMenuImportDialog> Open(std::vector<Category> categories = {{1, "未分类", 1}, {4, "常用", 2}},
                                                int64_t selected = 4) {
        AppEntry listed;
        // Written in other letter case than the file editor.exe, so "Editor Tool" gets its mark
        // only if targets are compared without regard to case.
        listed.target = Bin("EDITOR.EXE").utf8_string();
        auto dlg = std::make_unique<StartMenuImportDialog>(nullptr, std::move(categories), selected,
                                                           std::vector<AppEntry>{listed});
        list = Child<wxCheckListBox>(dlg.get(), "shortcutList");
        count = Child<wxStaticText>(dlg.get(), "countLabel");
        search = FindOfType<wxSearchCtrl>(dlg.get());
        importButton = dlg->FindWindow("importButton");
        return dlg;
    }

    std::vector<wxString> Rows() const {
        std::vector<wxString> rows;
        for (unsigned i = 0; i < list->GetCount(); ++i) rows.push_back(list->GetString(i));
        return rows;
    }
    // Check() called from code sends no event, so the one a user's click would cause is sent by
    // hand. The tick changes first, so that a handler reading the list sees the new state.
    void Toggle(unsigned row) {
        list->Check(row, !list->IsChecked(row));
        wxCommandEvent toggled(wxEVT_CHECKLISTBOX, list->GetId());
        toggled.SetInt(static_cast<int>(row));
        toggled.SetEventObject(list);
        list->ProcessWindowEvent(toggled);
    }
    static std::vector<wxString> Names(const std::vector<StartMenuShortcut>& shortcuts) {
        std::vector<wxString> names;
        for (const auto& s : shortcuts) names.push_back(s.name);
        return names;
    }

    TempDir dir;
    wxCheckListBox* list = nullptr;
    wxStaticText* count = nullptr;
    wxSearchCtrl* search = nullptr;
    wxWindow* importButton = nullptr;
};

}  // namespace

TEST_F(AppDlgStartMenuDialog, ScanListsEachShortcutOnceByNameAndMarksListedTargets) {
    auto dlg = Open();
    EXPECT_EQ(Rows(),
              (std::vector<wxString>{"Broken Tool", "Calc", U("Editor Tool  (已添加)"), "Folder Tool", "zeta"}));
    EXPECT_EQ(count->GetLabel(), U("共 5 个快捷方式，已勾选 0 个。"));
    EXPECT_FALSE(importButton->IsEnabled());
    // The repeated shortcut has to be dropped before it is resolved; otherwise six would be read.
    EXPECT_EQ(fake_platform::StartMenu().resolved.size(), 5u) << "each file is read once";

    Click(dlg->FindWindow("selectAllButton"));
    EXPECT_TRUE(importButton->IsEnabled());
    // The result follows the row order, so indexes 0 to 4 are Broken Tool, Calc, Editor Tool,
    // Folder Tool and zeta.
    const std::vector<StartMenuShortcut> all = dlg->SelectedShortcuts();
    ASSERT_EQ(all.size(), 5u);
    const wxString userDir = dir.File("user");
    // Resolved to an existing file: taken as it is.
    EXPECT_EQ(all[2].target, Bin("editor.exe"));
    EXPECT_EQ(all[2].arguments, "-n");
    EXPECT_EQ(all[2].workingDir, "/work");
    EXPECT_TRUE(all[2].alreadyAdded);
    // A folder, a vanished target and an unreadable shortcut: the shortcut itself.
    for (size_t i : {0, 1, 3}) {
        SCOPED_TRACE(all[i].name);
        EXPECT_EQ(all[i].target, all[i].lnkPath);
        EXPECT_EQ(all[i].arguments, "");
        EXPECT_EQ(all[i].workingDir, wxFileName(all[i].lnkPath).GetPath(wxPATH_GET_VOLUME));
        EXPECT_FALSE(all[i].alreadyAdded);
    }
    // Compares with the folder itself, as the loop above only compares the result with its own
    // lnkPath.
    EXPECT_EQ(all[3].workingDir, userDir);
}

// A program that needs a terminal would start with no window as an app: it is left out, and the
// dialog says so.
TEST_F(AppDlgStartMenuDialog, ProgramsForATerminalAreLeftOutWithANote) {
    auto& menu = fake_platform::StartMenu();
    {
        auto dlg = Open();
        // Without terminal programs the note does not exist at all, rather than being there hidden
        // or empty.
        EXPECT_EQ(dlg->FindWindow("terminalNote"), nullptr);
    }
    for (const char* name : {"Vim", "Top"}) {
        platform::ShortcutTarget terminal = fake_platform::Shortcut(Bin("Zeta.exe").utf8_string(), "", "");
        // The target is an existing file that is listed for "zeta", so this flag alone keeps the
        // two programs out.
        terminal.terminal = true;
        menu.filesByRoot[dir.FileUtf8("all")].push_back(Lnk("all", name));
        menu.targets[Lnk("all", name)] = terminal;
    }
    auto dlg = Open();
    EXPECT_EQ(Rows(),
              (std::vector<wxString>{"Broken Tool", "Calc", U("Editor Tool  (已添加)"), "Folder Tool", "zeta"}));
    auto* note = dynamic_cast<wxStaticText*>(dlg->FindWindow("terminalNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetLabel(), U("需在终端中运行的 2 个程序未列出：启动器直接启动程序，不为其打开终端。"));
}

TEST_F(AppDlgStartMenuDialog, TicksSurviveTheSearchAndCountAll) {
    auto dlg = Open();
    Toggle(4);  // zeta
    ASSERT_NE(search, nullptr);
    search->SetValue("ZET");
    EXPECT_EQ(Rows(), (std::vector<wxString>{"zeta"}));
    // Row numbers belong to the filtered list: zeta was ticked as row 4 and is row 0 now.
    EXPECT_TRUE(list->IsChecked(0));

    // Spaces around the search text and letter case make no difference.
    search->SetValue("  editor ");
    EXPECT_EQ(Rows(), (std::vector<wxString>{U("Editor Tool  (已添加)")}));
    EXPECT_EQ(count->GetLabel(), U("共 5 个快捷方式，已勾选 1 个。")) << "the hidden tick counts";
    EXPECT_TRUE(importButton->IsEnabled());

    // Folder Tool and Broken Tool were scripted with targets in bin too, but fell back to their
    // own .lnk files, so they do not match.
    search->SetValue("bin");  // in the targets of Editor Tool and zeta only
    EXPECT_EQ(Rows(), (std::vector<wxString>{U("Editor Tool  (已添加)"), "zeta"}));
    search->SetValue("-n");  // arguments are not searched
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(dlg->FindWindow("selectAllButton")->IsEnabled());

    // Both buttons act on the shown rows alone. zeta is ticked already; "TOOL" adds three for four
    // ticks, and clearing under "broken" takes one away, which leaves three.
    search->SetValue("TOOL");
    Click(dlg->FindWindow("selectAllButton"));
    search->SetValue("broken");
    Click(dlg->FindWindow("selectNoneButton"));
    search->SetValue("");
    EXPECT_EQ(count->GetLabel(), U("共 5 个快捷方式，已勾选 3 个。"));
    EXPECT_EQ(Names(dlg->SelectedShortcuts()), (std::vector<wxString>{"Editor Tool", "Folder Tool", "zeta"}));

    // This filter hides every ticked row before the import, and the result must still hold all
    // three.
    search->SetValue("calc");
    const int rc = appdlg::RunModal(*dlg, [&] { Click(importButton); });
    EXPECT_EQ(rc, wxID_OK);
    EXPECT_EQ(Names(dlg->SelectedShortcuts()), (std::vector<wxString>{"Editor Tool", "Folder Tool", "zeta"}));
}

TEST_F(AppDlgStartMenuDialog, AShortcutsOwnNameIsShownAndOneTheMenuHidesIsLeftOut) {
    auto& menu = fake_platform::StartMenu();
    const std::string user = dir.FileUtf8("user");
    menu.filesByRoot[user].push_back(Lnk("user", "org.example.viewer"));
    menu.filesByRoot[user].push_back(Lnk("user", "helper"));
    // The fourth argument is the shortcut's own name, shown in place of the file name
    // org.example.viewer.
    menu.targets[Lnk("user", "org.example.viewer")] =
        fake_platform::Shortcut(Bin("Zeta.exe").utf8_string(), "", "", "图片查看器");
    // The last argument hides the shortcut from the menu. Its target exists, so nothing else would
    // keep it out.
    menu.targets[Lnk("user", "helper")] =
        fake_platform::Shortcut(Bin("editor.exe").utf8_string(), "", "", "Helper", false);
    auto dlg = Open();
    EXPECT_EQ(Rows(), (std::vector<wxString>{"Broken Tool", "Calc", U("Editor Tool  (已添加)"), "Folder Tool", "zeta",
                                             U("图片查看器")}));
}

TEST_F(AppDlgStartMenuDialog, TargetCategoryIsTheChosenOneElseTheFirstElseOne) {
    EXPECT_EQ(Open()->TargetCategoryId(), 4);
    EXPECT_EQ(Open({{1, "未分类", 1}, {4, "常用", 2}}, 99)->TargetCategoryId(), 1);
    // The first category has id 7 here, which tells "the first one" apart from "the one with id
    // 1".
    EXPECT_EQ(Open({{7, "甲", 1}, {4, "常用", 2}}, 99)->TargetCategoryId(), 7);
    EXPECT_EQ(Open({}, 4)->TargetCategoryId(), 1);
    auto dlg = Open();
    // SetSelection sends no event, so the dialog has to read the choice when it is asked for the
    // category.
    Child<wxChoice>(dlg.get(), "categoryChoice")->SetSelection(0);
    EXPECT_EQ(dlg->TargetCategoryId(), 1);
}

TEST_F(AppDlgStartMenuDialog, NothingFoundLeavesImportAndTheTicksDisabled) {
    // Also removes the roots the fixture scripted, and must come before Open, which lists the
    // menu.
    fake_platform::StartMenu().Reset();
    auto dlg = Open();
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(count->GetLabel(), U("共 0 个快捷方式，已勾选 0 个。"));
    EXPECT_FALSE(importButton->IsEnabled());
    EXPECT_FALSE(dlg->FindWindow("selectAllButton")->IsEnabled());
    EXPECT_FALSE(dlg->FindWindow("selectNoneButton")->IsEnabled());
    const int rc = appdlg::RunModal(*dlg, [&] { Click(dlg->FindWindow("cancelButton")); });
    EXPECT_EQ(rc, wxID_CANCEL);
}

// The import names where the system lists its programs: the Start menu on Windows exactly as
// there, the application menu elsewhere, in the title, the header and the summary.
TEST_F(AppDlgStartMenuDialog, TextsNameTheSystemsMenu) {
    const struct {
        const char* menu;
        const char* title;
        const char* hint;
        const char* summary;
    } cases[] = {
        {"开始菜单", "从开始菜单导入", "勾选开始菜单快捷方式，批量添加到启动器。",
         "已从开始菜单添加 1 个应用，跳过 2 个已存在的应用。"},
        {"应用程序菜单", "从应用程序菜单导入", "勾选应用程序菜单快捷方式，批量添加到启动器。",
         "已从应用程序菜单添加 1 个应用，跳过 2 个已存在的应用。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        // Set before the dialog is made, since its texts are checked as built; the summary below
        // depends on it too. The namespace is needed because the fixture has a Names of its own.
        fake_platform::Names().appMenuName = c.menu;
        const auto dlg = Open();
        EXPECT_EQ(dlg->GetTitle(), U(c.title));
        std::vector<wxString> labels;
        // A std::function, because the lambda calls itself to reach the labels at every depth.
        std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
            for (wxWindow* child : w->GetChildren()) {
                if (auto* text = dynamic_cast<wxStaticText*>(child)) labels.push_back(text->GetLabelText());
                collect(child);
            }
        };
        collect(dlg.get());
        EXPECT_NE(std::find(labels.begin(), labels.end(), U(c.title)), labels.end());
        EXPECT_NE(std::find(labels.begin(), labels.end(), U(c.hint)), labels.end());
        EXPECT_EQ(ShortcutImportSummary(ShortcutImportResult{1, 2, {}}), U(c.summary));
    }
    // The fixture's destructor resets the menu but not this shared name, so it is put back here
    // for the tests that follow.
    fake_platform::Names() = {};
}

TEST_F(AppDlgStartMenuDialog, SpaceTicksTheFocusedRow) {
    auto dlg = Open();
    // The count label is passed as a function so that the helper can read its current text
    // whenever it needs to.
    guitest::ExpectSpaceTicksTheFocusedRow(*dlg, *list, [&] { return count->GetLabel(); });
}
