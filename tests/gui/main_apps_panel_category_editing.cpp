// Adding, renaming, deleting and reordering categories from the tab bar's menu.
#include "main_editing_fixture.h"

using edit::Box;
using edit::ModalScript;
using edit::Prompt;
using edit::SeenBox;

// These tests send category commands to the panel of an open window, where 6299 adds, 6300 renames
// and 6301 deletes, and scripts answer the prompts and boxes. Results are read from the catalog,
// the tabs and the store. The menu follows the selection when it is built: category 1 can be
// renamed but not deleted, an added one allows both, and selection 0 allows neither, while adding
// stays enabled.
TEST_F(EditTest, CategoryMenuEnablesRenameAndDeleteByTheSelection) {
    const int64_t tools = AddCategory("Tools");
    MainFrame& f = Open();
    const struct {
        int64_t selected;
        bool rename, remove;
    } cases[] = {{1, true, false}, {tools, true, true}, {0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        AppsPanelProbe::SetCategory(f.AppsWorkspace(), c.selected);
        const std::unique_ptr<wxMenu> menu = AppsPanelProbe::CategoryMenu(f.AppsWorkspace());
        std::vector<int> ids;
        for (const wxMenuItem* item : menu->GetMenuItems()) ids.push_back(item->GetId());
        EXPECT_EQ(ids, (std::vector<int>{6299, wxID_SEPARATOR, 6300, 6301}));
        EXPECT_TRUE(menu->IsEnabled(6299));
        EXPECT_EQ(menu->IsEnabled(6300), c.rename);
        EXPECT_EQ(menu->IsEnabled(6301), c.remove);
    }
}

TEST_F(EditTest, AddCategoryStoresATrimmedNameAndShowsItsEmptyPage) {
    MainFrame& f = Open();
    // For a prompt, the recorded message is the text its field held on opening; for a box it is
    // the text shown.
    SeenBox prompt, box, again;
    {
        // An empty name is refused and asked for again; then cancelled.
        ModalScript script({Prompt(" \t ", wxID_OK), Box(wxID_OK, &box), Prompt("x", wxID_CANCEL, &again),
                            Prompt(U("  工具 & 游戏 "), wxID_OK, &prompt)});
        // This first command uses up three answers: the blank name, the warning and the cancelled
        // second prompt. The next command gets the fourth and succeeds.
        AppsPanelProbe::CategoryCommand(f.AppsWorkspace(), 6299);
        AppsPanelProbe::CategoryCommand(f.AppsWorkspace(), 6299);
    }
    EXPECT_EQ(box.message, U("分类名称不能为空。"));
    EXPECT_EQ(box.caption, U("添加分类"));
    EXPECT_EQ(again.message, " \t ") << "the refused text";
    EXPECT_EQ(prompt.caption, U("添加分类"));
    EXPECT_EQ(prompt.message, "") << "no initial text";
    const auto& listed = MainFrameProbe::Catalog(f).Categories();
    ASSERT_EQ(listed.size(), 2u);
    // The two leading spaces and the trailing one are gone, while the spaces and the ampersand
    // inside the name stay.
    EXPECT_EQ(listed[1].name, "工具 & 游戏");
    EXPECT_EQ(MainFrameProbe::Category(f), listed[1].id);
    EXPECT_EQ(MainFrameProbe::CategoryBook(f)->GetSelection(), 1);

    // A name the store refuses is asked for again with the text as typed, to be corrected.
    {
        ModalScript script(
            {Prompt(U("工具 & 游戏"), wxID_OK), Box(wxID_OK, &box), Prompt(U("工具 & 游戏 2"), wxID_OK, &again)});
        f.AppsWorkspace().Editor().AddCategory();
    }
    EXPECT_EQ(box.message, U("添加分类失败：\n分类名称已存在。"));
    EXPECT_EQ(box.caption, U("错误"));
    // The same record is used again, so it now holds the text of this second prompt: the refused
    // name instead of an empty field.
    EXPECT_EQ(again.message, U("工具 & 游戏"));
    EXPECT_EQ(Names(MainFrameProbe::Catalog(f).Categories()).back(), "工具 & 游戏 2");
}

TEST_F(EditTest, RenameCategoryStoresOnlyAChangedName) {
    const int64_t tools = AddCategory("Tools");
    MainFrame& f = Open();
    AppsPanelProbe::SetCategory(f.AppsWorkspace(), tools);
    SeenBox prompt, box;
    {
        // Its own name changes nothing; an empty one is refused and asked for again.
        ModalScript script(
            {Prompt("Tools", wxID_OK, &prompt), Prompt(" ", wxID_OK), Box(wxID_OK, &box), Prompt(" ", wxID_CANCEL)});
        // Takes one answer only, since an unchanged name ends the command without a box. The
        // second command takes the other three.
        AppsPanelProbe::CategoryCommand(f.AppsWorkspace(), 6300);
        AppsPanelProbe::CategoryCommand(f.AppsWorkspace(), 6300);
    }
    EXPECT_EQ(prompt.message, "Tools");
    EXPECT_EQ(prompt.caption, U("重命名分类"));
    EXPECT_EQ(box.message, U("分类名称不能为空。"));
    EXPECT_EQ(box.caption, U("重命名分类"));
    {
        // Differs from the stored name in letter case alone. It must be saved, so the category's
        // own name may not count as a duplicate or as unchanged.
        ModalScript script({Prompt("TOOLS", wxID_OK)});
        AppsPanelProbe::CategoryCommand(f.AppsWorkspace(), 6300);
    }
    EXPECT_EQ(Names(MainFrameProbe::Catalog(f).Categories())[1], "TOOLS");
    // The reload after a rename has to keep the same category selected, on the same tab.
    EXPECT_EQ(MainFrameProbe::Category(f), tools);
    EXPECT_EQ(MainFrameProbe::Tabs(f)->GetSelection(), 1);
}

TEST_F(EditTest, DeleteCategoryAsksWithTheAppCountAndMovesTheApps) {
    const int64_t tools = AddCategory("Tools");
    const int64_t empty = AddCategory("Empty");
    // Three apps, so that the question below has a count to report.
    for (const char* name : {"a", "b", "c"}) AddApp(name, MakeFile(std::string(name) + ".exe"), tools);
    MainFrame& f = Open();

    SeenBox box;
    AppsPanelProbe::SetCategory(f.AppsWorkspace(), 1);
    {
        ModalScript script({Box(wxID_OK, &box)});
        // The menu disables this command for category 1, but here it is sent directly, so the
        // command itself has to refuse.
        AppsPanelProbe::CategoryCommand(f.AppsWorkspace(), 6301);
    }
    EXPECT_EQ(box.message, U("默认分类不能删除。"));
    EXPECT_EQ(box.caption, U("删除分类"));

    AppsPanelProbe::SetCategory(f.AppsWorkspace(), tools);
    {
        ModalScript script({Box(wxID_NO, &box)});
        AppsPanelProbe::CategoryCommand(f.AppsWorkspace(), 6301);
    }
    EXPECT_EQ(box.message, U("确定删除分类「Tools」吗？\n\n该分类下的 3 个应用将移动到「未分类」。"));
    EXPECT_EQ(box.caption, U("删除分类"));
    // The default category, Tools and Empty are still there after No.
    EXPECT_EQ(MainFrameProbe::Catalog(f).Categories().size(), 3u);
    {
        ModalScript script({Box(wxID_YES)});
        AppsPanelProbe::CategoryCommand(f.AppsWorkspace(), 6301);
    }
    EXPECT_EQ(Names(MainFrameProbe::Catalog(f).Categories()), (std::vector<std::string>{"未分类", "Empty"}));
    // The apps outlive their category: they are now in category 1, in the order they had.
    EXPECT_EQ(StoredNames(1), (std::vector<std::string>{"a", "b", "c"}));

    AppsPanelProbe::SetCategory(f.AppsWorkspace(), empty);
    {
        ModalScript script({Box(wxID_NO, &box)});
        AppsPanelProbe::CategoryCommand(f.AppsWorkspace(), 6301);
    }
    // With no apps to move, the second paragraph of the question is left out.
    EXPECT_EQ(box.message, U("确定删除分类「Empty」吗？"));
}

TEST_F(EditTest, ReorderCategoriesMovesTheTabOrIgnoresAnInvalidRequest) {
    AddCategory("B");
    AddCategory("C");
    MainFrame& f = Open();
    const wxString status = MainFrameProbe::Status(f);
    // With three categories the valid indexes are 0 to 2. The pairs cover a tab dropped on itself,
    // a negative source, and a destination and a source just past the end.
    const struct {
        int from, to;
    } ignored[] = {{1, 1}, {-1, 0}, {0, 3}, {3, 0}};
    for (const auto& c : ignored) {
        f.AppsWorkspace().Editor().ReorderCategories(c.from, c.to, false);
        EXPECT_EQ(Names(MainFrameProbe::Catalog(f).Categories()), (std::vector<std::string>{"未分类", "B", "C"}));
        EXPECT_EQ(MainFrameProbe::Status(f), status);
    }
    // The last argument chooses the side of the destination: false puts the tab before it, true
    // after it. Here C goes from index 2 to before index 0.
    f.AppsWorkspace().Editor().ReorderCategories(2, 0, false);
    EXPECT_EQ(Names(MainFrameProbe::Catalog(f).Categories()), (std::vector<std::string>{"C", "未分类", "B"}));
    EXPECT_EQ(MainFrameProbe::Status(f), U("分类顺序已调整"));
    // C, now at index 0, goes after index 2 and ends up last again, which restores the starting
    // order.
    f.AppsWorkspace().Editor().ReorderCategories(0, 2, true);
    EXPECT_EQ(Names(MainFrameProbe::Catalog(f).Categories()), (std::vector<std::string>{"未分类", "B", "C"}));
    EXPECT_EQ(MainFrameProbe::CategoryBook(f)->GetPageText(2), "C");
}
