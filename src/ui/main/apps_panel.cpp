// AppsPanel: its controls, loading the categories and apps, rebuilding the pages of tiles from the
// catalog, the search, the status line, the workspace's keys and moving the focus between tiles.
#include "ui/main/apps_panel.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/wrapsizer.h>

#include "core/wx_text.h"
#include "store/app_repository.h"
#include "store/category_repository.h"
#include "ui/kit/search_box.h"
#include "ui/kit/theme.h"
#include "ui/main/app_drop_target.h"
#include "ui/main/app_tile.h"
#include "ui/main/category_tab_bar.h"
#include "ui/main/main_frame_logic.h"

namespace {

bool IsInside(const wxWindow* window, const wxWindow* ancestor) {
    for (; window; window = window->GetParent()) {
        if (window == ancestor) return true;
    }
    return false;
}

}  // namespace

AppsPanel::AppsPanel(wxWindow* parent, AppRepository& appRepository, CategoryRepository& categoryRepository,
                     HotkeyManager& hotkeyManager, Host host, const Options& options)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel"),
      appRepository(appRepository),
      categoryRepository(categoryRepository),
      hotkeyManager(hotkeyManager),
      host(std::move(host)),
      tileSize(options.tileSize),
      doubleClickLaunch(options.doubleClickLaunch) {
    catalog.SelectCategory(options.categoryId);
    BuildControls();
}

void AppsPanel::BuildControls() {
    SetBackgroundColour(ThemeBackground);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* searchRow =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    searchRow->SetBackgroundColour(ThemeBackground);
    auto* searchRowSizer = new wxBoxSizer(wxHORIZONTAL);
    searchBox = new SearchBox(searchRow, 36);
    searchRowSizer->Add(searchBox, 1, wxALIGN_CENTER_VERTICAL);
    searchRow->SetSizer(searchRowSizer);
    sizer->Add(searchRow, 0, wxEXPAND);
    searchCtrl = searchBox->GetSearchCtrl();
    searchCtrl->SetDescriptiveText(U("搜索应用..."));  // the hint, on the native and the generic control
    searchCtrl->SetToolTip(U("按应用名称、分类或路径搜索"));
    wxFont searchFont = searchCtrl->GetFont();
    searchFont.SetPointSize(searchFont.GetPointSize() + 1);
    searchCtrl->SetFont(searchFont);

    tabBar = new CategoryTabBar(this);
    sizer->Add(tabBar, 0, wxEXPAND | wxTOP, FromDIP(6));
    categoryBook = new wxSimplebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    categoryBook->SetBackgroundColour(ThemeBackground);
    sizer->Add(categoryBook, 1, wxEXPAND | wxTOP, FromDIP(8));
    statusText = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "staticText");
    statusText->SetForegroundColour(ThemeTextMuted);
    wxFont statusFont = statusText->GetFont();
    statusFont.SetPointSize(std::max(8, statusFont.GetPointSize() - 1));
    statusText->SetFont(statusFont);
    sizer->Add(statusText, 0, wxEXPAND | wxTOP, FromDIP(4));
    SetSizer(sizer);

    searchCtrl->Bind(wxEVT_TEXT, &AppsPanel::OnSearchChanged, this);
    searchCtrl->Bind(wxEVT_SEARCH, &AppsPanel::OnSearchEnter, this);
    tabBar->SetOnSelect([this](int index) { OnTabSelected(index); });
    tabBar->SetOnAdd([this] { AddCategory(); });
    tabBar->SetOnContextMenu([this](int, const wxPoint&) { ShowCategoryMenu(); });
    tabBar->SetOnReorder([this](int from, int to, bool after) { ReorderCategories(from, to, after); });
}

wxWindow* AppsPanel::Owner() const { return wxGetTopLevelParent(const_cast<AppsPanel*>(this)); }

void AppsPanel::SetTileOptions(int size, bool doubleClick) {
    tileSize = size;
    doubleClickLaunch = doubleClick;
}

void AppsPanel::RefreshHeights() {
    searchBox->RefreshHeight();
    tabBar->RefreshHeight();
}

void AppsPanel::FocusSearch() { searchCtrl->SetFocus(); }

bool AppsPanel::HandleKey(const wxKeyEvent& event) {
    const bool ctrl = event.ControlDown();
    const bool alt = event.AltDown();
    const int key = event.GetKeyCode();
    if (ctrl && !alt && (key == 'F' || key == 'f')) {
        searchCtrl->SetFocus();
        searchCtrl->SelectAll();
        return true;
    }
    if (!ctrl && !alt && key == WXK_ESCAPE) {
        if (!searchCtrl->GetValue().empty()) searchCtrl->SetValue(wxString());
        searchCtrl->SetFocus();
        return true;
    }
    if (!ctrl && !alt && key == WXK_DOWN && searchBox->HasFocusInside()) {
        FocusFirstTile();
        return true;
    }
    return false;
}

void AppsPanel::FocusFirstTile() {
    wxWindow* page = categoryBook->GetCurrentPage();
    if (!page) return;
    AppTile* first = nullptr;
    for (const auto& [tile, entry] : tileEntries) {
        if (tile->GetParent() != page || !tile->IsShown()) continue;
        const wxPoint p = tile->GetPosition();
        if (!first) {
            first = tile;
            continue;
        }
        const wxPoint best = first->GetPosition();
        if (p.y < best.y || (p.y == best.y && p.x < best.x)) first = tile;
    }
    if (!first) return;
    first->SetFocus();
    ScrollTileIntoView(first);
}

void AppsPanel::OnTabSelected(int index) {
    if (rebuildingPages || catalog.Searching()) return;
    if (index < 0 || index >= static_cast<int>(catalog.Categories().size())) return;
    catalog.SelectCategory(catalog.Categories()[index].id);
    categoryBook->SetSelection(index);
    UpdateStatus();
}

void AppsPanel::SetStatusLine(const wxString& text) {
    statusText->SetLabelText(text);  // names may hold "&"
}

void AppsPanel::LoadCategories() {
    if (const Status loaded = catalog.LoadCategories(categoryRepository); !loaded) {
        wxMessageBox(U("读取分类失败：\n") + U(loaded.ErrorText()), U("错误"), wxOK | wxICON_ERROR, Owner());
    }
}

void AppsPanel::LoadApps() {
    icons.Clear();  // a reload may follow changes made to the targets outside the program
    if (const Status loaded = catalog.LoadApps(appRepository); !loaded) {
        wxMessageBox(U("读取应用列表失败：\n") + U(loaded.ErrorText()), U("错误"), wxOK | wxICON_ERROR, Owner());
    }
    RebuildPages();
    // The pages are up before the targets are looked at; the marks follow the answer.
    targetChecker.Start(catalog.TargetsToCheck(), [this, load = catalog.LoadNumber()](std::unordered_set<int64_t> ids) {
        if (catalog.SetMissingTargets(load, std::move(ids))) ShowMissingMarks();
    });
}

void AppsPanel::ShowMissingMarks() {
    for (const auto& [tile, entry] : tileEntries) tile->SetTargetMissing(catalog.TargetMissing(entry.id));
}

void AppsPanel::RebuildPages() {
    const bool focusWasInSearch = searchBox->HasFocusInside();
    if (dragging) CancelTileDrag();
    // A tile that holds the mouse (pressed, or being dragged) must let go before it is destroyed.
    if (wxWindow* captured = wxWindow::GetCapture(); captured && IsInside(captured, categoryBook)) {
        captured->ReleaseMouse();
    }

    tileEntries.clear();
    categoryBook->Freeze();
    rebuildingPages = true;
    categoryBook->DeleteAllPages();
    const size_t selection = catalog.BuildPages(searchCtrl->GetValue());
    const std::vector<wxString> labels = catalog.PageLabels();
    const wxString emptyText = catalog.EmptyPageText();
    const auto& pages = catalog.PageApps();
    for (size_t i = 0; i < pages.size(); ++i) {
        categoryBook->AddPage(CreateCategoryPage(pages[i], emptyText), labels[i], false);
    }
    tabBar->SetTabs(labels);
    if (selection < categoryBook->GetPageCount()) {
        tabBar->SetSelection(static_cast<int>(selection));
        categoryBook->ChangeSelection(selection);
    }
    categoryBook->Thaw();
    rebuildingPages = false;

    if (focusWasInSearch && !searchBox->HasFocusInside()) {
        const long insertion = searchCtrl->GetInsertionPoint();
        searchCtrl->SetFocus();
        searchCtrl->SetInsertionPoint(insertion);
    }
    UpdateStatus();
}

namespace {

// The tiles' wrap sizer: rows from left to right, and the last tile of every row, the last row's
// too, widened to the row's end. The toolkit's own "extend the last item" leaves a gap at some
// widths and skips the last row.
class TileRowSizer : public wxWrapSizer {
public:
    TileRowSizer() : wxWrapSizer(wxHORIZONTAL, wxWRAPSIZER_DEFAULT_FLAGS & ~wxEXTEND_LAST_ON_EACH_LINE) {}

    // The toolkit's minimum is as wide as the rows laid out last, so a scrolled page that narrows
    // would keep its old width and cut off the rows' ends; the widest tile is the real minimum.
    wxSize CalcMin() override {
        wxSize min = wxWrapSizer::CalcMin();
        min.x = 0;
        for (const wxSizerItem* item : GetChildren())
            if (item->IsShown()) min.x = std::max(min.x, item->GetMinSizeWithBorder().x);
        return min;
    }

    void RepositionChildren(const wxSize& minSize) override {
        wxWrapSizer::RepositionChildren(minSize);
        const int rowEnd = GetPosition().x + GetSize().x;
        const wxSizerItemList& items = GetChildren();
        for (auto it = items.begin(); it != items.end(); ++it) {
            wxSizerItem* item = *it;
            wxWindow* window = item->GetWindow();
            if (window == nullptr || !item->IsShown()) continue;
            auto next = std::next(it);
            while (next != items.end() && !(*next)->IsShown()) ++next;
            const bool lastOfRow = next == items.end() || (*next)->GetPosition().y != item->GetPosition().y;
            if (!lastOfRow) continue;
            const wxRect rect = window->GetRect();
            const int width = rowEnd - item->GetBorder() - rect.x;
            if (width > rect.width) window->SetSize(rect.x, rect.y, width, rect.height);
        }
    }
};

}  // namespace

wxWindow* AppsPanel::CreateCategoryPage(const AppPage& list, const wxString& emptyText) {
    auto* page = new wxScrolledWindow(categoryBook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL, "panel");
    page->SetBackgroundColour(ThemeBackground);
    page->SetScrollRate(0, FromDIP(8));
    auto* sizer = new TileRowSizer;
    for (const AppEntry* listed : list) {
        const AppEntry& entry = *listed;
        AppTile::DragHandlers drag;  // search results cannot be dragged
        if (!catalog.Searching()) {
            drag.begin = [this](const AppEntry& e, const wxPoint& p) { BeginTileDrag(e, p); };
            drag.move = [this](const AppEntry&, const wxPoint& p) {
                if (dragging) UpdateTileDrag(p);
            };
            drag.drop = [this](const AppEntry& e, const wxPoint& p) { EndTileDrag(e, p); };
            drag.cancel = [this] { CancelTileDrag(); };
        }
        auto* tile = new AppTile(
            page, entry, [this](const AppEntry& e) { LaunchEntry(e); }, [this](const AppEntry& e) { ShowTileMenu(e); },
            std::move(drag), tileSize, doubleClickLaunch, catalog.TargetMissing(entry.id), icons);
        tile->SetNavigateHandler([this](AppTile* t, int dx, int dy) { NavigateTiles(t, dx, dy); });
        tile->SetDropTarget(new AppDropTarget(this));
        tileEntries.emplace(tile, entry);
        sizer->Add(tile, 0, wxALL, FromDIP(4));
    }
    if (list.empty()) {
        auto* text = new wxStaticText(page, wxID_ANY, emptyText, wxDefaultPosition, wxDefaultSize, 0, "staticText");
        text->SetForegroundColour(ThemeTextMuted);
        sizer->Add(text, 0, wxALL, FromDIP(16));
    }
    page->SetDropTarget(new AppDropTarget(this));
    page->SetSizer(sizer);
    page->Layout();
    page->FitInside();
    return page;
}

void AppsPanel::UpdateStatus() {
    // Only while this workspace is the one shown; the book hides the others.
    if (!IsShown()) return;
    SetStatusLine(catalog.StatusText(categoryBook->GetSelection()));
}

void AppsPanel::NavigateTiles(AppTile* tile, int dx, int dy) {
    if (!tile || !tile->GetParent()) return;
    const wxWindow* page = tile->GetParent();
    std::vector<AppTile*> tiles;
    for (const auto& [t, entry] : tileEntries) {
        if (t->GetParent() == page && t->IsShown()) tiles.push_back(t);
    }
    std::sort(tiles.begin(), tiles.end(), [](const AppTile* a, const AppTile* b) {
        const wxPoint pa = a->GetPosition(), pb = b->GetPosition();
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    });
    const auto found = std::find(tiles.begin(), tiles.end(), tile);
    if (found == tiles.end()) return;
    std::vector<wxRect> rects;
    for (const AppTile* t : tiles) rects.push_back(t->GetRect());
    const int target = TileNavigationTarget(rects, static_cast<int>(found - tiles.begin()), dx, dy);
    if (target < 0 || tiles[target] == tile) return;
    tiles[target]->SetFocus();
    ScrollTileIntoView(tiles[target]);
}

void AppsPanel::ScrollTileIntoView(AppTile* tile) {
    if (!tile) return;
    auto* page = dynamic_cast<wxScrolledWindow*>(tile->GetParent());
    if (!page) return;
    int unitX = 0, unitY = 0;
    page->GetScrollPixelsPerUnit(&unitX, &unitY);
    int viewX = 0, viewY = 0;
    page->GetViewStart(&viewX, &viewY);
    // Positions of children are relative to the visible part; the content offset is meant here.
    const wxPoint top = page->CalcUnscrolledPosition(tile->GetPosition());
    const std::optional<int> step =
        ScrollStepToShow(top.y, tile->GetSize().y, viewY * unitY, page->GetClientSize().y, unitY, FromDIP(8));
    if (step) page->Scroll(-1, *step);
}

void AppsPanel::OnSearchChanged(wxCommandEvent&) { RebuildPages(); }

void AppsPanel::OnSearchEnter(wxCommandEvent&) {
    const int selection = tabBar->GetSelection();
    const auto& pages = catalog.PageApps();
    if (selection < 0 || selection >= static_cast<int>(pages.size())) return;
    if (pages[selection].empty()) return;
    // A copy: a chooser opened by the launch runs a nested loop, in which a queued reload may run.
    const AppEntry first = *pages[selection].front();
    LaunchEntry(first);
}
