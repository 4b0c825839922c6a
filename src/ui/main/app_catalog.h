// The apps as the main window shows them, kept apart from any window: the categories in tab
// order, every app in store order, the apps whose target is gone, the selected category, the
// entries of each page (one per category, or one page of search results) and the use counts that
// launches add. The apps page draws what this holds; tests drive it without a display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include <wx/string.h>

#include "core/result.h"
#include "store/app_entry.h"
#include "store/category.h"
#include "ui/main/target_check.h"

class AppRepository;
class CategoryRepository;

// The entries of one page, in page order: references into AppCatalog::Apps, valid until the next
// LoadApps (which empties the pages).
using AppPage = std::vector<const AppEntry*>;

class AppCatalog {
public:
    AppCatalog() = default;
    // The pages and the ranking point into the apps: a copy would point into the original's.
    AppCatalog(const AppCatalog&) = delete;
    AppCatalog& operator=(const AppCatalog&) = delete;

    // Reads the categories; a failure (its text returned) or an empty list leaves the default
    // category alone. A selected category that is no longer there is dropped (0 = none).
    Status LoadCategories(CategoryRepository& categories);
    // Reads the apps (none after a failure, whose text is returned); the pages are emptied until
    // BuildPages. Which targets are missing is not looked at here (that can take long): an app
    // keeps its mark while its target stays the same, until SetMissingTargets gives the answer
    // for this load.
    Status LoadApps(AppRepository& apps);
    // Counts the loads, so that an answer can say which load it belongs to.
    uint64_t LoadNumber() const { return loadNumber; }
    // Every app's target, to look for away from the window.
    std::vector<TargetToCheck> TargetsToCheck() const;
    // Takes the ids whose target is missing (neither an existing file nor an existing folder) as
    // found for the load given; false, and nothing changed, when a newer load came meanwhile or
    // the answer is the marks as they are (nothing to repaint). An app that a launch found missing
    // since that load keeps its mark: the check may have looked before the target went.
    bool SetMissingTargets(uint64_t load, std::unordered_set<int64_t> missingIds);
    // A launch found the app's target gone: it is marked at once, without waiting for a check.
    void MarkTargetMissing(int64_t appId);

    const std::vector<Category>& Categories() const { return categories; }
    const std::vector<AppEntry>& Apps() const { return apps; }
    const Category* FindCategory(int64_t id) const;
    const AppEntry* FindApp(int64_t id) const;
    bool TargetMissing(int64_t appId) const { return missingTargetIds.count(appId) != 0; }

    int64_t SelectedCategoryId() const { return selectedCategoryId; }
    void SelectCategory(int64_t id) { selectedCategoryId = id; }

    AppPage AppsOfCategory(int64_t categoryId) const;
    AppPage SearchApps(const wxString& query) const;
    // Every app in rank order, as a search filters it; ranked here unless it still is.
    const AppPage& RankedApps() const;
    bool Ranked() const { return rankedValid; }
    std::vector<AppEntry> FrequentApps(size_t limit) const;

    // Fills the pages for the search field's text: blanks only give one page per category, in
    // tab order, with the selected category's page chosen (the first when it has none) and then
    // selected; any other text gives one page of results and leaves the selection as it is, so
    // it comes back once the search is cleared. Returns the index of the page to show.
    size_t BuildPages(const wxString& searchText);
    bool Searching() const { return searching; }
    const std::vector<AppPage>& PageApps() const { return pageApps; }
    // The pages' tab labels and the text a page without entries shows.
    std::vector<wxString> PageLabels() const;
    wxString EmptyPageText() const;
    // The status line while the page at index is shown.
    wxString StatusText(int pageIndex) const;

    // A launch stored at the time given: the cached entry counts it too.
    void NoteLaunch(int64_t appId, const std::string& when);

private:
    std::vector<Category> categories;
    std::vector<AppEntry> apps;
    std::unordered_set<int64_t> missingTargetIds;
    std::unordered_set<int64_t> launchFoundMissing;  // by launches since the last load
    std::vector<AppPage> pageApps;
    // Every app in rank order, made by the first search after a load or a launch (or before it,
    // while the window is idle): a search then only filters it.
    mutable AppPage rankedApps;
    mutable bool rankedValid = false;
    int64_t selectedCategoryId = 0;
    uint64_t loadNumber = 0;
    bool searching = false;
};
