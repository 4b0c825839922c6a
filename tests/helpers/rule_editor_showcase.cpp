// Opens the rule editor in one of its states, for looking at it (and taking screenshots) on each
// build. Not shipped.
//
//   rule_editor_showcase program|window|command|system|advanced|advanced-half [--quit-after=MS]
//
// program: a timed rule that runs a program; window: a hotkey rule hiding another program's
// window, the first listed window chosen in the picker; command: a hotkey rule whose command is
// still empty (its example shows) in the system's shell; system: an idle rule with the power
// action; advanced: the advanced options of a rule with retries and a time window; advanced-half:
// the same with only the window's start typed (an invalid "25:00") and its end empty.
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "core/wx_text.h"
#include "helper_main.h"
#include "ui/automation/advanced_dialog.h"
#include "ui/automation/config_panel.h"
#include "ui/automation/rule_editor_dialog.h"

struct RuleEditorProbe {
    // Chooses the picker's first window, as a user would.
    static void PickFirstWindow(AutomationRuleDialog& d) {
        if (!d.actionForm_) return;
        for (wxWindow* child : d.actionForm_->GetChildren())
            if (auto* choice = dynamic_cast<wxChoice*>(child); choice && choice->GetCount() > 1)
                choice->SetSelection(1);
    }
};

namespace {

AutomationRule ShowcaseRule(const wxString& kind) {
    AutomationRule rule;
    rule.id = 7;
    if (kind == "program") {
        rule.name = "上班时打开常用工具";
        rule.group_name = "工作";
        rule.trigger_type = "schedule";
        rule.trigger_config = {{"mode", "daily"}, {"time", "08:30"}};
        rule.action_type = "run_program";
        rule.action_config = {{"path", "C:\\Program Files\\Notepad++\\notepad++.exe"}, {"arguments", "--multiInst"}};
        rule.cooldown_seconds = 60;
    } else if (kind == "command") {
        rule.name = "刷新 DNS";
        rule.trigger_type = "hotkey";
        rule.trigger_config = {{"hotkey", "3,68"}};
        rule.action_type = "run_command";
    } else if (kind == "window") {
        rule.name = "隐藏聊天窗口";
        rule.trigger_type = "hotkey";
        rule.trigger_config = {{"hotkey", "3,72"}};
        rule.action_type = "hide_window_to_tray";
    } else {
        rule.name = "空闲一小时后关机";
        rule.group_name = "夜间";
        rule.trigger_type = "idle";
        rule.trigger_config = {{"idle_minutes", "60"}, {"event", "idle"}};
        rule.action_type = "power";
        rule.action_config = {{"mode", "shutdown"}};
        rule.retry_count = 2;
        rule.retry_interval_seconds = 30;
        rule.condition_weekdays = true;
        rule.condition_start_time = "22:00";
        rule.condition_end_time = "06:00";
        if (kind == "advanced-half") {
            rule.condition_start_time = "25:00";
            rule.condition_end_time = "";
        }
    }
    return rule;
}

class ShowcaseApp : public wxApp {
public:
    bool OnInit() override {
        ShowcaseArgs args;
        if (!ReadShowcaseArgs(argv.GetArguments(), args)) return false;
        frame = new wxFrame(nullptr, wxID_ANY, "Zendrik", wxDefaultPosition, wxSize(900, 640));
        frame->Show();
        if (args.quitAfter > 0) {
            quit.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* dlg = dynamic_cast<wxDialog*>(w); dlg && dlg->IsModal()) dlg->EndModal(wxID_CANCEL);
            });
            quit.Start(static_cast<int>(args.quitAfter));
        }
        const wxString kind = args.kind;
        CallAfter([this, kind] {
            const AutomationRule rule = ShowcaseRule(kind);
            if (kind.StartsWith("advanced")) {
                AutomationAdvancedDialog dialog(frame, rule);
                dialog.ShowModal();
            } else {
                AutomationRuleDialog dialog(frame, &rule, {}, {});
                if (kind == "window") RuleEditorProbe::PickFirstWindow(dialog);
                dialog.ShowModal();
            }
            frame->Destroy();
        });
        return true;
    }

private:
    wxFrame* frame = nullptr;
    wxTimer quit;
};

}  // namespace

ZENDRIK_HELPER_MAIN(ShowcaseApp)
