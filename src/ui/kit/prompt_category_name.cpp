#include "ui/kit/prompt_category_name.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "core/wx_text.h"
#include "ui/kit/dialog_chrome.h"

namespace {

wxString Trimmed(const wxString& text) {
    const wxString blanks = " \t\r\n";
    size_t first = 0;
    size_t end = text.length();
    while (first < end && blanks.Find(text[first]) != wxNOT_FOUND) ++first;
    while (end > first && blanks.Find(text[end - 1]) != wxNOT_FOUND) --end;
    return text.Mid(first, end - first);
}

wxTextCtrl* FieldOf(wxTextEntryDialog& dialog) {
    for (wxWindow* child : dialog.GetChildren())
        if (auto* field = dynamic_cast<wxTextCtrl*>(child)) return field;
    return nullptr;
}

// Offers the prompt's text to take; a refusal is shown over the prompt and leaves the text
// selected in its field. True when taken.
bool Offer(wxTextEntryDialog& dialog, const CategoryNameTake& take) {
    // The field itself: the dialog's value follows it only once the dialog has ended.
    wxTextCtrl* field = FieldOf(dialog);
    const std::optional<CategoryNameRefusal> refusal = take(Trimmed(field ? field->GetValue() : dialog.GetValue()));
    if (!refusal) return true;
    wxMessageBox(refusal->message, refusal->caption, wxOK | refusal->icon, &dialog);
    if (field) {
        field->SetFocus();
        field->SelectAll();
    }
    return false;
}

}  // namespace

bool PromptCategoryName(wxWindow* parent, const wxString& caption, const wxString& initial,
                        const CategoryNameTake& take) {
    wxString text = initial;
    for (;;) {
        wxTextEntryDialog dialog(parent, U("分类名称："), caption, text, wxOK | wxCANCEL | wxCENTRE, wxDefaultPosition);
        if (auto* ok = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK))) ok->SetLabel(U("确定"));
        if (auto* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL))) cancel->SetLabel(U("取消"));
        // By client size: an outer size set before the window manager framed the prompt would
        // lose the title bar's height at the bottom.
        dialog.SetClientSize(dialog.GetSizer()->CalcMin());
        CentreOnOwner(&dialog);
        bool taken = false;
        dialog.Bind(
            wxEVT_BUTTON,
            [&](wxCommandEvent& event) {
                taken = Offer(dialog, take);
                if (taken) event.Skip();  // the prompt's own handler ends it
            },
            wxID_OK);
        if (dialog.ShowModal() != wxID_OK) return false;
        if (taken) return true;
        // Answered without its button (a modal hook's answer): offered here, and asked again
        // with the same text when refused.
        if (Offer(dialog, take)) return true;
        text = FieldOf(dialog) ? FieldOf(dialog)->GetValue() : dialog.GetValue();
    }
}
