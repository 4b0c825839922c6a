// A window's tooltip whose text the system asks for when it is about to show it, instead of being
// handed a new text at every change.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The tooltip's text as it reads now, UTF-8; empty: none shows.
using TooltipText = std::function<std::string()>;

// Gives the window one tooltip whose text comes from text: the system asks when it is about to
// show it and again at each motion while it could show (GTK: the widget's query-tooltip signal; a
// scrolled window's tooltip is its contents', not its scroll bars'). An empty function takes it
// off. toolkitHandle: wxWindow::GetHandle() as a number. Returns false on a system that cannot ask
// (Windows): the caller then sets the toolkit's tooltip at every change.
bool AskTooltipText(uint64_t toolkitHandle, TooltipText text);
// The text changed while the pointer stayed put: a tooltip that shows asks again, and hides when
// the text is empty.
void TooltipTextChanged(uint64_t toolkitHandle);

}  // namespace platform
