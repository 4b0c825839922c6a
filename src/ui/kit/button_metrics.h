// Sizes of the kit's text controls, computed from the measured text.
#pragma once

#include <wx/gdicmn.h>

#include "ui/kit/dip.h"

// How a CardButton looks: filled accent or outlined white, 36 or 30 DIP high, and the glyph it
// draws instead of its label.
enum class ButtonVariant { Primary = 0, Secondary = 1 };
enum class ButtonSize { Normal = 0, Small = 1 };
enum class ButtonGlyph { None = 0, Pin = 1, Refresh = 2 };

// CardButton: a glyph button without a label is a square.
wxSize CardButtonMinSize(const wxSize& text, ButtonSize size, ButtonGlyph glyph, bool labelEmpty, const DipFn& dip);

// PillLabel: 20 DIP wider than its text and 24 DIP high.
wxSize PillLabelMinSize(int textWidth, const DipFn& dip);
