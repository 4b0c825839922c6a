#include "ui/kit/dialog_focus.h"

#include <cstdint>
#include <memory>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "platform/foreground.h"

namespace {

bool IsInside(const wxWindow* window, const wxWindow* top) {
    return window != nullptr && wxGetTopLevelParent(const_cast<wxWindow*>(window)) == top;
}

}  // namespace

DialogFocusReturn::DialogFocusReturn(wxTopLevelWindow& home, std::function<void()> focusHome)
    : home(home), focusHome(std::move(focusHome)) {
    home.Bind(wxEVT_CHILD_FOCUS, &DialogFocusReturn::OnHomeChildFocus, this);
    Register();
}

DialogFocusReturn::~DialogFocusReturn() {
    home.Unbind(wxEVT_CHILD_FOCUS, &DialogFocusReturn::OnHomeChildFocus, this);
    Unregister();
}

void DialogFocusReturn::OnHomeChildFocus(wxChildFocusEvent& event) {
    if (IsInside(event.GetWindow(), &home)) homeFocus = event.GetWindow();
    event.Skip();
}

int DialogFocusReturn::Enter(wxDialog* dialog) {
    ++entered;
    // A dialog's constructor may have put the focus on one of its own fields already.
    wxWindow* focus = wxWindow::FindFocus();
    if (focus != nullptr && IsInside(focus, dialog)) focus = nullptr;
    wxWindow* from = focus != nullptr ? wxGetTopLevelParent(focus) : nullptr;
    if (from == nullptr && dialog->GetParent() != nullptr) from = wxGetTopLevelParent(dialog->GetParent());
    if (from == nullptr || !from->IsShown()) from = home.IsShown() ? &home : nullptr;
    if (from == &home && (focus == nullptr || !IsInside(focus, &home))) focus = homeFocus.get();

    Opened record;
    record.dialog = dialog;
    record.from = dynamic_cast<wxTopLevelWindow*>(from);
    record.focus = focus;
    opened.push_back(record);
    return wxID_NONE;
}

void DialogFocusReturn::Exit(wxDialog* dialog) {
    // A dialog answered by a later hook without being shown never exits: drop what it left.
    Opened record;
    while (!opened.empty()) {
        const Opened last = opened.back();
        opened.pop_back();
        if (last.dialog == dialog) {
            record = last;
            break;
        }
    }
    if (record.dialog == nullptr || !record.from) return;
    GiveBack(record, true);
    // What runs after the dialog (a reload that rebuilds the focused page) may take the focus away
    // again; once it has, the focus goes back unless something else took it or another dialog came.
    const unsigned long at = entered;
    wxTheApp->CallAfter([this, alive = std::weak_ptr<bool>(alive), record, at] {
        if (!alive.expired() && entered == at) GiveBack(record, false);
    });
}

void DialogFocusReturn::GiveBack(const Opened& record, bool activate) const {
    wxTopLevelWindow* from = record.from.get();
    if (from == nullptr || from->IsBeingDeleted() || !from->IsShown() || from->IsIconized()) return;
    if (activate || !from->IsActive())
        platform::BringOwnWindowToForeground(reinterpret_cast<uint64_t>(from->GetHandle()));
    if (!activate && IsInside(wxWindow::FindFocus(), from)) return;  // the code after the dialog chose it
    wxWindow* back = record.focus.get();
    if (back != nullptr && IsInside(back, from) && back->IsShownOnScreen() && back->IsEnabled()) {
        back->SetFocus();
    } else if (from == &home && focusHome) {
        focusHome();
    }
}
