// One category of the launcher, as stored in the "categories" table.
#pragma once

#include <cstdint>
#include <string>

// The category that always exists (the schema creates it, it can't be deleted): new apps go there
// by default, and apps of a deleted category move there. Its name is the one an app of a missing
// category shows.
inline constexpr int64_t kDefaultCategoryId = 1;
inline constexpr char kDefaultCategoryName[] = "未分类";

struct Category {
    int64_t id = 0;
    std::string name;
    int32_t sort_order = 0;
};
