// Speech synthesis and the system's alert sounds.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Starts speaking the text as plain text (never as markup) on a thread of its own and returns
// at once; nothing when the speech was started, else why not (UTF-8).
std::optional<std::string> StartSpeech(const std::string& text);

enum class AlertSound { Default, Information, Warning, Error };

// Queues the sound; false when the system refused.
bool PlayAlertSound(AlertSound sound);

}  // namespace platform
