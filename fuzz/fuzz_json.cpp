// libFuzzer target for the JSON reader: any input must parse or fail cleanly, and whatever parses
// must survive a write and a second read unchanged, compact and indented.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto value = ParseJson(text, error);
    if (!value) {
        if (error.empty()) std::abort();  // every failure names its reason
        return 0;
    }
    for (int width : {0, 2}) {
        const std::string written = value->Dump(width);
        std::string again_error;
        const auto again = ParseJson(written, again_error);
        if (!again || !(*again == *value)) std::abort();
        if (again->Dump(width) != written) std::abort();  // writing is deterministic
    }
    return 0;
}
