// The rule editor, its parameter forms and the advanced options, driven through their controls
// inside their modal loops. Other programs' windows are the fake platform's.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "appdlg_modal.h"
#include "automation/registry.h"
#include "chooser_answers.h"
#include "core/wx_text.h"
#include "fake_platform/fake_other_windows.h"
#include "gui_test.h"
#include "temp_dir.h"
#include "ui/automation/advanced_dialog.h"
#include "ui/automation/config_panel.h"
#include "ui/automation/rule_editor_dialog.h"
#include "ui/kit/hotkey_ctrl.h"
#include "window_capture.h"

using appdlg::Click;
using appdlg::ExpectBox;
using appdlg::ExpectDir;
using appdlg::RunModal;
using appdlg::SeenBox;

// A row number is the position of a field in the list the panel was built from, so inserting or
// moving a field in the registry shifts the rows the tests use. A row's control depends on its
// field's kind, and the accessors check neither the row nor the pointer they return.
struct ConfigPanelProbe {
    static wxChoice* Choice(const AutomationConfigPanel& p, size_t row) { return p.rows_[row].choice; }
    static wxTextCtrl* Text(const AutomationConfigPanel& p, size_t row) { return p.rows_[row].text; }
    static wxCheckBox* Check(const AutomationConfigPanel& p, size_t row) { return p.rows_[row].check; }
    static HotkeyCtrl* HotkeyField(const AutomationConfigPanel& p, size_t row) { return p.rows_[row].hotkey; }
    // Calls the handler directly, with no button click, so a test doesn't show that the button is
    // connected.
    static void Refresh(AutomationConfigPanel& p, size_t row) { p.OnRefreshWindows(row); }
    static void Browse(AutomationConfigPanel& p, size_t row) { p.OnBrowse(row); }
};

// Controls are returned as live pointers into the dialog. The form pointers change when another
// trigger or action is chosen, so fetch them again after each ChooseTrigger or ChooseAction.
struct RuleEditorProbe {
    static wxTextCtrl* Name(const AutomationRuleDialog& d) { return d.nameField_; }
    static wxTextCtrl* Group(const AutomationRuleDialog& d) { return d.groupField_; }
    static wxCheckBox* Enabled(const AutomationRuleDialog& d) { return d.enabledBox_; }
    static wxSpinCtrl* Cooldown(const AutomationRuleDialog& d) { return d.cooldownSpin_; }
    static AutomationConfigPanel* TriggerForm(const AutomationRuleDialog& d) { return d.triggerForm_; }
    static AutomationConfigPanel* ActionForm(const AutomationRuleDialog& d) { return d.actionForm_; }
    // What the summary line shows (an "&" of a label would be a mnemonic and not shown).
    static wxString Summary(const AutomationRuleDialog& d) { return d.summaryLabel_->GetLabelText(); }
    // The note shown in a host without a form.
    static wxString TriggerNote(const AutomationRuleDialog& d) { return NoteIn(d.triggerHost_); }
    static wxString ActionNote(const AutomationRuleDialog& d) { return NoteIn(d.actionHost_); }
    // A successful save ends the modal loop, so the tests call this from the callback given to
    // RunModal.
    static void Save(AutomationRuleDialog& d) { d.OnSave(); }
    static void Test(AutomationRuleDialog& d) { d.OnTestAction(); }
    static void Advanced(AutomationRuleDialog& d) { d.OnAdvanced(); }

    // Selects the entry as the user would, with the choice's event.
    static void ChooseTrigger(AutomationRuleDialog& d, const std::string& id) {
        // The registry index is used as the index in the choice, which holds only while the dialog
        // fills its choices in registry order.
        Choose(d.triggerChoice_, TriggerIndex(id));
    }
    static void ChooseAction(AutomationRuleDialog& d, const std::string& id) {
        Choose(d.actionChoice_, ActionIndex(id));
    }
    static int TriggerSelection(const AutomationRuleDialog& d) { return d.triggerChoice_->GetSelection(); }
    static int ActionSelection(const AutomationRuleDialog& d) { return d.actionChoice_->GetSelection(); }

    // Gives -1 for an id the registry doesn't have. Choose then reports a failure instead of
    // selecting nothing.
    static int TriggerIndex(const std::string& id) {
        const auto& triggers = AutomationRegistry::Instance().Triggers();
        for (size_t i = 0; i < triggers.size(); ++i)
            if (triggers[i].id == id) return static_cast<int>(i);
        return -1;
    }
    static int ActionIndex(const std::string& id) {
        const auto& actions = AutomationRegistry::Instance().Actions();
        for (size_t i = 0; i < actions.size(); ++i)
            if (actions[i]->Id() == id) return static_cast<int>(i);
        return -1;
    }

private:
    // wxChoice::SetSelection sends no event, so the selection is followed by a hand-made
    // wxEVT_CHOICE. Without it the dialog would keep the old form and summary.
    static void Choose(wxChoice* choice, int index) {
        // A fatal assertion returns from this function only; the calling test runs on with the old
        // selection.
        ASSERT_GE(index, 0);
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(index);
        choice->ProcessWindowEvent(event);
    }
    // Returns the first static text among the host's direct children, or an empty string if there
    // is none, so a missing note shows up as a failed comparison and not as a crash.
    static wxString NoteIn(wxWindow* host) {
        for (wxWindow* child : host->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child)) return text->GetLabel();
        return {};
    }
};

struct AdvancedDialogProbe {
    static wxTextCtrl* Start(const AutomationAdvancedDialog& d) { return d.startTime_; }
    static wxTextCtrl* End(const AutomationAdvancedDialog& d) { return d.endTime_; }
    static wxSpinCtrl* RetryCount(const AutomationAdvancedDialog& d) { return d.retryCount_; }
    static wxCheckBox* Network(const AutomationAdvancedDialog& d) { return d.network_; }
    static void Ok(AutomationAdvancedDialog& d) { d.OnOk(); }
};

namespace {

using P = RuleEditorProbe;
using F = ConfigPanelProbe;

// The table of other windows is shared by the whole test program. It is emptied on both sides, so
// leftovers of an earlier test aren't seen and none are left for a later one. Declare this before
// the dialog or panel that lists the windows.
struct FakeWindows {
    FakeWindows() { fake_platform::OtherWindows().Reset(); }
    ~FakeWindows() { fake_platform::OtherWindows().Reset(); }
    // Adding a handle a second time replaces its window. The handle is what a window field stores,
    // in decimal: 502 is kept as "502". Without a program the picker shows the title alone.
    void Add(uint64_t handle, const std::string& title, const std::string& program = "") {
        fake_platform::FakeWindow w;
        w.title = title;
        w.program = program;
        fake_platform::OtherWindows().windows[handle] = w;
    }
};

// The values differ from what a new rule opens with (disabled, cooldown 30, id 12), so a field
// that isn't loaded is noticed. The retry count has no control in the editor itself and shows
// whether hidden options survive. Since the rule is disabled, a test of the hotkey check has to
// enable it first.
AutomationRule StoredRule() {
    AutomationRule rule;
    rule.id = 12;
    rule.name = "上班";
    rule.group_name = "工作";
    rule.enabled = false;
    rule.cooldown_seconds = 30;
    rule.trigger_type = "hotkey";
    rule.trigger_config = {{"hotkey", "3,72"}};
    rule.action_type = "open_url";
    rule.action_config = {{"url", "https://example.com"}};
    rule.retry_count = 2;
    return rule;
}

// The label is the key, so a test can predict the message: a required text field "text" left blank
// gives 请填写「text」。
ConfigField MakeField(ConfigFieldKind kind, const std::string& key, const std::string& def = "",
                      bool required = false) {
    ConfigField f;
    f.key = key;
    f.label = key;
    f.kind = kind;
    f.default_value = def;
    f.required = required;
    return f;
}

// The frame is on the heap and goes through Destroy(), as wxWidgets asks for top-level windows. A
// panel on the stack must be declared after its Host: it is then destroyed first and leaves the
// frame's child list, so the frame doesn't delete it again.
struct Host {
    Host() : frame(new wxFrame(nullptr, wxID_ANY, "host")) {}
    ~Host() { frame->Destroy(); }
    wxFrame* frame;
};

}  // namespace

TEST(AutomationRuleEditor, OpensNewRulesOnDefaultsAndEditedRulesOnTheirValues) {
    // A null rule pointer opens the dialog for a new rule. The other empty arguments are the
    // hotkey check and the action context, which opening doesn't need.
    AutomationRuleDialog fresh(nullptr, nullptr, {}, {});
    EXPECT_EQ(fresh.GetTitle(), U("新建自动化规则"));
    EXPECT_TRUE(P::Enabled(fresh)->GetValue());
    EXPECT_EQ(P::Cooldown(fresh)->GetValue(), 0);
    EXPECT_EQ(P::TriggerSelection(fresh), P::TriggerIndex("hotkey"));
    EXPECT_EQ(P::ActionSelection(fresh), P::ActionIndex("run_program"));
    ASSERT_NE(P::TriggerForm(fresh), nullptr);
    // An unset hotkey is left out of the map altogether, not stored as an empty value.
    EXPECT_TRUE(P::TriggerForm(fresh)->GetValues().empty());

    const AutomationRule stored = StoredRule();
    AutomationRuleDialog edit(nullptr, &stored, {}, {});
    EXPECT_EQ(edit.GetTitle(), U("编辑自动化规则"));
    EXPECT_EQ(P::Name(edit)->GetValue(), U("上班"));
    EXPECT_EQ(P::Group(edit)->GetValue(), U("工作"));
    EXPECT_FALSE(P::Enabled(edit)->GetValue());
    EXPECT_EQ(P::Cooldown(edit)->GetValue(), 30);
    EXPECT_EQ(P::TriggerForm(edit)->GetValues(), stored.trigger_config);
    EXPECT_EQ(P::ActionForm(edit)->GetValues(), stored.action_config);

    // Types the registry doesn't know open on its first entries, with the stored keys that fit.
    AutomationRule unknown = stored;
    unknown.trigger_type = "gone";
    unknown.action_type = "gone";
    unknown.action_config = {{"path", "/bin/sh"}, {"url", "x"}};
    AutomationRuleDialog repaired(nullptr, &unknown, {}, {});
    EXPECT_EQ(P::TriggerSelection(repaired), 0);
    EXPECT_EQ(P::ActionSelection(repaired), 0);
    // GetRule() already reports the replacement type, with no save in between.
    EXPECT_EQ(repaired.GetRule().trigger_type, AutomationRegistry::Instance().Triggers()[0].id);
    // Depends on the registry's first action having a "path" field; putting another action first
    // can break this line.
    EXPECT_EQ(GetConfigString(P::ActionForm(repaired)->GetValues(), "path", ""), "/bin/sh");
}

TEST(AutomationRuleEditor, SwitchingTriggerOrActionRebuildsTheFormFromDefaults) {
    AutomationRule stored = StoredRule();
    // The "&" tests the label's escaping. Set raw, it would be taken for a mnemonic and the
    // summary would read "?a=1b=2".
    stored.action_config = {{"url", "https://example.com/?a=1&b=2"}};
    AutomationRuleDialog dlg(nullptr, &stored, {}, {});
    const wxString summary = P::Summary(dlg);
    EXPECT_NE(summary.Find(U("　→　")), wxNOT_FOUND);
    EXPECT_NE(summary.Find("?a=1&b=2"), wxNOT_FOUND) << summary;  // the user's text as typed

    P::ChooseTrigger(dlg, "startup");
    // A type without fields has no form, so the pointer is null and the host holds a note instead.
    // Don't pass it to the panel's probe.
    EXPECT_EQ(P::TriggerForm(dlg), nullptr);
    EXPECT_EQ(P::TriggerNote(dlg), U("此触发器无需额外参数。"));
    EXPECT_EQ(dlg.GetRule().trigger_type, "startup");
    EXPECT_NE(P::Summary(dlg), summary);

    P::ChooseTrigger(dlg, "hotkey");  // back: the stored hotkey is not carried over
    ASSERT_NE(P::TriggerForm(dlg), nullptr);
    EXPECT_TRUE(P::TriggerForm(dlg)->GetValues().empty());

    P::ChooseAction(dlg, "lock_screen");
    EXPECT_EQ(P::ActionForm(dlg), nullptr);
    EXPECT_EQ(P::ActionNote(dlg), U("此动作无需额外参数。"));
    P::ChooseAction(dlg, "show_notification");
    ASSERT_NE(P::ActionForm(dlg), nullptr);
}

// The summary follows every change in either form: a captured hotkey, a typed path or number,
// another choice.
TEST(AutomationRuleEditor, TheSummaryFollowsEachChangeInTheForms) {
    // Sends Ctrl+K to the hotkey field as a wxEVT_CHAR_HOOK, so the field's own capture code runs.
    // SetHotkey, used in other tests, would skip that step.
    const auto capture = [](AutomationConfigPanel& form) {
        HotkeyCtrl* field = F::HotkeyField(form, 0);
        wxKeyEvent press(wxEVT_CHAR_HOOK);
        press.m_keyCode = 'K';
        press.m_controlDown = true;
        press.SetEventObject(field);
        field->ProcessWindowEvent(press);
    };
    const auto choose = [](AutomationConfigPanel& form) {
        wxChoice* mode = F::Choice(form, 0);
        mode->SetSelection(2);  // cron
        wxCommandEvent chosen(wxEVT_CHOICE, mode->GetId());
        chosen.SetInt(2);
        chosen.SetEventObject(mode);
        mode->ProcessWindowEvent(chosen);
    };
    // Each case starts from a fresh dialog and edits one form; inTrigger tells which. The expected
    // line also shows the untouched half, such as 未选择程序 for a missing program. A path is cut to
    // its last part: "/opt/tools/editor" gives "editor".
    const struct {
        const char* name;
        const char* trigger;
        bool inTrigger;
        std::function<void(AutomationConfigPanel&)> edit;
        const char* summary;
    } cases[] = {
        {"hotkey captured", "hotkey", true, capture, "快捷键 Ctrl+K　→　运行 未选择程序"},
        {"path typed", "hotkey", false, [](AutomationConfigPanel& f) { F::Text(f, 0)->SetValue("/opt/tools/editor"); },
         "快捷键（未设置）　→　运行 editor"},
        {"minutes typed", "schedule", true, [](AutomationConfigPanel& f) { F::Text(f, 1)->SetValue("1"); },
         "每 1 分钟　→　运行 未选择程序"},
        {"mode chosen", "schedule", true, choose, "Cron 0 9 * * *　→　运行 未选择程序"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AutomationRuleDialog dlg(nullptr, nullptr, {}, {});
        P::ChooseTrigger(dlg, c.trigger);
        // Fetched after ChooseTrigger, which replaces the trigger form.
        AutomationConfigPanel* form = c.inTrigger ? P::TriggerForm(dlg) : P::ActionForm(dlg);
        ASSERT_NE(form, nullptr);
        c.edit(*form);
        // Handles queued events before the summary is read, so an update that a form posts for
        // later counts too.
        guitest::PumpQueued(*form);
        EXPECT_EQ(P::Summary(dlg), U(c.summary));
    }
}

TEST(AutomationRuleEditor, SaveChecksInOrderAndStoresTheTrimmedInput) {
    std::vector<int64_t> checkedIds;
    // An empty string means the hotkey is free; other text is shown as the reason for refusing.
    // Each call records the rule id it was given, so the test can tell both whether the check ran
    // and for which rule.
    RuleHotkeyCheck conflict = [&](const Hotkey& hotkey, int64_t id) {
        checkedIds.push_back(id);
        return hotkey == Hotkey{3, 'J'} ? U("该快捷键已被占用。") : wxString();
    };
    struct Step {
        const char* what;
        std::function<void(AutomationRuleDialog&)> edit;
        wxString message, caption;
    };
    // The steps build on one another in the same dialog: each one mends the fault reported before
    // it and runs into the next. Reordering them, or the checks in the save, changes which message
    // comes first.
    const Step steps[] = {
        {"blank name", [](AutomationRuleDialog& d) { P::Name(d)->SetValue("   "); }, U("请输入规则名称。"),
         U("自动化")},
        {"no hotkey", [](AutomationRuleDialog& d) { P::Name(d)->SetValue(U("  早安  ")); },
         wxString::Format(U("请填写「%s」。"), U("快捷键")), U("触发器配置无效")},
        {"taken hotkey",
         [](AutomationRuleDialog& d) {
             F::HotkeyField(*P::TriggerForm(d), 0)->SetHotkey({3, 'J'});
         },
         U("该快捷键已被占用。"), U("触发器配置无效")},
        {"no program",
         [](AutomationRuleDialog& d) {
             F::HotkeyField(*P::TriggerForm(d), 0)->SetHotkey({3, 'K'});
         },
         wxString::Format(U("请填写「%s」。"),
                          U(AutomationRegistry::Instance().FindAction("run_program")->Fields()[0].label)),
         U("动作配置无效")},
    };
    AutomationRuleDialog dlg(nullptr, nullptr, conflict, {});
    const int rc = RunModal(dlg, [&] {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            s.edit(dlg);
            wxTEST_DIALOG(P::Save(dlg), ExpectBox(wxID_OK, s.message, s.caption));
            // A refused save must leave the dialog open with the input in place.
            EXPECT_TRUE(dlg.IsModal());
        }
        // Changing the action gets past the missing program, as the new form asks for a URL
        // instead.
        P::ChooseAction(dlg, "open_url");
        F::Text(*P::ActionForm(dlg), 0)->SetValue("  https://example.com  ");
        P::Group(dlg)->SetValue(U(" 晨间 "));
        P::Cooldown(dlg)->SetValue(15);
        P::Save(dlg);
    });
    EXPECT_EQ(rc, wxID_OK);
    const AutomationRule& saved = dlg.GetRule();
    EXPECT_EQ(saved.id, 0);
    EXPECT_EQ(saved.name, "早安");
    EXPECT_EQ(saved.group_name, "晨间");
    EXPECT_EQ(saved.cooldown_seconds, 15);
    // The hotkey of the last step is still in the trigger form, since changing the action rebuilds
    // only the action form.
    EXPECT_EQ(saved.trigger_config, (ConfigMap{{"hotkey", FormatHotkeyConfig({3, 'K'})}}));
    EXPECT_EQ(saved.action_type, "open_url");
    EXPECT_EQ(GetConfigString(saved.action_config, "url", ""), "https://example.com");
    // Five saves but three checks: the blank name and the missing hotkey stop the first two before
    // the check. The taken hotkey, the missing program and the final save each reach it, with id 0
    // for a rule not stored yet.
    EXPECT_EQ(checkedIds, (std::vector<int64_t>{0, 0, 0}));

    // An edited rule is checked under its own id, so keeping its hotkey is no conflict.
    checkedIds.clear();
    AutomationRule stored = StoredRule();
    // StoredRule() is disabled, and a disabled rule skips the check, which would leave checkedIds
    // empty.
    stored.enabled = true;
    AutomationRuleDialog edit(nullptr, &stored, conflict, {});
    EXPECT_EQ(RunModal(edit, [&] { P::Save(edit); }), wxID_OK);
    EXPECT_EQ(checkedIds, (std::vector<int64_t>{12}));
    EXPECT_EQ(edit.GetRule().retry_count, 2);  // options the editor doesn't show pass through

    // A rule saved disabled registers no hotkey and holds none: it is checked when it is enabled.
    checkedIds.clear();
    AutomationRule taken = stored;
    // This hotkey is the one the check refuses, so the save passes only because the box is
    // unticked before it.
    taken.trigger_config = {{"hotkey", FormatHotkeyConfig({3, 'J'})}};
    AutomationRuleDialog off(nullptr, &taken, conflict, {});
    EXPECT_EQ(RunModal(off,
                       [&] {
                           P::Enabled(off)->SetValue(false);
                           P::Save(off);
                       }),
              wxID_OK);
    EXPECT_TRUE(checkedIds.empty());
    EXPECT_FALSE(off.GetRule().enabled);
}

TEST(AutomationRuleEditor, TestRunsTheActionWithTheFormsValues) {
    std::vector<std::string> notified;
    ActionContext context;
    // Stands in for the real notification. Calling done with an empty result reports success,
    // which the dialog shows as 动作执行成功。 The lambda refers to the local vector, so that must
    // outlive the dialog.
    context.notify = [&](const std::string& title, const std::string& message, ActionDone done) {
        notified.push_back(title + "|" + message);
        done({});
    };
    AutomationRuleDialog dlg(nullptr, nullptr, {}, context);
    RunModal(dlg, [&] {
        P::ChooseAction(dlg, "show_notification");
        F::Text(*P::ActionForm(dlg), 1)->SetValue("");
        // An empty expected message leaves the text unchecked; only the caption is compared, and
        // the box shown is copied out.
        SeenBox refused;
        wxTEST_DIALOG(P::Test(dlg), ExpectBox(wxID_OK, wxString(), U("无法测试动作"), &refused));
        EXPECT_TRUE(notified.empty());

        F::Text(*P::ActionForm(dlg), 0)->SetValue(U("标题"));
        F::Text(*P::ActionForm(dlg), 1)->SetValue(U("  正文  "));
        wxTEST_DIALOG(P::Test(dlg), ExpectBox(wxID_OK, U("动作执行成功。"), U("测试动作")));
        // One entry proves that the refused run before it didn't reach the action, and that the
        // message was trimmed.
        EXPECT_EQ(notified, (std::vector<std::string>{"标题|正文"}));

        // A dangerous action asks first; "no" runs and shows nothing more.
        P::ChooseAction(dlg, "power");
        SeenBox asked;
        wxTEST_DIALOG(
            P::Test(dlg),
            ExpectBox(wxID_NO,
                      U("此动作可能产生不可逆影响（例如关机、休眠、清空回收站或执行命令）。\n\n确定要立即测试吗？"),
                      U("测试危险动作"), &asked));
        // "No" must be the default button, so that pressing Enter by habit doesn't start the
        // action.
        EXPECT_TRUE(asked.style & wxNO_DEFAULT);
    });
    EXPECT_TRUE(dlg.GetRule().action_config.empty());  // nothing stored by a test

    // A failure shows the action's own error.
    FakeWindows windows;
    // Added before the action form is built, because the picker takes its list of windows at that
    // moment.
    windows.Add(77, "目标");
    AutomationRuleDialog failing(nullptr, nullptr, {}, {});
    RunModal(failing, [&] {
        P::ChooseAction(failing, "hide_window_to_tray");
        // Item 0 stands for no window, so 1 is the window just added. With it chosen the form is
        // valid, and the failure comes from running the action.
        F::Choice(*P::ActionForm(failing), 0)->SetSelection(1);
        SeenBox failed;
        wxTEST_DIALOG(P::Test(failing), ExpectBox(wxID_OK, wxString(), U("错误"), &failed));
        EXPECT_TRUE(failed.message.StartsWith(U("动作执行失败：\n"))) << failed.message;
        // The box must hold more than its fixed first line, that is, some error text after it.
        EXPECT_GT(failed.message.length(), U("动作执行失败：\n").length());
    });
}

TEST(AutomationRuleEditor, AdvancedOptionsReplaceTheWorkingRuleOnlyAfterOk) {
    const AutomationRule stored = StoredRule();
    AutomationRuleDialog dlg(nullptr, &stored, {}, {});
    // Runs inside the advanced dialog's modal loop: ticks "network", then confirms or cancels.
    const auto answerAdvanced = [&dlg](bool confirm) {
        dlg.CallAfter([confirm] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* advanced = dynamic_cast<AutomationAdvancedDialog*>(w)) {
                    AdvancedDialogProbe::Network(*advanced)->SetValue(true);
                    if (confirm) AdvancedDialogProbe::Ok(*advanced);
                    else advanced->EndModal(wxID_CANCEL);
                }
        });
    };
    const int rc = RunModal(dlg, [&] {
        answerAdvanced(false);
        P::Advanced(dlg);
        // The tick was made in the advanced dialog's own copy and is dropped with it on cancel.
        EXPECT_FALSE(dlg.GetRule().condition_network);
        answerAdvanced(true);
        P::Advanced(dlg);
        EXPECT_TRUE(dlg.GetRule().condition_network);
        P::Name(dlg)->SetValue(U("改名"));
        P::Save(dlg);
    });
    EXPECT_EQ(rc, wxID_OK);
    // Saving writes the editor's fields over the working rule, and must keep the option taken over
    // from the advanced dialog before.
    EXPECT_TRUE(dlg.GetRule().condition_network);
    EXPECT_EQ(dlg.GetRule().name, "改名");
    EXPECT_EQ(dlg.GetRule().retry_count, 2);
}

// An empty time field shows a hint that no one can take for a time it holds (25:00 typed in the
// first, the second left empty).
TEST(AutomationAdvancedDialog, EmptyTimeFieldsHintAtTheFormatNotATime) {
    AutomationRule rule = StoredRule();
    rule.condition_start_time = "25:00";
    rule.condition_end_time = "";
    AutomationAdvancedDialog dlg(nullptr, rule);
    // Both fields are checked whatever they hold, since a hint becomes visible as soon as its
    // field is emptied.
    for (wxTextCtrl* field : {AdvancedDialogProbe::Start(dlg), AdvancedDialogProbe::End(dlg)}) {
        // Any digit makes it read as a time, or as part of one.
        const wxString hint = field->GetHint();
        EXPECT_EQ(hint.find_first_of("0123456789"), wxString::npos) << hint;
    }
}

TEST(AutomationAdvancedDialog, TimeWindowIsCheckedBeforeAnythingIsStored) {
    AutomationRule rule = StoredRule();
    rule.condition_start_time = "08:00";
    rule.condition_end_time = "18:00";
    struct Case {
        const char* start;
        const char* end;
        const char* message;  // "" when accepted
    };
    // The first two leave one side empty; blanks count as empty. "24:00" is past the last hour,
    // 23. "+8:30" has the right length but a sign in place of a digit, and "9:30" lacks the
    // leading zero.
    const Case cases[] = {
        {"08:00", "  ", "时间段需要同时填写开始和结束时间，或都留空。"},
        {"", "18:00", "时间段需要同时填写开始和结束时间，或都留空。"},
        {"24:00", "06:00", "时间格式应为 HH:MM，例如 08:30。"},
        {"+8:30", "09:00", "时间格式应为 HH:MM，例如 08:30。"},
        {"9:30", "10:00", "时间格式应为 HH:MM，例如 08:30。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        AutomationAdvancedDialog dlg(nullptr, rule);
        const int rc = RunModal(dlg, [&] {
            // A valid change made along with the bad time. It must not be stored either, so the
            // count stays at 2: the time is checked before any field is written.
            AdvancedDialogProbe::RetryCount(dlg)->SetValue(7);
            AdvancedDialogProbe::Start(dlg)->SetValue(c.start);
            AdvancedDialogProbe::End(dlg)->SetValue(c.end);
            wxTEST_DIALOG(AdvancedDialogProbe::Ok(dlg), ExpectBox(wxID_OK, U(c.message), U("时间段无效")));
        });
        EXPECT_NE(rc, wxID_OK);
        EXPECT_EQ(dlg.GetRule().retry_count, 2);
        EXPECT_EQ(dlg.GetRule().condition_start_time, "08:00");
    }

    AutomationAdvancedDialog dlg(nullptr, rule);
    const int rc = RunModal(dlg, [&] {
        AdvancedDialogProbe::RetryCount(dlg)->SetValue(7);
        // The spaces are trimmed before the format check. A start later than the end is accepted:
        // 22:00 to 06:00 runs over midnight.
        AdvancedDialogProbe::Start(dlg)->SetValue(" 22:00 ");
        AdvancedDialogProbe::End(dlg)->SetValue("06:00");
        AdvancedDialogProbe::Ok(dlg);
    });
    EXPECT_EQ(rc, wxID_OK);
    EXPECT_EQ(dlg.GetRule().retry_count, 7);
    EXPECT_EQ(dlg.GetRule().condition_start_time, "22:00");
    EXPECT_EQ(dlg.GetRule().condition_end_time, "06:00");
    EXPECT_EQ(dlg.GetRule().name, rule.name);

    // Clearing both sides is valid and removes the window; a field of only spaces is stored as an
    // empty string.
    AutomationAdvancedDialog cleared(nullptr, rule);
    RunModal(cleared, [&] {
        AdvancedDialogProbe::Start(cleared)->SetValue("");
        AdvancedDialogProbe::End(cleared)->SetValue(" ");
        AdvancedDialogProbe::Ok(cleared);
    });
    EXPECT_EQ(cleared.GetRule().condition_start_time, "");
    EXPECT_EQ(cleared.GetRule().condition_end_time, "");
}

TEST(AutomationConfigPanel, ValuesAndTheWindowPicker) {
    using K = ConfigFieldKind;
    FakeWindows windows;
    windows.Add(501, "文档", "editor.exe");
    windows.Add(502, "终端");
    Host host;
    // The order sets the row numbers used below: 0 text, 1 check, 2 choice, 3 window, 4 kept.
    const std::vector<ConfigField> fields = {
        MakeField(K::Text, "text", "", true),
        MakeField(K::Checkbox, "check", "1"),
        [] {
            ConfigField f = MakeChoiceField("choice", "choice", {{"a", "A"}, {"b", "B"}}, "a");
            return f;
        }(),
        MakeField(K::Window, "window", "", true),
        MakeField(K::Window, "kept"),
    };
    // "check" is missing and falls back to its default "1"; "zzz" matches no option; no window has
    // handle 999, while 502 exists.
    const ConfigMap start = {{"text", "   "}, {"choice", "zzz"}, {"window", "999"}, {"kept", "502"}};
    AutomationConfigPanel panel(host.frame, fields, start);

    // Blank text and the lost window are absent; the check box and the unmatched choice's first
    // option are present.
    EXPECT_EQ(panel.GetValues(), (ConfigMap{{"check", "1"}, {"choice", "a"}, {"kept", "502"}}));
    // A stored window that is gone gets an item of its own, selected, so the user sees why the
    // field counts as empty. Items 1 and 2 are the windows 501 and 502.
    wxChoice* lost = F::Choice(panel, 3);
    EXPECT_EQ(lost->GetString(lost->GetSelection()), U("（原窗口已关闭，请重新选择）"));
    EXPECT_EQ(lost->GetString(1), U("文档  —  editor.exe"));
    wxString message;
    // Validate reports the first failing row only, so the missing window isn't named until the
    // text is filled in.
    EXPECT_FALSE(panel.Validate(message));
    EXPECT_EQ(message, wxString::Format(U("请填写「%s」。"), "text"));
    F::Text(panel, 0)->SetValue("x");
    EXPECT_FALSE(panel.Validate(message));
    EXPECT_EQ(message, wxString::Format(U("请选择「%s」。"), "window"));

    // Refreshing drops the lost item, and keeps a chosen window that is still there.
    F::Refresh(panel, 3);
    EXPECT_EQ(lost->GetSelection(), 0);
    // The item for no window plus the two open ones; the lost item isn't listed again.
    EXPECT_EQ(lost->GetCount(), 3u);
    fake_platform::OtherWindows().windows.erase(501);
    F::Refresh(panel, 4);
    EXPECT_EQ(F::Choice(panel, 4)->GetString(F::Choice(panel, 4)->GetSelection()), U("终端"));
    // Row 3 wasn't refreshed after 501 was erased, so its list still has three items and index 2
    // is still window 502.
    lost->SetSelection(2);
    F::Check(panel, 1)->SetValue(false);
    EXPECT_TRUE(panel.Validate(message));
    // An unticked box is stored as "0", not left out, so it can't be mistaken for a missing value
    // that would take the default "1".
    EXPECT_EQ(panel.GetValues(),
              (ConfigMap{{"text", "x"}, {"check", "0"}, {"choice", "a"}, {"window", "502"}, {"kept", "502"}}));
}

// The command's example is one for the interpreter chosen, also when the choice changes.
TEST(AutomationConfigPanel, TheCommandExampleFollowsTheChosenShell) {
    Host host;
    const std::vector<ConfigField> fields = AutomationRegistry::Instance().FindAction("run_command")->Fields();
    AutomationConfigPanel panel(host.frame, fields, {{"shell", "powershell"}});
    wxTextCtrl* command = F::Text(panel, 0);
    wxChoice* shell = F::Choice(panel, 1);
    ASSERT_TRUE(command && shell);
    EXPECT_EQ(command->GetHint(), U("例如 Get-Date"));
    // Selecting in code sends no event, so the hint changes only when the event below reaches the
    // panel's handler.
    shell->SetSelection(0);
    wxCommandEvent chosen(wxEVT_CHOICE, shell->GetId());
    chosen.SetEventObject(shell);
    shell->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(command->GetHint(), U("例如 ipconfig /flushdns"));
    // The tooltip repeats the example because a hint disappears once the field has text.
    EXPECT_EQ(command->GetToolTipText(), command->GetHint());
}

// The example is on screen at once, not at the field's next repaint of its own: a native edit
// shows a new cue banner only when it draws itself again (on Windows when it takes the focus).
TEST(AutomationConfigPanel, TheNewCommandExampleShowsAtOnce) {
    Host host;
    const std::vector<ConfigField> fields = AutomationRegistry::Instance().FindAction("run_command")->Fields();
    // On the heap, unlike in the other tests: the frame owns the panel and deletes it.
    auto* panel = new AutomationConfigPanel(host.frame, fields, {{"shell", "powershell"}});
    host.frame->SetClientSize(host.frame->FromDIP(wxSize(480, 200)));
    panel->SetSize(host.frame->GetClientSize());
    panel->Layout();
    host.frame->Show();
    ASSERT_TRUE(guitest::BringToTop(*host.frame));
    wxTextCtrl* command = F::Text(*panel, 0);
    wxChoice* shell = F::Choice(*panel, 1);
    ASSERT_TRUE(command && shell);
    // It also keeps the focus off the command field, where gaining it would cause the very repaint
    // this test must do without.
    shell->SetFocus();  // where the user changes it

    // A native field sends no paint event: what it shows is read until it stays the same.
    const auto same = [](const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
    };
    // Pumps events and captures until three captures in a row equal the one before, so at least
    // four are alike; a difference starts the count again. False means the picture never settled
    // in time. "shown" holds the last capture either way.
    const auto settled = [&](wxImage& shown) {
        int unchanged = 0;
        wxImage last;
        return guitest::PumpUntil([&] {
            shown = guitest::CaptureClientAsDrawn(command);
            unchanged = last.IsOk() && same(shown, last) ? unchanged + 1 : 0;
            last = shown;
            return unchanged >= 3;
        });
    };
    wxImage before;
    ASSERT_TRUE(settled(before));

    shell->SetSelection(0);
    wxCommandEvent chosen(wxEVT_CHOICE, shell->GetId());
    chosen.SetEventObject(shell);
    shell->GetEventHandler()->ProcessEvent(chosen);
    ASSERT_EQ(command->GetHint(), U("例如 ipconfig /flushdns"));
    wxImage after;
    ASSERT_TRUE(settled(after));
    EXPECT_FALSE(same(after, before)) << "the field still shows the PowerShell example";
    // Forces a full redraw for reference. If the field had shown only part of the new hint,
    // "after" would differ from "before" and yet not match this picture.
    command->Refresh();
    command->Update();
    wxImage redrawn;
    ASSERT_TRUE(settled(redrawn));
    EXPECT_TRUE(same(after, redrawn)) << "what shows is what the field draws now";
}

TEST(AutomationConfigPanel, BrowseReplacesThePathOnlyWhenConfirmed) {
    using K = ConfigFieldKind;
    TempDir dir;
    wxFileName::Mkdir(dir.File("sub"), wxS_DIR_DEFAULT);
    Host host;
    AutomationConfigPanel panel(host.frame, {MakeField(K::File, "file"), MakeField(K::Folder, "folder")},
                                {{"file", "typed.exe"}, {"folder", dir.File("sub").utf8_string()}});
    {
        // std::nullopt answers the file chooser with a cancel. The block ends this set of answers
        // before the next one is installed.
        ChooserAnswers cancelled({std::nullopt});
        F::Browse(panel, 0);
        // Its first filter really matches every file.
        const wxString wildcard = cancelled.Request().wildcard;
        EXPECT_EQ(wildcard.BeforeFirst('|'), U("所有文件 (*.*)|*.*|程序 (*.exe;*.lnk)|*.exe;*.lnk").BeforeFirst('|'));
        // Compared with the toolkit's constant because the pattern for every file depends on the
        // platform: "*.*" on Windows, "*" elsewhere.
        EXPECT_EQ(wildcard.AfterFirst('|').BeforeFirst('|'), wxALL_FILES_PATTERN);
    }
    EXPECT_EQ(F::Text(panel, 0)->GetValue(), "typed.exe");
    {
        ChooserAnswers chosen({dir.File("picked.exe")});
        F::Browse(panel, 0);
    }
    EXPECT_EQ(F::Text(panel, 0)->GetValue(), dir.File("picked.exe"));
    // The chooser is given a folder other than the one in the field and then cancelled, so a
    // handler that ignored the cancel would change the text.
    wxTEST_DIALOG(F::Browse(panel, 1), ExpectDir(dir.Path(), wxID_CANCEL));
    EXPECT_EQ(F::Text(panel, 1)->GetValue(), dir.File("sub"));
    wxTEST_DIALOG(F::Browse(panel, 1), ExpectDir(dir.Path()));
    EXPECT_EQ(F::Text(panel, 1)->GetValue(), dir.Path());
}
