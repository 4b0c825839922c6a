// Opens the main window on the automation page, with rules of every trigger kind or with none,
// for looking at it (and taking screenshots) on each build. Not shipped.
//
//   automation_showcase rules|bottom|empty|resumed [--quit-after=MS]
//
// "bottom" shows the end of the list with its last card selected; "resumed" the apps page after
// automation was paused and resumed from the tray, with a rule saved meanwhile whose hotkey
// another rule holds.
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/timer.h>

#include "ui/automation/rule_list_box.h"
#include "ui/main/main_frame.h"
#include "showcase_store.h"

namespace {

AutomationRule Rule(const char* name, bool enabled, const char* group, const char* trigger, ConfigMap triggerConfig,
                    const char* action, ConfigMap actionConfig) {
    AutomationRule rule;
    rule.name = name;
    rule.enabled = enabled;
    rule.group_name = group;
    rule.trigger_type = trigger;
    rule.trigger_config = std::move(triggerConfig);
    rule.action_type = action;
    rule.action_config = std::move(actionConfig);
    return rule;
}

#ifdef __WINDOWS__
const char* const kProgram = "C:\\Windows\\notepad.exe";
#else
const char* const kProgram = "/bin/sh";
#endif

// One rule of every trigger kind (the three schedule modes among them), some with runs behind them.
void AddRules(AutomationRepository& rules) {
    const auto add = [&](const AutomationRule& rule) { return rules.Add(rule).Value(); };
    const int64_t hotkey = add(Rule("打开常用工具", true, "工作", "hotkey", {{"hotkey", "3,84"}}, "run_program",
                                    {{"path", kProgram}, {"window_state", "maximized"}}));
    rules.RecordRun(hotkey, "success", "");
    add(Rule("每半小时提醒休息", true, "健康", "schedule", {{"mode", "interval"}, {"interval_minutes", "30"}},
             "show_notification", {{"title", "休息一下"}, {"message", "站起来走走"}}));
    const int64_t daily = add(Rule("每天早上打开日报", true, "工作", "schedule", {{"mode", "daily"}, {"time", "09:00"}},
                                   "open_url", {{"url", "https://example.com/daily"}}));
    rules.RecordRun(daily, "error", "无法打开网址：\n找不到浏览器");
    add(Rule("工作日晚上备份", false, "", "schedule", {{"mode", "cron"}, {"cron", "30 18 * * 1-5"}}, "run_command",
             {{"command", "robocopy D:\\Work E:\\Backup /MIR\r\necho done"}}));
    add(Rule("锁屏时静音", true, "", "system_event", {{"event", "lock"}}, "set_volume", {{"action", "mute"}}));
    add(Rule("空闲后锁定屏幕", true, "安全", "idle", {{"event", "idle"}, {"idle_minutes", "15"}}, "lock_screen", {}));
    add(Rule("剪贴板变化时朗读", false, "", "clipboard", {}, "speak_text", {}));
    add(Rule("A rule whose name is far too long to fit beside its badge, so that it has to end in an ellipsis", false,
             "", "startup", {}, "open_notes", {}));
}

void ScrollToEnd(wxWindow* window) {
    if (auto* list = dynamic_cast<AutomationListBox*>(window)) {
        list->SetSelection(static_cast<int>(list->GetItemCount()) - 1);
        return;
    }
    for (wxWindow* child : window->GetChildren()) ScrollToEnd(child);
}

class ShowcaseApp : public wxApp {
public:
    bool OnInit() override {
        ShowcaseArgs args;
        if (!ReadShowcaseArgs(argv.GetArguments(), args)) return false;
        const wxString kind = args.kind;
        if (!store.Open("automation-showcase")) return false;
        if (kind != "empty") AddRules(*store.automations);
        store.settings->Set("last_workspace", "automation");
        frame = store.NewFrame();
        frame->Show();
        frame->SwitchWorkspace(MainFrame::Automation, true);
        if (kind == "bottom") CallAfter([this] { ScrollToEnd(frame); });
        if (kind == "resumed") {
            CallAfter([this] {
                frame->SwitchWorkspace(MainFrame::Apps, true);
                frame->Commands().togglePaused();
                store.automations->Add(
                    Rule("截图到桌面", true, "工作", "hotkey", {{"hotkey", "3,84"}}, "screenshot", {}));
                frame->Commands().togglePaused();
            });
        }
        if (args.quitAfter > 0) {
            quit.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
                EndShownModals();
                CallAfter([this] { frame->ExitApp(); });
            });
            quit.StartOnce(static_cast<int>(args.quitAfter));
        }
        return true;
    }

    int OnExit() override {
        store.Close();
        return wxApp::OnExit();
    }

private:
    ShowcaseStore store;
    MainFrame* frame = nullptr;
    wxTimer quit;
};

}  // namespace

ZENDRIK_HELPER_MAIN(ShowcaseApp)
