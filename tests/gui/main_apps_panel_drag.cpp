// Rearranging apps by dragging their tiles: where a drop would land, what a drop stores and says,
// and one real drag with the mouse.
#include <wx/uiaction.h>

#include "main_editing_fixture.h"

using edit::Box;
using edit::ModalScript;
using edit::SeenBox;

namespace {

wxPoint LeftHalf(const AppTile* t) { return t->GetScreenPosition() + wxPoint(t->GetSize().x / 4, t->GetSize().y / 2); }
wxPoint RightHalf(const AppTile* t) {
    return t->GetScreenPosition() + wxPoint(t->GetSize().x * 3 / 4, t->GetSize().y / 2);
}

// A screen point on the tab with that index.
wxPoint OnTab(const CategoryTabBar* bar, int index) {
    const wxSize size = bar->GetClientSize();
    for (int x = 0; x < size.x; ++x) {
        const wxPoint p = bar->ClientToScreen(wxPoint(x, size.y / 2));
        if (bar->HitTestScreen(p) == index) return p + wxPoint(4, 0);
    }
    ADD_FAILURE() << "no tab " << index;
    return {};
}

class EditDrag : public EditTest {
protected:
    // "Tools" (shown) holds a, b, c, d; "Other" holds x.
    MainFrame& OpenWithApps() {
        tools = AddCategory("Tools");
        other = AddCategory("Other");
        for (const char* name : {"a", "b", "c", "d"}) ids.push_back(AddApp(name, MakeFile(std::string(name) + ".exe"), tools));
        AddApp("x", MakeFile("x.exe"), other);
        settings.Set("last_category_id", std::to_string(tools));
        MainFrame& f = Open();
        f.SetSize(f.FromDIP(wxSize(900, 600)));
        EXPECT_TRUE(guitest::PumpUntil([&] {
            const auto shown = MainFrameProbe::ShownTiles(f);
            return f.IsShownOnScreen() && shown.size() == 4 && shown[3]->GetScreenPosition().x > 0;
        }));
        EXPECT_TRUE(guitest::PumpQueued(f.AppsWorkspace()));  // the loading's queued work is done
        return f;
    }
    std::vector<AppTile*> Shown(const MainFrame& f) { return MainFrameProbe::ShownTiles(f); }
    AppEntry Entry(const MainFrame& f, AppTile* t) { return MainFrameProbe::Tiles(f).at(t); }
    wxPoint EmptyPagePoint(const MainFrame& f) {
        const wxRect r = MainFrameProbe::CategoryBook(f)->GetCurrentPage()->GetScreenRect();
        return {r.x + 10, r.GetBottom() - 10};
    }

    int64_t tools = 0, other = 0;
    std::vector<int64_t> ids;
};

}  // namespace

TEST_F(EditDrag, TheDropTargetFollowsThePointer) {
    MainFrame& f = OpenWithApps();
    const std::vector<AppTile*> tiles = Shown(f);
    CategoryTabBar* bar = MainFrameProbe::Tabs(f);
    f.AppsWorkspace().BeginTileDrag(Entry(f, tiles[0]), LeftHalf(tiles[0]));
    EXPECT_EQ(MainFrameProbe::Status(f), U("正在拖动「a」：拖到新位置排序，或拖到分类标签"));

    const wxPoint sidebar = f.ClientToScreen(wxPoint(f.FromDIP(10), f.GetClientSize().y / 2));
    const struct {
        const char* where;
        wxPoint point;
        AppTile* tile;
        int tab;
        int64_t category;
        bool after;
    } cases[] = {
        {"left half of c", LeftHalf(tiles[2]), tiles[2], -1, tools, false},
        {"right half of c", RightHalf(tiles[2]), tiles[2], -1, tools, true},
        {"tab of Other", OnTab(bar, 2), nullptr, 2, other, false},
        {"tab of the shown category", OnTab(bar, 1), nullptr, 1, tools, false},
        {"empty part of the page", EmptyPagePoint(f), nullptr, -1, tools, false},
        {"sidebar", sidebar, nullptr, -1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        f.AppsWorkspace().UpdateTileDrag(c.point);
        const auto state = AppsPanelProbe::DragState(f.AppsWorkspace());
        EXPECT_TRUE(state.dragging);
        EXPECT_EQ(state.tile, c.tile);
        EXPECT_EQ(state.tab, c.tab);
        EXPECT_EQ(state.category, c.category);
        EXPECT_EQ(state.after, c.after);
    }
    f.AppsWorkspace().CancelTileDrag();
    const auto state = AppsPanelProbe::DragState(f.AppsWorkspace());
    EXPECT_FALSE(state.dragging);
    EXPECT_EQ(state.tile, nullptr);
    EXPECT_EQ(state.tab, -1);
    EXPECT_EQ(MainFrameProbe::Status(f), U("Tools · 共 4 个应用"));
}

TEST_F(EditDrag, DropsReorderMoveOrChangeNothing) {
    MainFrame& f = OpenWithApps();
    struct Drop {
        const char* what;
        int dragged;                                         // index among the shown tiles
        std::function<wxPoint(const std::vector<AppTile*>&)> at;
        std::vector<std::string> tools, other;
        const char* status;
    };
    const std::vector<Drop> drops = {
        {"own tile", 0, [](auto& t) { return LeftHalf(t[0]); }, {"a", "b", "c", "d"}, {"x"}, "Tools · 共 4 个应用"},
        {"before c", 0, [](auto& t) { return LeftHalf(t[2]); }, {"b", "a", "c", "d"}, {"x"}, "已调整「a」的排序"},
        {"after c", 0, [](auto& t) { return RightHalf(t[2]); }, {"a", "c", "b", "d"}, {"x"}, "已调整「b」的排序"},
        {"empty part of the page", 0, [&](auto&) { return EmptyPagePoint(f); }, {"c", "b", "d", "a"}, {"x"},
         "已调整「a」的排序"},
        {"sidebar", 0, [&](auto&) { return f.ClientToScreen(wxPoint(f.FromDIP(10), f.GetClientSize().y / 2)); },
         {"c", "b", "d", "a"}, {"x"}, "Tools · 共 4 个应用"},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.what);
        const std::vector<AppTile*> tiles = Shown(f);
        f.AppsWorkspace().BeginTileDrag(Entry(f, tiles[d.dragged]), LeftHalf(tiles[d.dragged]));
        f.AppsWorkspace().EndTileDrag(Entry(f, tiles[d.dragged]), d.at(tiles));
        EXPECT_TRUE(guitest::PumpUntil([&] { return MainFrameProbe::Status(f) == U(d.status); }))
            << MainFrameProbe::Status(f).utf8_string();
        EXPECT_EQ(StoredNames(tools), d.tools);
        EXPECT_EQ(StoredNames(other), d.other);
        EXPECT_FALSE(AppsPanelProbe::DragState(f.AppsWorkspace()).dragging);
    }

    // To another category's tab: the tile leaves the page at once, the reload follows.
    const std::vector<AppTile*> tiles = Shown(f);
    AppTile* dragged = tiles[0];
    f.AppsWorkspace().BeginTileDrag(Entry(f, dragged), LeftHalf(dragged));
    f.AppsWorkspace().EndTileDrag(Entry(f, dragged), OnTab(MainFrameProbe::Tabs(f), 2));
    EXPECT_FALSE(dragged->IsShown());
    EXPECT_EQ(StoredNames(other), (std::vector<std::string>{"x", "c"}));
    EXPECT_TRUE(guitest::PumpUntil([&] { return MainFrameProbe::Status(f) == U("已移动到「Other」：c"); }))
        << MainFrameProbe::Status(f).utf8_string();
    EXPECT_EQ(Shown(f).size(), 3u);
}

TEST_F(EditDrag, ARefusedMoveShowsTheErrorAndKeepsThePages) {
    MainFrame& f = OpenWithApps();
    const std::vector<AppTile*> tiles = Shown(f);
    ASSERT_TRUE(categories.Remove(other, 1).Ok());  // deleted behind the window's back
    SeenBox box;
    {
        ModalScript script({Box(wxID_OK, &box)});
        f.AppsWorkspace().BeginTileDrag(Entry(f, tiles[0]), LeftHalf(tiles[0]));
        f.AppsWorkspace().EndTileDrag(Entry(f, tiles[0]), OnTab(MainFrameProbe::Tabs(f), 2));
    }
    EXPECT_EQ(box.message, U("移动应用失败：\n目标分类不存在。"));
    EXPECT_EQ(box.caption, U("错误"));
    EXPECT_TRUE(tiles[0]->IsShown());
    EXPECT_EQ(StoredNames(tools), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(MainFrameProbe::Status(f), U("Tools · 共 4 个应用"));
}

TEST_F(EditDrag, ARebuildCancelsTheDragAndTheLaterReleaseDoesNothing) {
    MainFrame& f = OpenWithApps();
    std::vector<AppTile*> tiles = Shown(f);
    const AppEntry a = Entry(f, tiles[0]);
    f.AppsWorkspace().BeginTileDrag(a, LeftHalf(tiles[0]));
    f.AppsWorkspace().UpdateTileDrag(RightHalf(tiles[2]));
    f.AppsWorkspace().LoadApps();
    EXPECT_FALSE(AppsPanelProbe::DragState(f.AppsWorkspace()).dragging);
    EXPECT_EQ(AppsPanelProbe::DragState(f.AppsWorkspace()).tile, nullptr);
    tiles = Shown(f);
    f.AppsWorkspace().EndTileDrag(a, RightHalf(tiles[2]));
    ASSERT_TRUE(guitest::PumpQueued(f.AppsWorkspace()));  // a move would have queued its reload
    EXPECT_EQ(StoredNames(tools), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(EditDrag, ARealMouseDragPutsTheAppAfterTheLastTile) {
    MainFrame& f = OpenWithApps();
    f.Raise();
    const std::vector<AppTile*> tiles = Shown(f);
    const wxPoint from = LeftHalf(tiles[0]), to = RightHalf(tiles[3]);
    guitest::RealMouse mouse;
    ASSERT_TRUE(mouse.MoveTo(from));
    ASSERT_TRUE(mouse.Down());
    for (int step = 1; step <= 10; ++step) ASSERT_TRUE(mouse.MoveTo(from + (to - from) * step / 10));
    EXPECT_TRUE(AppsPanelProbe::DragState(f.AppsWorkspace()).dragging);
    EXPECT_TRUE(mouse.Up());
    EXPECT_TRUE(guitest::PumpUntil([&] { return StoredNames(tools) == std::vector<std::string>{"b", "c", "d", "a"}; }));
    EXPECT_TRUE(guitest::PumpUntil([&] { return MainFrameProbe::Status(f) == U("已调整「a」的排序"); }))
        << MainFrameProbe::Status(f).utf8_string();
}
