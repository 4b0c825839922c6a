// Fake system messages: a scripted text per code; codes without one have no system text.
#pragma once

#include <cstdint>
#include <string>

namespace fake_platform {

void SetSystemMessage(uint32_t code, const std::string& text);
void ResetSystemMessages();

}  // namespace fake_platform
