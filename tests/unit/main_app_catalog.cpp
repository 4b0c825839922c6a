// The apps model of the main window: loading, missing targets (and the answers of their checks),
// the pages for a search text or for the categories, the selected category, the status line and
// the use counts of launches.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <unordered_set>
#include <vector>

#include <wx/ffile.h>
#include <wx/filefn.h>

#include "core/wx_text.h"
#include "store/app_repository.h"
#include "store/category_repository.h"
#include "store_fixture.h"
#include "ui/main/app_catalog.h"

namespace {

class AppCatalogTest : public ::testing::Test {
protected:
    std::string MakeFile(const std::string& name) {
        const std::string path = db.Dir().FileUtf8(name);
        wxFFile(U(path), "w").Write("x");
        return path;
    }
    // Category 1 is the default one, which these tests use without adding it.
    int64_t AddApp(const std::string& name, const std::string& target, int64_t category = 1) {
        return AddTestApp(apps, name, target, category);
    }
    int64_t AddCategory(const std::string& name) { return AddTestCategory(categories, name); }
    // A failed ASSERT leaves only this helper, not the test that called it. Loading does not look
    // at the targets; a test that needs marks has to pass the result of Check to
    // SetMissingTargets.
    void Load() {
        ASSERT_TRUE(catalog.LoadCategories(categories).Ok());
        ASSERT_TRUE(catalog.LoadApps(apps).Ok());
    }
    // What the window's check finds for the last load.
    std::unordered_set<int64_t> Check() const {
        // Runs the check at once on the calling thread and leaves the catalog as it is. The ids
        // found take effect only when handed back with the number of the load they belong to.
        const std::atomic<bool> running{false};
        return FindMissingTargets(catalog.TargetsToCheck(), TargetExists, running);
    }

    // Must stay the first member: the repositories are built from its database, and members are
    // destroyed in reverse order, so it outlives them.
    TestDatabase db;
    AppRepository apps{db.Db()};
    CategoryRepository categories{db.Db()};
    AppCatalog catalog;
};

}  // namespace

TEST_F(AppCatalogTest, PagesFollowTheCategoriesWithPinnedAppsFirst) {
    const int64_t tools = AddCategory("Tools & More");
    AddCategory("Empty");
    AddApp("Alpha", MakeFile("alpha.exe"), tools);
    const int64_t beta = AddApp("Beta", MakeFile("beta.exe"), tools);
    const int64_t gone = AddApp("Gone", db.Dir().FileUtf8("nowhere/gone.exe"), 1);
    const int64_t folder = AddApp("Folder", db.Dir().PathUtf8() + "/");
    db.Exec("UPDATE apps SET pinned = 1 WHERE id = " + std::to_string(beta));
    // Selected before anything is loaded; the choice has to survive the load for BuildPages to
    // return this category's page.
    catalog.SelectCategory(tools);
    Load();
    EXPECT_FALSE(catalog.TargetMissing(gone)) << "not looked at by the load itself";
    ASSERT_TRUE(catalog.SetMissingTargets(catalog.LoadNumber(), Check()));

    EXPECT_TRUE(catalog.TargetMissing(gone));
    EXPECT_FALSE(catalog.TargetMissing(beta));
    EXPECT_FALSE(catalog.TargetMissing(folder));  // a folder counts as present
    // The result is the index of the selected category's page: the default category is page 0,
    // Tools & More page 1, Empty page 2.
    EXPECT_EQ(catalog.BuildPages(wxString()), 1u);
    EXPECT_FALSE(catalog.Searching());
    const auto& pages = catalog.PageApps();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(Names(pages[0]), (std::vector<std::string>{"Gone", "Folder"}));
    // Beta was added after Alpha and also follows it by name, so only the pin can put it first.
    EXPECT_EQ(Names(pages[1]), (std::vector<std::string>{"Beta", "Alpha"}));
    EXPECT_TRUE(pages[2].empty());
    // The labels carry the plain "&"; they are not escaped for a control that would read it as a
    // shortcut mark.
    EXPECT_EQ(catalog.PageLabels(), (std::vector<wxString>{U("未分类"), U("Tools & More"), U("Empty")}));
    EXPECT_EQ(catalog.EmptyPageText(), U("该分类下还没有应用。"));
    EXPECT_EQ(catalog.StatusText(1), U("Tools & More · 共 2 个应用"));
}

TEST_F(AppCatalogTest, SearchKeepsTheSelectedCategoryForLater) {
    const int64_t tools = AddCategory("Tools");
    AddApp("Alpha", MakeFile("alpha.exe"), 1);
    AddApp("Beta tool", MakeFile("beta.exe"), tools);
    const int64_t gamma = AddApp("gamma", MakeFile("gamma.exe"), tools);
    db.Exec("UPDATE apps SET use_count = 3 WHERE id = " + std::to_string(gamma));
    catalog.SelectCategory(tools);
    Load();

    // The search text is trimmed and compared without regard to case. "Beta tool" matches by name;
    // gamma has the word in neither its name nor its file name, only in its category, Tools. A
    // search has a single page, so the index is 0.
    EXPECT_EQ(catalog.BuildPages("  TOOL "), 0u);
    EXPECT_TRUE(catalog.Searching());
    ASSERT_EQ(catalog.PageApps().size(), 1u);
    // Gamma leads because of its three uses; by name it would come second.
    EXPECT_EQ(Names(catalog.PageApps()[0]), (std::vector<std::string>{"gamma", "Beta tool"}));
    EXPECT_EQ(catalog.PageLabels(), std::vector<wxString>{U("搜索结果")});
    EXPECT_EQ(catalog.StatusText(0), U("全局搜索 · 找到 2 个应用"));
    // Page 0 belongs to the search and must not be taken for a choice of the first category.
    EXPECT_EQ(catalog.SelectedCategoryId(), tools);

    catalog.BuildPages("zzz");
    EXPECT_TRUE(catalog.PageApps()[0].empty());
    EXPECT_EQ(catalog.EmptyPageText(), U("没有匹配的应用。"));

    // Back to the page of Tools, the second after the default category, without selecting it
    // again.
    EXPECT_EQ(catalog.BuildPages("   "), 1u);  // blanks are no search
    EXPECT_FALSE(catalog.Searching());
    EXPECT_EQ(catalog.SelectedCategoryId(), tools);
}

TEST_F(AppCatalogTest, MarksLastUntilTheAnswerOfTheNewestLoadAndOnlyForTheSameTarget) {
    const int64_t kept = AddApp("Kept", db.Dir().FileUtf8("gone/kept.exe"));
    const int64_t moved = AddApp("Moved", db.Dir().FileUtf8("gone/moved.exe"));
    const int64_t found = AddApp("Found", db.Dir().FileUtf8("gone/found.exe"));
    Load();
    // Kept to play the late answer further down: each answer is matched to its load by this
    // number.
    const uint64_t first = catalog.LoadNumber();
    ASSERT_TRUE(catalog.SetMissingTargets(first, Check()));
    ASSERT_TRUE(catalog.TargetMissing(kept) && catalog.TargetMissing(moved) && catalog.TargetMissing(found));
    EXPECT_FALSE(catalog.SetMissingTargets(first, Check())) << "the same marks again: nothing to repaint";

    // A reload keeps the marks of unchanged targets until its own answer; a changed target loses it.
    db.Exec("UPDATE apps SET target = 'elsewhere.exe' WHERE id = " + std::to_string(moved));
    // Marks carry over per app, and only while the target text is the same. Kept and Found are
    // unchanged, but Moved now points to "elsewhere.exe", and the old check says nothing about
    // that.
    Load();
    EXPECT_TRUE(catalog.TargetMissing(kept));
    EXPECT_FALSE(catalog.TargetMissing(moved));
    EXPECT_TRUE(catalog.TargetMissing(found));

    // An answer of the load before is dropped; the answer of this one replaces the marks.
    EXPECT_FALSE(catalog.SetMissingTargets(first, {}));
    // Had the outdated empty answer been accepted, this mark would be gone.
    EXPECT_TRUE(catalog.TargetMissing(kept));
    db.Exec("UPDATE apps SET target = '" + MakeFile("found.exe") + "' WHERE id = " + std::to_string(found));
    Load();
    // Found lost its mark in the reload because its target changed, and its file now exists. Moved
    // is looked at under its new target for the first time and gets its mark back.
    EXPECT_TRUE(catalog.SetMissingTargets(catalog.LoadNumber(), Check()));
    EXPECT_TRUE(catalog.TargetMissing(kept));
    EXPECT_TRUE(catalog.TargetMissing(moved));  // "elsewhere.exe" is not there either
    EXPECT_FALSE(catalog.TargetMissing(found));
}

TEST_F(AppCatalogTest, ALaunchThatFindsTheTargetGoneMarksItUntilAReloadChecksAgain) {
    const std::string path = MakeFile("tool.exe");
    const int64_t tool = AddApp("Tool", path);
    Load();
    const uint64_t load = catalog.LoadNumber();
    // Holds no missing app, since the file is still there. It stands in for a check that ran in
    // the background while the user launched the app.
    const std::unordered_set<int64_t> checkedBefore = Check();  // looked while the file was there
    ASSERT_TRUE(wxRemoveFile(U(path)));

    catalog.MarkTargetMissing(tool);
    EXPECT_TRUE(catalog.TargetMissing(tool));
    // An id that is not loaded must leave no mark behind, or an app that got this id later could
    // start out as missing.
    catalog.MarkTargetMissing(tool + 100);  // no such app
    EXPECT_FALSE(catalog.TargetMissing(tool + 100));
    // The late answer of a check that looked before the file went does not take the mark away.
    ASSERT_TRUE(catalog.SetMissingTargets(load, checkedBefore));
    // Within one load, the launch knows better than the check: the answer has the right load
    // number, yet it may not clear a mark set by a launch.
    EXPECT_TRUE(catalog.TargetMissing(tool));

    // A reload keeps it until its own check answers; that answer decides alone.
    Load();
    // The target text is unchanged, so the mark carries over as one from a check would.
    EXPECT_TRUE(catalog.TargetMissing(tool));
    wxFFile(U(path), "w").Write("x");
    ASSERT_TRUE(catalog.SetMissingTargets(catalog.LoadNumber(), Check()));
    // The file is back and the check ran after the reload. Its answer replaces the launch's mark,
    // so such a mark does not last for ever.
    EXPECT_FALSE(catalog.TargetMissing(tool));
}

TEST_F(AppCatalogTest, SelectedCategoryFallsBackWhenItIsGone) {
    const int64_t tools = AddCategory("Tools");
    struct Case {
        const char* what;
        int64_t selected;
        size_t page;
        int64_t after;
    };
    // The page is the index after loading: the default category is 0 and Tools is 1. An id without
    // a category, 999 or 0, ends at the default category, id 1.
    const Case cases[] = {
        {"a present category", tools, 1, tools},
        {"a removed one", 999, 0, 1},
        {"none", 0, 0, 1},
    };
    // The cases share one catalog, so each one sets its own selection before it loads again.
    for (const Case& c : cases) {
        catalog.SelectCategory(c.selected);
        Load();
        EXPECT_EQ(catalog.BuildPages(wxString()), c.page) << c.what;
        EXPECT_EQ(catalog.SelectedCategoryId(), c.after) << c.what;
    }
    // Before the first load there is nothing to check against: the selection stays.
    AppCatalog fresh;
    // Falling back here would lose a selection made before the first load, which other tests in
    // this file rely on.
    fresh.SelectCategory(tools);
    EXPECT_EQ(fresh.BuildPages(wxString()), 0u);
    EXPECT_EQ(fresh.SelectedCategoryId(), tools);
    EXPECT_EQ(fresh.StatusText(0), U("共 0 个应用"));
}

TEST_F(AppCatalogTest, FailedReadsLeaveTheDefaultCategoryAndNoApps) {
    AddApp("Alpha", MakeFile("alpha.exe"));
    Load();
    // Shows that the cache was filled, so the empty list at the end means the failed read dropped
    // it.
    ASSERT_EQ(catalog.Apps().size(), 1u);
    // With the database closed, both reads fail and the catalog must manage with what it can make
    // up itself.
    db.Db().Close();
    EXPECT_FALSE(catalog.LoadCategories(categories).Ok());
    EXPECT_FALSE(catalog.LoadApps(apps).Ok());
    // The default category does not come from the database here, so there is still a category to
    // show and select.
    ASSERT_EQ(catalog.Categories().size(), 1u);
    EXPECT_EQ(catalog.Categories()[0].id, 1);
    EXPECT_EQ(catalog.Categories()[0].name, "未分类");
    EXPECT_TRUE(catalog.Apps().empty());
    // Null is the answer for an id that is not cached, so callers have to test the pointer before
    // using it.
    EXPECT_EQ(catalog.FindApp(1), nullptr);
}

TEST_F(AppCatalogTest, LaunchesCountInTheCacheAndRankTheFrequentApps) {
    const int64_t alpha = AddApp("Alpha", MakeFile("alpha.exe"));
    const int64_t beta = AddApp("Beta", MakeFile("beta.exe"));
    Load();
    // Apps that were never launched are left out, even when there is room for them.
    EXPECT_TRUE(catalog.FrequentApps(8).empty());
    // NoteLaunch is given no repository, so it changes the cached app only; saving the use is up
    // to the caller.
    catalog.NoteLaunch(beta, "2024-05-02 08:00:00");
    catalog.NoteLaunch(beta, "2024-05-02 08:00:01");
    catalog.NoteLaunch(alpha, "2024-05-02 09:00:00");
    catalog.NoteLaunch(404, "2024-05-02 09:00:00");  // not cached: nothing
    EXPECT_EQ(catalog.FindApp(beta)->use_count, 2);
    EXPECT_EQ(catalog.FindApp(beta)->last_used_at, "2024-05-02 08:00:01");
    // Beta has two launches and Alpha one. Alpha's is the more recent, so the count weighs more
    // than the time.
    EXPECT_EQ(Names(catalog.FrequentApps(8)), (std::vector<std::string>{"Beta", "Alpha"}));
    // The limit applies after ranking, so the most used app is the one that remains.
    EXPECT_EQ(Names(catalog.FrequentApps(1)), std::vector<std::string>{"Beta"});
    EXPECT_EQ(Names(catalog.SearchApps("a")), (std::vector<std::string>{"Beta", "Alpha"}));
    // Brings Alpha to 1 + 3 = 4 uses against Beta's 2. The same search text must now give the new
    // order, so results of an earlier search cannot be reused after a launch.
    for (int i = 0; i < 3; ++i) catalog.NoteLaunch(alpha, "2024-05-03 09:00:00");
    EXPECT_EQ(Names(catalog.SearchApps("a")), (std::vector<std::string>{"Alpha", "Beta"})) << "ranked anew";
}
