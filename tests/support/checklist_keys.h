// The keyboard in a check list, with real key presses: Space ticks and unticks the row that has
// the focus, also when the list got the focus with no row selected, and the list reports each
// change as a click on the box does.
#pragma once

#include <functional>

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/dialog.h>
#include <wx/uiaction.h>

#include "gui_test.h"

namespace guitest {

namespace checklist_detail {

inline void PressKeys(wxCheckListBox& list, const std::function<wxString()>& summary) {
    ASSERT_GE(list.GetCount(), 2u);
    list.SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == &list; }));
    const wxString untouched = summary();
    const auto press = [](int key) { return [key] { wxUIActionSimulator().Char(key); }; };

    EXPECT_TRUE(RepeatInputUntil(press(WXK_SPACE), [&] { return list.IsChecked(0); }))
        << "Space ticked nothing in a list without a selected row";
    EXPECT_FALSE(list.IsChecked(1));
    EXPECT_NE(summary(), untouched) << "the tick was not reported";
    ASSERT_TRUE(RepeatInputUntil(press(WXK_DOWN), [&] { return list.GetSelection() == 1; }));
    EXPECT_TRUE(RepeatInputUntil(press(WXK_SPACE), [&] { return list.IsChecked(1); }));
    EXPECT_TRUE(list.IsChecked(0));
    EXPECT_TRUE(RepeatInputUntil(press(WXK_SPACE), [&] { return !list.IsChecked(1); })) << "Space does not untick";
    ASSERT_TRUE(RepeatInputUntil(press(WXK_UP), [&] { return list.GetSelection() == 0; }));
    EXPECT_TRUE(RepeatInputUntil(press(WXK_SPACE), [&] { return !list.IsChecked(0); }));
    EXPECT_EQ(summary(), untouched);
}

}  // namespace checklist_detail

// Shows dialog modally and presses the keys in list, which has at least two rows and none ticked
// or selected. summary: what the dialog shows of the ticks (its count line).
inline void ExpectSpaceTicksTheFocusedRow(wxDialog& dialog, wxCheckListBox& list,
                                          const std::function<wxString()>& summary) {
    ModalGuard guard(dialog, 100000);
    dialog.CallAfter([&] {
        checklist_detail::PressKeys(list, summary);
        dialog.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
}

}  // namespace guitest
