/*
 * Builds the common shell of a dialog in steps. The constructor makes the header and an empty
 * card, the Add calls stack controls in the card in call order, and Finish puts both into the
 * dialog's sizer and sizes the window, so it is called last. The frame deletes nothing and keeps
 * only plain pointers, so it can be a local variable of the dialog's constructor.
 */
#include "ui/automation/rule_dialog_frame.h"

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/wx_text.h"
#include "ui/kit/card_button.h"
#include "ui/kit/card_panel.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/focus_stops.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme.h"

RuleDialogFrame::RuleDialogFrame(wxDialog* dialog, const wxString& title, const wxString& subtitle) : dialog(dialog) {
    ApplyAppIcons(dialog);
    dialog->SetBackgroundColour(ThemeBackground);
    header = CreateDialogHeader(dialog, title, subtitle);
    card = new CardPanel(dialog, ThemeSurface, ThemeBorder, 6, true);
    cardSizer = new wxBoxSizer(wxVERTICAL);
    card->SetSizer(cardSizer);
}

// The control must be a child of the card, because the card's sizer places it. Its proportion of 1
// gives it the height that the rows, added with 0, leave over.
void RuleDialogFrame::AddMain(wxWindow* control) {
    control->SetBackgroundColour(ThemeSurface);
    control->SetForegroundColour(ThemeText);
    cardSizer->Add(control, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, card->FromDIP(14));
}

wxListCtrl* RuleDialogFrame::AddReportList(std::initializer_list<std::pair<const char*, int>> columns) {
    auto* list = new ReportList(card, wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_NONE);
    for (const auto& [title, width] : columns) list->AppendColumn(U(title), wxLIST_FORMAT_LEFT, card->FromDIP(width));
    AddMain(list);
    return list;
}

// Without bottom the row has no space below it, so a following row's top border makes the only
// gap.
wxBoxSizer* RuleDialogFrame::AddRow(bool bottom) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    cardSizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP | (bottom ? wxBOTTOM : 0), card->FromDIP(14));
    return row;
}

wxStaticText* RuleDialogFrame::AddStatus(wxBoxSizer* row, bool smaller) {
    // wxST_NO_AUTORESIZE keeps the label at the width the sizer gave it when its text changes;
    // otherwise each new text would resize it.
    auto* status = new wxStaticText(card, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    status->SetForegroundColour(ThemeTextMuted);
    if (smaller) status->SetFont(SmallerFont(dialog->GetFont()));
    row->Add(status, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, card->FromDIP(10));
    return status;
}

CardButton* RuleDialogFrame::AddButton(wxBoxSizer* row, const char* label, ButtonVariant variant, int gap, int id) {
    auto* button = new CardButton(card, id, U(label), variant, ButtonSize::Normal, ButtonGlyph::None);
    // A gap of 0 drops the right border, as for the last button, which then ends at the row's own
    // margin.
    row->Add(button, 0, wxALIGN_CENTER_VERTICAL | (gap ? wxRIGHT : 0), card->FromDIP(gap));
    return button;
}

void RuleDialogFrame::Finish(const wxSize& minimumDip, const wxSize& wantedDip) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(header, 0, wxEXPAND | wxALL, dialog->FromDIP(16));
    sizer->Add(card, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, dialog->FromDIP(16));
    dialog->SetSizer(sizer);
    SizeOnDisplay(dialog, minimumDip, wantedDip);
}
