// The system clipboard's text, through the toolkit's clipboard.
#pragma once

#include <optional>
#include <string>

namespace platform {

enum class ClipboardWrite { Ok, OpenFailed, WriteFailed };

// Replaces what the clipboard held with the text (UTF-8). Text that is no UTF-8 or holds a NUL
// is a failed write that leaves the clipboard as it was.
ClipboardWrite WriteClipboardText(const std::string& text);
// The clipboard's text; nothing when it holds none or cannot be opened.
std::optional<std::string> ReadClipboardText();

}  // namespace platform
