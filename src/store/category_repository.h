// The launcher's categories. Names are unique apart from the case of ASCII letters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/result.h"
#include "store/category.h"

class Database;

class CategoryRepository {
public:
    explicit CategoryRepository(Database& database) : database_(database) {}

    Result<std::vector<Category>> List() const;
    // Appends a category after all others; returns its id.
    Result<int64_t> Add(const std::string& name);
    Status Rename(int64_t id, const std::string& name);
    // Moves the category's apps to fallbackId (keeping their sort orders) and deletes it.
    Status Remove(int64_t id, int64_t fallbackId);
    // Puts the category before (or after) anchorId and renumbers all categories from 1.
    Status Move(int64_t id, int64_t anchorId, bool after);

private:
    Database& database_;
};
