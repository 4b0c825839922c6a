/*
 * Builds a modal form over a private copy of a rule and writes the controls back into that copy
 * once the input passes. The constructor fills the controls from rule_ and routes the OK button to
 * OnOk, which checks the two times first and only then stores the eight edited fields and ends the
 * modal loop. Cancelling leaves the copy as it was passed in, and the rule's other fields go
 * through unchanged either way.
 */
#include "ui/automation/advanced_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/wx_text.h"
#include "ui/automation/editor_controls.h"
#include "ui/automation/rule_editor_logic.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme.h"

AutomationAdvancedDialog::AutomationAdvancedDialog(wxWindow* parent, const AutomationRule& rule)
    : wxDialog(parent, wxID_ANY, U("高级执行选项"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      rule_(rule) {
    ApplyAppIcons(this);
    SetBackgroundColour(ThemeSurface);
    const auto dip = [this](int d) { return FromDIP(d); };
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* retry = new wxStaticBoxSizer(wxVERTICAL, this, U("失败重试与启动延迟"));
    wxWindow* retryBox = retry->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, dip(6), dip(10));
    grid->AddGrowableCol(1, 1);
    // Adds exactly two items, label then control, because the grid has two columns: a third item
    // would shift the rows after it. The parent is the static box, as wxWidgets expects for
    // controls laid out by a wxStaticBoxSizer.
    const auto addSpin = [&](const char* label, int value, int min, int max) {
        grid->Add(new wxStaticText(retryBox, wxID_ANY, U(label)), 0, wxALIGN_CENTER_VERTICAL);
        auto* spin = new wxSpinCtrl(retryBox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                    min, max, value);
        grid->Add(spin, 1, wxEXPAND);
        return spin;
    };
    retryCount_ = addSpin("失败重试次数", rule_.retry_count, 0, 10);
    // The interval is the one number here that can't be 0; no retries and no delay are both valid
    // choices.
    retryInterval_ = addSpin("重试间隔（秒）", rule_.retry_interval_seconds, 1, 3600);
    startupDelay_ = addSpin("程序启动延迟（秒）", rule_.startup_delay_seconds, 0, 3600);
    retry->Add(grid, 0, wxEXPAND | wxALL, dip(8));
    retry->Add(MutedText(retryBox, U("启动延迟只对“程序启动时”触发器生效；重试只作用于自动触发。")), 0,
               wxLEFT | wxRIGHT | wxBOTTOM, dip(8));
    top->Add(retry, 0, wxEXPAND | wxALL, dip(14));

    auto* conditions = new wxStaticBoxSizer(wxVERTICAL, this, U("执行条件"));
    wxWindow* condBox = conditions->GetStaticBox();
    weekdays_ = new wxCheckBox(condBox, wxID_ANY, U("仅在周一至周五执行"));
    weekdays_->SetValue(rule_.condition_weekdays);
    conditions->Add(weekdays_, 0, wxALL, dip(8));
    acPower_ = new wxCheckBox(condBox, wxID_ANY, U("仅在接通电源时执行"));
    acPower_->SetValue(rule_.condition_ac_power);
    conditions->Add(acPower_, 0, wxLEFT | wxRIGHT | wxBOTTOM, dip(8));
    network_ = new wxCheckBox(condBox, wxID_ANY, U("仅在已连接网络时执行"));
    network_->SetValue(rule_.condition_network);
    conditions->Add(network_, 0, wxLEFT | wxRIGHT | wxBOTTOM, dip(8));
    auto* window = new wxBoxSizer(wxHORIZONTAL);
    window->Add(MutedText(condBox, U("限定时间段")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(8));
    // The hint is the format, not a sample time: a grey "18:00" in an empty field reads as a value.
    const auto timeField = [&](const std::string& value) {
        auto* field = new wxTextCtrl(condBox, wxID_ANY, U(value));
        field->SetHint("HH:MM");
        field->SetMinSize(wxSize(dip(80), -1));
        return field;
    };
    // The stored text is shown as it is; the format is checked only in OnOk.
    startTime_ = timeField(rule_.condition_start_time);
    window->Add(startTime_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(6));
    window->Add(new wxStaticText(condBox, wxID_ANY, U("至")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(6));
    endTime_ = timeField(rule_.condition_end_time);
    window->Add(endTime_, 0, wxALIGN_CENTER_VERTICAL);
    conditions->Add(window, 0, wxLEFT | wxRIGHT | wxBOTTOM, dip(8));
    conditions->Add(MutedText(condBox, U("时间段使用 HH:MM，留空表示不限；结束时间早于开始时间时按跨午夜处理。")), 0,
                    wxLEFT | wxRIGHT | wxBOTTOM, dip(8));
    top->Add(conditions, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, dip(14));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, U("确定"));
    ok->SetDefault();  // Enter in a field confirms
    buttons->Add(ok, 0, wxRIGHT, dip(8));
    buttons->Add(new wxButton(this, wxID_CANCEL, U("取消")), 0);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, dip(14));

    SetSizer(top);
    SetMinSize(wxSize(dip(520), -1));
    Fit();
    // Where the window manager's frame is measured only once the dialog is up (X11), the fitted
    // size may have counted none and left the buttons cut off: fit again then.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        // Skipped first so that the dialog's own handling of the event still runs.
        event.Skip();
        if (event.IsShown())
            CallAfter([this] {
                // A client area that already holds the sizer's minimum height is left alone, so a
                // dialog measured correctly neither changes size nor jumps. Centring again is
                // needed only after a new fit.
                if (GetClientSize().y >= GetSizer()->GetMinSize().y) return;
                Fit();
                CentreOnOwner(this);
            });
    });
    CentreOnOwner(this);
    SetEscapeId(wxID_CANCEL);
    // The handler doesn't skip the event, so wxDialog's own handling of wxID_OK, which would close
    // the dialog, isn't reached: OnOk alone decides whether it ends.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

AutomationAdvancedDialog::~AutomationAdvancedDialog() = default;

void AutomationAdvancedDialog::OnOk() {
    // The texts read here are both the ones checked and the ones stored below, so nothing
    // unchecked can reach rule_.
    const wxString start = TrimmedValue(startTime_);
    const wxString end = TrimmedValue(endTime_);
    const wxString problem = TimeWindowError(start.utf8_string(), end.utf8_string());
    if (!problem.empty()) {
        // With start "08:00" and an empty end, just one is empty and it isn't start, so the end
        // field gets the focus. With "8x" and "18:00" both are filled, and start gets it for not
        // being a clock time.
        wxMessageBox(problem, U("时间段无效"), wxOK | wxICON_WARNING, this);
        // The field to correct: the empty one of the two (whatever the other holds), else the
        // first that is no time.
        const bool startWrong = start.empty() != end.empty() ? start.empty() : !IsValidClockTime(start.utf8_string());
        (startWrong ? startTime_ : endTime_)->SetFocus();
        // Leaving before the assignments keeps rule_ untouched and the dialog open with what the
        // user typed.
        return;
    }
    // The time check is the only one that can refuse, so from here the fields are stored together,
    // never just some of them.
    rule_.retry_count = retryCount_->GetValue();
    rule_.retry_interval_seconds = retryInterval_->GetValue();
    rule_.startup_delay_seconds = startupDelay_->GetValue();
    rule_.condition_weekdays = weekdays_->GetValue();
    rule_.condition_ac_power = acPower_->GetValue();
    rule_.condition_network = network_->GetValue();
    rule_.condition_start_time = start.utf8_string();
    rule_.condition_end_time = end.utf8_string();
    EndModal(wxID_OK);
}
