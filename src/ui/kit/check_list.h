// The program's check lists: their keyboard, and how a selected row shows its box.
#pragma once

class wxCheckListBox;

// Space ticks or unticks the selected row, or with no row selected the first one, which becomes
// the selected one, and reports it as a click on its box does, alike on every platform.
void TickFocusedRowOnSpace(wxCheckListBox& list);
// The box of the selected row stays as plain to see as the others, also while unticked.
void ShowBoxesOnSelection(wxCheckListBox& list);
