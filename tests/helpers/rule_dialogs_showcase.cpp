// Opens one of the automation page's dialogs (run history, batch management, import preview) over
// a database of rules in every state, for looking at it (and taking screenshots) on each build.
// Not shipped.
//
//   rule_dialogs_showcase history|batch|import [--quit-after=MS]
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/checklst.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include "core/paths.h"
#include "helper_main.h"
#include "store/automation_repository.h"
#include "store/database.h"
#include "ui/automation/rule_batch_dialog.h"
#include "ui/automation/rule_history_dialog.h"
#include "ui/automation/rule_import_dialog.h"

namespace {

// Fills only the fields the samples vary and leaves the rest of AutomationRule at its defaults.
// Both configs come in by value, so callers can write them as braced lists and they are moved into
// the rule.
AutomationRule MakeRule(const char* name, const char* group, const char* trigger, ConfigMap triggerConfig,
                        const char* action, ConfigMap actionConfig, bool enabled = true) {
    AutomationRule rule;
    rule.name = name;
    rule.group_name = group;
    rule.trigger_type = trigger;
    rule.trigger_config = std::move(triggerConfig);
    rule.action_type = action;
    rule.action_config = std::move(actionConfig);
    rule.enabled = enabled;
    return rule;
}

// The order matters: OnInit keeps the ids in this order, gives runs to the first three rules only,
// and opens the history of the first one under a title that repeats its name. Names and groups
// with a line break, a tab or more text than a row holds show how the lists cope with them.
std::vector<AutomationRule> StoredRules() {
    return {
        MakeRule("早安：打开邮箱和日程", "日常", "schedule", {{"mode", "daily"}, {"time", "08:30"}}, "open_url",
                 {{"url", "https://mail.example.com"}}),
        MakeRule("Morning", "", "hotkey", {{"hotkey", "3,77"}}, "show_main", {}),
        MakeRule("下班提醒", "日常", "schedule", {{"mode", "weekly"}, {"time", "18:00"}, {"weekdays", "1,2,3,4,5"}},
                 "show_notification", {{"title", "下班"}, {"message", "记得保存工作"}}, false),
        MakeRule("A rule with a really long name that does not fit into one row of the list at all, so it is cut",
                 "Long group name", "idle", {{"idle_minutes", "25"}}, "lock_screen", {}),
        MakeRule("清理\n临时文件", "维护\t夜间", "startup", {}, "run_command", {{"command", "del /q %TEMP%\\*\nexit"}},
                 false),
        MakeRule("每五分钟检查网络", "", "system_event", {{"event", "network_disconnect"}}, "play_sound", {}),
        MakeRule("剪贴板朗读", "辅助", "clipboard", {}, "speak_text", {{"text", "复制了新内容"}}),
        MakeRule("夜间关机", "维护", "schedule", {{"mode", "cron"}, {"cron", "0 23 * * *"}}, "power",
                 {{"mode", "shutdown"}}),
    };
}

// Chosen to sit beside StoredRules in the preview: "MORNING" differs from the stored "Morning"
// only in case, one name equals a stored one but has another schedule, and the next is that name
// plus a trailing space. An empty name, line breaks, a tab and an overlong name follow.
std::vector<AutomationRule> ImportedRules() {
    return {
        MakeRule("MORNING", "", "hotkey", {{"hotkey", "3,77"}}, "show_main", {}),
        MakeRule("下班提醒", "日常", "schedule", {{"mode", "daily"}, {"time", "17:30"}}, "show_notification",
                 {{"title", "下班"}}),
        MakeRule("下班提醒 ", "日常", "schedule", {{"mode", "daily"}, {"time", "17:30"}}, "show_notification", {}),
        MakeRule("", "", "startup", {}, "open_notes", {}),
        MakeRule("重启电脑（每周一）", "维护", "schedule", {{"mode", "cron"}, {"cron", "0 4 * * 1"}}, "power",
                 {{"mode", "restart"}}),
        MakeRule("运行备份脚本\n第二行", "备份\t夜间", "schedule", {{"mode", "daily"}, {"time", "02:00"}},
                 "run_command", {{"command", "backup.cmd\n--all"}}),
        MakeRule("A rule with a really long name that does not fit into its column of the preview", "Long group name",
                 "idle", {{"idle_minutes", "10"}, {"event", "active"}}, "empty_recycle_bin", {}),
    };
}

// The dialog's first child of type T.
template <class T>
T* FindChild(wxWindow* window) {
    // Searches depth first: a child is tested before its own descendants, and those before its
    // next sibling. Controls nested in panels are therefore found too, and null means that no
    // descendant is a T.
    for (wxWindow* child : window->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (T* found = FindChild<T>(child)) return found;
    }
    return nullptr;
}

// OnInit fills a scratch database and queues the chosen dialog; closing that dialog closes the
// frame, which ends the main loop and leads to OnExit, where the data is removed.
class ShowcaseApp : public wxApp {
public:
    bool OnInit() override {
        ShowcaseArgs args;
        if (!ReadShowcaseArgs(argv.GetArguments(), args)) return false;
        folder = MakeScratchFolder("rule-dialogs-showcase");
        SetAppDirectoryForTesting(folder);
        std::string error;
        if (!db.Open((folder + "/launcher.db").utf8_string(), error)) return false;
        rules = std::make_unique<AutomationRepository>(db);
        std::vector<int64_t> ids;
        for (const AutomationRule& rule : StoredRules()) ids.push_back(rules->Add(rule).Value());
        // The runs go round the first three rules, four each. The first rule gets i = 0, 3, 6 and
        // 9: success, an error without text, success, and an error with text, so its history holds
        // each kind of outcome.
        for (int i = 0; i < 12; ++i) {
            const int64_t id = ids[i % 3];
            if (i % 4 == 1) {
                rules->RecordRun(id, "error", "找不到指定的文件。\n路径：C:\\Tools\\missing.exe");
            } else if (i % 5 == 3) {
                rules->RecordRun(id, "error", "");
            } else {
                rules->RecordRun(id, "success", "");
            }
        }
        frame = new wxFrame(nullptr, wxID_ANY, "Zendrik", wxDefaultPosition, wxSize(1000, 660));
        frame->Centre();
        frame->Show();
        const wxString kind = args.kind;
        // Queued so that the modal dialog opens from the event loop, after OnInit has returned.
        // The lambda runs when OnInit's locals are gone, so it copies the kind and the first id.
        frame->CallAfter([this, kind, first = ids[0]] {
            if (kind == "history") {
                AutomationHistoryDialog dialog(frame, *rules, first, wxString::FromUTF8("早安：打开邮箱和日程"));
                if (auto* list = FindChild<wxListCtrl>(&dialog)) {
                    // Rows count from 0, so this selects the second of the rule's four runs.
                    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                }
                dialog.ShowModal();
            } else if (kind == "batch") {
                AutomationBatchDialog dialog(frame, *rules);
                if (auto* list = FindChild<wxCheckListBox>(&dialog)) {
                    for (unsigned row : {0u, 2u, 4u}) list->Check(row);
                    // Check() changes the boxes without sending an event, so the event a user's
                    // click would cause is sent by hand to let the dialog react to the ticks.
                    wxCommandEvent ticked(wxEVT_CHECKLISTBOX, list->GetId());
                    ticked.SetEventObject(list);
                    list->ProcessWindowEvent(ticked);
                }
                dialog.ShowModal();
            } else if (kind == "import") {
                AutomationImportDialog dialog(frame, ImportedRules(), rules->List().Value());
                dialog.ShowModal();
            }
            // Reached once the dialog has returned and left its scope, or at once for an unknown
            // kind. The forced close cannot be vetoed.
            frame->Close(true);
        });
        if (args.quitAfter > 0) {
            // The timer is its own event handler here. It runs during ShowModal too, because a
            // modal dialog keeps handling events.
            quit.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
                // Ending the modal loop lets ShowModal return, so quitting takes the same path as
                // a user's cancel, through the frame's close.
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* dlg = dynamic_cast<wxDialog*>(w); dlg && dlg->IsModal()) dlg->EndModal(wxID_CANCEL);
            });
            quit.StartOnce(static_cast<int>(args.quitAfter));
        }
        return true;
    }

    int OnExit() override {
        // The repository works on db, so it goes first; the database is closed before the folder
        // that holds its file is deleted.
        rules.reset();
        db.Close();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        return wxApp::OnExit();
    }

private:
    wxString folder;
    // Declared before rules, so that it is destroyed after the repository built on it.
    Database db;
    std::unique_ptr<AutomationRepository> rules;
    wxFrame* frame = nullptr;
    // A member because it must outlive OnInit; a destroyed timer would never fire.
    wxTimer quit;
};

}  // namespace

ZENDRIK_HELPER_MAIN(ShowcaseApp)
