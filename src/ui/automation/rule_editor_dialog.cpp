/*
 * Edits a working copy of one rule and hands it back when the dialog ends with OK. The selected
 * trigger and action each decide which parameter form sits in their host panel; choosing another
 * type destroys the old form and builds a new one, and each change of a value refreshes the
 * summary line. Until saving, the name, group and parameters live only in the controls. Saving
 * checks the name, then the trigger, then the action, and only then copies the controls into the
 * rule. A test run uses the action's current values without saving them.
 */
#include "ui/automation/rule_editor_dialog.h"

#include <algorithm>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "automation/registry.h"
#include "core/wx_text.h"
#include "ui/automation/advanced_dialog.h"
#include "ui/automation/config_panel.h"
#include "ui/automation/editor_controls.h"
#include "ui/automation/rule_editor_logic.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme.h"

namespace {

// A type without fields has no form, so a null form counts as an empty map and callers needn't
// test for it.
ConfigMap ValuesOf(const AutomationConfigPanel* form) { return form ? form->GetValues() : ConfigMap(); }

// The host stays for the dialog's whole life while the forms inside it come and go; it gets its
// sizer here because FillHost relies on one being there.
wxPanel* MakeHost(wxWindow* parent) {
    auto* host = new HolderPanel(parent);
    host->SetBackgroundColour(ThemeSurface);
    host->SetSizer(new wxBoxSizer(wxVERTICAL));
    return host;
}

// Empties a form's host and puts the new form in it, or the note (when given) for a schema without fields.
AutomationConfigPanel* FillHost(wxPanel* host, const std::vector<ConfigField>& fields, const ConfigMap& config,
                                const char* emptyNote) {
    wxSizer* sizer = host->GetSizer();
    // True also destroys the windows in the sizer, so the caller's pointer to the old form is dead
    // from here on.
    sizer->Clear(true);
    AutomationConfigPanel* form = nullptr;
    if (!fields.empty()) {
        form = new AutomationConfigPanel(host, fields, config);
        sizer->Add(form, 1, wxEXPAND);
    } else if (emptyNote) {
        sizer->Add(MutedText(host, U(emptyNote)), 0, wxALL, host->FromDIP(8));
    }
    // Adding to a sizer moves nothing by itself; without this the new form would keep its initial
    // size and place.
    host->Layout();
    return form;
}

}  // namespace

// A null rule means a new one. The caller's rule is never written to: changes go to rule_, which
// the caller takes over only after wxID_OK.
AutomationRuleDialog::AutomationRuleDialog(wxWindow* parent, const AutomationRule* rule, RuleHotkeyCheck checkHotkey,
                                           ActionContext context)
    : wxDialog(parent, wxID_ANY, U(rule ? "编辑自动化规则" : "新建自动化规则"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      rule_(MakeWorkingRule(rule)),
      checkHotkey_(std::move(checkHotkey)),
      context_(std::move(context)) {
    ApplyAppIcons(this);
    BuildUi();
    // Comes after BuildUi so that the controls and their sizer exist when the window gets its
    // size.
    SizeOnDisplay(this, wxSize(740, 520), wxSize(820, 560));
}

AutomationRuleDialog::~AutomationRuleDialog() = default;

void AutomationRuleDialog::BuildUi() {
    const auto dip = [this](int d) { return FromDIP(d); };
    const AutomationRegistry& registry = AutomationRegistry::Instance();
    SetBackgroundColour(ThemeSurface);
    auto* top = new wxBoxSizer(wxVERTICAL);

    // The controls are created in reading order, because that order is also the one the Tab key
    // follows.
    auto* first = new wxBoxSizer(wxHORIZONTAL);
    first->Add(MutedText(this, U("规则名称")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(8));
    nameField_ = new wxTextCtrl(this, wxID_ANY, U(rule_.name));
    nameField_->SetHint(U("例如：上班时打开常用工具"));
    first->Add(nameField_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(12));
    first->Add(MutedText(this, U("分组")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(8));
    groupField_ = new wxTextCtrl(this, wxID_ANY, U(rule_.group_name));
    groupField_->SetHint(U("可选，例如：工作"));
    groupField_->SetMinSize(wxSize(dip(130), -1));
    first->Add(groupField_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(12));
    enabledBox_ = new wxCheckBox(this, wxID_ANY, U("启用"));
    enabledBox_->SetValue(rule_.enabled);
    first->Add(enabledBox_, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(first, 0, wxEXPAND | wxALL, dip(16));

    auto* second = new wxBoxSizer(wxHORIZONTAL);
    second->Add(MutedText(this, U("冷却时间（秒）")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(8));
    // The range is 0 to 86400 seconds, so at most 24 hours (24 * 60 * 60).
    cooldownSpin_ = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                                   86400, rule_.cooldown_seconds);
    // At least 90 DIP, and wide enough for both arrow buttons where they sit beside the text.
    cooldownSpin_->SetMinSize(wxSize(std::max(dip(90), cooldownSpin_->GetBestSize().x), -1));
    second->Add(cooldownSpin_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(12));
    auto* advanced = new wxButton(this, wxID_ANY, U("高级选项..."));
    second->Add(advanced, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, dip(12));
    second->Add(MutedText(this, U("0 表示不限制；只作用于自动触发，手动立即执行不受影响。")), 1,
                wxALIGN_CENTER_VERTICAL);
    top->Add(second, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, dip(16));

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* triggerBox = new wxStaticBoxSizer(wxVERTICAL, this, U("触发器"));
    // Controls inside the group box are children of the box itself, not of the dialog, as
    // wxWidgets wants it for a static box sizer.
    triggerChoice_ = new wxChoice(triggerBox->GetStaticBox(), wxID_ANY);
    // Entries are added in registry order and not sorted, since SelectedTrigger uses the row
    // number as an index into the registry.
    for (const TriggerDescriptor& trigger : registry.Triggers()) triggerChoice_->Append(U(trigger.name));
    triggerBox->Add(triggerChoice_, 0, wxEXPAND | wxALL, dip(8));
    triggerHost_ = MakeHost(triggerBox->GetStaticBox());
    triggerBox->Add(triggerHost_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, dip(8));
    columns->Add(triggerBox, 1, wxEXPAND | wxRIGHT, dip(8));

    auto* actionBox = new wxStaticBoxSizer(wxVERTICAL, this, U("动作"));
    actionChoice_ = new wxChoice(actionBox->GetStaticBox(), wxID_ANY);
    // The same rule holds here: row i must be the registry's action i for SelectedAction.
    for (const auto& action : registry.Actions()) actionChoice_->Append(U(action->DisplayName()));
    actionBox->Add(actionChoice_, 0, wxEXPAND | wxALL, dip(8));
    actionHost_ = MakeHost(actionBox->GetStaticBox());
    actionBox->Add(actionHost_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, dip(8));
    auto* test = new wxButton(actionBox->GetStaticBox(), wxID_ANY, U("测试动作"));
    actionBox->Add(test, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, dip(8));
    columns->Add(actionBox, 1, wxEXPAND);
    // The two columns take the height that is left; the other rows keep their natural height.
    top->Add(columns, 1, wxEXPAND | wxLEFT | wxRIGHT, dip(16));

    // Starts empty, as there are no forms to describe yet; UpdateSummary fills it below.
    summaryLabel_ = MutedText(this, wxString());
    top->Add(summaryLabel_, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, dip(16));
    top->Add(MutedText(this, U("一条规则只包含一个触发器和一个动作；保存后立即生效。")), 0, wxTOP | wxLEFT | wxRIGHT,
             dip(16));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* save = new wxButton(this, wxID_OK, U("保存"));
    save->SetDefault();  // Enter in a single-line field saves; a multi-line one keeps its Enter
    buttons->Add(save, 0, wxRIGHT, dip(8));
    buttons->Add(new wxButton(this, wxID_CANCEL, U("取消")), 0);
    top->Add(buttons, 0, wxEXPAND | wxALL, dip(16));
    SetSizer(top);

    // A type the registry doesn't know becomes its first entry's.
    int triggerIndex = 0;
    for (size_t i = 0; i < registry.Triggers().size(); ++i)
        if (registry.Triggers()[i].id == rule_.trigger_type) triggerIndex = static_cast<int>(i);
    int actionIndex = 0;
    for (size_t i = 0; i < registry.Actions().size(); ++i)
        if (registry.Actions()[i]->Id() == rule_.action_type) actionIndex = static_cast<int>(i);
    // Selecting in code sends no choice event, so the forms have to be built by hand below. An
    // empty registry leaves the choice unselected, which the Selected methods report as null.
    if (!registry.Triggers().empty()) triggerChoice_->SetSelection(triggerIndex);
    if (!registry.Actions().empty()) actionChoice_->SetSelection(actionIndex);
    if (const TriggerDescriptor* trigger = SelectedTrigger()) rule_.trigger_type = trigger->id;
    if (const IActionPlugin* action = SelectedAction()) rule_.action_type = action->Id();

    // Only this first build gets the stored parameters; a later change of type starts with an
    // empty map.
    RebuildTriggerPanel(rule_.trigger_config);
    RebuildActionPanel(rule_.action_config);
    UpdateSummary();
    nameField_->SetFocus();

    triggerChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnTriggerChanged(); });
    actionChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnActionChanged(); });
    advanced->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdvanced(); });
    test->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTestAction(); });
    // This handler runs in place of the dialog's own for wxID_OK, which would close it; so the
    // dialog stays open until OnSave has accepted the input.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSave(); }, wxID_OK);
    SetEscapeId(wxID_CANCEL);
}

// Replaces the trigger's form by one for the selected type, filled from config. The type goes into
// rule_ at once, since the summary reads it there, while rule_.trigger_config keeps its old
// content until saving.
void AutomationRuleDialog::RebuildTriggerPanel(const ConfigMap& config) {
    // Cleared before FillHost destroys the form, so nothing can reach the dead window through this
    // pointer in between.
    triggerForm_ = nullptr;
    const TriggerDescriptor* trigger = SelectedTrigger();
    if (trigger) rule_.trigger_type = trigger->id;
    triggerForm_ = FillHost(triggerHost_, trigger ? trigger->fields : std::vector<ConfigField>(), config,
                            trigger ? "此触发器无需额外参数。" : nullptr);
    // Set only after the form has been filled, so filling it doesn't trigger the summary. The
    // handler may use this, because the form is a child window and doesn't outlive the dialog.
    if (triggerForm_) triggerForm_->SetOnChange([this] { UpdateSummary(); });
    Layout();
}

// Works like RebuildTriggerPanel, with the fields asked from the action plugin instead of read
// from a descriptor.
void AutomationRuleDialog::RebuildActionPanel(const ConfigMap& config) {
    actionForm_ = nullptr;
    const IActionPlugin* action = SelectedAction();
    if (action) rule_.action_type = action->Id();
    actionForm_ = FillHost(actionHost_, action ? action->Fields() : std::vector<ConfigField>(), config,
                           action ? "此动作无需额外参数。" : nullptr);
    if (actionForm_) actionForm_->SetOnChange([this] { UpdateSummary(); });
    Layout();
}

// Null when nothing is selected, where GetSelection gives -1, or when the row has no registry
// entry. The pointer belongs to the registry.
const TriggerDescriptor* AutomationRuleDialog::SelectedTrigger() const {
    const auto& triggers = AutomationRegistry::Instance().Triggers();
    const int at = triggerChoice_->GetSelection();
    return at >= 0 && static_cast<size_t>(at) < triggers.size() ? &triggers[static_cast<size_t>(at)] : nullptr;
}

const IActionPlugin* AutomationRuleDialog::SelectedAction() const {
    const auto& actions = AutomationRegistry::Instance().Actions();
    const int at = actionChoice_->GetSelection();
    return at >= 0 && static_cast<size_t>(at) < actions.size() ? actions[static_cast<size_t>(at)].get() : nullptr;
}

// Takes the types from rule_ but the parameters from the forms, so the line shows what is typed
// now, not what was last stored.
void AutomationRuleDialog::UpdateSummary() {
    summaryLabel_->SetLabelText(
        RuleSummaryText(rule_.trigger_type, ValuesOf(triggerForm_), rule_.action_type, ValuesOf(actionForm_)));
}

// Goes from general to special and stops at the first failure: the form's own field checks, the
// trigger's validator if it has one, then the hotkey rules. The message is set for each refusal,
// and failed where the control is known.
bool AutomationRuleDialog::ValidateTrigger(wxString& message, wxWindow** failed) const {
    const TriggerDescriptor* trigger = SelectedTrigger();
    if (!trigger) {
        message = U("请选择触发器。");
        return false;
    }
    if (triggerForm_ && !triggerForm_->Validate(message, failed)) return false;
    // Read only once the form has accepted its fields, so the validator sees values that already
    // passed their own checks.
    const ConfigMap values = ValuesOf(triggerForm_);
    if (trigger->validator) {
        const Status checked = trigger->validator(values);
        if (!checked) {
            message = U(checked.ErrorText());
            return false;
        }
    }
    if (trigger->id == "hotkey") {
        // Set ahead of the tests, so each hotkey refusal below puts the focus on that field.
        if (failed && triggerForm_) *failed = triggerForm_->ControlFor("hotkey");
        const std::optional<Hotkey> hotkey = ParseHotkeyConfig(GetConfigString(values, "hotkey", ""));
        if (!hotkey) {
            message = U("请设置有效的快捷键。");
            return false;
        }
        // An empty message means the hotkey is acceptable, and only then is it worth asking
        // whether it is free.
        message = ValidateHotkey(*hotkey);
        // Only a rule saved enabled holds its hotkey; a disabled one is checked when it is enabled.
        if (message.empty() && checkHotkey_ && enabledBox_->GetValue()) message = checkHotkey_(*hotkey, rule_.id);
        if (!message.empty()) return false;
    }
    return true;
}

// Checks the form first, then lets the plugin judge the values together. OnSave and OnTestAction
// both use it, so a test refuses the same input that saving does.
bool AutomationRuleDialog::ValidateAction(wxString& message, wxWindow** failed) const {
    const IActionPlugin* action = SelectedAction();
    if (!action) {
        message = U("请选择动作。");
        return false;
    }
    if (actionForm_ && !actionForm_->Validate(message, failed)) return false;
    const Status checked = action->Validate(ValuesOf(actionForm_));
    if (!checked) {
        message = U(checked.ErrorText());
        return false;
    }
    return true;
}

void AutomationRuleDialog::OnTriggerChanged() {
    if (!SelectedTrigger()) return;
    // Parameters belong to the former type's schema and aren't carried over. Going from one
    // trigger to another and back also starts empty, even for the rule's stored type.
    RebuildTriggerPanel(ConfigMap());
    UpdateSummary();
}

void AutomationRuleDialog::OnActionChanged() {
    if (!SelectedAction()) return;
    RebuildActionPanel(ConfigMap());
    // Rebuilding a form doesn't refresh the summary, so it is done here, after the new form is in
    // place.
    UpdateSummary();
}

void AutomationRuleDialog::OnAdvanced() {
    AutomationAdvancedDialog dialog(this, rule_);
    // Replaces the whole working rule, not just the advanced settings. Input still waiting in the
    // controls isn't lost by that, as OnSave writes it over the result. Cancel leaves rule_ as it
    // was.
    if (dialog.ShowModal() == wxID_OK) rule_ = dialog.GetRule();
}

void AutomationRuleDialog::OnTestAction() {
    wxString message;
    wxWindow* failed = nullptr;
    // Only the action is checked: a test needs neither a name nor a valid trigger.
    if (!ValidateAction(message, &failed)) {
        wxMessageBox(message, U("无法测试动作"), wxOK | wxICON_WARNING, this);
        if (failed) failed->SetFocus();
        return;
    }
    const IActionPlugin* action = SelectedAction();
    if (!action) return;
    const ConfigMap values = ValuesOf(actionForm_);
    // The second operand is evaluated only for a dangerous action, so a harmless one runs without
    // a question. Any answer but yes stops here.
    if (action->IsDangerous() &&
        wxMessageBox(U("此动作可能产生不可逆影响（例如关机、休眠、清空回收站或执行命令）。\n\n确定要立即测试吗？"),
                     U("测试危险动作"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this) != wxYES)
        return;
    // The answer may come later (the action waits on another program); a dialog closed by then
    // shows nothing.
    const wxWeakRef<AutomationRuleDialog> dialog(this);
    // The callback holds a weak reference, not this: it turns null when the dialog is destroyed,
    // which the first line tests before a box is opened on it.
    StartActionQuietly(*action, values, context_, [dialog](const Status& ran) {
        if (!dialog) return;
        if (ran) wxMessageBox(U("动作执行成功。"), U("测试动作"), wxOK | wxICON_INFORMATION, dialog.get());
        else wxMessageBox(U("动作执行失败：\n") + U(ran.ErrorText()), U("错误"), wxOK | wxICON_ERROR, dialog.get());
    });
}

void AutomationRuleDialog::OnSave() {
    // Trimmed first, so a name of spaces alone is refused and "  Backup " is stored as "Backup".
    const wxString name = TrimmedValue(nameField_);
    if (name.empty()) {
        wxMessageBox(U("请输入规则名称。"), U("自动化"), wxOK | wxICON_WARNING, this);
        nameField_->SetFocus();
        return;
    }
    wxString message;
    wxWindow* failed = nullptr;  // the field the message is about, where the form knows it
    // Captures by reference, so it shows the message and focuses the control that the check before
    // it has set. The box comes first, as the focus would otherwise move away again when it opens.
    const auto refuse = [&](const char* caption) {
        wxMessageBox(message, U(caption), wxOK | wxICON_WARNING, this);
        if (failed) failed->SetFocus();
    };
    // The trigger is checked before the action, so input wrong in both shows one box at a time.
    if (!ValidateTrigger(message, &failed)) return refuse("触发器配置无效");
    if (!ValidateAction(message, &failed)) return refuse("动作配置无效");
    // Written only after both checks have passed, so a refused save leaves these fields of the
    // working rule as they were.
    rule_.name = name.utf8_string();
    rule_.group_name = TrimmedValue(groupField_).utf8_string();
    rule_.enabled = enabledBox_->GetValue();
    rule_.cooldown_seconds = cooldownSpin_->GetValue();
    if (const TriggerDescriptor* trigger = SelectedTrigger()) rule_.trigger_type = trigger->id;
    if (const IActionPlugin* action = SelectedAction()) rule_.action_type = action->Id();
    // Each map is replaced as a whole, so keys of a former type or of fields now left empty don't
    // linger in the rule.
    rule_.trigger_config = ValuesOf(triggerForm_);
    rule_.action_config = ValuesOf(actionForm_);
    // Only ends the dialog; storing the rule is up to the caller.
    EndModal(wxID_OK);
}
