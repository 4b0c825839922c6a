/*
 * Turns what the two repositories list into the pages, labels and status texts of the main window.
 * LoadApps replaces the app list and empties the pages, and BuildPages fills them again with
 * pointers into that list, so a load has to be followed by BuildPages before entries show. A
 * search goes through the cached ranking, which a load or a counted launch makes stale. The load
 * number ties an answer about missing targets to the list it was asked for.
 */
#include "ui/main/app_catalog.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "core/wx_text.h"
#include "store/app_repository.h"
#include "store/category_repository.h"
#include "ui/main/app_ranking.h"

namespace {

Category FallbackCategory() { return Category{kDefaultCategoryId, kDefaultCategoryName, 0}; }

}  // namespace

Status AppCatalog::LoadCategories(CategoryRepository& repository) {
    Result<std::vector<Category>> listed = repository.List();
    Status status;
    if (listed) {
        categories = std::move(listed).Value();
        if (categories.empty()) categories.push_back(FallbackCategory());
    } else {
        categories.assign(1, FallbackCategory());
        status = Status::Error(listed.ErrorText());
    }
    if (selectedCategoryId != 0 && !FindCategory(selectedCategoryId)) selectedCategoryId = 0;
    return status;
}

Status AppCatalog::LoadApps(AppRepository& repository) {
    std::unordered_map<int64_t, std::string> markedTargets;
    // Has to run before the list is replaced, as FindApp reads the targets the marks were made
    // for. A marked id that is no longer listed drops out here.
    for (const int64_t id : missingTargetIds) {
        if (const AppEntry* e = FindApp(id)) markedTargets.emplace(id, e->target);
    }
    Result<std::vector<AppEntry>> listed = repository.List();
    Status status;
    if (listed) {
        apps = std::move(listed).Value();
    } else {
        apps.clear();
        status = Status::Error(listed.ErrorText());
    }
    pageApps.clear();  // they pointed into the list just replaced
    rankedValid = false;
    ++loadNumber;
    missingTargetIds.clear();
    launchFoundMissing.clear();  // this load's check starts after them
    for (const AppEntry& e : apps) {
        const auto marked = markedTargets.find(e.id);
        // If app 7 was marked with target /a and the new list gives it /b, the mark goes; with /a
        // still, it stays.
        if (marked != markedTargets.end() && marked->second == e.target) missingTargetIds.insert(e.id);
    }
    return status;
}

std::vector<TargetToCheck> AppCatalog::TargetsToCheck() const {
    std::vector<TargetToCheck> targets;
    targets.reserve(apps.size());
    for (const AppEntry& e : apps) targets.push_back({e.id, e.target});
    return targets;
}

bool AppCatalog::SetMissingTargets(uint64_t load, std::unordered_set<int64_t> missingIds) {
    if (load != loadNumber || missingIds == missingTargetIds) return false;
    missingTargetIds = std::move(missingIds);
    // With an answer of {3} and a launch that found 5 missing since the load, the marks become {3,
    // 5}.
    missingTargetIds.insert(launchFoundMissing.begin(), launchFoundMissing.end());
    return true;
}

void AppCatalog::MarkTargetMissing(int64_t appId) {
    if (!FindApp(appId)) return;
    // Two sets take the id: the first is what TargetMissing reads, the second lets the mark
    // outlive the replacement in SetMissingTargets.
    missingTargetIds.insert(appId);
    launchFoundMissing.insert(appId);
}

const Category* AppCatalog::FindCategory(int64_t id) const {
    const auto found =
        std::find_if(categories.begin(), categories.end(), [id](const Category& c) { return c.id == id; });
    return found == categories.end() ? nullptr : &*found;
}

const AppEntry* AppCatalog::FindApp(int64_t id) const {
    const auto found = std::find_if(apps.begin(), apps.end(), [id](const AppEntry& e) { return e.id == id; });
    return found == apps.end() ? nullptr : &*found;
}

AppPage AppCatalog::AppsOfCategory(int64_t categoryId) const { return CategoryAppEntries(apps, categoryId); }

// Const for its callers, yet it fills the mutable cache on demand. The reference stays on the same
// vector, so a later ranking changes what an earlier caller sees through it.
const AppPage& AppCatalog::RankedApps() const {
    if (!rankedValid) {
        rankedApps = RankAppEntries(apps);
        rankedValid = true;
    }
    return rankedApps;
}

AppPage AppCatalog::SearchApps(const wxString& query) const { return FilterRankedEntries(RankedApps(), query); }

std::vector<AppEntry> AppCatalog::FrequentApps(size_t limit) const { return FrequentAppEntries(apps, limit); }

size_t AppCatalog::BuildPages(const wxString& searchText) {
    const wxString query = NormalizeSearchQuery(searchText);
    searching = !query.empty();
    pageApps.clear();
    if (searching) {
        pageApps.push_back(SearchApps(query));
        return 0;
    }
    // Index 0 stands when the selected id is not among the categories. With ids 1, 4, 9 and 4
    // selected the result is 1; with 0 selected it is 0, and id 1 becomes the selected one.
    size_t selection = 0;
    pageApps.reserve(categories.size());
    for (size_t i = 0; i < categories.size(); ++i) {
        pageApps.push_back(AppsOfCategory(categories[i].id));
        if (categories[i].id == selectedCategoryId) selection = i;
    }
    // Before the first load there are no categories yet, and the selection must survive that.
    if (!categories.empty()) selectedCategoryId = categories[selection].id;
    return selection;
}

std::vector<wxString> AppCatalog::PageLabels() const {
    std::vector<wxString> labels;
    if (searching) {
        labels.push_back(U("搜索结果"));
        return labels;
    }
    for (const Category& c : categories) labels.push_back(U(c.name));
    return labels;
}

wxString AppCatalog::EmptyPageText() const { return U(searching ? "没有匹配的应用。" : "该分类下还没有应用。"); }

wxString AppCatalog::StatusText(int pageIndex) const {
    const int count = pageIndex >= 0 && pageIndex < static_cast<int>(pageApps.size())
                          ? static_cast<int>(pageApps[pageIndex].size())
                          : 0;
    if (searching) return wxString::Format(U("全局搜索 · 找到 %d 个应用"), count);
    wxString text;
    // The name comes from the selection and the count from pageIndex, so the caller selects the
    // page's category first.
    if (const Category* c = FindCategory(selectedCategoryId)) {
        text = U(c->name) + U(" · ");
    }
    return text + wxString::Format(U("共 %d 个应用"), count);
}

void AppCatalog::NoteLaunch(int64_t appId, const std::string& when) {
    // Changes the entry in place, so the pointers held by the pages stay valid and show the new
    // count.
    const auto cached = std::find_if(apps.begin(), apps.end(), [&](const AppEntry& e) { return e.id == appId; });
    if (cached == apps.end()) return;
    ++cached->use_count;
    cached->last_used_at = when;
    rankedValid = false;  // the next search ranks anew; a page shown keeps its order
}
