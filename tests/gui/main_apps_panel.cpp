// The app pages: one per category, rebuilt from the cache; the search page; the status line; the
// tab selection; moving between tiles and keeping the focused one in view.
#include <wx/scrolwin.h>

#include "fake_platform/fake_file_icon.h"
#include "held_file_check.h"
#include "main_frame_fixture.h"
#include "ui/main/tile_metrics.h"
#include "window_capture.h"

TEST_F(MainFrameTest, PagesTabsAndTilesFollowTheStore) {
    const int64_t tools = AddCategory("Tools & More");
    AddCategory("Empty");
    AddApp("Alpha", MakeFile("alpha.exe"), tools);
    const int64_t beta = AddApp("Beta", MakeFile("beta.exe"), tools);
    const int64_t gone = AddApp("Gone", "/nowhere/gone.exe", 1);
    db.Exec("UPDATE apps SET pinned = 1 WHERE id = " + std::to_string(beta));
    settings.Set("last_category_id", std::to_string(tools));

    MainFrame& f = Open();
    ASSERT_TRUE(guitest::PumpUntil([&] { return MainFrameProbe::TargetMissing(f, gone); }));
    const auto& pages = MainFrameProbe::PageApps(f);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(MainFrameProbe::CategoryBook(f)->GetPageCount(), 3u);
    EXPECT_EQ(MainFrameProbe::CategoryBook(f)->GetPageText(1), U("Tools & More"));
    EXPECT_EQ(Names(pages[1]), (std::vector<std::string>{"Beta", "Alpha"}));  // pinned first
    EXPECT_EQ(MainFrameProbe::Tiles(f).size(), 3u);
    EXPECT_TRUE(MainFrameProbe::TargetMissing(f, gone));
    EXPECT_FALSE(MainFrameProbe::TargetMissing(f, beta));
    for (const auto& [tile, entry] : MainFrameProbe::Tiles(f)) {
        const int page = MainFrameProbe::CategoryBook(f)->FindPage(tile->GetParent());
        ASSERT_GE(page, 0);
        EXPECT_EQ(entry.category_id, pages[page].front()->category_id);
    }
    // "&" in a category name shows as it is.
    EXPECT_EQ(MainFrameProbe::Status(f),
              U("Tools & More · ") + wxString::Format(U("共 %d 个应用"), 2));

    MainFrameProbe::SelectTab(f, 2);
    EXPECT_EQ(MainFrameProbe::CategoryBook(f)->GetSelection(), 2);
    EXPECT_EQ(MainFrameProbe::Status(f), U("Empty · ") + wxString::Format(U("共 %d 个应用"), 0));
    MainFrameProbe::SelectTab(f, 3);  // outside the tabs: nothing
    EXPECT_EQ(MainFrameProbe::CategoryBook(f)->GetSelection(), 2);
}

TEST_F(MainFrameTest, SearchShowsOneRankedPageAndClearingItReturns) {
    const int64_t tools = AddCategory("Tools");
    AddApp("Alpha", MakeFile("alpha.exe"), 1);
    AddApp("Beta tool", MakeFile("beta.exe"), tools);
    const int64_t gamma = AddApp("gamma", MakeFile("gamma.exe"), tools);
    db.Exec("UPDATE apps SET use_count = 3 WHERE id = " + std::to_string(gamma));
    settings.Set("last_category_id", std::to_string(tools));
    MainFrame& f = Open();
    wxSearchCtrl* search = MainFrameProbe::Search(f);

    search->SetValue("  TOOL ");
    EXPECT_TRUE(MainFrameProbe::Searching(f));
    ASSERT_EQ(MainFrameProbe::CategoryBook(f)->GetPageCount(), 1u);
    EXPECT_EQ(MainFrameProbe::CategoryBook(f)->GetPageText(0), U("搜索结果"));
    EXPECT_EQ(Names(MainFrameProbe::PageApps(f)[0]),
              (std::vector<std::string>{"gamma", "Beta tool"}));
    EXPECT_EQ(MainFrameProbe::Status(f), wxString::Format(U("全局搜索 · 找到 %d 个应用"), 2));
    MainFrameProbe::SelectTab(f, 0);  // ignored while searching
    EXPECT_EQ(MainFrameProbe::Category(f), tools);

    search->SetValue("zzz");
    auto* none = dynamic_cast<wxStaticText*>(
        MainFrameProbe::CategoryBook(f)->GetPage(0)->FindWindow("staticText"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetLabel(), U("没有匹配的应用。"));

    search->SetValue("   ");  // blanks are no search
    EXPECT_FALSE(MainFrameProbe::Searching(f));
    EXPECT_EQ(MainFrameProbe::CategoryBook(f)->GetPageCount(), 2u);
    EXPECT_EQ(MainFrameProbe::CategoryBook(f)->GetSelection(), 1);
    EXPECT_EQ(MainFrameProbe::Category(f), tools);
}

TEST_F(MainFrameTest, TileIconsAreLookedUpOnceUntilTheAppsAreLoadedAgain) {
    AddApp("Alpha", MakeFile("alpha.exe"));
    AddApp("Beta", MakeFile("beta.exe"));
    fake_platform::FileIcons().Reset();
    MainFrame& f = Open();
    const auto lookupsAfterPainting = [&] {
        for (AppTile* tile : MainFrameProbe::ShownTiles(f)) guitest::CaptureClient(tile);
        return fake_platform::FileIcons().shellIconPaths.size();
    };
    EXPECT_EQ(lookupsAfterPainting(), 2u);
    MainFrameProbe::Search(f)->SetValue("a");  // both again, on new tiles
    ASSERT_EQ(MainFrameProbe::ShownTiles(f).size(), 2u);
    EXPECT_EQ(lookupsAfterPainting(), 2u);
    MainFrameProbe::Search(f)->SetValue("");
    EXPECT_EQ(lookupsAfterPainting(), 2u);
    f.AppsWorkspace().LoadApps();
    EXPECT_EQ(lookupsAfterPainting(), 4u);
    fake_platform::FileIcons().Reset();
}

TEST_F(MainFrameTest, EnterInTheSearchFieldLaunchesTheFirstTile) {
    const std::string alpha = MakeFile("alpha.exe");
    AddApp("Alpha", alpha);
    AddApp("Alpaca", MakeFile("alpaca.exe"));
    MainFrame& f = Open();
    wxCommandEvent enter(wxEVT_SEARCH, MainFrameProbe::Search(f)->GetId());
    enter.SetEventObject(MainFrameProbe::Search(f));

    MainFrameProbe::Search(f)->SetValue("zzz");
    MainFrameProbe::Search(f)->ProcessWindowEvent(enter);
    EXPECT_TRUE(fake_platform::ShellRequests().empty());  // no result: nothing happens

    MainFrameProbe::Search(f)->SetValue("alp");
    MainFrameProbe::Search(f)->ProcessWindowEvent(enter);
    ASSERT_EQ(fake_platform::ShellRequests().size(), 1u);
    EXPECT_EQ(fake_platform::ShellRequests()[0].file, MainFrameProbe::PageApps(f)[0].front()->target);
}

TEST_F(MainFrameTest, ArrowKeysMoveTheFocusAndTheTileStaysInView) {
    for (int i = 0; i < 60; ++i) AddApp("App " + std::to_string(i), MakeFile(std::to_string(i)));
    MainFrame& f = Open();
    f.SetSize(wxSize(640, 420));
    f.Layout();
    const std::vector<AppTile*> tiles = MainFrameProbe::ShownTiles(f);
    ASSERT_EQ(tiles.size(), 60u);
    auto* page = dynamic_cast<wxScrolledWindow*>(tiles[0]->GetParent());
    ASSERT_NE(page, nullptr);
    // Laid out at the new size: tiles side by side, and more of them than the view holds.
    ASSERT_TRUE(guitest::PumpUntil([&] {
        return tiles[1]->GetPosition().y == tiles[0]->GetPosition().y &&
               page->GetVirtualSize().y > page->GetClientSize().y;
    }));
    const int perRow = static_cast<int>(std::count_if(tiles.begin(), tiles.end(), [&](AppTile* t) {
        return t->GetPosition().y == tiles[0]->GetPosition().y;
    }));
    ASSERT_GT(perRow, 1);

    f.AppsWorkspace().NavigateTiles(tiles[0], 1, 0);
    EXPECT_EQ(wxWindow::FindFocus(), tiles[1]);
    f.AppsWorkspace().NavigateTiles(tiles[1], 0, 1);
    EXPECT_EQ(wxWindow::FindFocus(), tiles[perRow + 1]);
    f.AppsWorkspace().NavigateTiles(tiles[0], -1, 0);  // before the first tile: nothing
    EXPECT_EQ(wxWindow::FindFocus(), tiles[perRow + 1]);

    // The last tile, far below the view, is scrolled into it with the margin kept.
    AppTile* last = tiles.back();
    f.AppsWorkspace().ScrollTileIntoView(last);
    const int margin = f.FromDIP(8);
    const wxRect shown = last->GetRect();  // relative to the visible part
    EXPECT_GT(page->GetViewStart().y, 0);
    EXPECT_LE(shown.GetBottom(), page->GetClientSize().y - margin);
    EXPECT_GE(shown.y, 0);
    f.AppsWorkspace().ScrollTileIntoView(tiles[0]);
    EXPECT_EQ(page->GetViewStart().y, 0);
}

// The last tile of every row reaches the row's end, at any width, with or without a scroll bar.
TEST_F(MainFrameTest, TheLastTileOfEachRowReachesTheRowsEnd) {
    for (int i = 0; i < 40; ++i) AddApp("App " + std::to_string(i), MakeFile("app" + std::to_string(i) + ".exe"), 1);
    MainFrame& f = Open();
    for (const int width : {900, 1013, 1200}) {
        SCOPED_TRACE(width);
        f.SetSize(f.FromDIP(wxSize(width, 600)));
        ASSERT_TRUE(guitest::PumpUntil([&] { return f.IsShownOnScreen(); }));
        guitest::PumpQueued(f.AppsWorkspace());
        wxWindow* page = MainFrameProbe::CategoryBook(f)->GetCurrentPage();
        const std::vector<AppTile*> tiles = MainFrameProbe::ShownTiles(f);
        ASSERT_EQ(tiles.size(), 40u);
        const int rowEnd = page->GetClientSize().x - f.FromDIP(4);
        int rows = 0;
        for (size_t i = 0; i < tiles.size(); ++i) {
            const bool lastOfRow = i + 1 == tiles.size() || tiles[i + 1]->GetPosition().y != tiles[i]->GetPosition().y;
            if (!lastOfRow) continue;
            ++rows;
            EXPECT_EQ(tiles[i]->GetRect().GetRight() + 1, rowEnd) << "row " << rows;
        }
        EXPECT_GT(rows, 2);
    }
}

TEST_F(MainFrameTest, TheAppsShowBeforeTheirTargetsAreCheckedAndTheMarkFollows) {
    const int64_t here = AddApp("Here", MakeFile("here.exe"));
    const int64_t gone = AddApp("Gone", "/nowhere/gone.exe");
    HeldFileCheck held({MakeFile("here.exe")});
    SetTargetExistsForTesting(held.Check());
    MainFrame& f = Open();
    SetTargetExistsForTesting(nullptr);

    // Up and showing both tiles while the check is still held.
    EXPECT_TRUE(f.IsShown());
    ASSERT_TRUE(guitest::PumpUntil([&] { return held.Asked() == 1; }));
    ASSERT_EQ(MainFrameProbe::Tiles(f).size(), 2u);
    auto tooltipOf = [&](int64_t id) {
        for (const auto& [tile, entry] : MainFrameProbe::Tiles(f))
            if (entry.id == id) return std::make_pair(tile->GetToolTipText(), TileTooltip(entry, true));
        return std::make_pair(wxString(), wxString());
    };
    EXPECT_FALSE(MainFrameProbe::TargetMissing(f, gone));
    EXPECT_NE(tooltipOf(gone).first, tooltipOf(gone).second);

    held.Release();
    ASSERT_TRUE(guitest::PumpUntil([&] { return MainFrameProbe::TargetMissing(f, gone); }));
    EXPECT_EQ(tooltipOf(gone).first, tooltipOf(gone).second) << "the tile shows the mark";
    EXPECT_FALSE(MainFrameProbe::TargetMissing(f, here));
    EXPECT_NE(tooltipOf(here).first, tooltipOf(here).second);
}
