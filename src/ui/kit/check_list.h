// The keyboard of the program's check lists.
#pragma once

class wxCheckListBox;

// Space ticks or unticks the row that has the focus and reports it as a click on its box does, on
// every platform: also while no row is selected, where the focus stands on the first row, which
// becomes the selected one.
void TickFocusedRowOnSpace(wxCheckListBox& list);
