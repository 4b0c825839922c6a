#include "platform/tooltip.h"

namespace platform {

// The toolkit's tooltip control takes a text per window; its texts are set as they change.
bool AskTooltipText(uint64_t, TooltipText) { return false; }

void TooltipTextChanged(uint64_t) {}

}  // namespace platform
