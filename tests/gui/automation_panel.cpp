// The automation page in the main window on a real temporary database and engine: the empty page,
// the list with its search and filters, the rule commands with their questions, run now, pause
// from the page and the tray, and rule files exported and imported through real files.
#include <memory>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "automation/registry.h"
#include "automation/rule_file.h"
#include "chooser_answers.h"
#include "core/whole_file.h"
#include "fake_clock.h"
#include "main_frame_fixture.h"
#include "store_fixture.h"
#include "ui/automation/automation_panel.h"
#include "ui/automation/rule_batch_dialog.h"
#include "ui/automation/rule_editor_dialog.h"
#include "ui/automation/rule_history_dialog.h"
#include "ui/automation/rule_import_dialog.h"
#include "ui/automation/rule_list_box.h"
#include "ui/kit/card_button.h"
#include "ui/kit/search_box.h"

struct AutomationPanelProbe {
    static wxString Status(const AutomationPanel& p) { return p.statusLabel->GetLabelText(); }
    // The empty page's text, or nothing while the list is shown.
    static wxString Empty(const AutomationPanel& p) {
        return p.book->GetSelection() == 1 ? p.emptyLabel->GetLabelText() : wxString();
    }
    static const std::vector<AutomationRule>& Shown(const AutomationPanel& p) { return p.listBox->Rules(); }
    static int64_t Selected(const AutomationPanel& p) { return p.selectedRuleId; }
    static int SelectedRow(const AutomationPanel& p) { return p.listBox->GetSelection(); }
    static AutomationListBox* List(const AutomationPanel& p) { return p.listBox; }
    static wxWindow* NewButton(const AutomationPanel& p) { return p.newButton; }
    static void SelectRow(AutomationPanel& p, int row) {
        p.listBox->SetSelection(row);
        wxCommandEvent selected(wxEVT_LISTBOX, p.listBox->GetId());
        selected.SetEventObject(p.listBox);
        selected.SetInt(row);
        p.listBox->ProcessWindowEvent(selected);
    }
    static void Search(AutomationPanel& p, const char* text) { p.searchBox->GetSearchCtrl()->SetValue(U(text)); }
    static void Choose(wxChoice* choice, int index) {
        choice->SetSelection(index);
        wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
        chosen.SetEventObject(choice);
        chosen.SetInt(index);
        choice->ProcessWindowEvent(chosen);
    }
    static void ChooseState(AutomationPanel& p, int index) { Choose(p.stateChoice, index); }
    static void ChooseGroup(AutomationPanel& p, int index) { Choose(p.groupChoice, index); }
    static std::vector<wxString> Groups(const AutomationPanel& p) {
        const wxArrayString items = p.groupChoice->GetStrings();
        return std::vector<wxString>(items.begin(), items.end());
    }
    static wxString GroupShown(const AutomationPanel& p) { return p.groupChoice->GetStringSelection(); }
    // Which of edit, duplicate, history, batch, toggle, run now and delete are enabled, as "1"/"0".
    static std::string Enabled(const AutomationPanel& p) {
        std::string flags;
        for (CardButton* b : {p.editButton, p.duplicateButton, p.historyButton, p.batchButton, p.toggleButton,
                              p.runNowButton, p.deleteButton}) {
            flags += b->IsEnabled() ? '1' : '0';
        }
        return flags;
    }
    static wxString ToggleText(const AutomationPanel& p) { return p.toggleButton->Text(); }
    static wxString PauseText(const AutomationPanel& p) { return p.pauseButton->Text(); }
    static void Click(CardButton* button) {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }
    static void New(AutomationPanel& p) { p.OnNew(); }
    static void Edit(AutomationPanel& p) { p.OnEdit(); }
    static void Duplicate(AutomationPanel& p) { Click(p.duplicateButton); }
    static void Delete(AutomationPanel& p) { Click(p.deleteButton); }
    static void Toggle(AutomationPanel& p) { Click(p.toggleButton); }
    static void RunNow(AutomationPanel& p) { Click(p.runNowButton); }
    static void History(AutomationPanel& p) { Click(p.historyButton); }
    static void Batch(AutomationPanel& p) { Click(p.batchButton); }
    static void Pause(AutomationPanel& p) { Click(p.pauseButton); }
    static void Import(AutomationPanel& p) { p.OnImport(); }
    static void Export(AutomationPanel& p) { p.OnExport(); }
};

namespace {

using Box = wxExpectModal<wxMessageDialog>;
using P = AutomationPanelProbe;

AutomationRule MakeRule(const std::string& name, bool enabled, const std::string& group = "",
                        const std::string& action = "show_main") {
    AutomationRule rule;
    rule.name = name;
    rule.enabled = enabled;
    rule.group_name = group;
    rule.trigger_type = "startup";
    rule.action_type = action;
    return rule;
}

std::vector<std::string> Names(const std::vector<AutomationRule>& rules) {
    std::vector<std::string> names;
    for (const AutomationRule& rule : rules) names.push_back(rule.name);
    return names;
}

// A message box whose text starts with the given one, answered with answer (wxID_OK, ...).
class Says : public wxExpectModalBase<wxMessageDialog, Says> {
public:
    explicit Says(const wxString& text, int answer = wxID_OK) : text(text), answer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override {
        EXPECT_TRUE(box->GetMessage().StartsWith(text)) << box->GetMessage() << "\nexpected: " << text;
        return answer;
    }

private:
    wxString text;
    int answer;
};

// The import preview answered without being shown: the policy row chosen, then the given button.
class AnswerPreview : public wxExpectModalBase<AutomationImportDialog, AnswerPreview> {
public:
    AnswerPreview(int policy, int answer) : policy(policy), answer(answer) {}

protected:
    int OnInvoked(AutomationImportDialog* dialog) const override {
        wxWindowList pending = dialog->GetChildren();
        while (!pending.empty()) {
            wxWindow* w = pending.front();
            pending.pop_front();
            if (auto* choice = dynamic_cast<wxChoice*>(w)) choice->SetSelection(policy);
            for (wxWindow* child : w->GetChildren()) pending.push_back(child);
        }
        EXPECT_EQ(static_cast<int>(dialog->GetConflictPolicy()), policy);
        return answer;
    }

private:
    int policy;
    int answer;
};

// Every window below top, depth first in creation order.
std::vector<wxWindow*> Descendants(wxWindow* top) {
    std::vector<wxWindow*> all;
    for (wxWindow* child : top->GetChildren()) {
        all.push_back(child);
        for (wxWindow* below : Descendants(child)) all.push_back(below);
    }
    return all;
}

// The choice among the dialog's that offers item.
wxChoice* ChoiceWith(wxWindow* dialog, const wxString& item) {
    for (wxWindow* w : Descendants(dialog)) {
        if (auto* choice = dynamic_cast<wxChoice*>(w); choice && choice->FindString(item, true) != wxNOT_FOUND) {
            return choice;
        }
    }
    return nullptr;
}

// Once the page shows the rule editor modally: sets the name (unless null), picks the program-start
// trigger and the show-window action (unless the rule keeps its own), and saves; or cancels.
void AnswerEditor(const char* name, bool save, bool keepTypes = false) {
    wxTheApp->CallAfter([name, save, keepTypes] {
        AutomationRuleDialog* dialog = nullptr;
        for (wxWindow* w : wxTopLevelWindows) {
            if (auto* d = dynamic_cast<AutomationRuleDialog*>(w); d && d->IsModal()) dialog = d;
        }
        if (!dialog) {
            ADD_FAILURE() << "no rule editor shown";
            return;
        }
        if (!save) {
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        if (name) {
            for (wxWindow* w : Descendants(dialog)) {
                if (auto* field = dynamic_cast<wxTextCtrl*>(w)) {
                    field->SetValue(U(name));  // the first field is the name
                    break;
                }
            }
        }
        const AutomationRegistry& registry = AutomationRegistry::Instance();
        const auto pick = [&](const std::string& item) {
            wxChoice* choice = ChoiceWith(dialog, U(item));
            ASSERT_NE(choice, nullptr) << item;
            P::Choose(choice, choice->FindString(U(item), true));
        };
        if (!keepTypes) {
            pick(registry.FindTrigger("startup")->name);
            pick(registry.FindAction("show_main")->DisplayName());
        }
        if (::testing::Test::HasFailure()) {  // never leave the loop running
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        wxCommandEvent save(wxEVT_BUTTON, wxID_OK);
        save.SetEventObject(dialog->FindWindow(wxID_OK));
        dialog->FindWindow(wxID_OK)->ProcessWindowEvent(save);
    });
}

// The batch dialog answered without being shown: its buttons clicked by their texts, then closed.
class ClickInBatch : public wxExpectModalBase<AutomationBatchDialog, ClickInBatch> {
public:
    explicit ClickInBatch(std::vector<const char*> labels) : labels(std::move(labels)) {}

protected:
    int OnInvoked(AutomationBatchDialog* dialog) const override {
        for (const char* label : labels) {
            CardButton* found = nullptr;
            for (wxWindow* w : Descendants(dialog)) {
                if (auto* button = dynamic_cast<CardButton*>(w); button && button->Text() == U(label)) found = button;
            }
            EXPECT_NE(found, nullptr) << label;
            if (found) P::Click(found);
        }
        return wxID_CLOSE;
    }

private:
    std::vector<const char*> labels;
};

class AutomationPanelTest : public MainFrameTest {
protected:
    int64_t AddRule(const AutomationRule& rule) {
        Result<int64_t> id = automations.Add(rule);
        EXPECT_TRUE(id.Ok()) << id.ErrorText();
        return id.Ok() ? id.Value() : 0;
    }
    AutomationPanel& OpenPage() {
        MainFrame& f = Open();
        f.SwitchWorkspace(MainFrame::Automation, true);
        AutomationPanel* page = f.AutomationWorkspace();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    AutomationEngine& Engine() { return *MainFrameProbe::Engine(*frame); }
    // Lets the deferred reloads the engine queued run.
    void PumpEngine() { ASSERT_TRUE(guitest::PumpQueued(Engine())); }
    std::vector<AutomationRule> Stored() { return automations.List().Value(); }
};

TEST_F(AutomationPanelTest, EmptyPageInTheMainWindow) {
    AutomationPanel& p = OpenPage();
    EXPECT_EQ(MainFrameProbe::Page(*frame), MainFrame::Automation);
    EXPECT_EQ(P::Empty(p), U("还没有自动化规则\n点击右上角「新建规则」开始"));
    EXPECT_EQ(P::Status(p), U("暂无自动化规则。"));
    EXPECT_EQ(P::Enabled(p), "0000000");  // 批量 too: it would list nothing
    EXPECT_EQ(P::ToggleText(p), U("禁用"));
    EXPECT_EQ(P::PauseText(p), U("暂停自动化"));
    EXPECT_EQ(wxWindow::FindFocus(), P::NewButton(p));  // the list is hidden
    // An export without rules says so and opens no file dialog.
    wxTEST_DIALOG(P::Export(p), Box(wxOK));

    AnswerEditor("第一条", true);
    P::New(p);
    EXPECT_EQ(P::Enabled(p), "1111111");
}

TEST_F(AutomationPanelTest, NewAndEditThroughTheRuleEditor) {
    AddRule(MakeRule("Existing", true));
    AutomationPanel& p = OpenPage();
    {
        AnswerEditor(nullptr, false);
        P::New(p);
    }
    EXPECT_EQ(Stored().size(), 1u);

    AnswerEditor("  早上打开  ", true);
    P::New(p);
    std::vector<AutomationRule> stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.back().name, "早上打开");
    EXPECT_EQ(stored.back().trigger_type, "startup");
    EXPECT_EQ(stored.back().action_type, "show_main");
    EXPECT_TRUE(stored.back().enabled);
    EXPECT_EQ(P::Selected(p), stored.back().id);
    EXPECT_EQ(P::Status(p), U("共 2 条规则，2 条已启用。"));

    // Editing keeps the id and the selection; a double click opens the editor too.
    const int64_t id = stored.back().id;
    AnswerEditor("改过", true);
    wxCommandEvent twice(wxEVT_LISTBOX_DCLICK, P::List(p)->GetId());
    twice.SetEventObject(P::List(p));
    twice.SetInt(1);
    P::List(p)->ProcessWindowEvent(twice);
    EXPECT_EQ(automations.Get(id).Value().name, "改过");
    EXPECT_EQ(Stored().size(), 2u);
    EXPECT_EQ(P::Selected(p), id);
    EXPECT_EQ(Names(P::Shown(p)), (std::vector<std::string>{"Existing", "改过"}));
}

// A rule stored with only some of its settings (a hand-made file): renaming it in the editor writes
// the rest out with their defaults, which changes nothing, so its due time stays.
TEST_F(AutomationPanelTest, RenamingAMinimalScheduleInTheEditorKeepsItsDueTime) {
    FakeClock clock;
    clock.Set(2026, 1, 5, 10, 0, 0);
    AutomationRule rule = MakeRule("手写", true);
    rule.trigger_type = "schedule";
    rule.trigger_config = {{"interval_minutes", "5"}};
    const int64_t id = AddRule(rule);
    AutomationPanel& p = OpenPage();
    ASSERT_EQ(Engine().NextRunText(id), "2026-01-05 10:05:00");

    clock.Set(2026, 1, 5, 10, 0, 20);
    P::SelectRow(p, 0);
    AnswerEditor("改名", true, true);
    P::Edit(p);
    const AutomationRule saved = automations.Get(id).Value();
    EXPECT_EQ(saved.name, "改名");
    EXPECT_GT(saved.trigger_config.size(), 1u);  // the editor wrote the left-out settings
    EXPECT_EQ(Engine().NextRunText(id), "2026-01-05 10:05:00");
}

// Enter on the focused card edits its rule, as a double click does; with no card selected, the
// first card's, where the focus mark stands.
TEST_F(AutomationPanelTest, EnterOnACardOpensItsRuleInTheEditor) {
    AddRule(MakeRule("First", true));
    AddRule(MakeRule("Second", true));
    AutomationPanel& p = OpenPage();
    ASSERT_TRUE(guitest::BringToTop(*frame));
    // Notes the name each rule editor opens with and cancels it.
    class EditorSeen : public wxModalDialogHook {
    public:
        EditorSeen() { Register(); }
        ~EditorSeen() override { Unregister(); }
        std::vector<wxString> names;
        bool open = false;

    protected:
        int Enter(wxDialog* dialog) override {
            if (!dynamic_cast<AutomationRuleDialog*>(dialog)) return wxID_NONE;
            open = true;
            for (wxWindow* w : Descendants(dialog)) {
                if (auto* field = dynamic_cast<wxTextCtrl*>(w)) {
                    names.push_back(field->GetValue());  // the first field is the name
                    break;
                }
            }
            dialog->CallAfter([dialog] { dialog->EndModal(wxID_CANCEL); });
            return wxID_NONE;
        }
        void Exit(wxDialog* dialog) override {
            if (dynamic_cast<AutomationRuleDialog*>(dialog)) open = false;
        }
    };
    const struct {
        int row;  // -1: none selected
        const char* name;
    } cases[] = {{1, "Second"}, {-1, "First"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AutomationListBox* list = P::List(p);
        P::SelectRow(p, c.row);
        list->SetFocus();
        ASSERT_TRUE(guitest::PumpUntil([&] { return wxWindow::FindFocus() == list; }));
        EditorSeen seen;
        EXPECT_TRUE(guitest::RepeatInputUntil([] { wxUIActionSimulator().Char(WXK_RETURN); },
                                              [&] { return !seen.names.empty() && !seen.open; }))
            << "Enter opened no editor";
        ASSERT_FALSE(seen.names.empty());
        EXPECT_EQ(seen.names.front(), U(c.name));
    }
    EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(AutomationPanelTest, SearchFiltersAndGroupsKeepTheSelectionById) {
    AddRule(MakeRule("Mail", true, "Work"));
    const int64_t backup = AddRule(MakeRule("备份", false, "Home"));
    AddRule(MakeRule("Music", false));
    AddRule(MakeRule("Notes", true, "Work"));
    const int64_t last = AddRule(MakeRule("Zip", false, "Home"));
    AutomationPanel& p = OpenPage();
    EXPECT_EQ(P::Status(p), U("共 5 条规则，2 条已启用。"));
    EXPECT_EQ(P::Groups(p), (std::vector<wxString>{U("全部分组"), "Home", "Work"}));
    EXPECT_EQ(P::SelectedRow(p), 0);
    EXPECT_EQ(P::Enabled(p), "1111111");

    P::SelectRow(p, 4);
    EXPECT_EQ(P::Selected(p), last);
    EXPECT_EQ(P::ToggleText(p), U("启用"));
    P::ChooseState(p, 2);  // disabled only: the selected rule stays selected
    EXPECT_EQ(Names(P::Shown(p)), (std::vector<std::string>{"备份", "Music", "Zip"}));
    EXPECT_EQ(P::Selected(p), last);
    EXPECT_EQ(P::SelectedRow(p), 2);
    EXPECT_EQ(P::Status(p), U("显示 3 / 5 条规则，共 2 条已启用。"));

    P::ChooseState(p, 1);  // enabled only: it is hidden, the first shown rule is selected
    EXPECT_EQ(Names(P::Shown(p)), (std::vector<std::string>{"Mail", "Notes"}));
    EXPECT_EQ(P::ToggleText(p), U("禁用"));
    P::ChooseState(p, 0);
    P::ChooseGroup(p, 1);
    EXPECT_EQ(Names(P::Shown(p)), (std::vector<std::string>{"备份", "Zip"}));
    P::Search(p, "  zI ");
    EXPECT_EQ(Names(P::Shown(p)), (std::vector<std::string>{"Zip"}));
    P::Search(p, "程序启动");  // the trigger's summary
    EXPECT_EQ(P::Shown(p).size(), 2u);
    P::Search(p, "nothing like it");
    EXPECT_EQ(P::Empty(p), U("没有匹配的规则\n尝试调整搜索关键词或筛选条件"));
    EXPECT_EQ(P::Status(p), U("共 5 条规则，当前筛选条件下没有匹配项。"));
    EXPECT_EQ(P::Selected(p), 0);
    EXPECT_EQ(P::Enabled(p), "0001000");
    P::Search(p, "");

    // The group goes once its last rule leaves it; the choice falls back to every group.
    P::SelectRow(p, 0);
    ASSERT_EQ(P::Selected(p), backup);
    ASSERT_TRUE(automations.Remove(last).Ok());
    AutomationRule moved = automations.Get(backup).Value();
    moved.group_name = "";
    ASSERT_TRUE(automations.Update(moved).Ok());
    Engine().Reload();
    PumpEngine();
    EXPECT_EQ(P::Groups(p), (std::vector<wxString>{U("全部分组"), "Work"}));
    EXPECT_EQ(P::GroupShown(p), U("全部分组"));
    EXPECT_EQ(P::Selected(p), backup);
}

TEST_F(AutomationPanelTest, DuplicateToggleAndDeleteStoreAndKeepTheirMessages) {
    const int64_t first = AddRule(MakeRule("Alpha", true, "G"));
    AddRule(MakeRule("Beta", true));
    AutomationPanel& p = OpenPage();

    P::Duplicate(p);
    std::vector<AutomationRule> stored = Stored();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored.back().name, "Alpha 副本");
    EXPECT_FALSE(stored.back().enabled);
    EXPECT_EQ(stored.back().group_name, "G");
    EXPECT_EQ(P::Selected(p), stored.back().id);
    EXPECT_EQ(P::Status(p), U("已复制规则，副本默认停用。"));
    PumpEngine();  // the engine's deferred reload keeps the message
    EXPECT_EQ(P::Status(p), U("已复制规则，副本默认停用。"));
    EXPECT_EQ(P::Selected(p), stored.back().id);
    Engine().NotifyRulesChanged();  // a later, unrelated reload shows the list's text again
    PumpEngine();
    EXPECT_EQ(P::Status(p), U("共 3 条规则，2 条已启用。"));

    P::Toggle(p);  // the copy becomes enabled
    EXPECT_TRUE(automations.Get(stored.back().id).Value().enabled);
    EXPECT_EQ(P::ToggleText(p), U("禁用"));
    EXPECT_EQ(P::Status(p), U("共 3 条规则，3 条已启用。"));

    // Duplicating while only enabled rules are shown hides the disabled copy.
    P::ChooseState(p, 1);
    P::SelectRow(p, 0);
    P::Duplicate(p);
    EXPECT_EQ(Stored().size(), 4u);
    EXPECT_EQ(P::Selected(p), first);

    { wxTEST_DIALOG(P::Delete(p), Box(wxNO)); }
    EXPECT_EQ(Stored().size(), 4u);
    { wxTEST_DIALOG(P::Delete(p), Box(wxYES)); }
    EXPECT_EQ(Names(Stored()), (std::vector<std::string>{"Beta", "Alpha 副本", "Alpha 副本"}));
    EXPECT_EQ(Names(P::Shown(p)), (std::vector<std::string>{"Beta", "Alpha 副本"}));
    EXPECT_EQ(P::SelectedRow(p), 0);

    P::ChooseState(p, 0);
    while (!Stored().empty()) {
        wxTEST_DIALOG(P::Delete(p), Box(wxYES));
    }
    EXPECT_EQ(P::Empty(p), U("还没有自动化规则\n点击右上角「新建规则」开始"));
    EXPECT_EQ(P::Status(p), U("暂无自动化规则。"));
}

TEST_F(AutomationPanelTest, ACopiedHotkeyRuleHoldsItsHotkeyOnlyOnceEnabled) {
    AutomationRule hotkey = MakeRule("甲", true);
    hotkey.trigger_type = "hotkey";
    hotkey.trigger_config = {{"hotkey", "3,65"}};
    const int64_t original = AddRule(hotkey);
    AutomationPanel& p = OpenPage();
    P::Duplicate(p);
    const int64_t copy = Stored().back().id;
    ASSERT_FALSE(automations.Get(copy).Value().enabled);

    // The original still saves with its hotkey, and so does any other hotkey of the program.
    EXPECT_EQ(frame->Hotkeys().CheckRuleHotkey(Hotkey{3, 65}, original), wxString());
    const wxString taken = U("快捷键 Ctrl+Alt+A 已被自动化规则「甲」使用。");
    EXPECT_EQ(frame->Hotkeys().CheckRuleHotkey(Hotkey{3, 65}, copy), taken);

    // Enabling the copy is refused with the conflict, from the page and from the batch dialog.
    { wxTEST_DIALOG(P::Toggle(p), Says(U("修改规则状态失败：\n") + taken)); }
    EXPECT_FALSE(automations.Get(copy).Value().enabled);
    { wxTEST_DIALOG(P::Batch(p), ClickInBatch({"全选", "启用"}), Says(U("修改规则状态失败：\n") + taken)); }
    EXPECT_FALSE(automations.Get(copy).Value().enabled);
    EXPECT_TRUE(automations.Get(original).Value().enabled);

    // Of two disabled rules with one hotkey that are enabled together, the first gets it.
    P::SelectRow(p, 0);
    P::Toggle(p);
    ASSERT_FALSE(automations.Get(original).Value().enabled);
    { wxTEST_DIALOG(P::Batch(p), ClickInBatch({"全选", "启用"}), Says(U("修改规则状态失败：\n") + taken)); }
    EXPECT_TRUE(automations.Get(original).Value().enabled);
    EXPECT_FALSE(automations.Get(copy).Value().enabled);

    // Once the original is disabled, the copy may have the hotkey; the engine registers it.
    P::SelectRow(p, 0);
    P::Toggle(p);
    P::SelectRow(p, 1);
    P::Toggle(p);
    EXPECT_TRUE(automations.Get(copy).Value().enabled);
    EXPECT_TRUE(Engine().TriggerRule(copy).Ok());
    EXPECT_EQ(Engine().TriggerRule(original).ErrorText(), "自动化规则未启用或不存在。");
}

TEST_F(AutomationPanelTest, RunNowRunsDisabledRulesAndAsksBeforeDangerousOnes) {
    const int64_t shown = AddRule(MakeRule("显示", false));
    const int64_t power = AddRule(MakeRule("关机", false, "", "power"));
    AutomationPanel& p = OpenPage();
    frame->Hide();

    P::RunNow(p);  // a disabled rule runs too
    EXPECT_TRUE(frame->IsShown());
    ASSERT_EQ(automations.ListHistory(shown, 0).Value().size(), 1u);
    EXPECT_EQ(P::Status(p), U("规则已执行。"));
    PumpEngine();
    EXPECT_EQ(P::Status(p), U("规则已执行。"));
    EXPECT_EQ(P::Shown(p)[0].last_status, "success");

    P::SelectRow(p, 1);
    { wxTEST_DIALOG(P::RunNow(p), Box(wxNO)); }
    EXPECT_TRUE(automations.ListHistory(power, 0).Value().empty());
    // The test build refuses to power off: the failure is shown, recorded and drawn on the card.
    { wxTEST_DIALOG(P::RunNow(p), Box(wxYES), Box(wxOK)); }
    ASSERT_EQ(automations.ListHistory(power, 0).Value().size(), 1u);
    EXPECT_EQ(P::Shown(p)[1].last_status, "error");
    EXPECT_EQ(P::Status(p), U("共 2 条规则，0 条已启用。"));
}

TEST_F(AutomationPanelTest, HistoryAndBatchFromThePage) {
    AddRule(MakeRule("A", true));
    AutomationRule broken = MakeRule("无路径", false, "", "run_program");  // no program: left inactive
    AddRule(broken);
    AutomationPanel& p = OpenPage();
    { wxTEST_DIALOG(P::History(p), wxExpectDismissableModal<AutomationHistoryDialog>(wxID_CLOSE)); }
    {
        wxTEST_DIALOG(P::Batch(p), ClickInBatch({}));  // nothing changed: nothing reloaded or shown
    }
    EXPECT_EQ(P::Status(p), U("共 2 条规则，1 条已启用。"));
    // Enabling both: the engine was reloaded inside the dialog; its warning comes once, after it.
    { wxTEST_DIALOG(P::Batch(p), ClickInBatch({"全选", "启用"}), Box(wxOK)); }
    EXPECT_EQ(P::Status(p), U("共 2 条规则，2 条已启用。"));
    EXPECT_FALSE(Engine().TriggerRule(Stored().back().id).Ok());  // inactive
}

TEST_F(AutomationPanelTest, PauseFromThePageAndFromTheTray) {
    AutomationRule every = MakeRule("A", true);
    every.trigger_type = "schedule";
    every.trigger_config = {{"mode", "interval"}, {"interval_minutes", "30"}};
    AddRule(every);
    AutomationPanel& p = OpenPage();
    EXPECT_FALSE(P::Shown(p)[0].next_run_text.empty());
    P::Pause(p);
    EXPECT_TRUE(Engine().IsPaused());
    EXPECT_EQ(P::PauseText(p), U("恢复自动化"));
    EXPECT_EQ(P::Status(p), U("共 1 条规则，1 条已启用。　自动化已暂停。"));
    PumpEngine();  // the deferred reload brings the engine's next-run text
    EXPECT_EQ(P::Shown(p)[0].next_run_text, "已暂停");
    P::Pause(p);
    EXPECT_FALSE(Engine().IsPaused());
    EXPECT_EQ(P::PauseText(p), U("暂停自动化"));
    EXPECT_EQ(P::Status(p), U("共 1 条规则，1 条已启用。"));
    PumpEngine();
    EXPECT_NE(P::Shown(p)[0].next_run_text, "已暂停");

    std::unique_ptr<wxMenu> menu(MainFrameProbe::Tray(*frame)->CreatePopupMenu());
    wxCommandEvent pause(wxEVT_MENU, TrayIcon::kPauseAutomationItem);
    pause.SetEventObject(menu.get());
    menu->ProcessEvent(pause);
    wxTheApp->ProcessPendingEvents();  // the menu's command runs after the menu
    EXPECT_EQ(P::PauseText(p), U("恢复自动化"));
    EXPECT_TRUE(P::Status(p).EndsWith(U("　自动化已暂停。")));
    PumpEngine();
    EXPECT_TRUE(P::Status(p).EndsWith(U("　自动化已暂停。")));
}

TEST_F(AutomationPanelTest, ResumingFromThePageNamesTheRulesItLeftInactive) {
    AutomationRule first = MakeRule("甲", true);
    first.trigger_type = "hotkey";
    first.trigger_config = {{"hotkey", "3,65"}};
    AddRule(first);
    AutomationPanel& p = OpenPage();
    P::Pause(p);
    ASSERT_TRUE(Engine().IsPaused());
    AutomationRule second = first;
    second.name = "乙";
    AddRule(second);  // stored behind the page's back: nothing reloads until the resume
    { wxTEST_DIALOG(P::Pause(p), Says(U("以下规则未能启动：\n\n- 规则「乙」的快捷键注册失败，可能已被占用。"))); }
    EXPECT_FALSE(Engine().IsPaused());
    EXPECT_EQ(P::PauseText(p), U("暂停自动化"));
}

TEST_F(AutomationPanelTest, ExportWritesEveryRuleAndReportsFailures) {
    AddRule(MakeRule("One", true, "G"));
    AddRule(MakeRule("Two", false));
    AutomationPanel& p = OpenPage();
    TempDir dir;
    P::Search(p, "one");  // a search doesn't narrow the export
    const wxString path = dir.File("rules.json");
    {
        ChooserAnswers chosen({path});
        P::Export(p);
        EXPECT_EQ(chosen.Request().title, U("导出自动化规则"));
        EXPECT_EQ(chosen.Request().style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    }
    const Result<std::string> written = ReadWholeFile(path, 1 << 20);
    ASSERT_TRUE(written.Ok());
    EXPECT_EQ(written.Value(), ExportRulesJson(Stored()));
    EXPECT_EQ(P::Status(p), U("已导出 2 条规则。"));

    P::Search(p, "");
    const wxString status = P::Status(p);
    {
        const wxString missing = wxFileName(dir.File("missing"), "rules.json").GetFullPath();
        ChooserAnswers chosen({missing});
        wxTEST_DIALOG(P::Export(p), Says(U("无法创建导出文件：\n") + missing));
    }
#ifndef __WINDOWS__
    // A full disk: created, but the write stops short.
    {
        ChooserAnswers chosen({"/dev/full"});
        wxTEST_DIALOG(P::Export(p), Says(U("写入导出文件失败：\n/dev/full")));
    }
#endif
    EXPECT_EQ(P::Status(p), status);
}

// The file chosen is the one written or read, also in another folder than the one the chooser
// opens in, with a file of that name there that stays out of it.
TEST_F(AutomationPanelTest, ExportAndImportUseTheChosenFileInAnyFolder) {
    AddRule(MakeRule("One", true));
    AutomationPanel& p = OpenPage();
    TempDir dir;
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("elsewhere")));
    const auto elsewhere = [&](const char* name) { return wxFileName(dir.File("elsewhere"), name).GetFullPath(); };
    WriteText(dir.File("rules.json"), "someone else's file");
    {
        ChooserAnswers chosen({elsewhere("rules.json")});
        P::Export(p);
        EXPECT_TRUE(chosen.Request().folder.empty());
    }
    EXPECT_EQ(ReadText(elsewhere("rules.json")), ExportRulesJson(Stored()));
    EXPECT_EQ(ReadText(dir.File("rules.json")), "someone else's file");

    WriteText(dir.File("in.json"), ExportRulesJson({MakeRule("Decoy", true)}));
    WriteText(elsewhere("in.json"), ExportRulesJson({MakeRule("Chosen", true)}));
    {
        ChooserAnswers chosen({elsewhere("in.json")});
        wxTEST_DIALOG(P::Import(p), AnswerPreview(0, wxID_OK));
        EXPECT_EQ(chosen.Request().title, U("导入自动化规则"));
        EXPECT_EQ(chosen.Request().style, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    }
    EXPECT_EQ(Names(Stored()), (std::vector<std::string>{"One", "Chosen"}));
}

TEST_F(AutomationPanelTest, ImportRefusesBadFilesAndStoresUnderEachPolicy) {
    const int64_t mail = AddRule(MakeRule("Mail", true));
    AutomationPanel& p = OpenPage();
    TempDir dir;
    const auto file = [&](const char* name, const std::string& bytes) {
        EXPECT_TRUE(WriteWholeFile(dir.File(name), bytes).Ok());
        return dir.File(name);
    };
    const wxString status = P::Status(p);
    struct Bad {
        wxString path;
        wxString message;
    };
    const std::vector<Bad> refused = {
        {file("empty.json", ""), U("导入文件为空或超过 8 MB。")},
        {file("big.json", std::string(8388609, ' ')), U("导入文件为空或超过 8 MB。")},
        // Exactly at the limit the file is read; its text is then refused as no rule file.
        {file("limit.json", std::string(8388608, ' ')), U("导入文件格式无效：\nJSON 解析失败：")},
        {file("broken.json", "{\"rules\": ["), U("导入文件格式无效：\nJSON 解析失败：")},
        {file("none.json", "{\"rules\": []}"), U("导入文件格式无效：\n文件中没有可导入的规则。")},
        {dir.File("missing.json"), U("无法打开导入文件：\n") + dir.File("missing.json")},
    };
    for (const Bad& bad : refused) {
        SCOPED_TRACE(bad.path.utf8_string());
        ChooserAnswers chosen({bad.path});
        wxTEST_DIALOG(P::Import(p), Says(bad.message));
    }
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_EQ(P::Status(p), status);

    std::vector<AutomationRule> rules = {MakeRule("MAIL", true, "", "open_notes"), MakeRule("新规则", true)};
    const wxString path = file("rules.json", ExportRulesJson(rules));
    {
        ChooserAnswers chosen({path});
        wxTEST_DIALOG(P::Import(p), AnswerPreview(0, wxID_CANCEL));
    }
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_EQ(P::Status(p), status);

    {
        ChooserAnswers chosen({path});
        wxTEST_DIALOG(P::Import(p), AnswerPreview(0, wxID_OK));
    }
    EXPECT_EQ(Names(Stored()), (std::vector<std::string>{"Mail", "新规则"}));
    EXPECT_FALSE(Stored().back().enabled);
    EXPECT_EQ(P::Selected(p), Stored().back().id);
    const wxString skipped = U("已导入 1 条规则，覆盖 0 条，跳过 1 条（全部为停用状态）。");
    EXPECT_EQ(P::Status(p), skipped);
    PumpEngine();
    EXPECT_EQ(P::Status(p), skipped);

    {
        ChooserAnswers chosen({path});
        CommitCounter commits(automations.Storage());
        wxTEST_DIALOG(P::Import(p), AnswerPreview(1, wxID_OK));
        EXPECT_EQ(commits.Commits(), 1) << "one import, one commit";
    }
    PumpEngine();
    EXPECT_EQ(Names(Stored()), (std::vector<std::string>{"Mail", "新规则", "MAIL (导入)", "新规则 (导入)"}));
    EXPECT_EQ(P::Status(p), U("已导入 2 条规则，覆盖 0 条，跳过 0 条（全部为停用状态）。"));

    {
        ChooserAnswers chosen({path});
        wxTEST_DIALOG(P::Import(p), AnswerPreview(2, wxID_OK));
    }
    const AutomationRule overwritten = automations.Get(mail).Value();
    EXPECT_EQ(overwritten.name, "MAIL");
    EXPECT_FALSE(overwritten.enabled);
    EXPECT_EQ(overwritten.action_type, "open_notes");
    EXPECT_EQ(Stored().size(), 4u);
    EXPECT_EQ(Stored().front().id, mail);
    EXPECT_EQ(P::Status(p), U("已导入 0 条规则，覆盖 2 条，跳过 0 条（全部为停用状态）。"));
    PumpEngine();
    EXPECT_EQ(P::Status(p), U("已导入 0 条规则，覆盖 2 条，跳过 0 条（全部为停用状态）。"));
}

}  // namespace
