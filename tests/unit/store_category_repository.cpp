// The categories: names unique apart from ASCII case, deletes that hand the apps to the
// fallback in one transaction, and moves that renumber every category.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "store/app_repository.h"
#include "store/category_repository.h"
#include "store_fixture.h"

namespace {

// Runs the category store against a database that belongs to one test, so no test sees another's
// categories. The tests change things through the repository, and most then compare the whole list
// as "name:sort_order" text, which checks names, numbers and order in one go. Refusals are
// compared by their exact message. Apps are written and read with plain SQL on the same database,
// since only their category and order matter here. The move test leaves the shared members alone
// and builds a database for each row of its table.
class CategoryRepository : public ::testing::Test {
protected:
    // "name:sort_order" in list order.
    std::vector<std::string> Order() {
        std::vector<std::string> order;
        for (const Category& c : categories.List().Value()) order.push_back(c.name + ":" + std::to_string(c.sort_order));
        return order;
    }

    // Must stay above the repository: members are built in order, and the repository's initializer
    // calls t.Db(). The leading :: there picks the store's class, because the plain name means
    // this fixture inside it.
    TestDatabase t;
    ::CategoryRepository categories{t.Db()};
};

TEST_F(CategoryRepository, StartsWithTheDefaultAndAppends) {
    const std::vector<Category> fresh = categories.List().Value();
    // Stops the test unless there is exactly one category, since the next lines index element 0.
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0].id, 1);
    EXPECT_EQ(fresh[0].name, "未分类");
    EXPECT_EQ(fresh[0].sort_order, 0);

    const int64_t work = categories.Add("Work").Value();
    categories.Add("Games");
    EXPECT_NE(work, 1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"未分类:0", "Work:1", "Games:2"}));
}

TEST_F(CategoryRepository, NamesAreUniqueApartFromAsciiCase) {
    const int64_t work = categories.Add("Work").Value();
    const int64_t games = categories.Add("Games").Value();
    EXPECT_EQ(categories.Add("WORK").ErrorText(), "分类名称已存在。");
    EXPECT_EQ(categories.Rename(games, "work").ErrorText(), "分类名称已存在。");
    // A category does not clash with itself: first only the case changes, then the name is set to
    // what it already is.
    EXPECT_TRUE(categories.Rename(work, "WORK").Ok());
    EXPECT_TRUE(categories.Rename(work, "WORK").Ok());
    // These two differ only in case, but outside ASCII, so both are accepted and take places 3 and
    // 4.
    EXPECT_TRUE(categories.Add("Ä").Ok());
    EXPECT_TRUE(categories.Add("ä").Ok());
    EXPECT_TRUE(categories.Rename(1, "Inbox").Ok());
    EXPECT_EQ(categories.Rename(404, "Nope").ErrorText(), "分类不存在。");
    EXPECT_EQ(Order(), (std::vector<std::string>{"Inbox:0", "WORK:1", "Games:2", "Ä:3", "ä:4"}));
}

TEST_F(CategoryRepository, RemoveHandsTheAppsToTheFallback) {
    const int64_t work = categories.Add("Work").Value();
    // Work's apps have a gap in their order (3, 4, 8), and the orphan names category 42, which
    // does not exist.
    t.Exec("INSERT INTO apps(name, target, category_id, sort_order) VALUES('home', 'h', 1, 1);"
           "INSERT INTO apps(name, target, category_id, sort_order) VALUES('a', 'a', " + std::to_string(work) +
           ", 3), ('b', 'b', " + std::to_string(work) + ", 4), ('c', 'c', " + std::to_string(work) + ", 8);"
           "INSERT INTO apps(name, target, category_id) VALUES('orphan', 'o', 42);");

    EXPECT_EQ(categories.Remove(1, 1).ErrorText(), "默认分类不能删除。");
    ASSERT_TRUE(categories.Remove(work, 1).Ok());
    // Name, category and order are run together: "a13" is app a in category 1 with order 3. The
    // moved apps thus keep 3, 4 and 8, and "orphan420" is still in category 42 with order 0.
    EXPECT_EQ(t.Text("SELECT group_concat(name || category_id || sort_order, ' ') FROM "
                     "(SELECT * FROM apps ORDER BY id);"),
              "home11 a13 b14 c18 orphan420");
    EXPECT_EQ(Order(), (std::vector<std::string>{"未分类:0"}));

    // A missing category rolls the app update back: the orphans keep their category.
    EXPECT_EQ(categories.Remove(42, 1).ErrorText(), "分类不存在。");
    EXPECT_EQ(t.Int("SELECT category_id FROM apps WHERE name = 'orphan';"), 42);
}

TEST_F(CategoryRepository, MoveRenumbersAll) {
    struct Case {
        const char* what;
        const char* id;
        const char* anchor;
        bool after;
        std::vector<std::string> order;  // or the error text as the single entry
    };
    // A real move numbers from 1, so "C before A" also takes the default from 0 to 1. Moving B
    // onto itself succeeds but leaves 0 to 3 as they were.
    const std::vector<Case> cases = {
        {"C before A", "C", "A", false, {"未分类:1", "C:2", "A:3", "B:4"}},
        {"default after C", "未分类", "C", true, {"A:1", "B:2", "C:3", "未分类:4"}},
        {"onto itself", "B", "B", true, {"未分类:0", "A:1", "B:2", "C:3"}},
        {"unknown anchor", "B", "?", true, {"目标分类不存在。"}},
        {"anchor 0", "B", "", false, {"目标分类不存在。"}},
        {"unknown id", "?", "A", true, {"分类不存在。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new database for each case, so that they all start from the numbers 0 to 3.
        TestDatabase fresh;
        ::CategoryRepository store(fresh.Db());
        std::map<std::string, int64_t> ids{{"未分类", 1}, {"?", 404}, {"", 0}};
        for (const char* name : {"A", "B", "C"}) ids[name] = store.Add(name).Value();

        Status moved = store.Move(ids[c.id], ids[c.anchor], c.after);
        std::vector<std::string> order;
        for (const Category& category : store.List().Value())
            order.push_back(category.name + ":" + std::to_string(category.sort_order));
        if (moved.Ok()) {
            EXPECT_EQ(order, c.order);
        } else {
            // A refused move must also leave the list as it was. A result of the wrong kind fails
            // too, because the error text and the order share one field.
            EXPECT_EQ(moved.ErrorText(), c.order.at(0));
            EXPECT_EQ(order, (std::vector<std::string>{"未分类:0", "A:1", "B:2", "C:3"}));
        }
    }
}

}  // namespace
