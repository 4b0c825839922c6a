// MainFrame: loading the categories and apps, rebuilding the pages of tiles from that cache, the
// search, the count line of the status line, and moving the focus between tiles.
#include "ui/main/main_frame.h"

#include <algorithm>
#include <utility>

#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/simplebook.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/wrapsizer.h>

#include "store/app_repository.h"
#include "store/category_repository.h"
#include "ui/kit/search_box.h"
#include "ui/kit/theme.h"
#include "ui/main/app_drop_target.h"
#include "ui/main/app_ranking.h"
#include "ui/main/app_tile.h"
#include "ui/main/category_tab_bar.h"
#include "ui/main/main_frame_logic.h"

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// Stands in when the repository lists nothing or fails, so that categories has at least one row
// and the book one page to show.
Category FallbackCategory() { return Category{kDefaultCategoryId, kDefaultCategoryName, 0}; }

// The ancestor itself counts as inside. A null window gives false, since the loop body does not
// run.
bool IsInside(const wxWindow* window, const wxWindow* ancestor) {
    for (; window; window = window->GetParent()) {
        if (window == ancestor) return true;
    }
    return false;
}

bool TargetExists(const std::string& target) {
    const wxString path = wxString::FromUTF8(target);
    return wxFileExists(path) || wxDirExists(path);
}

}  // namespace

// Ends with at least one category whichever way the listing goes: a failed or an empty one leaves
// the fallback alone in the list. The fallback is in place before the message box opens, so events
// handled while the box is up find a usable list. The pages are not rebuilt here; LoadApps or
// RebuildPages has to follow for the tabs to change.
void MainFrame::LoadCategories() {
    Result<std::vector<Category>> listed = categoryRepository.List();
    if (listed) {
        categories = std::move(listed).Value();
        if (categories.empty()) categories.push_back(FallbackCategory());
    } else {
        categories.assign(1, FallbackCategory());
        wxMessageBox(U("读取分类失败：\n") + wxString::FromUTF8(listed.ErrorText()), U("错误"),
                     wxOK | wxICON_ERROR, this);
    }
    const bool known = std::any_of(categories.begin(), categories.end(),
                                   [this](const Category& c) { return c.id == currentCategoryId; });
    // A selected category that has gone becomes 0. When no category has that id, RebuildPages
    // keeps its default of the first tab and takes over that category's id.
    if (currentCategoryId != 0 && !known) currentCategoryId = 0;
}

// Replaces the cache of apps and rebuilds the pages from it. After a failed read the cache is
// empty, so the pages show no apps instead of outdated ones.
void MainFrame::LoadApps() {
    Result<std::vector<AppEntry>> listed = appRepository.List();
    if (listed) {
        allApps = std::move(listed).Value();
    } else {
        allApps.clear();
        wxMessageBox(U("读取应用列表失败：\n") + wxString::FromUTF8(listed.ErrorText()), U("错误"),
                     wxOK | wxICON_ERROR, this);
    }
    // The disk is asked once per load, not per rebuild: RebuildPages also runs on each edit of the
    // search text and only looks the ids up. An entry with an empty target is not counted as
    // missing.
    missingTargetIds.clear();
    for (const AppEntry& e : allApps) {
        if (!e.target.empty() && !TargetExists(e.target)) missingTargetIds.insert(e.id);
    }
    RebuildPages();
}

// Tears down all pages and tiles and builds them again from categories and allApps. pageApps,
// labels and the book's pages are filled in the same order, so one index serves for all three and
// for the tab bar. An empty query gives a page per category, any other a single page of results.
void MainFrame::RebuildPages() {
    if (!categoryBook || !tabBar) return;
    // Focus, query and category are read before the teardown, which may change them.
    const bool focusWasInSearch = searchBox && searchBox->HasFocusInside();
    const wxString query = searchCtrl ? NormalizeSearchQuery(searchCtrl->GetValue()) : wxString();
    const int64_t remembered = currentCategoryId;
    // Must be set before CreateCategoryPage runs, which reads it to decide whether tiles can be
    // dragged.
    searching = !query.empty();
    if (dragging) CancelTileDrag();
    // A tile that holds the mouse (pressed, or being dragged) must let go before it is destroyed.
    if (wxWindow* captured = wxWindow::GetCapture(); captured && IsInside(captured, categoryBook)) {
        captured->ReleaseMouse();
    }

    // The keys are pointers to tiles that DeleteAllPages is about to destroy, so the table is
    // emptied first.
    tileEntries.clear();
    categoryBook->Freeze();
    rebuildingPages = true;
    categoryBook->DeleteAllPages();
    pageApps.clear();

    std::vector<wxString> labels;
    size_t selection = 0;
    if (searching) {
        pageApps.push_back(SearchApps(query));
        labels.push_back(U("搜索结果"));
    } else {
        pageApps.reserve(categories.size());
        for (size_t i = 0; i < categories.size(); ++i) {
            pageApps.push_back(AppsOfCategory(categories[i].id));
            labels.push_back(wxString::FromUTF8(categories[i].name));
            // With category ids 3, 7 and 9 and 7 remembered, selection becomes 1. If the
            // remembered id is not among them it stays 0, the first tab.
            if (categories[i].id == remembered) selection = i;
        }
    }
    const wxString emptyText = U(searching ? "没有匹配的应用。" : "该分类下还没有应用。");
    for (size_t i = 0; i < pageApps.size(); ++i) {
        // Pages join unselected; the one to show is chosen once, below, with ChangeSelection,
        // which sends no page-change events.
        categoryBook->AddPage(CreateCategoryPage(pageApps[i], emptyText), labels[i], false);
    }
    tabBar->SetTabs(labels);
    if (selection < categoryBook->GetPageCount()) {
        tabBar->SetSelection(static_cast<int>(selection));
        categoryBook->ChangeSelection(selection);
    }
    categoryBook->Thaw();
    rebuildingPages = false;

    // While searching the category stays, so it comes back once the search is cleared. Before the
    // first load there are no categories yet, and the remembered one must survive that rebuild.
    if (!searching && !categories.empty()) {
        // A book without a selection reports -1, which the clamp turns into 0. With three
        // categories, last is 2.
        const int last = static_cast<int>(categories.size()) - 1;
        currentCategoryId = categories[std::clamp(categoryBook->GetSelection(), 0, last)].id;
    }
    // searchBox needs no null test here, because focusWasInSearch can only be true when it exists.
    // The caret position is read before SetFocus and put back afterwards, so that typing goes on
    // where it was.
    if (focusWasInSearch && searchCtrl && !searchBox->HasFocusInside()) {
        const long insertion = searchCtrl->GetInsertionPoint();
        searchCtrl->SetFocus();
        searchCtrl->SetInsertionPoint(insertion);
    }
    UpdateStatus();
}

// Builds one scrolling page with a tile per entry, or the muted text when there are none. Each
// tile is also entered in tileEntries, where NavigateTiles finds it. The page is a child of the
// book but is not added to it; RebuildPages does that.
wxWindow* MainFrame::CreateCategoryPage(const std::vector<AppEntry>& list,
                                        const wxString& emptyText) {
    auto* page = new wxScrolledWindow(categoryBook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxVSCROLL, "panel");
    page->SetBackgroundColour(ThemeBackground);
    // Scrolls vertically only, in steps of 8 DIP. ScrollTileIntoView reads this step back to
    // convert between pixels and scroll positions.
    page->SetScrollRate(0, FromDIP(8));
    auto* sizer = new wxWrapSizer(wxHORIZONTAL, wxWRAPSIZER_DEFAULT_FLAGS);
    for (const AppEntry& entry : list) {
        AppTile::DragHandlers drag;  // search results cannot be dragged
        if (!searching) {
            drag.begin = [this](const AppEntry& e, const wxPoint& p) { BeginTileDrag(e, p); };
            drag.move = [this](const AppEntry&, const wxPoint& p) {
                // A move that comes when no drag is running, for instance after RebuildPages
                // cancelled it, is dropped.
                if (dragging) UpdateTileDrag(p);
            };
            drag.drop = [this](const AppEntry& e, const wxPoint& p) { EndTileDrag(e, p); };
            drag.cancel = [this] { CancelTileDrag(); };
        }
        auto* tile = new AppTile(
            page, entry, [this](const AppEntry& e) { LaunchEntry(e); },
            [this](const AppEntry& e) { ShowTileMenu(e); }, std::move(drag), tileSize,
            doubleClickLaunch, missingTargetIds.count(entry.id) != 0);
        tile->SetNavigateHandler([this](AppTile* t, int dx, int dy) { NavigateTiles(t, dx, dy); });
        // A window owns and deletes its drop target, so each tile and the page get an object of
        // their own.
        tile->SetDropTarget(new AppDropTarget(this));
        tileEntries.emplace(tile, entry);
        sizer->Add(tile, 0, wxALL, FromDIP(4));
    }
    if (list.empty()) {
        auto* text = new wxStaticText(page, wxID_ANY, emptyText, wxDefaultPosition, wxDefaultSize,
                                      0, "staticText");
        text->SetForegroundColour(ThemeTextMuted);
        sizer->Add(text, 0, wxALL, FromDIP(16));
    }
    page->SetDropTarget(new AppDropTarget(this));
    page->SetSizer(sizer);
    page->Layout();
    // Sets the scrollable area from the sizer's content; without it the page would not know how
    // far to scroll.
    page->FitInside();
    return page;
}

// This and the two lookups below work on the allApps cache without reading the repository, and
// return lists of their own that a later reload does not touch.
std::vector<AppEntry> MainFrame::AppsOfCategory(int64_t categoryId) const {
    return CategoryAppEntries(allApps, categoryId);
}

std::vector<AppEntry> MainFrame::SearchApps(const wxString& query) const {
    return SearchAppEntries(allApps, query);
}

std::vector<AppEntry> MainFrame::FrequentApps(size_t limit) const {
    return FrequentAppEntries(allApps, limit);
}

// Does nothing while another workspace is shown, whose status line it would overwrite. The count
// is that of the selected page, or 0 without a valid selection: three apps in a category named "A"
// give "A · 共 3 个应用".
void MainFrame::UpdateStatus() {
    if (!categoryBook || currentPage != Apps) return;
    const int selection = categoryBook->GetSelection();
    const int count = selection >= 0 && selection < static_cast<int>(pageApps.size())
                          ? static_cast<int>(pageApps[selection].size())
                          : 0;
    wxString text;
    if (searching) {
        text = wxString::Format(U("全局搜索 · 找到 %d 个应用"), count);
    } else {
        for (const Category& c : categories) {
            if (c.id == currentCategoryId) {
                text = wxString::FromUTF8(c.name) + U(" · ");
                break;
            }
        }
        text += wxString::Format(U("共 %d 个应用"), count);
    }
    SetStatusLine(text);
}

// Moves the focus from tile by one arrow key step. Only shown tiles on the same page take part,
// and rects keeps the order of tiles, so the index returned by TileNavigationTarget applies to
// both.
void MainFrame::NavigateTiles(AppTile* tile, int dx, int dy) {
    if (!tile || !tile->GetParent()) return;
    const wxWindow* page = tile->GetParent();
    std::vector<AppTile*> tiles;
    for (const auto& [t, entry] : tileEntries) {
        if (t->GetParent() == page && t->IsShown()) tiles.push_back(t);
    }
    // Reading order, top to bottom and then left to right: positions (10,50), (80,10), (10,10)
    // become (10,10), (80,10), (10,50).
    std::sort(tiles.begin(), tiles.end(), [](const AppTile* a, const AppTile* b) {
        const wxPoint pa = a->GetPosition(), pb = b->GetPosition();
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    });
    const auto found = std::find(tiles.begin(), tiles.end(), tile);
    if (found == tiles.end()) return;
    std::vector<wxRect> rects;
    for (const AppTile* t : tiles) rects.push_back(t->GetRect());
    const int target = TileNavigationTarget(rects, static_cast<int>(found - tiles.begin()), dx, dy);
    // The sign is tested first, because a negative target must not be used as an index.
    if (target < 0 || tiles[target] == tile) return;
    tiles[target]->SetFocus();
    ScrollTileIntoView(tiles[target]);
}

void MainFrame::ScrollTileIntoView(AppTile* tile) {
    if (!tile) return;
    auto* page = dynamic_cast<wxScrolledWindow*>(tile->GetParent());
    if (!page) return;
    int unitX = 0, unitY = 0;
    page->GetScrollPixelsPerUnit(&unitX, &unitY);
    int viewX = 0, viewY = 0;
    // The view start counts scroll steps, not pixels: with 8 pixels per step, a start of 10 means
    // the view begins at pixel 80. Hence viewY * unitY below.
    page->GetViewStart(&viewX, &viewY);
    // Positions of children are relative to the visible part; the content offset is meant here.
    const wxPoint top = page->CalcUnscrolledPosition(tile->GetPosition());
    const std::optional<int> step = ScrollStepToShow(top.y, tile->GetSize().y, viewY * unitY,
                                                     page->GetClientSize().y, unitY, FromDIP(8));
    // The -1 leaves the horizontal position as it is. No step means the tile is already in view.
    if (step) page->Scroll(-1, *step);
}

void MainFrame::OnSearchChanged(wxCommandEvent&) { RebuildPages(); }

// Launches the first app of the selected page. That is the first search result during a search,
// and the first app of the current category otherwise.
void MainFrame::OnSearchEnter(wxCommandEvent&) {
    if (!tabBar) return;
    const int selection = tabBar->GetSelection();
    if (selection < 0 || selection >= static_cast<int>(pageApps.size())) return;
    if (pageApps[selection].empty()) return;
    // A copy: a chooser opened by the launch runs a nested loop, in which a queued reload may run.
    const AppEntry first = pageApps[selection].front();
    LaunchEntry(first);
}
