// Files and folders dropped on the main window, and the Start-menu import, becoming apps.
#include <wx/file.h>
#include <wx/filename.h>

#include "main_editing_fixture.h"
#include "core/wx_text.h"
#include "fake_platform/fake_start_menu.h"
#include "ui/main/app_drop_target.h"
#include "ui/main/start_menu_import_dialog.h"

using edit::Box;
using edit::ModalScript;
using edit::SeenBox;

namespace {
// Kept as a string so that it can be appended to folder paths here and, through utf8_string(), to
// std::string paths.
const wxString kSep = wxFileName::GetPathSeparator();
}  // namespace

// Four paths are dropped: a file, a folder, the same file again and a path that does not exist.
// The first two become apps, the other two are reported with their reasons in the order they were
// dropped.
TEST_F(EditTest, DroppedPathsBecomeAppsOfTheShownCategoryAfterTheDrop) {
    const int64_t tools = AddCategory("Tools");
    // Written before Open(), so that the window comes up with Tools as its shown category.
    settings.Set("last_category_id", std::to_string(tools));
    const wxString file = U(MakeFile("tool.exe"));
    const wxString folder = programDir.Dir().File("Kit");
    ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT));
    const wxString missing = programDir.Dir().File("gone.exe");
    MainFrame& f = Open();

    wxArrayString dropped;
    for (const wxString& p : {file, folder, file, missing}) dropped.Add(p);
    // Declared outside the block because it is filled through a pointer and still read after the
    // script has ended.
    SeenBox box;
    {
        // The script has to be in place before the drop and stay alive through the pumping, since
        // the result box opens only while events are processed.
        ModalScript script({Box(wxID_OK, &box)});
        AppDropTarget target(&f.AppsWorkspace());
        EXPECT_TRUE(target.OnDropFiles(0, 0, dropped));
        // The target accepts the drop at once but leaves the work to the event loop, so nothing is
        // stored yet.
        EXPECT_TRUE(Stored().empty()) << "handled after the drop";
        ASSERT_TRUE(guitest::PumpUntil([&] { return !box.caption.empty(); }));
    }
    EXPECT_EQ(box.caption, U("添加应用"));
    EXPECT_TRUE(box.style & wxICON_INFORMATION);
    EXPECT_EQ(box.message, U("已添加 2 个应用。\n\n以下文件未添加：\n") + file + U("：已经在列表中了\n") + missing +
                               U("：文件或文件夹不存在"));
    const std::vector<AppEntry> stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].name, "tool");
    EXPECT_EQ(stored[1].name, "Kit");
    // A folder target is stored with a trailing separator, and its working directory is the folder
    // that contains it.
    EXPECT_EQ(U(stored[1].target), folder + kSep);
    EXPECT_EQ(U(stored[1].working_dir), programDir.Dir().Path());
    for (const AppEntry& e : stored) EXPECT_EQ(e.category_id, tools);
    EXPECT_EQ(MainFrameProbe::ShownTiles(f).size(), 2u);
}

// The search hides the category page, yet the new app still goes into Tools.
TEST_F(EditTest, ADropWithoutFailuresOnlySaysHowManyWhileTheSearchRuns) {
    const int64_t tools = AddCategory("Tools");
    settings.Set("last_category_id", std::to_string(tools));
    MainFrame& f = Open();
    MainFrameProbe::Search(f)->SetValue("zzz");
    ASSERT_TRUE(MainFrameProbe::Searching(f));
    wxArrayString dropped;
    dropped.Add(U(MakeFile("one.exe")));
    {
        // No answer is scripted, because a drop without failures reports on the status line alone.
        ModalScript noDialog({});
        AppsPanelProbe::AddDroppedFiles(f.AppsWorkspace(), dropped);
    }
    EXPECT_EQ(MainFrameProbe::Status(f), U("已添加 1 个应用"));
    EXPECT_EQ(StoredNames(tools), (std::vector<std::string>{"one"}));
}

// The import runs three times: first leaving the list unchanged, then adding two of three
// shortcuts, and last with one insert refused by the database.
TEST_F(EditTest, StartMenuImportAddsTheTickedShortcutsAndSkipsListedOnes) {
    auto& menu = fake_platform::StartMenu();
    menu.Reset();
    const std::string root = programDir.Dir().File("menu").utf8_string();
    ASSERT_TRUE(wxFileName::Mkdir(U(root), wxS_DIR_DEFAULT));
    menu.roots = {root};
    std::vector<std::string> targets;
    // Each name gets a link file in the menu root and a real target file. The fake's maps list the
    // link under its root and tie it to that target with the argument --go.
    for (const char* name : {"Alpha", "Beta", "Gamma"}) {
        const std::string lnk = root + kSep.utf8_string() + name + ".lnk";
        wxFile(U(lnk), wxFile::write).Write("x");
        targets.push_back(MakeFile(std::string(name) + ".exe"));
        menu.filesByRoot[root].push_back(lnk);
        menu.targets[lnk] = fake_platform::Shortcut(targets.back(), "--go", "");
    }
    const int64_t tools = AddCategory("Tools");
    // Beta's target is already listed under another name and outside Tools, so the import has to
    // recognise it by target, not by name or category.
    AddApp("Listed", targets[1]);
    MainFrame& f = Open();

    const auto tickAll = [](wxDialog* dlg) {
        appdlg::Click(dlg->FindWindow("selectAllButton"));
        return static_cast<int>(wxID_OK);
    };
    {
        // Each command below opens the dialog once and takes the next answer: Cancel first, then
        // OK without a tick. Neither may add anything to the one listed app.
        ModalScript script({[](wxDialog*) { return static_cast<int>(wxID_CANCEL); }, [](wxDialog*) {
                                return static_cast<int>(wxID_OK);  // nothing ticked
                            }});
        AppsPanelProbe::AppCommand(f.AppsWorkspace(), 6400);
        AppsPanelProbe::AppCommand(f.AppsWorkspace(), 6400);
    }
    EXPECT_EQ(Stored().size(), 1u);

    AppsPanelProbe::SetCategory(f.AppsWorkspace(), tools);
    {
        ModalScript script({[&](wxDialog* dlg) {
            auto* import = dynamic_cast<StartMenuImportDialog*>(dlg);
            EXPECT_NE(import, nullptr);
            // ASSERT_NE cannot be used in a lambda that returns a value, so a failed cast is
            // reported above and guarded against here.
            if (import) {
                EXPECT_EQ(import->TargetCategoryId(), tools) << "the shown category is preselected";
            }
            return tickAll(dlg);
        }});
        AppsPanelProbe::AppCommand(f.AppsWorkspace(), 6400);
    }
    EXPECT_EQ(StoredNames(tools), (std::vector<std::string>{"Alpha", "Gamma"}));
    EXPECT_EQ(StoredApp(Stored().back().id).arguments, "--go");
    EXPECT_EQ(MainFrameProbe::Status(f), U("已从开始菜单添加 2 个应用，跳过 1 个已存在的应用。"));
    EXPECT_EQ(MainFrameProbe::Category(f), tools);

    // A shortcut the store refuses is listed in a warning box and on the status line; the rest go in.
    db.Exec("DELETE FROM apps WHERE category_id = " + std::to_string(tools));
    // The trigger aborts only the insert of Gamma, so Alpha can show that one failure does not
    // stop the rest.
    db.Exec("CREATE TRIGGER refuse_gamma BEFORE INSERT ON apps WHEN NEW.name = 'Gamma' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // The rows were deleted straight from the database, behind the window's back, so its list is
    // reloaded before the next import.
    f.AppsWorkspace().LoadApps();
    SeenBox box;
    {
        ModalScript script({tickAll, Box(wxID_OK, &box)});
        AppsPanelProbe::AppCommand(f.AppsWorkspace(), 6400);
    }
    EXPECT_EQ(StoredNames(tools), (std::vector<std::string>{"Alpha"}));
    EXPECT_EQ(box.caption, U("导入完成"));
    EXPECT_TRUE(box.style & wxICON_WARNING);
    // Of the three ticked shortcuts, Alpha is added, Beta skipped and Gamma refused. Only the
    // start is compared, as the reason for the failure follows it.
    EXPECT_TRUE(box.message.StartsWith(U("已从开始菜单添加 1 个应用，跳过 1 个已存在的应用。\n\n1 个应用导入失败：\n- Gamma：")))
        << box.message.utf8_string();
    EXPECT_EQ(MainFrameProbe::Status(f), box.message);
    menu.Reset();
}
