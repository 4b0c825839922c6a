// One category of the launcher, as stored in the "categories" table. Category 1 always exists.
#pragma once

#include <cstdint>
#include <string>

struct Category {
    int64_t id = 0;
    std::string name;
    int32_t sort_order = 0;
};
