// Fake foreground requests: the handles asked for, in order.
#pragma once

#include <cstdint>
#include <vector>

namespace fake_platform {

std::vector<uint64_t>& ForegroundRequests();

}  // namespace fake_platform
