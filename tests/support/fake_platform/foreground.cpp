/*
 * Appends each window handle to one shared list, which keeps its entries until the caller clears
 * it through the returned reference.
 */
#include "fake_foreground.h"

#include "platform/foreground.h"

namespace fake_platform {

std::vector<uint64_t>& ForegroundRequests() {
    static std::vector<uint64_t> requests;
    return requests;
}

}  // namespace fake_platform

namespace platform {

void BringOwnWindowToForeground(uint64_t window) {
    fake_platform::ForegroundRequests().push_back(window);
}

}  // namespace platform
