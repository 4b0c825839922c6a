/*
 * Reads and changes the categories table and keeps the order in which categories are shown. Single
 * statements go through store_sql::Write with the texts for a missing row and a duplicate name,
 * while changes of several rows run inside one transaction. Move takes its starting order from
 * List, rearranges it in memory and writes the new positions back.
 */
#include "store/category_repository.h"

#include <algorithm>

#include "store/database.h"
#include "store/sql_helpers.h"

namespace {

constexpr const char* kDuplicate = "分类名称已存在。";
constexpr const char* kMissing = "分类不存在。";

}  // namespace

Result<std::vector<Category>> CategoryRepository::List() const {
    // The id settles equal sort orders, so the order is the same on each call; Move relies on it.
    // The column numbers below follow this SELECT.
    return store_sql::Query<Category>(database_, "SELECT id, name, sort_order FROM categories ORDER BY sort_order, id;",
                                      [](const Statement& row) {
                                          return Category{row.ColumnInt64(0), row.ColumnText(1), row.ColumnInt(2)};
                                      });
}

Result<int64_t> CategoryRepository::Add(const std::string& name) {
    Status written = store_sql::Write(
        database_,
        "INSERT INTO categories(name, sort_order) VALUES(?, COALESCE((SELECT MAX(sort_order) + 1 FROM categories), 1));",
        {nullptr, kDuplicate}, name);
    if (!written.Ok()) return Result<int64_t>::Error(written.ErrorText());
    return database_.LastInsertRowId();
}

Status CategoryRepository::Rename(int64_t id, const std::string& name) {
    return store_sql::Write(database_, "UPDATE categories SET name = ? WHERE id = ?;", {kMissing, kDuplicate}, name, id);
}

Status CategoryRepository::Remove(int64_t id, int64_t fallbackId) {
    // Without this test the apps would be moved to the very category that is then deleted.
    if (id == fallbackId) return Status::Error("默认分类不能删除。");
    return store_sql::InTransaction<void>(database_, [&]() -> Status {
        // Apps move first, so that none refers to a deleted category. No texts are passed because
        // a category without apps is normal; the delete reports a missing one.
        Status moved =
            store_sql::Write(database_, "UPDATE apps SET category_id = ? WHERE category_id = ?;", {}, fallbackId, id);
        if (!moved.Ok()) return moved;
        return store_sql::Write(database_, "DELETE FROM categories WHERE id = ?;", {kMissing}, id);
    });
}

// Example: with ids 1, 2, 3, 4, moving 1 after 3 leaves 2, 3, 4 once it is taken out, then gives
// 2, 3, 1, 4, stored as positions 1 to 4.
Status CategoryRepository::Move(int64_t id, int64_t anchorId, bool after) {
    if (id == anchorId) return {};

    Result<std::vector<Category>> listed = List();
    if (!listed.Ok()) return Status::Error(listed.ErrorText());
    std::vector<Category> order = std::move(listed).Value();
    const auto moving = std::find_if(order.begin(), order.end(), [&](const Category& c) { return c.id == id; });
    if (moving == order.end()) return Status::Error(kMissing);
    const auto anchorIt = std::find_if(order.begin(), order.end(), [&](const Category& c) { return c.id == anchorId; });
    if (anchorIt == order.end()) return Status::Error("目标分类不存在。");

    // Copied before the erase, which destroys the element and invalidates iterators from there on;
    // the anchor is therefore looked up again.
    const Category category = *moving;
    order.erase(moving);
    const auto anchor = std::find_if(order.begin(), order.end(), [&](const Category& c) { return c.id == anchorId; });
    order.insert(after ? anchor + 1 : anchor, category);

    return store_sql::InTransaction<void>(database_, [&]() -> Status {
        std::string error;
        Statement update(database_.Handle(), "UPDATE categories SET sort_order = ? WHERE id = ?;", error);
        if (!update.Handle()) return Status::Error(error);
        int32_t position = 1;
        for (const Category& c : order) {
            store_sql::BindAll(update, 1, position++, c.id);
            if (update.Step(error) != kStepDone) return Status::Error(error);
            // A statement that has run must be reset before it can take the next category's
            // values.
            update.Reset();
        }
        return {};
    });
}
