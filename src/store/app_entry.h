// One launcher entry, as stored in the "apps" table.
#pragma once

#include <cstdint>
#include <string>

#include "core/hotkey.h"
#include "store/category.h"

struct AppEntry {
    int64_t id = 0;
    std::string name;
    std::string target;
    std::string arguments;
    std::string working_dir;
    Hotkey hotkey;
    int32_t sort_order = 0;
    int64_t category_id = kDefaultCategoryId;
    std::string category_name;  // filled only by AppRepository::List
    std::string last_used_at;   // local "%Y-%m-%d %H:%M:%S"; empty when never launched
    int32_t use_count = 0;
    bool run_as_admin = false;
    bool pinned = false;
};
