/*
 * Gives check lists the same Space key handling everywhere and passes the list's native handle to
 * the platform code that draws the boxes.
 */
#include "ui/kit/check_list.h"

#include <wx/checklst.h>

#include "platform/native_style.h"

void TickFocusedRowOnSpace(wxCheckListBox& list) {
    list.Bind(wxEVT_KEY_DOWN, [&list](wxKeyEvent& event) {
        // Space with a modifier, or in an empty list, keeps its usual meaning.
        if (event.GetKeyCode() != WXK_SPACE || event.HasAnyModifiers() || list.IsEmpty()) {
            event.Skip();
            return;
        }
        int row = list.GetSelection();
        if (row == wxNOT_FOUND) {
            row = 0;
            list.SetSelection(row);
        }
        list.Check(static_cast<unsigned>(row), !list.IsChecked(static_cast<unsigned>(row)));
        // Check() sends no event of its own, so handlers are told here.
        wxCommandEvent toggled(wxEVT_CHECKLISTBOX, list.GetId());
        toggled.SetInt(row);
        toggled.SetEventObject(&list);
        list.ProcessWindowEvent(toggled);
    });
}

void ShowBoxesOnSelection(wxCheckListBox& list) {
    platform::ShowCheckBoxesOnSelection(reinterpret_cast<uint64_t>(list.GetHandle()));
}
