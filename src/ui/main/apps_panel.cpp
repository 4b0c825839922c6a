// AppsPanel: its controls, loading the categories and apps, showing and filling the pages of tiles
// from the catalog, the search, the status line and the workspace's keys.
#include "ui/main/apps_panel.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>

#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>

#include "core/wx_text.h"
#include "store/app_repository.h"
#include "store/category_repository.h"
#include "ui/kit/focus_stops.h"
#include "ui/kit/owner_drawn.h"
#include "ui/kit/search_box.h"
#include "ui/kit/status_line.h"
#include "ui/kit/theme.h"
#include "ui/main/app_drop_target.h"
#include "ui/main/category_tab_bar.h"
#include "ui/main/tile_canvas.h"

AppsPanel::AppsPanel(wxWindow* parent, AppRepository& appRepository, CategoryRepository& categoryRepository,
                     HotkeyManager& hotkeyManager, Host host, const Options& options)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel"),
      appRepository(appRepository),
      categoryRepository(categoryRepository),
      editor(*this, catalog, icons, appRepository, categoryRepository, hotkeyManager,
             {
                 .loadCategories = [this] { LoadCategories(); },
                 .loadApps = [this] { LoadApps(); },
                 .setStatusLine = [this](const wxString& text) { SetStatusLine(text); },
                 .launch = [this](const AppEntry& entry) { LaunchEntry(entry); },
                 .shownPage = [this]() -> wxWindow* { return categoryBook ? CurrentPage() : nullptr; },
                 .checkAppHotkey = std::move(host.checkAppHotkey),
                 .registerAllHotkeys = std::move(host.registerAllHotkeys),
             }),
      drags(*this, catalog, appRepository,
            {
                .tabBar = [this] { return tabBar; },
                .shownPage = [this] { return categoryBook ? CurrentPage() : nullptr; },
                .loadApps = [this] { LoadApps(); },
                .setStatusLine = [this](const wxString& text) { SetStatusLine(text); },
                .updateStatus = [this] { UpdateStatus(); },
            }),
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
    categoryBook = new FocusBook(this);
    categoryBook->SetBackgroundColour(ThemeBackground);
    KeepPaintAttributes(categoryBook);
    sizer->Add(categoryBook, 1, wxEXPAND | wxTOP, FromDIP(8));
    statusText = new StatusLine(this);
    sizer->Add(statusText, 0, wxEXPAND | wxTOP, FromDIP(4));
    SetSizer(sizer);

    searchCtrl->Bind(wxEVT_TEXT, &AppsPanel::OnSearchChanged, this);
    searchCtrl->Bind(wxEVT_SEARCH, &AppsPanel::OnSearchEnter, this);
    tabBar->SetOnSelect([this](int index) { OnTabSelected(index); });
    tabBar->SetOnAdd([this] { editor.AddCategory(); });
    tabBar->SetOnContextMenu([this](int, const wxPoint& at) { editor.ShowCategoryMenu(tabBar, at); });
    tabBar->SetOnReorder([this](int from, int to, bool after) { editor.ReorderCategories(from, to, after); });
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        if (PrepareSearchStep()) event.RequestMore();
        event.Skip();
    });
}

bool AppsPanel::PrepareSearchStep() {
    // Only once the page shown has painted, so that none of this delays it; nothing while
    // searching (the search made it all) or hidden.
    TileCanvas* shown = categoryBook ? CurrentPage() : nullptr;
    if (!shown || shown == searchPage || !shown->Painted() || !IsShownOnScreen() || catalog.Searching()) return false;
    if (!catalog.Ranked()) {
        catalog.RankedApps();
        searchPreparedUpTo = 0;
        return true;
    }
    if (!searchPage) {
        searchPage = CreatePage(false, false);
        categoryBook->AddPage(searchPage, U("搜索结果"), false);
        return true;
    }
    // A first letter shows the best ranked apps that hold it: a screen of the results page is
    // ready. That page has the size of the page shown (however few tiles that has), less the
    // scroll bar its many results bring.
    const AppPage& ranked = catalog.RankedApps();
    const wxSize client(shown->GetSize().x - searchPage->ScrollBarWidth(), shown->GetSize().y);
    const size_t wanted = std::min(ranked.size(), static_cast<size_t>(std::max(shown->ScreenCapacity(client), 1)));
    if (searchPreparedUpTo >= wanted) return false;
    const size_t end = std::min(wanted, searchPreparedUpTo + 16);
    shown->PrepareTiles(AppPage(ranked.begin() + static_cast<std::ptrdiff_t>(searchPreparedUpTo),
                                ranked.begin() + static_cast<std::ptrdiff_t>(end)),
                        static_cast<int>(searchPreparedUpTo), client.x);
    searchPreparedUpTo = end;
    return searchPreparedUpTo < wanted;
}

wxWindow* AppsPanel::Owner() const { return wxGetTopLevelParent(const_cast<AppsPanel*>(this)); }

void AppsPanel::SetTileOptions(int size, bool doubleClick) {
    tileSize = size;
    doubleClickLaunch = doubleClick;
    ++appsGeneration;  // every page is filled again with the new tiles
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
    TileCanvas* page = CurrentPage();
    if (page && page->TileCount() > 0) page->FocusTile(0);
}

TileCanvas* AppsPanel::CurrentPage() const { return dynamic_cast<TileCanvas*>(categoryBook->GetCurrentPage()); }

void AppsPanel::OnTabSelected(int index) {
    if (rebuildingPages || catalog.Searching()) return;
    if (index < 0 || index >= static_cast<int>(catalog.Categories().size())) return;
    if (index >= static_cast<int>(categoryPages.size())) return;
    catalog.SelectCategory(catalog.Categories()[index].id);
    FillCategoryPage(static_cast<size_t>(index));
    categoryBook->SetSelection(index);
    UpdateStatus();
}

void AppsPanel::SetStatusLine(const wxString& text) { statusText->SetText(text); }

void AppsPanel::LoadCategories() {
    if (const Status loaded = catalog.LoadCategories(categoryRepository); !loaded) {
        wxMessageBox(U("读取分类失败：\n") + U(loaded.ErrorText()), U("错误"), wxOK | wxICON_ERROR, Owner());
    }
}

void AppsPanel::LoadApps() {
    // The pages point into the list about to be replaced; they hold nothing until refilled (a
    // failure's message box runs a loop that may paint them).
    for (TileCanvas* page : categoryPages) {
        if (page) page->ClearTiles();
    }
    if (searchPage) searchPage->ClearTiles();
    ++appsGeneration;
    searchPreparedUpTo = 0;
    icons.Clear();      // a reload may follow changes made to the targets outside the program
    tileTexts.Clear();  // they belong to the entries about to be replaced
    if (const Status loaded = catalog.LoadApps(appRepository); !loaded) {
        wxMessageBox(U("读取应用列表失败：\n") + U(loaded.ErrorText()), U("错误"), wxOK | wxICON_ERROR, Owner());
    }
    RebuildPages();
    // The pages are up before the targets are looked at; the marks follow the answer.
    targetChecker.Start(catalog.TargetsToCheck(), [this, load = catalog.LoadNumber()](std::unordered_set<int64_t> ids) {
        if (catalog.SetMissingTargets(load, std::move(ids))) ShowMissingMarks();
    });
}

void AppsPanel::DropUnshownTileImages() {
    std::unordered_set<const AppEntry*> kept;
    for (size_t i = 0; i < categoryPages.size() && i < catalog.PageApps().size(); ++i) {
        if (categoryPages[i] && pageFilledAt[i] == appsGeneration)
            kept.insert(catalog.PageApps()[i].begin(), catalog.PageApps()[i].end());
    }
    if (catalog.Ranked()) {
        const AppPage& ranked = catalog.RankedApps();
        kept.insert(ranked.begin(),
                    ranked.begin() + static_cast<std::ptrdiff_t>(std::min(searchPreparedUpTo, ranked.size())));
    }
    tileTexts.DropImagesExcept(kept);
}

void AppsPanel::ShowMissingMarks() {
    for (TileCanvas* page : categoryPages) {
        if (page) page->MissingMarksChanged();
    }
    if (searchPage) searchPage->MissingMarksChanged();
}

void AppsPanel::RebuildPages() {
    const bool focusWasInSearch = searchBox->HasFocusInside();
    const wxWindow* pageBefore = categoryBook->GetCurrentPage();
    const bool focusWasOnPage = pageBefore && pageBefore->HasFocus();
    if (drags.Dragging()) drags.Cancel();

    const bool searchedBefore = catalog.Searching();
    rebuildingPages = true;
    const size_t selection = catalog.BuildPages(searchCtrl->GetValue());
    // The book is frozen while its pages change; thawing repaints all of it, which the next
    // letter of a search (the same page, refilled) does not need.
    const bool freeze = !(searchedBefore && catalog.Searching() && searchPage);
    if (freeze) categoryBook->Freeze();
    const std::vector<wxString> labels = catalog.PageLabels();
    if (!catalog.Searching()) SyncCategoryPages();
    for (size_t i = 0; i < categoryPages.size() && !catalog.Searching(); ++i) {
        categoryBook->SetPageText(i, labels[i]);
    }
    tabBar->SetTabs(labels);
    if (catalog.Searching()) {
        if (!searchPage) {                          // made at the first search
            searchPage = CreatePage(false, false);  // shown by the selection below
            categoryBook->AddPage(searchPage, U("搜索结果"), false);
        }
        searchPage->SetEmptyText(catalog.EmptyPageText());
        searchPage->SetTiles(catalog.PageApps()[0], tileSize, doubleClickLaunch);
        tabBar->SetSelection(0);
        categoryBook->ChangeSelection(categoryBook->GetPageCount() - 1);
    } else {
        if (searchPage) searchPage->ClearTiles();
        if (selection < categoryPages.size()) {
            FillCategoryPage(selection);
            tabBar->SetSelection(static_cast<int>(selection));
            categoryBook->ChangeSelection(selection);
        }
    }
    if (freeze) categoryBook->Thaw();
    rebuildingPages = false;
    if (searchedBefore && !catalog.Searching()) DropUnshownTileImages();

    if (focusWasInSearch && !searchBox->HasFocusInside()) {
        const long insertion = searchCtrl->GetInsertionPoint();
        searchCtrl->SetFocus();
        searchCtrl->SetInsertionPoint(insertion);
    }
    // A page left without tiles (its last one deleted) takes no focus and shows none: the search
    // above it takes the focus.
    const auto* page = dynamic_cast<const TileCanvas*>(categoryBook->GetCurrentPage());
    if (focusWasOnPage && (!page || page->TileCount() == 0)) searchCtrl->SetFocus();
    UpdateStatus();
}

TileCanvas* AppsPanel::CreatePage(bool draggable, bool shown) {
    AppTile::Callbacks callbacks;
    callbacks.onLaunch = [this](const AppEntry& e) { LaunchEntry(e); };
    callbacks.onContextMenu = [this](const AppEntry& e, const wxPoint& at) { editor.ShowTileMenu(e, at); };
    if (draggable) {  // search results cannot be dragged
        callbacks.drag.begin = [this](const AppEntry& e, const wxPoint& p) { drags.Begin(e, p); };
        callbacks.drag.move = [this](const AppEntry&, const wxPoint& p) {
            if (drags.Dragging()) drags.Update(p);
        };
        callbacks.drag.drop = [this](const AppEntry& e, const wxPoint& p) { drags.End(e, p); };
        callbacks.drag.cancel = [this] { drags.Cancel(); };
    }
    auto* page = new TileCanvas(categoryBook, std::move(callbacks), icons, tileTexts, shown);
    page->SetMissingTest([this](const AppEntry& e) { return catalog.TargetMissing(e.id); });
    page->SetDropTarget(new AppDropTarget(this));  // one per page: files dropped on it are added
    return page;
}

void AppsPanel::SyncCategoryPages() {
    std::vector<int64_t> ids;
    for (const Category& c : catalog.Categories()) ids.push_back(c.id);
    if (ids == pageCategoryIds) return;
    // The category list changed, so all pages are made again. Each category's page is made when it
    // is first shown (most never are); a bare window holds its place in the book until then. The
    // results page is taken out meanwhile, so that the book only ever adds at its end.
    if (searchPage) categoryBook->RemovePage(categoryBook->FindPage(searchPage));
    categoryBook->DeleteAllPages();
    for (size_t i = 0; i < ids.size(); ++i) {
        categoryBook->AddPage(new wxWindow(categoryBook, wxID_ANY), wxString(), false);
    }
    categoryPages.assign(ids.size(), nullptr);
    if (searchPage) categoryBook->AddPage(searchPage, U("搜索结果"), false);
    pageCategoryIds = std::move(ids);
    pageFilledAt.assign(categoryPages.size(), 0);
}

void AppsPanel::MakeCategoryPage(size_t index) {
    TileCanvas* page = CreatePage(true, true);
    page->SetEmptyText(catalog.EmptyPageText());
    const int shown = categoryBook->GetSelection();
    const wxString label = categoryBook->GetPageText(index);
    categoryBook->DeletePage(index);  // the stand-in
    categoryBook->InsertPage(index, page, label, false);
    // The book moves its selection when a page before it goes but not when one comes: the page
    // that was shown is selected again, and shown alone.
    if (shown != wxNOT_FOUND && categoryBook->GetSelection() != shown) categoryBook->ChangeSelection(shown);
    for (size_t i = 0; i < categoryBook->GetPageCount(); ++i) {
        categoryBook->GetPage(i)->Show(static_cast<int>(i) == categoryBook->GetSelection());
    }
    categoryPages[index] = page;
}

void AppsPanel::FillCategoryPage(size_t index) {
    if (catalog.Searching() || index >= categoryPages.size() || index >= catalog.PageApps().size()) return;
    if (!categoryPages[index]) MakeCategoryPage(index);
    if (pageFilledAt[index] == appsGeneration) return;
    categoryPages[index]->SetTiles(catalog.PageApps()[index], tileSize, doubleClickLaunch);
    pageFilledAt[index] = appsGeneration;
}

void AppsPanel::UpdateStatus() {
    // Only while this workspace is the one shown; the book hides the others.
    if (!IsShown()) return;
    SetStatusLine(catalog.StatusText(catalog.Searching() ? 0 : categoryBook->GetSelection()));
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
