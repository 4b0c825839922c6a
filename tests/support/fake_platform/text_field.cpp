#include "platform/text_field.h"

namespace platform {

// The pages read their fields through the toolkit then.
std::optional<std::string> MultiLineFieldText(uint64_t) { return std::nullopt; }

void ForgetFieldUndo(uint64_t) {}

}  // namespace platform
