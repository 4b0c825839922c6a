// Reads a multi-line text field's text from the native control: the toolkit's own reading
// converts a note of a megabyte into its string and back, which a save doesn't need. Empties a
// text field's own undo, which the toolkit can't.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The text of a multi-line text field without a hint, as UTF-8 with its line ends as "\n": the
// same bytes as the toolkit's GetValue() turned into UTF-8. toolkitHandle: wxWindow::GetHandle()
// as a number. Nothing when the handle is no such field or the field holds text that is not whole
// Unicode (a lone surrogate on Windows): the caller then reads it through the toolkit.
std::optional<std::string> MultiLineFieldText(uint64_t toolkitHandle);

// Empties the undo of a text field (single- or multi-line), so that an undo can't go back past
// this point, such as to before its text was loaded or saved. Nothing where the native field
// keeps no undo (GTK 3's) or the handle is no text field.
void ForgetFieldUndo(uint64_t toolkitHandle);

}  // namespace platform
