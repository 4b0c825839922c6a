// Apps added without the app dialog (dropped paths, ticked Start-menu shortcuts), where a dragged
// tile lands, and which folder "打开所在目录" opens.
#include <optional>

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filename.h>

#include "core/wx_text.h"
#include "fake_platform/fake_file_manager.h"
#include "store/app_repository.h"
#include "store_fixture.h"
#include "ui/main/app_imports.h"
#include "ui/main/containing_folder.h"
#include "ui/main/tile_drop_target.h"

namespace {

// Feeds real files, folders and made-up shortcuts to the import functions, then checks the counts,
// the message for each refused path and the rows read back from the store. The fixture puts a file
// and a folder on disk before a test body starts, and Stored() shows what was kept. SQL triggers
// and CommitCounter bring about refusals and count commits. The tile-drop and containing-folder
// tests use no database: the first runs a table of points, the second asks a fake file manager
// what was opened.
const wxString kSep = wxFileName::GetPathSeparator();

class AppDlgImports : public ::testing::Test {
protected:
    AppDlgImports() {
        // The temporary wxFile closes at the end of the statement, so tool.exe is complete on disk
        // before a test drops it.
        wxFile(Tool(), wxFile::write).Write("x");
        wxFileName::Mkdir(Tools(), wxS_DIR_DEFAULT);
    }
    wxString Tool() const { return db.Dir().File("tool.exe"); }
    wxString Tools() const { return db.Dir().File("Tools"); }
    // Tests index this result and expect rows in the order they were added.
    std::vector<AppEntry> Stored() { return apps.List().Value(); }

    // Must stay above apps: members are built in declaration order, and apps is constructed from
    // db.Db().
    TestDatabase db;
    AppRepository apps{db.Db()};
};

// Derives every field but the target from the name, so a stored row can be traced to its shortcut:
// "One" gives "--from One" and "/work/One". The target is separate so that two shortcuts can share
// one.
StartMenuShortcut Shortcut(const char* name, const wxString& target) {
    StartMenuShortcut s;
    s.name = U(name);
    s.lnkPath = "/menu/" + s.name + ".lnk";
    s.target = target;
    s.arguments = "--from " + s.name;
    s.workingDir = "/work/" + s.name;
    return s;
}

}  // namespace

TEST_F(AppDlgImports, DroppedPathsBecomeAppsOnceEach) {
    wxArrayString dropped;
    // Another spelling of tool.exe, through Tools and back up. It is recognised as a duplicate
    // only if paths are normalised before they are compared; its message still shows the spelling
    // that was dropped.
    const wxString viaDots = db.Dir().File("Tools") + kSep + ".." + kSep + "tool.exe";
    // The second Tool() has no row from before this call, so the duplicate check must also see
    // entries accepted earlier in the same drop. Five paths give two apps and three failures, told
    // in drop order.
    for (const wxString& p : {Tools(), Tool(), Tool(), db.Dir().File("gone.txt"), viaDots}) dropped.Add(p);

    const DroppedPathsResult r = AddDroppedPaths(apps, dropped, 3);
    EXPECT_EQ(r.added, 2);
    const std::vector<wxString> failures = {Tool() + U("：已经在列表中了"), db.Dir().File("gone.txt") + U("：文件或文件夹不存在"),
                                            viaDots + U("：已经在列表中了")};
    EXPECT_EQ(r.failures, failures);
    EXPECT_EQ(DroppedPathsReport(r), U("已添加 2 个应用。\n\n以下文件未添加：\n") + failures[0] + "\n" + failures[1] + "\n" +
                                         failures[2]);

    const std::vector<AppEntry> stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].name, "Tools");
    EXPECT_EQ(stored[0].target, (Tools() + kSep).utf8_string()) << "a folder keeps its separator";
    // The working directory is the folder that contains the dropped item, even when the item is
    // itself a folder.
    EXPECT_EQ(stored[0].working_dir, db.Dir().PathUtf8());
    EXPECT_EQ(stored[1].name, "tool");
    EXPECT_EQ(stored[1].target, Tool().utf8_string());
    EXPECT_EQ(stored[1].working_dir, db.Dir().PathUtf8());
    EXPECT_EQ(stored[1].arguments, "");
    EXPECT_FALSE(stored[1].pinned || stored[1].run_as_admin);
    EXPECT_EQ(stored[1].hotkey, Hotkey{});
}

TEST_F(AppDlgImports, DropReportsAndStoreErrorsStayPerPath) {
    wxArrayString dropped;
    dropped.Add(Tool());
    EXPECT_EQ(DroppedPathsStatus(AddDroppedPaths(apps, dropped, 1)), U("已添加 1 个应用"));
    EXPECT_EQ(DroppedPathsStatus(DroppedPathsResult{}), "");

    // tool.exe still exists, so it passes the file check and fails only at the store.
    db.Exec("DROP TABLE apps;");
    const DroppedPathsResult r = AddDroppedPaths(apps, dropped, 1);
    EXPECT_EQ(r.added, 0);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_TRUE(r.failures[0].StartsWith(Tool() + U("："))) << r.failures[0];
    EXPECT_GT(r.failures[0].length(), (Tool() + U("：")).length());
}

// A root has neither a last path component nor a parent, so name, target and working directory all
// become the root itself.
TEST(AppDlgImportsRoot, DroppedRootIsNamedAfterItself) {
#ifdef _WIN32
    const wxString root = "C:\\";
#else
    const wxString root = "/";
#endif
    const AppEntry e = EntryFromDroppedPath(root, 2);
    EXPECT_EQ(e.name, root.utf8_string());
    EXPECT_EQ(e.target, root.utf8_string());
    EXPECT_EQ(e.working_dir, root.utf8_string());
    EXPECT_EQ(e.category_id, 2);
}

TEST_F(AppDlgImports, ShortcutsAlreadyListedAreSkippedAndRefusalsListed) {
    AppEntry listed;
    listed.name = "listed";
    listed.target = "/apps/Editor.exe";
    ASSERT_TRUE(apps.Add(listed).Ok());
    // The store refuses one entry of the import, and only that one.
    db.Exec("CREATE TRIGGER refuse BEFORE INSERT ON apps WHEN NEW.name = 'Bad' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    // Editor matches the listed target apart from letter case and Again repeats One's target, so
    // both are skipped. The trigger refuses Bad, and One, Two and Three are stored: 3 + 2 + 1
    // accounts for all six.
    const std::vector<StartMenuShortcut> ticked = {
        Shortcut("Editor", "/APPS/editor.exe"), Shortcut("One", "/apps/one.exe"), Shortcut("Two", "/apps/two.exe"),
        Shortcut("Again", "/apps/one.exe"),     Shortcut("Bad", "/apps/bad.exe"), Shortcut("Three", "/apps/three.exe")};
    const ShortcutImportResult r = ImportShortcuts(apps, ticked, 1);
    EXPECT_EQ(r.added, 3);
    EXPECT_EQ(r.skipped, 2);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_TRUE(r.failures[0].StartsWith(U("Bad："))) << r.failures[0];
    EXPECT_EQ(ShortcutImportSummary(r), U("已从开始菜单添加 3 个应用，跳过 2 个已存在的应用。\n\n1 个应用导入失败：\n- ") + r.failures[0]);
    EXPECT_EQ(ShortcutImportSummary(ShortcutImportResult{3, 2, {}}), U("已从开始菜单添加 3 个应用，跳过 2 个已存在的应用。"));

    const std::vector<AppEntry> stored = Stored();
    // The entry listed beforehand takes index 0, so the imported ones start at index 1.
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[1].name, "One");
    EXPECT_EQ(stored[1].arguments, "--from One");
    EXPECT_EQ(stored[1].working_dir, "/work/One");
}

// One import or one drop is one commit however many entries it holds; an entry the store refuses
// midway is undone alone and told, and the others before and after it are stored.
TEST_F(AppDlgImports, AnImportOrADropIsOneCommitAndARefusedEntryIsSkipped) {
    db.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON apps WHEN NEW.name = 'Bad' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    std::vector<StartMenuShortcut> ticked;
    std::vector<std::string> names;
    for (int i = 0; i < 500; ++i) names.push_back(i == 250 ? "Bad" : "App " + std::to_string(i));
    for (const std::string& name : names) ticked.push_back(Shortcut(name.c_str(), "/apps/" + U(name) + ".exe"));
    {
        // The block ends this counter before another is attached to the same database for the
        // drop.
        CommitCounter counter(db.Db());
        const ShortcutImportResult r = ImportShortcuts(apps, ticked, 1);
        EXPECT_EQ(counter.Commits(), 1);
        EXPECT_EQ(r.added, 499);
        EXPECT_EQ(r.failures, std::vector<wxString>{U("Bad：refused")});
    }
    const std::vector<AppEntry> stored = Stored();
    ASSERT_EQ(stored.size(), 499u);
    EXPECT_EQ(stored[249].name, "App 249");
    EXPECT_EQ(stored[250].name, "App 251");
    // Index 250 is the 251st stored entry. Had Bad used up a number, this would be 252.
    EXPECT_EQ(stored[250].sort_order, 251) << "the refused entry left no gap";

    wxArrayString dropped;
    for (int i = 0; i < 20; ++i) {
        const wxString file = db.Dir().File(wxString::Format("file%d.txt", i));
        wxFile(file, wxFile::write).Write("x");
        dropped.Add(file);
    }
    CommitCounter counter(db.Db());
    EXPECT_EQ(AddDroppedPaths(apps, dropped, 1).added, 20);
    EXPECT_EQ(counter.Commits(), 1);
}

// When the one commit fails nothing of the batch is stored, and every entry it would have added is
// told with the reason, in its place; the skipped ones are still counted as skipped.
TEST_F(AppDlgImports, AFailedCommitStoresNoEntryAndTellsEachOne) {
    AppEntry listed;
    listed.name = "listed";
    listed.target = "/apps/listed.exe";
    ASSERT_TRUE(apps.Add(listed).Ok());
    const std::vector<StartMenuShortcut> ticked = {
        Shortcut("One", "/apps/one.exe"), Shortcut("Listed", "/apps/listed.exe"), Shortcut("Two", "/apps/two.exe")};
    // Commits fail while this object lives, which is to the end of the test, so the drop further
    // down meets the same failure as the shortcut import.
    CommitCounter refusing(db.Db(), true);
    const ShortcutImportResult r = ImportShortcuts(apps, ticked, 1);
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(r.skipped, 1);
    ASSERT_EQ(r.failures.size(), 2u);
    // The name and the full-width colon make 4 characters, so a greater length means a reason
    // follows.
    EXPECT_TRUE(r.failures[0].StartsWith(U("One：")) && r.failures[0].length() > 4) << r.failures[0];
    EXPECT_TRUE(r.failures[1].StartsWith(U("Two："))) << r.failures[1];

    wxArrayString dropped;
    dropped.Add(Tool());
    dropped.Add(db.Dir().File("gone.txt"));
    const DroppedPathsResult d = AddDroppedPaths(apps, dropped, 1);
    EXPECT_EQ(d.added, 0);
    // The two failures arise at different stages: gone.txt at the file check, tool.exe only when
    // the commit fails. The list must follow drop order all the same.
    ASSERT_EQ(d.failures.size(), 2u);
    EXPECT_TRUE(d.failures[0].StartsWith(Tool() + U("："))) << d.failures[0];
    EXPECT_EQ(d.failures[1], db.Dir().File("gone.txt") + U("：文件或文件夹不存在"));
    EXPECT_EQ(Stored().size(), 1u);
}

TEST(AppDlgTileDrop, TargetFollowsTabsThenTilesThenThePage) {
    // Ids 1 and 7 differ from the positions 0 and 1, so mixing up a tab index and a category id
    // shows.
    const std::vector<Category> categories = {{1, "a", 1}, {7, "b", 2}};
    const TileDropHit none;
    const TileDropHit left{0, false, 7}, right{1, true, 7};
    const wxRect page(0, 0, 400, 300);
    struct Case {
        const char* what;
        wxPoint at;
        int tabHit;
        TileDropHit tile;
        std::optional<wxRect> page;
        int64_t current;
        TileDropTarget want;
    };
    // The expected values are tab index, category id, tile index and side; -1 means no tab or
    // tile, 0 no category. A tab hit wins over the tile passed with it, and tab 2, beyond the two
    // categories, gives no target instead of falling through to the tile. A tile brings its own
    // category, 1 in the search case, although 7 is shown.
    const Case cases[] = {
        {"tab", {20, 20}, 1, left, page, 7, {1, 7, -1, false}},
        {"tab the list lacks", {20, 20}, 2, left, page, 7, {-1, 0, -1, false}},
        {"left half of a tile", {41, 20}, -1, left, page, 7, {-1, 7, 0, false}},
        {"right half of a tile", {143, 73}, -1, right, page, 7, {-1, 7, 1, true}},
        {"a tile of another category (search results)", {41, 20}, -1, {0, false, 1}, page, 7, {-1, 1, 0, false}},
        {"empty page", {200, 200}, -1, none, page, 7, {-1, 7, -1, false}},
        {"page's last pixel", {399, 299}, -1, none, page, 7, {-1, 7, -1, false}},
        {"no category shown", {200, 200}, -1, none, page, 0, {-1, 0, -1, false}},
        {"outside the page", {400, 20}, -1, none, page, 7, {-1, 0, -1, false}},
        {"no selected page", {200, 200}, -1, none, std::nullopt, 7, {-1, 0, -1, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TileDropTarget t = FindTileDropTarget(c.at, c.tabHit, categories, c.tile, c.page, c.current);
        EXPECT_EQ(t.tabIndex, c.want.tabIndex);
        EXPECT_EQ(t.categoryId, c.want.categoryId);
        EXPECT_EQ(t.tile, c.want.tile);
        EXPECT_EQ(t.after, c.want.after);
    }
}

TEST(AppDlgContainingFolder, OnlyAnExistingFolderIsOpened) {
    TempDir dir;
    wxFile(dir.File("run.sh"), wxFile::write).Write("x");
    wxFileName::Mkdir(dir.File("Tools"), wxS_DIR_DEFAULT);
    auto& fm = fake_platform::FileManager();
    // A file target opens its parent, while a target ending in a separator names the folder to
    // open. "gone/x.exe" is refused because its parent does not exist.
    const struct {
        wxString target;
        bool opened;
        wxString folder;
    } cases[] = {
        {dir.File("run.sh"), true, dir.Path()},
        {dir.File("Tools") + kSep, true, dir.File("Tools")},
        {dir.File("run.sh") + kSep, false, ""},  // a file behind a separator is no folder
        {dir.File("gone") + kSep + "x.exe", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.utf8_string());
        // The fake is held by reference across cases, so without this a folder opened by an
        // earlier case would still be in its list.
        fm.Reset();
        EXPECT_EQ(OpenContainingFolder(c.target), c.opened);
        // Returning false is not enough: a refused target must not reach the file manager.
        EXPECT_EQ(fm.opened, c.opened ? std::vector<std::string>{c.folder.utf8_string()} : std::vector<std::string>{});
    }
}
