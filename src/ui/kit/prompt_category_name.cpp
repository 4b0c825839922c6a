#include "ui/kit/prompt_category_name.h"

#include <wx/button.h>
#include <wx/textdlg.h>

#include "core/wx_text.h"

bool PromptCategoryName(wxWindow* parent, const wxString& caption, const wxString& initial, wxString& result) {
    wxTextEntryDialog dialog(parent, U("分类名称："), caption, initial, wxOK | wxCANCEL | wxCENTRE,
                             wxDefaultPosition);
    if (auto* ok = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK))) ok->SetLabel(U("确定"));
    if (auto* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL)))
        cancel->SetLabel(U("取消"));
    dialog.Fit();
    if (dialog.ShowModal() != wxID_OK) return false;

    const wxString text = dialog.GetValue();
    const wxString blanks = " \t\r\n";
    size_t first = 0;
    size_t end = text.length();
    while (first < end && blanks.Find(text[first]) != wxNOT_FOUND) ++first;
    while (end > first && blanks.Find(text[end - 1]) != wxNOT_FOUND) --end;
    result = text.Mid(first, end - first);
    return true;
}
