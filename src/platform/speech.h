// Speech synthesis and the system's alert sounds.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Starts speaking the text as plain text (never as markup) on a thread of its own and returns
// at once: 0 when the speech was started, else an error code for SystemMessage. A text with a
// NUL inside is refused (the speech would end there).
uint32_t StartSpeech(const std::string& text);

enum class AlertSound { Default, Information, Warning, Error };

// Queues the sound; false when the system refused.
bool PlayAlertSound(AlertSound sound);

}  // namespace platform
