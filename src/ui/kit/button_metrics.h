// Sizes of the kit's text controls, computed from the measured text.
#pragma once

#include <wx/gdicmn.h>

#include "ui/kit/dip.h"

// CardButton: size 0 normal (36 DIP high), 1 small (30 DIP); a glyph button without a label is a
// square.
wxSize CardButtonMinSize(const wxSize& text, int size, int glyph, bool labelEmpty, const DipFn& dip);

// PillLabel: 20 DIP wider than its text and 24 DIP high.
wxSize PillLabelMinSize(int textWidth, const DipFn& dip);
