#include "store/app_repository.h"

#include <algorithm>

#include "store/database.h"
#include "store/sql_helpers.h"

namespace {

constexpr const char* kDuplicate = "该应用已经添加过了。";
constexpr const char* kMissing = "应用记录不存在。";
constexpr store_sql::WriteMessages kWriteMessages{kMissing, kDuplicate};

int64_t StoredCategory(int64_t categoryId) { return categoryId <= 0 ? kDefaultCategoryId : categoryId; }

// Columns 1 to 13 of an app row of List's scan; the category's name is filled in afterwards.
// Returns whether the category id is stored as an integer.
bool ReadEntry(const store_sql::RowValues& row, AppEntry& entry) {
    entry.id = row.Int64(1);
    row.Text(2, entry.name);
    row.Text(3, entry.target);
    row.Text(4, entry.arguments);
    row.Text(5, entry.working_dir);
    entry.hotkey.modifiers = row.Int(6);
    entry.hotkey.key = row.Int(7);
    entry.sort_order = row.Int(8);
    const bool integerCategory = row.Int64IfInteger(9, entry.category_id);
    row.Text(10, entry.last_used_at);
    entry.use_count = row.Int(11);
    entry.run_as_admin = row.Int(12) != 0;
    entry.pinned = row.Int(13) != 0;
    return integerCategory;
}

// SQLite's NOCASE: bytes compared with only A to Z folded, then the shorter first.
int CompareAsciiNoCase(const std::string& a, const std::string& b) {
    const auto fold = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
    };
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char x = fold(a[i]);
        const unsigned char y = fold(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Writes category and positions 1, 2, 3 … for the entries of one list, in order.
Status Renumber(Statement& update, int64_t categoryId, const std::vector<AppEntry>& entries) {
    std::string error;
    int32_t position = 1;
    for (const AppEntry& entry : entries) {
        store_sql::BindAll(update, 1, categoryId, position++, entry.id);
        if (update.Step(error) != kStepDone) return Status::Error(error);
        update.Reset();
    }
    return {};
}

}  // namespace

Result<std::vector<AppEntry>> AppRepository::List() const {
    // The order is: categories by their sort order (entries of a missing category last, as if
    // it had the largest), then by category id, then the entry's sort order, then its name
    // folded in ASCII only. It is applied here rather than by an ORDER BY: for thousands of
    // entries SQLite's sorter costs more than the whole query. The keys are kept apart from the
    // entries so that the sort moves small records.
    struct Key {
        int64_t category_order;
        int64_t category_key;
        int32_t sort_order;
        bool has_category;
        uint32_t row;    // the scan's order, which decides between equal keys
        uint32_t group;  // the category's index among those read; one past them for a missing one
    };
    struct CategoryRow {
        int64_t id;
        std::string name;
        int64_t order;
    };
    std::vector<CategoryRow> categories;
    std::vector<AppEntry> read;
    std::vector<Key> keys;
    // The categories come with the apps in one statement, so from the same snapshot, and are
    // matched in memory: cheaper than joining each app row.
    Status scanned = store_sql::ForEachRow(
        database_,
        "SELECT 0, id, COALESCE(name, ?), COALESCE(sort_order, 2147483647), NULL, NULL, NULL, NULL, NULL, "
        "NULL, NULL, NULL, NULL, NULL, NULL FROM categories UNION ALL "
        "SELECT 1, id, name, target, arguments, working_dir, hotkey_modifiers, hotkey_key, sort_order, category_id, "
        "last_used_at, use_count, run_as_admin, pinned, (SELECT COUNT(*) FROM apps) FROM apps;",
        [&](const Statement& statement) {
            const store_sql::RowValues row(statement);
            // SQLite returns a UNION ALL's parts one after the other: after the first app row
            // every row is an app's, and the tag column is not read again.
            if (read.empty() && row.Int(0) == 0) {
                CategoryRow& category = categories.emplace_back();
                category.id = row.Int64(1);
                row.Text(2, category.name);
                category.order = row.Int64(3);
                return;
            }
            if (read.empty()) {
                // Only a hint: the count is taken once, from the same snapshot as the rows.
                const auto count = static_cast<size_t>(std::max<int64_t>(row.Int64(14), 1));
                read.reserve(count);
                keys.reserve(count);
            }
            AppEntry& entry = read.emplace_back();
            // Only an integer can equal a category's id; the category is looked up below.
            const bool integerCategory = ReadEntry(row, entry);
            keys.push_back(Key{0, entry.category_id, entry.sort_order, integerCategory,
                               static_cast<uint32_t>(read.size() - 1), 0});
        },
        kDefaultCategoryName);
    if (!scanned.Ok()) return Result<std::vector<AppEntry>>::Error(scanned.ErrorText());

    std::sort(categories.begin(), categories.end(),
              [](const CategoryRow& a, const CategoryRow& b) { return a.id < b.id; });
    for (Key& key : keys) {
        const auto found = key.has_category ? std::lower_bound(categories.begin(), categories.end(), key.category_key,
                                                               [](const CategoryRow& c, int64_t id) { return c.id < id; })
                                            : categories.end();
        AppEntry& entry = read[key.row];
        if (found != categories.end() && found->id == key.category_key) {
            key.category_order = found->order;
            key.group = static_cast<uint32_t>(found - categories.begin());
            entry.category_name = found->name;
        } else {
            // No such category: the largest order, ahead of a category that shares it.
            key = Key{2147483647, 0, key.sort_order, false, key.row, static_cast<uint32_t>(categories.size())};
            entry.category_name = kDefaultCategoryName;
        }
    }

    // The entries fall into few groups, one per category, and within one mostly come in their
    // order already: the groups are put in order by counting, and a group is sorted only where
    // it is out of order.
    const auto groupBefore = [](const Key& a, const Key& b) {
        if (a.category_order != b.category_order) return a.category_order < b.category_order;
        if (a.has_category != b.has_category) return !a.has_category;  // a missing id sorts first, as NULL
        return a.category_key < b.category_key;
    };
    const auto withinGroupBefore = [&](const Key& a, const Key& b) {
        if (a.sort_order != b.sort_order) return a.sort_order < b.sort_order;
        const int names = CompareAsciiNoCase(read[a.row].name, read[b.row].name);
        return names != 0 ? names < 0 : a.row < b.row;
    };
    std::vector<Key> groups(categories.size() + 1);  // each group's own key
    for (size_t i = 0; i < categories.size(); ++i)
        groups[i] = Key{categories[i].order, categories[i].id, 0, true, 0, static_cast<uint32_t>(i)};
    groups.back() = Key{2147483647, 0, 0, false, 0, static_cast<uint32_t>(categories.size())};
    std::sort(groups.begin(), groups.end(), groupBefore);
    // By a group's index: where it begins, and its size, then where its next entry goes.
    std::vector<size_t> begin(groups.size()), next(groups.size(), 0);
    for (const Key& key : keys) ++next[key.group];
    size_t at = 0;
    for (const Key& group : groups) {
        begin[group.group] = at;
        at += next[group.group];
        next[group.group] = begin[group.group];
    }
    std::vector<Key> grouped(keys.size());
    for (const Key& key : keys) grouped[next[key.group]++] = key;
    keys = std::move(grouped);
    for (const Key& group : groups) {
        const auto first = keys.begin() + static_cast<std::ptrdiff_t>(begin[group.group]);
        const auto last = keys.begin() + static_cast<std::ptrdiff_t>(next[group.group]);
        if (!std::is_sorted(first, last, withinGroupBefore)) std::sort(first, last, withinGroupBefore);
    }
    // Puts the entries into that order in place, a cycle of the permutation at a time; a
    // second list of the same size costs more in fresh memory than the moves it saves.
    for (size_t start = 0; start < keys.size(); ++start) {
        if (keys[start].row == start) continue;
        AppEntry held = std::move(read[start]);
        size_t at = start;
        for (;;) {
            const size_t from = keys[at].row;
            keys[at].row = static_cast<uint32_t>(at);
            if (from == start) break;
            read[at] = std::move(read[from]);
            at = from;
        }
        read[at] = std::move(held);
    }
    return read;
}

Result<int64_t> AppRepository::Add(const AppEntry& entry) {
    const int64_t category = StoredCategory(entry.category_id);
    Status written = store_sql::Write(
        database_,
        "INSERT INTO apps(name, target, arguments, working_dir, hotkey_modifiers, hotkey_key, "
        "category_id, run_as_admin, pinned, sort_order) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "COALESCE((SELECT MAX(sort_order) + 1 FROM apps WHERE category_id = ?), 1));",
        {nullptr, kDuplicate}, entry.name, entry.target, entry.arguments, entry.working_dir,
        entry.hotkey.modifiers, entry.hotkey.key, category, entry.run_as_admin, entry.pinned, category);
    if (!written.Ok()) return Result<int64_t>::Error(written.ErrorText());
    return database_.LastInsertRowId();
}

Status AppRepository::Update(const AppEntry& entry) {
    return store_sql::Write(
        database_,
        "UPDATE apps SET name = ?, target = ?, arguments = ?, working_dir = ?, hotkey_modifiers = ?, "
        "hotkey_key = ?, category_id = ?, run_as_admin = ?, pinned = ? WHERE id = ?;",
        kWriteMessages, entry.name, entry.target, entry.arguments, entry.working_dir,
        entry.hotkey.modifiers, entry.hotkey.key, StoredCategory(entry.category_id), entry.run_as_admin,
        entry.pinned, entry.id);
}

Status AppRepository::Remove(int64_t id) {
    return store_sql::Write(database_, "DELETE FROM apps WHERE id = ?;", kWriteMessages, id);
}

Result<std::string> AppRepository::RecordLaunch(int64_t id) {
    // The stored time comes back from the same statement, so the caller's copy can't differ from it.
    return store_sql::QueryOne<std::string>(
        database_,
        "UPDATE apps SET use_count = use_count + 1, last_used_at = datetime('now', 'localtime') "
        "WHERE id = ? RETURNING last_used_at;",
        kMissing, [](const Statement& row) { return row.ColumnText(0); }, id);
}

Result<bool> AppRepository::TargetExists(const std::string& target, int64_t excludeId) const {
    std::string error;
    Statement query(database_.Handle(), "SELECT 1 FROM apps WHERE target = ? COLLATE NOCASE AND id != ? LIMIT 1;",
                    error);
    if (!query.Handle()) return Result<bool>::Error(error);
    store_sql::BindAll(query, 1, target, excludeId);
    const int step = query.Step(error);
    if (step == kStepFailed) return Result<bool>::Error(error);
    return step == kStepRow;
}

Status AppRepository::Move(int64_t appId, int64_t targetCategoryId, int64_t anchorAppId, bool after) {
    if (appId == anchorAppId) return {};

    Result<std::vector<AppEntry>> all = List();
    if (!all.Ok()) return Status::Error(all.ErrorText());
    const std::vector<AppEntry>& entries = all.Value();
    const auto moving = std::find_if(entries.begin(), entries.end(),
                                     [&](const AppEntry& e) { return e.id == appId; });
    if (moving == entries.end()) return Status::Error("应用不存在。");
    const int64_t sourceCategoryId = moving->category_id;

    {
        std::string error;
        Statement check(database_.Handle(), "SELECT 1 FROM categories WHERE id = ? LIMIT 1;", error);
        if (!check.Handle()) return Status::Error(error);
        check.BindInt64(1, targetCategoryId);
        if (check.Step(error) != kStepRow) return Status::Error("目标分类不存在。");
    }

    const bool sameCategory = sourceCategoryId == targetCategoryId;
    std::vector<AppEntry> source;
    std::vector<AppEntry> target;
    for (const AppEntry& entry : entries) {
        if (entry.category_id == sourceCategoryId && entry.id != appId)
            source.push_back(entry);
        else if (!sameCategory && entry.category_id == targetCategoryId)
            target.push_back(entry);
    }

    std::vector<AppEntry>& destination = sameCategory ? source : target;
    size_t index = destination.size();
    if (anchorAppId != 0) {
        const auto anchor = std::find_if(destination.begin(), destination.end(),
                                         [&](const AppEntry& e) { return e.id == anchorAppId; });
        if (anchor != destination.end()) index = static_cast<size_t>(anchor - destination.begin()) + (after ? 1 : 0);
    }
    destination.insert(destination.begin() + static_cast<std::ptrdiff_t>(index), *moving);

    return store_sql::InTransaction<void>(database_, [&]() -> Status {
        std::string error;
        Statement update(database_.Handle(), "UPDATE apps SET category_id = ?, sort_order = ? WHERE id = ?;",
                         error);
        if (!update.Handle()) return Status::Error(error);
        Status renumbered = Renumber(update, sourceCategoryId, source);
        if (renumbered.Ok() && !sameCategory) renumbered = Renumber(update, targetCategoryId, target);
        return renumbered;
    });
}
