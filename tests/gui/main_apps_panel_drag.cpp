// Rearranging apps by dragging their tiles: where a drop would land, what a drop stores and says,
// and one real drag with the mouse.
#include <wx/uiaction.h>

#include "main_editing_fixture.h"

using edit::Box;
using edit::ModalScript;
using edit::SeenBox;

namespace {

// Screen points on the left and right half of a tile of the page.
wxPoint LeftHalf(const TileCanvas* page, int index) {
    const wxRect r = page->TileRect(index);
    // A quarter of the way across: 20 pixels into a tile 80 wide. The rectangle is relative to the
    // page, while the drag works with screen points.
    return page->ClientToScreen(r.GetPosition() + wxPoint(r.width / 4, r.height / 2));
}
wxPoint RightHalf(const TileCanvas* page, int index) {
    const wxRect r = page->TileRect(index);
    // Three quarters across, so 60 pixels into a tile 80 wide, well past the middle where the drop
    // side changes.
    return page->ClientToScreen(r.GetPosition() + wxPoint(r.width * 3 / 4, r.height / 2));
}

// A screen point on the tab with that index.
wxPoint OnTab(const CategoryTabBar* bar, int index) {
    // Tries each pixel along the middle of the bar until the hit test names the wanted tab, so the
    // tests need not know how wide the tabs are.
    const wxSize size = bar->GetClientSize();
    for (int x = 0; x < size.x; ++x) {
        const wxPoint p = bar->ClientToScreen(wxPoint(x, size.y / 2));
        // The first hit is the tab's left edge; four pixels further in keeps the point off the
        // border.
        if (bar->HitTestScreen(p) == index) return p + wxPoint(4, 0);
    }
    // Records the failure and lets the caller go on with the point (0, 0).
    ADD_FAILURE() << "no tab " << index;
    return {};
}

// Gives the drag tests a common start and lets them work by position on the shown page. A test
// calls Begin with an entry and a screen point, may call Update as the pointer moves, and finishes
// with End or Cancel.
class EditDrag : public EditTest {
protected:
    // "Tools" (shown) holds a, b, c, d; "Other" holds x.
    MainFrame& OpenWithApps() {
        tools = AddCategory("Tools");
        other = AddCategory("Other");
        for (const char* name : {"a", "b", "c", "d"}) ids.push_back(AddApp(name, MakeFile(std::string(name) + ".exe"), tools));
        AddApp("x", MakeFile("x.exe"), other);
        // Has to be stored before Open for Tools to be the page shown.
        settings.Set("last_category_id", std::to_string(tools));
        MainFrame& f = Open();
        // Wide enough for four columns, which puts the four tiles in one row and leaves the lower
        // part of the page empty for EmptyPagePoint.
        f.SetSize(f.FromDIP(wxSize(900, 600)));
        // A fatal assertion cannot be used in a function that returns a value, so a timeout is
        // recorded and the test goes on.
        EXPECT_TRUE(guitest::PumpUntil([&] {
            const TileCanvas* page = MainFrameProbe::ShownPage(f);
            return f.IsShownOnScreen() && page->TileCount() == 4 && page->Grid().columns >= 4;
        }));
        EXPECT_TRUE(guitest::PumpQueued(f.AppsWorkspace()));  // the loading's queued work is done
        return f;
    }
    TileCanvas* Page(const MainFrame& f) { return MainFrameProbe::ShownPage(f); }
    // Looks up by current position: after a reorder the same index can give another app.
    AppEntry Entry(const MainFrame& f, int index) { return Page(f)->TileEntry(index); }
    wxPoint EmptyPagePoint(const MainFrame& f) {
        const wxRect r = Page(f)->GetScreenRect();
        return {r.x + 10, r.GetBottom() - 10};
    }

    int64_t tools = 0, other = 0;
    std::vector<int64_t> ids;
};

}  // namespace

TEST_F(EditDrag, TheDropTargetFollowsThePointer) {
    MainFrame& f = OpenWithApps();
    const TileCanvas* page = Page(f);
    CategoryTabBar* bar = MainFrameProbe::Tabs(f);
    AppsPanelProbe::Drags(f.AppsWorkspace()).Begin(Entry(f, 0), LeftHalf(page, 0));
    EXPECT_EQ(MainFrameProbe::Status(f), U("正在拖动「a」：拖到新位置排序，或拖到分类标签"));

    // Near the left edge of the frame at half height, outside both the page and the tab bar.
    const wxPoint sidebar = f.ClientToScreen(wxPoint(f.FromDIP(10), f.GetClientSize().y / 2));
    // A value of -1 means no tile or no tab, and category 0 means there is nowhere to drop. The
    // point between b and c lies 2 pixels left of c and 10 below its top, so it hits the page but
    // no tile.
    const struct {
        const char* where;
        wxPoint point;
        int tile;
        int tab;
        int64_t category;
        bool after;
    } cases[] = {
        {"left half of c", LeftHalf(page, 2), 2, -1, tools, false},
        {"right half of c", RightHalf(page, 2), 2, -1, tools, true},
        {"between b and c", page->ClientToScreen(page->TileRect(2).GetPosition() - wxPoint(2, -10)), -1, -1, tools,
         false},
        {"tab of Other", OnTab(bar, 2), -1, 2, other, false},
        {"tab of the shown category", OnTab(bar, 1), -1, 1, tools, false},
        {"empty part of the page", EmptyPagePoint(f), -1, -1, tools, false},
        {"sidebar", sidebar, -1, -1, 0, false},
    };
    // The cases share one drag, so each also shows that the target of the case before was cleared.
    // After the right half of c, for instance, the gap must reset both the tile and the side.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        AppsPanelProbe::Drags(f.AppsWorkspace()).Update(c.point);
        const auto state = AppsPanelProbe::DragState(f.AppsWorkspace());
        EXPECT_TRUE(state.dragging);
        EXPECT_EQ(state.tile, c.tile);
        EXPECT_EQ(state.tab, c.tab);
        EXPECT_EQ(state.category, c.category);
        EXPECT_EQ(state.after, c.after);
        EXPECT_EQ(page->DropIndicatorTile(), c.tile);  // the bar follows
    }
    // Sets a tile and a side first, so that Cancel has something to clear.
    AppsPanelProbe::Drags(f.AppsWorkspace()).Update(RightHalf(page, 3));
    AppsPanelProbe::Drags(f.AppsWorkspace()).Cancel();
    const auto state = AppsPanelProbe::DragState(f.AppsWorkspace());
    EXPECT_FALSE(state.dragging);
    EXPECT_EQ(state.tile, -1);
    EXPECT_EQ(page->DropIndicatorTile(), -1);
    EXPECT_EQ(state.tab, -1);
    EXPECT_EQ(MainFrameProbe::Status(f), U("Tools · 共 4 个应用"));
}

TEST_F(EditDrag, DropsReorderMoveOrChangeNothing) {
    MainFrame& f = OpenWithApps();
    struct Drop {
        const char* what;
        int dragged;                                         // index among the shown tiles
        // A function instead of a fixed point, because it is worked out at the moment of the drop,
        // from the page as it is then.
        std::function<wxPoint(const TileCanvas*)> at;
        std::vector<std::string> tools, other;
        const char* status;
    };
    // Each drop starts from the order the one before left. From a, b, c, d, moving a before c
    // gives b, a, c, d; then index 0 is b, and moving it after c gives a, c, b, d; then a goes to
    // the end, giving c, b, d, a. The sidebar changes nothing.
    const std::vector<Drop> drops = {
        {"own tile", 0, [](auto* p) { return LeftHalf(p, 0); }, {"a", "b", "c", "d"}, {"x"}, "Tools · 共 4 个应用"},
        {"before c", 0, [](auto* p) { return LeftHalf(p, 2); }, {"b", "a", "c", "d"}, {"x"}, "已调整「a」的排序"},
        {"after c", 0, [](auto* p) { return RightHalf(p, 2); }, {"a", "c", "b", "d"}, {"x"}, "已调整「b」的排序"},
        {"empty part of the page", 0, [&](auto*) { return EmptyPagePoint(f); }, {"c", "b", "d", "a"}, {"x"},
         "已调整「a」的排序"},
        {"sidebar", 0, [&](auto*) { return f.ClientToScreen(wxPoint(f.FromDIP(10), f.GetClientSize().y / 2)); },
         {"c", "b", "d", "a"}, {"x"}, "Tools · 共 4 个应用"},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.what);
        AppsPanelProbe::Drags(f.AppsWorkspace()).Begin(Entry(f, d.dragged), LeftHalf(Page(f), d.dragged));
        // No Update comes in between: End works out the target from its own point.
        AppsPanelProbe::Drags(f.AppsWorkspace()).End(Entry(f, d.dragged), d.at(Page(f)));
        // The text is waited for, because a move queues its reload and the status follows later.
        EXPECT_TRUE(guitest::PumpUntil([&] { return MainFrameProbe::Status(f) == U(d.status); }))
            << MainFrameProbe::Status(f).utf8_string();
        EXPECT_EQ(StoredNames(tools), d.tools);
        EXPECT_EQ(StoredNames(other), d.other);
        EXPECT_FALSE(AppsPanelProbe::DragState(f.AppsWorkspace()).dragging);
    }

    // To another category's tab: the tile leaves the page at once, the reload follows.
    AppsPanelProbe::Drags(f.AppsWorkspace()).Begin(Entry(f, 0), LeftHalf(Page(f), 0));
    AppsPanelProbe::Drags(f.AppsWorkspace()).End(Entry(f, 0), OnTab(MainFrameProbe::Tabs(f), 2));
    // Compared without running the event loop since the drop, which is what shows that the tile
    // went at once.
    EXPECT_EQ(Names(MainFrameProbe::ShownTiles(f)), (std::vector<std::string>{"b", "d", "a"}));
    // The moved app is placed after those the category already had.
    EXPECT_EQ(StoredNames(other), (std::vector<std::string>{"x", "c"}));
    EXPECT_TRUE(guitest::PumpUntil([&] { return MainFrameProbe::Status(f) == U("已移动到「Other」：c"); }))
        << MainFrameProbe::Status(f).utf8_string();
    EXPECT_EQ(Names(MainFrameProbe::ShownTiles(f)), (std::vector<std::string>{"b", "d", "a"}));
}

TEST_F(EditDrag, ARefusedMoveShowsTheErrorAndKeepsThePages) {
    MainFrame& f = OpenWithApps();
    // The window still shows the old tabs, so index 2 can be hit although its category is gone
    // from the store.
    ASSERT_TRUE(categories.Remove(other, 1).Ok());  // deleted behind the window's back
    SeenBox box;
    {
        ModalScript script({Box(wxID_OK, &box)});
        AppsPanelProbe::Drags(f.AppsWorkspace()).Begin(Entry(f, 0), LeftHalf(Page(f), 0));
        AppsPanelProbe::Drags(f.AppsWorkspace()).End(Entry(f, 0), OnTab(MainFrameProbe::Tabs(f), 2));
    }
    EXPECT_EQ(box.message, U("移动应用失败：\n目标分类不存在。"));
    EXPECT_EQ(box.caption, U("错误"));
    // A successful move takes the tile off at once; after a refusal all four must still be there.
    EXPECT_EQ(Page(f)->TileCount(), 4);
    EXPECT_EQ(StoredNames(tools), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(MainFrameProbe::Status(f), U("Tools · 共 4 个应用"));
}

TEST_F(EditDrag, ARebuildCancelsTheDragAndTheLaterReleaseDoesNothing) {
    MainFrame& f = OpenWithApps();
    // A copy taken before the rebuild, so the late release can name the same app whatever the page
    // holds by then.
    const AppEntry a = Entry(f, 0);
    AppsPanelProbe::Drags(f.AppsWorkspace()).Begin(a, LeftHalf(Page(f), 0));
    // Puts a target and a drop indicator in place, so the checks after the reload show that both
    // were cleared.
    AppsPanelProbe::Drags(f.AppsWorkspace()).Update(RightHalf(Page(f), 2));
    f.AppsWorkspace().LoadApps();
    EXPECT_FALSE(AppsPanelProbe::DragState(f.AppsWorkspace()).dragging);
    EXPECT_EQ(AppsPanelProbe::DragState(f.AppsWorkspace()).tile, -1);
    EXPECT_EQ(Page(f)->DropIndicatorTile(), -1);
    // In a live drag this point would put a after c and store b, c, a, d, so the unchanged order
    // below shows that the release was ignored.
    AppsPanelProbe::Drags(f.AppsWorkspace()).End(a, RightHalf(Page(f), 2));
    ASSERT_TRUE(guitest::PumpQueued(f.AppsWorkspace()));  // a move would have queued its reload
    EXPECT_EQ(StoredNames(tools), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(EditDrag, ARealMouseDragPutsTheAppAfterTheLastTile) {
#ifdef __WINDOWS__
    GTEST_SKIP() << "under wine a simulated press now and then never reaches any window of the process, however "
                    "often it is given again (about one run in fifteen); the made-up events of the tests above "
                    "drive the Windows build";
#endif
    MainFrame& f = OpenWithApps();
    // Real pointer input goes to whatever window is on top at that place, so the frame has to be
    // there first.
    ASSERT_TRUE(guitest::BringToTop(f));
    // The right half of the fourth tile, which means after d. The place stays the same if a retry
    // is needed, since the page keeps four tiles.
    const wxPoint to = RightHalf(Page(f), 3);
    guitest::RealMouse mouse;
    // A loaded machine (wine's input above all) can drop the press or a move: the drag is made
    // again, from where "a" is then, until the order is stored; the button is always let go.
    bool dragging = false;
    const auto drag = [&] {
        const std::vector<std::string> names = StoredNames(tools);
        // The position of a in the stored order is also its tile index: b, a, c, d gives 1, so a
        // retry presses on the right tile.
        const int at = static_cast<int>(std::find(names.begin(), names.end(), "a") - names.begin());
        const wxPoint from = LeftHalf(Page(f), at);
        if (mouse.MoveTo(from) && mouse.Down()) {
            // Ten equal steps, the fifth being halfway, give the window a run of motion events
            // instead of a single jump.
            for (int step = 1; step <= 10; ++step) mouse.MoveTo(from + (to - from) * step / 10);
            // Read while the button is still down, because the release ends the drag.
            dragging = AppsPanelProbe::DragState(f.AppsWorkspace()).dragging;
        }
        // Stands outside the condition, so the button is released even when the move or the press
        // was reported as failed.
        mouse.Up();
    };
    EXPECT_TRUE(guitest::RepeatInputUntil(
        drag, [&] { return StoredNames(tools) == std::vector<std::string>{"b", "c", "d", "a"}; }));
    EXPECT_TRUE(dragging);
    EXPECT_TRUE(guitest::PumpUntil([&] { return MainFrameProbe::Status(f) == U("已调整「a」的排序"); }))
        << MainFrameProbe::Status(f).utf8_string();
}

TEST_F(EditDrag, ADropNearTheEndOfALongPageKeepsTheScrollAndFocusesTheMovedTile) {
    tools = AddCategory("Tools");
    other = AddCategory("Other");
    constexpr int kApps = 150;
    for (int i = 0; i < kApps; ++i) {
        const std::string name = "app" + std::to_string(i);
        ids.push_back(AddApp(name, MakeFile(name + ".exe"), tools));
    }
    settings.Set("last_category_id", std::to_string(tools));
    MainFrame& f = Open();
    f.SetSize(f.FromDIP(wxSize(900, 600)));
    TileCanvas* page = nullptr;
    ASSERT_TRUE(guitest::PumpUntil([&] {
        // Looked up on each try, so the pointer kept after the wait is the page that met the
        // condition.
        page = Page(f);
        return f.IsShownOnScreen() && page->TileCount() == kApps && page->Grid().columns >= 4;
    }));
    ASSERT_TRUE(guitest::PumpQueued(f.AppsWorkspace()));
    page->ScrollTileIntoView(kApps - 1);
    const int scrolled = page->GetViewStart().y;
    // At offset 0 the later comparison could not tell a kept position from a page thrown back to
    // its top.
    ASSERT_GT(scrolled, 0) << "the page must scroll";
    page->SetFocus();  // as the press that starts a drag does

    // Reordered among the last tiles: the page stays where it was, the moved tile has the focus.
    const AppEntry moved = Entry(f, kApps - 2);
    AppsPanelProbe::Drags(f.AppsWorkspace()).Begin(moved, LeftHalf(page, kApps - 2));
    // With 150 apps, tile 148 is dropped before tile 146 and takes index 146; the two tiles it
    // passed move to 147 and 148.
    AppsPanelProbe::Drags(f.AppsWorkspace()).End(moved, LeftHalf(page, kApps - 4));
    ASSERT_TRUE(guitest::PumpUntil([&] {
        return MainFrameProbe::Status(f) == U("已调整「" + moved.name + "」的排序");
    })) << MainFrameProbe::Status(f).utf8_string();
    // The reload has to keep the same page object, as the checks from here on still use this
    // pointer.
    ASSERT_EQ(Page(f), page);
    EXPECT_EQ(page->GetViewStart().y, scrolled);
    ASSERT_EQ(page->FocusedTile(), kApps - 4);
    EXPECT_EQ(page->TileEntry(page->FocusedTile()).name, moved.name);

    // Moved to another category: the page stays scrolled, the focus on the tile that took its place.
    const std::string next = Entry(f, kApps - 3).name;
    AppsPanelProbe::Drags(f.AppsWorkspace()).Begin(moved, LeftHalf(page, kApps - 4));
    AppsPanelProbe::Drags(f.AppsWorkspace()).End(moved, OnTab(MainFrameProbe::Tabs(f), 2));
    ASSERT_TRUE(guitest::PumpUntil([&] { return MainFrameProbe::Status(f) == U("已移动到「Other」：" + moved.name); }))
        << MainFrameProbe::Status(f).utf8_string();
    EXPECT_EQ(page->TileCount(), kApps - 1);
    // Only a position above 0 is asked for, since one tile fewer can shorten the page and shift
    // the furthest scroll.
    EXPECT_GT(page->GetViewStart().y, 0);
    ASSERT_EQ(page->FocusedTile(), kApps - 4);
    EXPECT_EQ(page->TileEntry(page->FocusedTile()).name, next);
    const TileRange shown = page->VisibleTiles();
    // The end of the range is one past the last visible tile, hence the strict comparison.
    EXPECT_TRUE(shown.first <= kApps - 4 && kApps - 4 < shown.end);
}
