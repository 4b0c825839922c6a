// The app pages: one per category, filled from the catalog when first shown; the search page; the
// status line; the tab selection; a refined search that repaints only what changed; moving between
// tiles and keeping the focused one in view; the icons looked up once; the missing-target marks
// that follow the check.
#include "fake_platform/fake_file_icon.h"
#include "held_file_check.h"
#include "kit_fixture.h"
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
    // The selected page is the one shown, alone, however the pages were made.
    const auto shownAlone = [&f] {
        wxSimplebook* book = MainFrameProbe::CategoryBook(f);
        int shown = 0;
        for (size_t i = 0; i < book->GetPageCount(); ++i) shown += book->GetPage(i)->IsShown() ? 1 : 0;
        return shown == 1 && book->GetCurrentPage()->IsShown();
    };
    EXPECT_TRUE(shownAlone());
    const auto& pages = MainFrameProbe::PageApps(f);
    ASSERT_EQ(pages.size(), 3u);
    const std::vector<TileCanvas*>& canvases = AppsPanelProbe::CategoryPages(f.AppsWorkspace());
    ASSERT_EQ(canvases.size(), 3u);
    EXPECT_EQ(MainFrameProbe::CategoryBook(f)->GetPageText(1), U("Tools & More"));
    EXPECT_EQ(Names(pages[1]), (std::vector<std::string>{"Beta", "Alpha"}));  // pinned first
    EXPECT_EQ(MainFrameProbe::ShownPage(f), canvases[1]);
    EXPECT_EQ(Names(MainFrameProbe::ShownTiles(f)), (std::vector<std::string>{"Beta", "Alpha"}));
    EXPECT_EQ(canvases[0], nullptr) << "a page is made when first shown";
    EXPECT_TRUE(MainFrameProbe::TargetMissing(f, gone));
    EXPECT_FALSE(MainFrameProbe::TargetMissing(f, beta));
    // "&" in a category name shows as it is.
    EXPECT_EQ(MainFrameProbe::Status(f), U("Tools & More · ") + wxString::Format(U("共 %d 个应用"), 2));

    MainFrameProbe::SelectTab(f, 2);
    EXPECT_EQ(MainFrameProbe::CategoryBook(f)->GetSelection(), 2);
    EXPECT_TRUE(shownAlone());
    EXPECT_EQ(MainFrameProbe::Status(f), U("Empty · ") + wxString::Format(U("共 %d 个应用"), 0));
    EXPECT_EQ(canvases[2]->EmptyText(), U("该分类下还没有应用。"));
    MainFrameProbe::SelectTab(f, 3);  // outside the tabs: nothing
    EXPECT_EQ(MainFrameProbe::CategoryBook(f)->GetSelection(), 2);
    MainFrameProbe::SelectTab(f, 0);
    EXPECT_EQ(Names(MainFrameProbe::ShownTiles(f)), std::vector<std::string>{"Gone"});
    EXPECT_TRUE(shownAlone()) << "the page made before the one shown";
    for (size_t i = 0; i < canvases.size(); ++i) {
        for (int t = 0; t < canvases[i]->TileCount(); ++t) {
            EXPECT_EQ(canvases[i]->TileEntry(t).category_id, f.AppsWorkspace().Catalog().Categories()[i].id);
        }
    }
}

TEST_F(MainFrameTest, TheFirstSearchIsMadeReadyWhileTheShownWindowIsIdle) {
    // Started hidden, nothing is made ahead; shown and painted, the idle window ranks the apps,
    // makes the results page (hidden) and measures the names the first letter shows, so that
    // the letter only fills the page.
    for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"}) AddApp(name, MakeFile(std::string(name) + ".exe"), 1);
    MainFrame& f = Open(true);
    for (int i = 0; i < 5; ++i) wxTheApp->ProcessIdle();
    EXPECT_EQ(AppsPanelProbe::SearchPage(f.AppsWorkspace()), nullptr);
    EXPECT_FALSE(f.AppsWorkspace().Catalog().Ranked());

    f.Show();
    ASSERT_TRUE(guitest::PumpUntil([&] {
        wxTheApp->ProcessIdle();
        return AppsPanelProbe::SearchPage(f.AppsWorkspace()) && AppsPanelProbe::TileTextCount(f.AppsWorkspace()) >= 4;
    }));
    TileCanvas* results = AppsPanelProbe::SearchPage(f.AppsWorkspace());
    EXPECT_FALSE(results->IsShown());
    EXPECT_TRUE(f.AppsWorkspace().Catalog().Ranked());
    EXPECT_NE(MainFrameProbe::ShownPage(f), results);
    const size_t measured = AppsPanelProbe::TileTextCount(f.AppsWorkspace());

    MainFrameProbe::Search(f)->SetValue("a");
    EXPECT_EQ(MainFrameProbe::ShownPage(f), results);
    EXPECT_EQ(Names(MainFrameProbe::ShownTiles(f)), (std::vector<std::string>{"Alpha", "Beta", "Delta", "Gamma"}));
    guitest::CaptureClient(results);
    // The last tile is widened to the row's end: only its name is measured again.
    EXPECT_LE(AppsPanelProbe::TileTextCount(f.AppsWorkspace()), measured + 1);
}

TEST_F(MainFrameTest, ClearingASearchDropsTheNameImagesOfTilesNoPageHolds) {
    // Omega ranks after more names than a screen holds, in a category never shown: once its
    // search is cleared, neither a page nor the first letter's screen needs its image.
    const int64_t other = AddCategory("Other");
    AddApp("Alpha", MakeFile("alpha.exe"), 1);
    for (int i = 0; i < 150; ++i)
        AddApp("Beta " + std::to_string(i), MakeFile("b" + std::to_string(i) + ".exe"), other);
    AddApp("Omega", MakeFile("omega.exe"), other);
    MainFrame& f = Open();
    guitest::CaptureClient(MainFrameProbe::ShownPage(f));
    for (int i = 0; i < 200 && wxTheApp->ProcessIdle(); ++i) {
    }
    const size_t before = AppsPanelProbe::TileImageCount(f.AppsWorkspace());
    ASSERT_GT(before, 1u);

    MainFrameProbe::Search(f)->SetValue("omega");
    ASSERT_EQ(Names(MainFrameProbe::ShownTiles(f)), (std::vector<std::string>{"Omega"}));
    guitest::CaptureClient(MainFrameProbe::ShownPage(f));
    EXPECT_EQ(AppsPanelProbe::TileImageCount(f.AppsWorkspace()), before + 1);
    MainFrameProbe::Search(f)->SetValue("");
    EXPECT_EQ(AppsPanelProbe::TileImageCount(f.AppsWorkspace()), before);
}

TEST_F(MainFrameTest, AScreenOfResultsIsMadeReadyWhileIdleAndStaysReadyOverClearing) {
    // Ten categories of 20 apps: the page shown holds far fewer tiles than a screen of results.
    // Once the idle window has made the first letter ready, neither that letter nor the same
    // letter after clearing makes a name for a tile on its first screen.
    for (int c = 0; c < 10; ++c) {
        const int64_t category = c == 0 ? 1 : AddCategory("Category " + std::to_string(c));
        for (int i = 0; i < 20; ++i) {
            const std::string name = "App " + std::to_string(c) + "-" + std::to_string(i);
            AddApp(name, MakeFile(name + ".exe"), category);
        }
    }
    MainFrame& f = Open();
    guitest::CaptureClient(MainFrameProbe::ShownPage(f));
    for (int i = 0; i < 200 && wxTheApp->ProcessIdle(); ++i) {
    }
    for (const char* letter : {"the first letter", "the letter after clearing"}) {
        SCOPED_TRACE(letter);
        const size_t before = AppsPanelProbe::TileImageCount(f.AppsWorkspace());
        MainFrameProbe::Search(f)->SetValue("a");
        TileCanvas* results = MainFrameProbe::ShownPage(f);
        ASSERT_EQ(results, AppsPanelProbe::SearchPage(f.AppsWorkspace()));
        ASSERT_GT(results->TileCount(), results->VisibleTiles().end) << "more results than a screen";
        ASSERT_GT(results->VisibleTiles().end, 20);
        guitest::CaptureClient(results);
        EXPECT_EQ(AppsPanelProbe::TileImageCount(f.AppsWorkspace()), before);
        MainFrameProbe::Search(f)->SetValue("");
    }
}

TEST_F(MainFrameTest, SearchShowsOneRankedPageAndClearingItReturnsWithoutRefilling) {
    const int64_t tools = AddCategory("Tools");
    AddApp("Alpha", MakeFile("alpha.exe"), 1);
    AddApp("Beta tool", MakeFile("beta.exe"), tools);
    const int64_t gamma = AddApp("gamma", MakeFile("gamma.exe"), tools);
    db.Exec("UPDATE apps SET use_count = 3 WHERE id = " + std::to_string(gamma));
    settings.Set("last_category_id", std::to_string(tools));
    MainFrame& f = Open();
    wxSearchCtrl* search = MainFrameProbe::Search(f);
    TileCanvas* toolsPage = MainFrameProbe::ShownPage(f);
    // A mark that refilling the page would take away.
    toolsPage->SetDropIndicator(1, TileDropIndicator::After);

    search->SetValue("  TOOL ");
    EXPECT_TRUE(MainFrameProbe::Searching(f));
    TileCanvas* results = AppsPanelProbe::SearchPage(f.AppsWorkspace());
    ASSERT_EQ(MainFrameProbe::ShownPage(f), results);
    EXPECT_EQ(MainFrameProbe::CategoryBook(f)->GetPageText(MainFrameProbe::CategoryBook(f)->GetSelection()),
              U("搜索结果"));
    EXPECT_EQ(Names(MainFrameProbe::PageApps(f)[0]), (std::vector<std::string>{"gamma", "Beta tool"}));
    EXPECT_EQ(Names(MainFrameProbe::ShownTiles(f)), (std::vector<std::string>{"gamma", "Beta tool"}));
    EXPECT_EQ(MainFrameProbe::Status(f), wxString::Format(U("全局搜索 · 找到 %d 个应用"), 2));
    MainFrameProbe::SelectTab(f, 0);  // ignored while searching
    EXPECT_EQ(MainFrameProbe::Category(f), tools);

    search->SetValue("zzz");
    EXPECT_EQ(MainFrameProbe::ShownPage(f), results);
    EXPECT_EQ(results->TileCount(), 0);
    EXPECT_EQ(results->EmptyText(), U("没有匹配的应用。"));

    search->SetValue("   ");  // blanks are no search
    EXPECT_FALSE(MainFrameProbe::Searching(f));
    EXPECT_EQ(MainFrameProbe::ShownPage(f), toolsPage);
    EXPECT_EQ(MainFrameProbe::CategoryBook(f)->GetSelection(), 1);
    EXPECT_EQ(MainFrameProbe::Category(f), tools);
    EXPECT_EQ(toolsPage->DropIndicatorTile(), 1) << "the apps did not change: the page was not refilled";
    EXPECT_EQ(results->TileCount(), 0);

    // After a reload the page is filled anew.
    f.AppsWorkspace().LoadApps();
    EXPECT_EQ(MainFrameProbe::ShownPage(f), toolsPage);
    EXPECT_EQ(toolsPage->DropIndicatorTile(), -1);
    EXPECT_EQ(toolsPage->TileCount(), 2);
}

TEST_F(MainFrameTest, ALetterThatKeepsTheResultsRepaintsNoTile) {
    AddApp("Editor", MakeFile("editor.exe"));
    AddApp("Edit pad", MakeFile("pad.exe"));
    AddApp("Browser", MakeFile("browser.exe"));
    MainFrame& f = Open();
    wxSearchCtrl* search = MainFrameProbe::Search(f);
    search->SetValue("edi");
    TileCanvas* results = AppsPanelProbe::SearchPage(f.AppsWorkspace());
    ASSERT_EQ(MainFrameProbe::ShownPage(f), results);
    const std::vector<std::string> found = Names(MainFrameProbe::ShownTiles(f));
    ASSERT_EQ(found.size(), 2u);
    guitest::CaptureClient(results);
    kittest::PaintCounter paints(results);

    search->SetValue("edit");  // the same results
    EXPECT_EQ(Names(MainFrameProbe::ShownTiles(f)), found);
    EXPECT_EQ(paints.Repaints(), 0);
    search->SetValue("edito");  // one of them
    EXPECT_EQ(Names(MainFrameProbe::ShownTiles(f)), std::vector<std::string>{"Editor"});
    EXPECT_GT(paints.Repaints(), 0);
}

TEST_F(MainFrameTest, OnlyWhatChangedRepaintsAtTheEndOfTheStartAndAtTheSearchKeys) {
    // The tiles, the tabs and the sidebar buttons paint once as the window opens, and then only
    // when what they show changes: not when the idle window makes the results page ready, nor
    // when the first letter shows that page for the first time.
    for (int i = 0; i < 30; ++i) AddApp("App " + std::to_string(i), MakeFile(std::to_string(i) + ".exe"));
    // The pointer in the screen's corner, away from the window: no hover repaints.
    const wxRect screen = wxGetClientDisplayRect();
    ASSERT_TRUE(guitest::RealMouse().MoveTo(screen.GetBottomRight() - wxPoint(2, 2)));
    MainFrame& f = Open();
    ASSERT_FALSE(f.GetScreenRect().Contains(screen.GetBottomRight() - wxPoint(2, 2)));
    std::vector<wxWindow*> navButtons;
    const std::function<void(wxWindow*)> findButtons = [&](wxWindow* w) {
        if (dynamic_cast<NavButton*>(w)) navButtons.push_back(w);
        for (wxWindow* child : w->GetChildren()) findButtons(child);
    };
    findButtons(&f);
    ASSERT_EQ(navButtons.size(), 6u);
    std::map<wxWindow*, int> paints;
    const auto count = [&paints](wxWindow* w) {
        w->Bind(wxEVT_PAINT, [&paints, w](wxPaintEvent& e) {
            ++paints[w];
            e.Skip();
        });
    };
    TileCanvas* category = MainFrameProbe::ShownPage(f);
    count(category);
    count(MainFrameProbe::Tabs(f));
    for (wxWindow* button : navButtons) count(button);
    const auto navPaints = [&] {
        int sum = 0;
        for (wxWindow* button : navButtons) sum += paints[button];
        return sum;
    };
    wxWindow* status = AppsPanelProbe::StatusWindow(f.AppsWorkspace());
    const auto settle = [&] { ASSERT_TRUE(guitest::PumpPainted(*status)); };
    TileCanvas* results = nullptr;

    struct Step {
        const char* name;
        int categoryPage, resultsPage, tabBar, nav;  // paints of each
        std::function<void()> act;
        std::function<bool()> done;
    };
    const Step steps[] = {
        {"the start, until the results page is ready", 1, 0, 1, 6, [] {},
         [&] { return AppsPanelProbe::SearchPage(f.AppsWorkspace()) && category->Painted(); }},
        {"the first letter", 0, 1, 1, 0, [&] { MainFrameProbe::Search(f)->SetValue("a"); },
         [&] { return paints[results] > 0; }},
        {"clearing it", 1, 0, 1, 0, [&] { MainFrameProbe::Search(f)->SetValue(""); },
         [&] { return paints[category] > 0; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (results) paints.clear();
        step.act();
        ASSERT_TRUE(guitest::PumpUntil(step.done));
        if (!results) {
            results = AppsPanelProbe::SearchPage(f.AppsWorkspace());
            count(results);
        }
        settle();
        EXPECT_EQ(paints[category], step.categoryPage);
        EXPECT_EQ(paints[results], step.resultsPage);
        EXPECT_EQ(paints[MainFrameProbe::Tabs(f)], step.tabBar);
        EXPECT_EQ(navPaints(), step.nav);
    }
}

TEST_F(MainFrameTest, TileIconsAreLookedUpOnceUntilTheAppsAreLoadedAgain) {
    AddApp("Alpha", MakeFile("alpha.exe"));
    AddApp("Beta", MakeFile("beta.exe"));
    fake_platform::FileIcons().Reset();
    MainFrame& f = Open();
    const auto lookupsAfterPainting = [&] {
        guitest::CaptureClient(MainFrameProbe::ShownPage(f));
        return fake_platform::FileIcons().shellIconPaths.size();
    };
    EXPECT_EQ(lookupsAfterPainting(), 2u);
    MainFrameProbe::Search(f)->SetValue("a");  // both again, on the results page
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
    TileCanvas* page = MainFrameProbe::ShownPage(f);
    ASSERT_EQ(page->TileCount(), 60);
    // Laid out at the new size: tiles side by side, and more of them than the view holds.
    ASSERT_TRUE(guitest::PumpUntil(
        [&] { return page->Grid().columns > 1 && page->GetVirtualSize().y > page->GetClientSize().y; }));
    const int perRow = page->Grid().columns;
    page->FocusTile(0);
    ASSERT_TRUE(guitest::PumpUntil([&] { return page->HasFocus(); }));
    kittest::SendKey(page, wxEVT_KEY_DOWN, WXK_RIGHT);
    EXPECT_EQ(page->FocusedTile(), 1);
    kittest::SendKey(page, wxEVT_KEY_DOWN, WXK_DOWN);
    EXPECT_EQ(page->FocusedTile(), perRow + 1);
    kittest::SendKey(page, wxEVT_KEY_DOWN, WXK_UP);
    kittest::SendKey(page, wxEVT_KEY_DOWN, WXK_LEFT);
    kittest::SendKey(page, wxEVT_KEY_DOWN, WXK_LEFT);  // before the first tile: nothing
    EXPECT_EQ(page->FocusedTile(), 0);

    // Down to the last row: the view follows with the margin kept.
    const int margin = f.FromDIP(8);
    for (int row = 1; row < page->Grid().rows; ++row) {
        kittest::SendKey(page, wxEVT_KEY_DOWN, WXK_DOWN);
        const wxRect shown = page->TileRect(page->FocusedTile());  // relative to the visible part
        EXPECT_LE(shown.GetBottom(), page->GetClientSize().y - margin) << "row " << row;
        EXPECT_GE(shown.y, 0) << "row " << row;
    }
    EXPECT_GE(page->FocusedTile(), 60 - perRow);
    EXPECT_GT(page->GetViewStart().y, 0);
    page->ScrollTileIntoView(0);
    EXPECT_EQ(page->GetViewStart().y, 0);
    page->ScrollTileIntoView(59);
    EXPECT_LE(page->TileRect(59).GetBottom(), page->GetClientSize().y - margin);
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
        TileCanvas* page = MainFrameProbe::ShownPage(f);
        ASSERT_EQ(page->TileCount(), 40);
        const int rowEnd = page->GetClientSize().x - f.FromDIP(4);
        int rows = 0;
        for (int i = 0; i < page->TileCount(); ++i) {
            const bool lastOfRow = i + 1 == page->TileCount() || page->TileRect(i + 1).y != page->TileRect(i).y;
            if (!lastOfRow) continue;
            ++rows;
            EXPECT_EQ(page->TileRect(i).GetRight() + 1, rowEnd) << "row " << rows;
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
    TileCanvas* page = MainFrameProbe::ShownPage(f);
    ASSERT_EQ(page->TileCount(), 2);
    auto indexOf = [&](int64_t id) { return page->TileEntry(0).id == id ? 0 : 1; };
    auto tooltipOf = [&](int64_t id) {
        return std::make_pair(page->TileTooltipText(indexOf(id)), TileTooltip(page->TileEntry(indexOf(id)), true));
    };
    EXPECT_FALSE(MainFrameProbe::TargetMissing(f, gone));
    EXPECT_NE(tooltipOf(gone).first, tooltipOf(gone).second);
    // The pointer rests on the tile whose answer comes: a made-up motion, with the real pointer
    // off the window, so that the display sends no motion or leave of its own to take it away.
    const wxRect goneRect = page->TileRect(indexOf(gone));
    ASSERT_TRUE(guitest::BringToTop(f));
    ASSERT_TRUE(guitest::RealMouse().MoveOff(f));
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(goneRect.GetPosition() + wxPoint(goneRect.width / 2, goneRect.height / 2));
    motion.SetEventObject(page);
    page->ProcessWindowEvent(motion);
    ASSERT_EQ(page->HoveredTile(), indexOf(gone));
    EXPECT_EQ(page->GetToolTipText(), tooltipOf(gone).first);

    held.Release();
    ASSERT_TRUE(guitest::PumpUntil([&] { return MainFrameProbe::TargetMissing(f, gone); }));
    EXPECT_EQ(tooltipOf(gone).first, tooltipOf(gone).second) << "the tile shows the mark";
    EXPECT_EQ(page->GetToolTipText(), tooltipOf(gone).second);
    EXPECT_FALSE(MainFrameProbe::TargetMissing(f, here));
    EXPECT_NE(tooltipOf(here).first, tooltipOf(here).second);
    // And the mark is drawn.
    const DipFn dip = [&](int d) { return page->FromDIP(d); };
    wxRect card = TileCardRect(goneRect.GetSize(), dip);
    card.Offset(goneRect.GetPosition());
    const TileMissingMark mark = ComputeTileMissingMark(card, MainFrameProbe::TileSize(f), dip);
    EXPECT_PIXEL(guitest::CaptureClient(page), mark.centre.x - mark.radius / 2 - 1, mark.centre.y,
                 wxColour(194, 65, 12));
}
