// Fake asked-for tooltips: whether the system asks (as GTK does) or takes texts (as Windows
// does), the text each window would show now, and how often a change was announced.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/tooltip.h"

namespace fake_platform {

struct TooltipFake {
    bool asks = false;  // false: as on Windows, the toolkit's tooltip is set at every change
    std::map<uint64_t, platform::TooltipText> texts;
    std::map<uint64_t, int> changes;

    // What the window's tooltip would show if the system asked now; empty: none.
    std::string Shown(uint64_t window) const {
        const auto found = texts.find(window);
        return found != texts.end() ? found->second() : std::string();
    }
    void Reset() { *this = TooltipFake{}; }
};

TooltipFake& Tooltips();

}  // namespace fake_platform
