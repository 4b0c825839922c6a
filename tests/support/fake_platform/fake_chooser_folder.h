// The fake choosers' start folder: what the kit asked with, and the answer the test sets (empty,
// the system's choice, until told otherwise).
#pragma once

#include <string>
#include <vector>

namespace fake_platform {

struct ChooserFolder {
    std::string answer;
    std::vector<std::string> lastUsedAsked;  // in call order
};

ChooserFolder& StartFolder();

}  // namespace fake_platform
