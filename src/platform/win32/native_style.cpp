#include "platform/native_style.h"

namespace platform {

void ClearNativeEntryFrame(uint64_t) {}

}  // namespace platform
