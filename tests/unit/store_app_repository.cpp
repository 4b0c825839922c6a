// The launcher entries: adding at the end, duplicates folded in ASCII only, missing rows,
// launch statistics, list order and moves that renumber without gaps.
#include <cstdlib>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "store/app_repository.h"
#include "store/category_repository.h"
#include "store_fixture.h"

namespace {

// Each test runs the app store against its own TestDatabase: rows go in through the repository or
// by raw SQL and are read back through List(). Entry() derives the target from the name, so
// entries with different names don't collide as duplicates. The fixture's Add() reports a failed
// insert and yields the new id, and Layout() flattens the list into strings, so one comparison
// covers order, category and sort order together. Both repositories work on the same database
// handle, so a category added through one is there for the entries of the other.
AppEntry Entry(const std::string& name, int64_t category = 1) {
    AppEntry entry;
    entry.name = name;
    entry.target = "C:\\Apps\\" + name + ".exe";
    entry.category_id = category;
    return entry;
}

// The fixture carries the suite's name, so the store itself is ::AppRepository in here.
class AppRepository : public ::testing::Test {
protected:
    // A method that returns a value can't use the fatal assertions, so a failed insert is reported
    // with its error text, yields 0 and lets the test run on.
    int64_t Add(const AppEntry& entry) {
        Result<int64_t> id = apps.Add(entry);
        EXPECT_TRUE(id.Ok()) << id.ErrorText();
        return id.Ok() ? id.Value() : 0;
    }
    // "name:category:sort_order" of every entry, in list order.
    std::vector<std::string> Layout() {
        std::vector<std::string> layout;
        for (const AppEntry& e : apps.List().Value())
            layout.push_back(e.name + ":" + std::to_string(e.category_id) + ":" + std::to_string(e.sort_order));
        return layout;
    }

    // Declared before the repositories, which take its handle when they are constructed. Members
    // are destroyed in reverse order, so the database also outlives them.
    TestDatabase t;
    ::AppRepository apps{t.Db()};
    CategoryRepository categories{t.Db()};
};


TEST_F(AppRepository, AddStoresEveryFieldAndAppendsToTheCategory) {
    AppEntry full = Entry("Editor");
    full.arguments = "--new-window \"a b\"";
    full.working_dir = "D:\\Work";
    full.hotkey = {3, 69};
    full.run_as_admin = true;
    full.pinned = true;
    // The three ignored values differ from what the store assigns, so a store that copied them
    // would fail below: 77 against the new id, 40 against 1 and 9 against 0.
    full.id = 77;           // ignored
    full.sort_order = 40;   // ignored
    full.use_count = 9;     // ignored
    const int64_t id = Add(full);

    const AppEntry stored = apps.List().Value().at(0);
    EXPECT_EQ(stored.id, id);
    EXPECT_NE(id, 77);
    EXPECT_EQ(stored.name, "Editor");
    EXPECT_EQ(stored.target, full.target);
    EXPECT_EQ(stored.arguments, full.arguments);
    EXPECT_EQ(stored.working_dir, full.working_dir);
    EXPECT_EQ(stored.hotkey, (Hotkey{3, 69}));
    EXPECT_EQ(stored.sort_order, 1);
    EXPECT_EQ(stored.category_id, 1);
    EXPECT_EQ(stored.category_name, "未分类");
    EXPECT_EQ(stored.last_used_at, "");
    EXPECT_EQ(stored.use_count, 0);
    EXPECT_TRUE(stored.run_as_admin);
    EXPECT_TRUE(stored.pinned);

    // Category 0 or less means the default one; a new entry follows the largest sort order.
    t.Exec("UPDATE apps SET sort_order = 7;");
    // With Editor moved to 7, the next two entries get 8 and 9. Counting the entries instead would
    // give 2 and 3.
    Add(Entry("Zero", 0));
    Add(Entry("Negative", -5));
    EXPECT_EQ(Layout(), (std::vector<std::string>{"Editor:1:7", "Zero:1:8", "Negative:1:9"}));
}

TEST_F(AppRepository, DuplicateTargetsFoldOnlyAsciiCase) {
    AppEntry first = Entry("A");
    first.target = "C:\\Tools\\Éditeur.exe";
    const int64_t id = Add(first);
    const int64_t other = Add(Entry("B"));

    AppEntry upper = Entry("Copy");
    // This differs from the stored path only in ASCII letters; "É" is the same in both, so the two
    // count as one target.
    upper.target = "c:\\TOOLS\\Éditeur.EXE";
    EXPECT_EQ(apps.Add(upper).ErrorText(), "该应用已经添加过了。");
    EXPECT_TRUE(apps.TargetExists(upper.target, 0).Value());
    // The second argument is an id to leave out of the search, so an entry isn't a duplicate of
    // itself.
    EXPECT_FALSE(apps.TargetExists(upper.target, id).Value());

    AppEntry edited = Entry("B");
    edited.id = other;
    edited.target = upper.target;
    EXPECT_EQ(apps.Update(edited).ErrorText(), "该应用已经添加过了。");

    // "É" and "é" are different characters to the store.
    AppEntry accent = Entry("C");
    accent.target = "C:\\Tools\\éditeur.exe";
    EXPECT_FALSE(apps.TargetExists(accent.target, 0).Value());
    EXPECT_TRUE(apps.Add(accent).Ok());
}

TEST_F(AppRepository, UpdateKeepsPositionAndStatistics) {
    const int64_t id = Add(Entry("A"));
    // One launch brings the use count to 1, which differs from both the initial 0 and the 50
    // passed to Update() below, so a reset and an overwrite would both show.
    ASSERT_TRUE(apps.RecordLaunch(id).Ok());
    const int64_t work = categories.Add("Work").Value();

    AppEntry changed = apps.List().Value().at(0);
    changed.name = "Renamed";
    changed.category_id = work;
    changed.sort_order = 50;
    changed.use_count = 50;
    ASSERT_TRUE(apps.Update(changed).Ok());
    const AppEntry stored = apps.List().Value().at(0);
    EXPECT_EQ(stored.name, "Renamed");
    EXPECT_EQ(stored.category_id, work);
    EXPECT_EQ(stored.category_name, "Work");
    EXPECT_EQ(stored.sort_order, 1);
    EXPECT_EQ(stored.use_count, 1);

    changed.category_id = 0;
    ASSERT_TRUE(apps.Update(changed).Ok());
    EXPECT_EQ(apps.List().Value().at(0).category_id, 1);
}

TEST_F(AppRepository, RecordLaunchCountsAndStampsLocalTime) {
    // In a POSIX zone string the sign is reversed: CST-8 is eight hours ahead of UTC. A stamp
    // taken in UTC would fall 28800 seconds before the window and fail, even on a machine that
    // itself runs in UTC.
    ScopedTimeZone zone("CST-8");
    const int64_t id = Add(Entry("A"));
    // The local clock read around the launches, so a slow machine can't put the stamp outside.
    const auto localNow = [&] { return t.Int("SELECT strftime('%s', datetime('now', 'localtime'));"); };
    const int64_t before = localNow();
    ASSERT_TRUE(apps.RecordLaunch(id).Ok());
    const Result<std::string> second = apps.RecordLaunch(id);
    ASSERT_TRUE(second.Ok());
    const int64_t after = localNow();
    const AppEntry stored = apps.List().Value().at(0);
    EXPECT_EQ(stored.use_count, 2);
    EXPECT_EQ(stored.last_used_at, second.Value());  // it returns the time it stored
    // strftime('%s') takes a text without a zone as UTC, here and in localNow, so the stamp and
    // its bounds are shifted by the same amount and can be compared.
    const int64_t stamped = t.Int("SELECT strftime('%s', '" + stored.last_used_at + "');");
    EXPECT_LE(before, stamped) << stored.last_used_at;
    EXPECT_LE(stamped, after) << stored.last_used_at;
}

TEST_F(AppRepository, MissingIdsAreReported) {
    AppEntry ghost = Entry("Ghost");
    ghost.id = 404;
    EXPECT_EQ(apps.Update(ghost).ErrorText(), "应用记录不存在。");
    EXPECT_EQ(apps.Remove(404).ErrorText(), "应用记录不存在。");
    EXPECT_EQ(apps.RecordLaunch(404).ErrorText(), "应用记录不存在。");
    EXPECT_EQ(apps.Move(404, 1, 0, true).ErrorText(), "应用不存在。");
}

TEST_F(AppRepository, ListOrdersByCategoryThenPositionThenName) {
    const int64_t work = categories.Add("Work").Value();  // sort order 1, after the default's 0
    // Add() picks the sort order itself, so the tie at 1 has to be written by SQL. No category has
    // the id 42.
    t.Exec("INSERT INTO apps(name, target, category_id, sort_order) VALUES"
           "('zeta', 'z', 1, 2), ('Beta', 'b', 1, 1), ('alpha', 'a', 1, 1), "
           "('orphan', 'o', 42, 0), ('w', 'w', " + std::to_string(work) + ", 0);");
    // Ties in position go by name without regard to ASCII case, so alpha precedes Beta although
    // "B" has the smaller byte value. The orphan comes last in spite of its position 0, because
    // the category is compared first.
    EXPECT_EQ(Layout(), (std::vector<std::string>{"alpha:1:1", "Beta:1:1", "zeta:1:2", "w:2:0", "orphan:42:0"}));
    EXPECT_EQ(apps.List().Value().back().category_name, "未分类");

    // Removing leaves a gap.
    ASSERT_TRUE(apps.Remove(apps.List().Value().at(1).id).Ok());
    EXPECT_EQ(Layout(), (std::vector<std::string>{"alpha:1:1", "zeta:1:2", "w:2:0", "orphan:42:0"}));
}

TEST_F(AppRepository, ListOrderIsTheOrderOfSqlite) {
    // Entries that differ in every part of the order, names that fold only in ASCII, and a
    // category that shares its (largest) sort order with the missing ones.
    t.Exec("INSERT INTO categories(id, name, sort_order) VALUES(5, 'Last', 2147483647), (6, 'First', -3), "
           "(7, 'Tie A', 4), (8, 'Tie B', 4);");
    // No two names are equal after ASCII folding, so no order is left to chance. "_" tells the
    // folding direction: it sorts before "a" but after "Z", so NOCASE, which folds to lower case,
    // puts it ahead of the letters.
    const char* const names[] = {"b", "B2", "a", "ä", "Éclair", "eclair", "ab", "ABC", "", "Z", "z1", "_"};
    const int64_t categories[] = {1, 5, 6, 7, 8, 42};
    int n = 0;
    for (const int64_t category : categories)
        for (int sort = 0; sort < 2; ++sort)
            for (const char* name : names)
                t.Exec("INSERT INTO apps(name, target, category_id, sort_order) VALUES('" + std::string(name) + "', '" +
                       std::to_string(n++) + "', " + std::to_string(category) + ", " + std::to_string(sort) + ");");
    // Category ids that are not plain integers: only the one that converts to 6 belongs anywhere.
    t.Exec("INSERT INTO apps(name, target, category_id) VALUES('text', 't1', 'x'), ('real', 't2', 5.5), "
           "('numeric text', 't3', '6'), ('blob', 't4', x'05');");

    std::vector<std::string> expected;
    // SQLite itself supplies the expected order. Entries without a category get 2147483647, the
    // same as 'Last', and then a NULL c.id, which SQLite sorts before any number, so they come
    // ahead of category 5.
    for (const auto& row : QueryRows(t.Db().Handle(),
                                     "SELECT a.id, COALESCE(c.name, '未分类') FROM apps a LEFT JOIN categories c "
                                     "ON c.id = a.category_id ORDER BY COALESCE(c.sort_order, 2147483647), c.id, "
                                     "a.sort_order, a.name COLLATE NOCASE;"))
        expected.push_back(row[0] + ":" + row[1]);
    std::vector<std::string> listed;
    for (const AppEntry& e : apps.List().Value()) listed.push_back(std::to_string(e.id) + ":" + e.category_name);
    EXPECT_EQ(listed, expected);
}

TEST_F(AppRepository, MovesRenumberTheCategoriesConcerned) {
    struct Case {
        const char* what;
        const char* app;
        const char* category;  // "1" or "work"
        const char* anchor;    // name, "" for 0
        bool after;
        std::vector<std::string> layout;
    };
    // Both the category left and the one entered are renumbered: when B goes to the end of work,
    // A, C, D close up to 1, 2, 3 and X, Y, B become 1, 2, 3. An anchor outside the target
    // category counts as none, so X lands after D at 5.
    const std::vector<Case> cases = {
        {"D before B", "D", "1", "B", false, {"A:1:1", "D:1:2", "B:1:3", "C:1:4", "X:2:5", "Y:2:9"}},
        {"A after C", "A", "1", "C", true, {"B:1:1", "C:1:2", "A:1:3", "D:1:4", "X:2:5", "Y:2:9"}},
        {"B to the end of work", "B", "work", "", true, {"A:1:1", "C:1:2", "D:1:3", "X:2:1", "Y:2:2", "B:2:3"}},
        {"B before X in work", "B", "work", "X", false, {"A:1:1", "C:1:2", "D:1:3", "B:2:1", "X:2:2", "Y:2:3"}},
        {"anchor in another category appends", "X", "1", "Y", false,
         {"A:1:1", "B:1:2", "C:1:3", "D:1:4", "X:1:5", "Y:2:1"}},
        {"onto itself changes nothing", "C", "1", "C", true, {"A:1:1", "B:1:2", "C:1:3", "D:1:4", "X:2:5", "Y:2:9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase fresh;
        ::AppRepository store(fresh.Db());
        const int64_t work = CategoryRepository(fresh.Db()).Add("Work").Value();
        std::map<std::string, int64_t> ids;
        for (const char* name : {"A", "B", "C", "D"}) ids[name] = store.Add(Entry(name)).Value();
        for (const char* name : {"X", "Y"}) ids[name] = store.Add(Entry(name, work)).Value();
        // Add() would have given X and Y 1 and 2, and a renumbering of work would go unnoticed.
        // With 5 and 9 it shows whether the category was touched.
        fresh.Exec("UPDATE apps SET sort_order = 5 WHERE name = 'X'; UPDATE apps SET sort_order = 9 WHERE name = 'Y';");

        const int64_t category = std::string(c.category) == "work" ? work : 1;
        const int64_t anchor = *c.anchor ? ids[c.anchor] : 0;
        ASSERT_TRUE(store.Move(ids[c.app], category, anchor, c.after).Ok());
        std::vector<std::string> layout;
        // The id of the new category is printed as 2 whatever the database assigned, so the
        // expected layouts don't depend on it.
        for (const AppEntry& e : store.List().Value())
            layout.push_back(e.name + ":" + std::to_string(e.category_id == work ? 2 : e.category_id) + ":" +
                             std::to_string(e.sort_order));
        EXPECT_EQ(layout, c.layout);
    }
}

TEST_F(AppRepository, MoveRenumbersTiesAndRefusesUnknownCategories) {
    // The tie at 0 is listed by name, as a then b. The last move leaves that order as it is but
    // still turns 0, 0, 5 into 1, 2, 3.
    t.Exec("INSERT INTO apps(name, target, sort_order) VALUES('c', 'c', 5), ('b', 'b', 0), ('a', 'a', 0);");
    const std::vector<std::string> before = Layout();
    const int64_t c = apps.List().Value().back().id;
    EXPECT_EQ(apps.Move(c, 99, 0, true).ErrorText(), "目标分类不存在。");
    EXPECT_EQ(Layout(), before);

    // Self-anchoring succeeds before any check, even for an unknown id.
    EXPECT_TRUE(apps.Move(404, 99, 404, false).Ok());

    ASSERT_TRUE(apps.Move(c, 1, 0, true).Ok());
    EXPECT_EQ(Layout(), (std::vector<std::string>{"a:1:1", "b:1:2", "c:1:3"}));
}

}  // namespace
