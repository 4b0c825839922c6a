#include "platform/native_style.h"

namespace platform {

// The look of native controls plays no part in the tests.
void ClearNativeEntryFrame(uint64_t) {}
void ShowCheckBoxesOnSelection(uint64_t) {}
void ClipSiblingsAbove(uint64_t) {}

}  // namespace platform
