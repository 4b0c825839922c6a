#include "fake_tooltip.h"

#include <utility>

namespace fake_platform {

TooltipFake& Tooltips() {
    static TooltipFake fake;
    return fake;
}

}  // namespace fake_platform

namespace platform {

bool AskTooltipText(uint64_t toolkitHandle, TooltipText text) {
    fake_platform::TooltipFake& fake = fake_platform::Tooltips();
    if (!fake.asks) return false;
    if (text) fake.texts[toolkitHandle] = std::move(text);
    else fake.texts.erase(toolkitHandle);
    return true;
}

void TooltipTextChanged(uint64_t toolkitHandle) { ++fake_platform::Tooltips().changes[toolkitHandle]; }

}  // namespace platform
