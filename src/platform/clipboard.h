// The system clipboard's text, through the toolkit's clipboard.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace platform {

enum class ClipboardWrite { Ok, OpenFailed, WriteFailed };

// Replaces what the clipboard held with the text (UTF-8). Text that is no UTF-8 or holds a NUL
// is a failed write that leaves the clipboard as it was.
ClipboardWrite WriteClipboardText(const std::string& text);
// What a read of the clipboard found: its text, that it holds none (empty, or only an image or
// files), or no answer (another program has it open).
enum class ClipboardState { Text, NoText, Unavailable };
struct ClipboardContent {
    ClipboardState state = ClipboardState::Unavailable;
    std::string text;  // UTF-8, for Text
};
ClipboardContent ReadClipboard();

// The clipboard's text; nothing when it holds none or cannot be opened.
inline std::optional<std::string> ReadClipboardText() {
    ClipboardContent content = ReadClipboard();
    if (content.state != ClipboardState::Text) return std::nullopt;
    return std::move(content.text);
}

}  // namespace platform
