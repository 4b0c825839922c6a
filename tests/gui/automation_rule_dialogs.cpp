// The run history, batch and import preview dialogs on a real temporary database: the history's
// rows, copy and clear; ticking, enabling, disabling and deleting with the engine reloaded at once;
// the batch export to real files, also when it fails; the import preview's marks and its policy.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/testing.h>

#include "automation/engine.h"
#include "automation/rule_file.h"
#include "checklist_keys.h"
#include "chooser_answers.h"
#include "core/hotkey_manager.h"
#include "core/wx_text.h"
#include "gui_test.h"
#include "store/automation_repository.h"
#include "store_fixture.h"
#include "temp_dir.h"
#include "ui/automation/rule_batch_dialog.h"
#include "ui/automation/rule_dialog_frame.h"
#include "ui/automation/rule_history_dialog.h"
#include "ui/automation/rule_import_dialog.h"
#include "ui/kit/card_button.h"

// Drives the rule dialogs through real controls: click and tick events go to their buttons and
// lists, and scripted answers stand in for message boxes and the file chooser. Results are read
// back from the lists and status texts through the probe struct below, and from the repository,
// the engine and the files written. The fixture gives each test a database, a parent frame and a
// registrar that only keeps a list. A test adds its rules first, starts the engine where a command
// will reload it, then builds the dialog. Buttons are addressed by position, so reordering a
// dialog's buttons shifts the indexes used here.
struct AutomationDialogsProbe {
    static wxListCtrl* List(AutomationHistoryDialog& d) { return d.list; }
    static wxListCtrl* List(AutomationImportDialog& d) { return d.list; }
    static wxCheckListBox* List(AutomationBatchDialog& d) { return d.list; }
    static wxChoice* Policy(AutomationImportDialog& d) { return d.policyChoice; }
    static wxString Status(const AutomationHistoryDialog& d) { return d.status->GetLabelText(); }
    static wxString Status(const AutomationBatchDialog& d) { return d.status->GetLabelText(); }
    static wxString Status(const AutomationImportDialog& d) { return d.status->GetLabelText(); }
};

namespace {

using Probe = AutomationDialogsProbe;
using Box = wxExpectModal<wxMessageDialog>;

// A message box that must show text; answered like wxExpectModal (wxYES, wxNO, wxOK).
class BoxSaying : public Box {
public:
    // The parameter hides the member of the same name, so std::move takes the parameter and the
    // member is filled from it.
    BoxSaying(wxString text, int answer) : Box(answer), text(std::move(text)) {}

protected:
    // Runs when the expected box would be shown. EXPECT is used because ASSERT can't return from a
    // function that has a result, and the box must still get its answer or the dialog's handler
    // couldn't go on.
    int OnInvoked(wxMessageDialog* dlg) const override {
        EXPECT_EQ(dlg->GetMessage().utf8_string(), text.utf8_string());
        return Box::OnInvoked(dlg);
    }

private:
    wxString text;
};

// An error box whose text starts with prefix (the store's own message follows it).
class BoxStarting : public Box {
public:
    explicit BoxStarting(wxString prefix) : Box(wxOK), prefix(std::move(prefix)) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        // Only the start is compared, since what follows comes from the layer that failed. The
        // whole text is printed on a mismatch.
        EXPECT_TRUE(dlg->GetMessage().StartsWith(prefix)) << dlg->GetMessage().utf8_string();
        EXPECT_EQ(dlg->GetCaption(), U("错误"));
        return Box::OnInvoked(dlg);
    }

private:
    wxString prefix;
};

// The batch export's file chooser, answered with path while alive; checks what it proposed.
class SaveAs : public ChooserAnswers {
public:
    explicit SaveAs(const wxString& path) : ChooserAnswers({path}) {}
    // The checks run when the object leaves its scope, so the button must be pressed inside the
    // same block. Without a press there would be no request to check. The base class is destroyed
    // after this body, so Request() still works here.
    ~SaveAs() {
        EXPECT_EQ(Request().title, U("导出选中的自动化规则"));
        // wxALL_FILES_PATTERN differs between platforms, so the last pattern is appended rather
        // than written out.
        EXPECT_EQ(Request().wildcard, U("JSON 文件 (*.json)|*.json|所有文件 (*.*)|") + wxALL_FILES_PATTERN);
        EXPECT_EQ(Request().name, wxDateTime::Now().Format("automation-rules-selected-%Y%m%d") + ".json");
        EXPECT_EQ(Request().style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    }
};

// The dialog's CardButtons in the order they were made (the bottom row, left to right).
void CollectButtons(wxWindow* window, std::vector<CardButton*>& buttons) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* button = dynamic_cast<CardButton*>(child)) buttons.push_back(button);
        // Depth first: a child is taken before its own descendants, and siblings in the order they
        // were added. Buttons nested in panels are therefore found too.
        CollectButtons(child, buttons);
    }
}
// Collects anew at each call, so no pointer outlives a rebuilt row of buttons. An index past the
// end gives nullptr, which Press reports as a failure.
CardButton* Button(wxWindow* dialog, size_t index) {
    std::vector<CardButton*> buttons;
    CollectButtons(dialog, buttons);
    return index < buttons.size() ? buttons[index] : nullptr;
}
void Press(wxWindow* dialog, size_t index) {
    CardButton* button = Button(dialog, index);
    // ASSERT returns from Press alone; the calling test carries on after the failure is recorded.
    ASSERT_NE(button, nullptr) << "button " << index;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    // Handled synchronously: when Press returns, the handler and any box it opened are done. The
    // event is sent even to a disabled button, so the tests check IsEnabled() separately.
    button->ProcessWindowEvent(click);
}

std::vector<std::string> Row(wxListCtrl* list, long row) {
    std::vector<std::string> cells;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        cells.push_back(list->GetItemText(row, column).utf8_string());
    }
    return cells;
}

// Builds the trigger text from a fixed modifier and the key: 65 gives "2,65", which the dialogs
// show as Ctrl+A. The enabled flag keeps its default, and the engine tests count on that being
// true.
AutomationRule HotkeyRule(const std::string& name, int key, const std::string& group = "") {
    AutomationRule rule;
    rule.name = name;
    rule.group_name = group;
    rule.trigger_type = "hotkey";
    rule.trigger_config = {{"hotkey", "2," + std::to_string(key)}};
    rule.action_type = "show_main";
    return rule;
}

class RuleDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "automation", wxDefaultPosition, wxSize(900, 600));
        frame->Show();
    }
    void TearDown() override {
        // The engine goes first, while the repository, hotkey manager and context it was built
        // with still exist.
        engine.reset();
        // Destroying a top-level window is deferred by wxWidgets, hence the pumping of the queue
        // afterwards, before the next test makes its own frame.
        frame->Destroy();
        guitest::PumpQueued(*wxTheApp);
    }

    // Returns 0 on failure, after recording it, and the test goes on. Note that the history dialog
    // takes id 0 as every rule.
    int64_t Add(const AutomationRule& rule) {
        Result<int64_t> id = rules.Add(rule);
        EXPECT_TRUE(id.Ok()) << id.ErrorText();
        return id.Ok() ? id.Value() : 0;
    }
    void StartEngine() {
        engine = std::make_unique<AutomationEngine>(rules, hotkeys, nullptr, context);
        // This first load registers the hotkeys of the enabled rules. It bypasses EngineReload(),
        // so engineReloads stays 0 until a dialog asks for a reload.
        engine->Reload();
    }
    bool Registered(int64_t ruleId) const {
        for (const auto& [id, hotkey] : registered) {
            // The engine registers a rule's hotkey under the rule id plus a fixed base, so the
            // base is added before comparing.
            if (id == ruleId + kRuleHotkeyIdBase) return true;
        }
        return false;
    }
    // Adds to the ticks already there and clears none. Check() sends no event by itself, so one is
    // sent by hand to make the dialog recount. With an empty list only the event is sent, for
    // tests that have just unticked a row directly.
    void Tick(AutomationBatchDialog& d, std::initializer_list<unsigned> rows) {
        for (unsigned row : rows) Probe::List(d)->Check(row);
        wxCommandEvent ticked(wxEVT_CHECKLISTBOX, Probe::List(d)->GetId());
        ticked.SetEventObject(Probe::List(d));
        Probe::List(d)->ProcessWindowEvent(ticked);
    }
    // The callback looks up engine when it is called, not when it is made, so a dialog may be
    // built without an engine as long as nothing triggers a reload. It captures the fixture, which
    // must outlive the dialog.
    AutomationBatchDialog::ReloadEngine EngineReload() {
        return [this] {
            ++engineReloads;
            return engine->Reload();
        };
    }

    TestDatabase t;
    AutomationRepository rules{t.Db()};
    // Mirrors the hotkeys held at the moment. It is declared before the manager whose callbacks
    // change it, so it is destroyed after that manager.
    std::vector<std::pair<int, Hotkey>> registered;
    // Stands in for the system's hotkey registration: each request succeeds and is noted, each
    // release removes the entries with that id. No real key combination is taken.
    HotkeyManager hotkeys{
        HotkeyRegistrar{[this](int id, int modifiers, int key) {
                            registered.push_back({id, Hotkey{modifiers, key}});
                            return true;
                        },
                        [this](int id) { std::erase_if(registered, [id](const auto& r) { return r.first == id; }); }}};
    ActionContext context;
    std::unique_ptr<AutomationEngine> engine;
    int engineReloads = 0;
    wxFrame* frame = nullptr;
};

TEST_F(RuleDialogsTest, HistoryListsRunsNewestFirstCopiesAndClears) {
    const int64_t id = Add(HotkeyRule("早安", 65));
    const int64_t other = Add(HotkeyRule("晚安", 66));
    ASSERT_TRUE(rules.RecordRun(id, "success", "").Ok());
    ASSERT_TRUE(rules.RecordRun(id, "error", "").Ok());
    ASSERT_TRUE(rules.RecordRun(other, "success", "").Ok());
    // Changes the action between runs, to a type the program has no label for. The earlier runs
    // must keep the action they were recorded with, and the new one must show the raw name.
    t.Exec("UPDATE automation_rules SET action_type = 'gone_action' WHERE id = " + std::to_string(id));
    ASSERT_TRUE(rules.RecordRun(id, "error", "找不到程序\n第二行").Ok());

    AutomationHistoryDialog dialog(frame, rules, id, U("早安"));
    wxListCtrl* list = Probe::List(dialog);
    ASSERT_EQ(list->GetItemCount(), 3);
    // The cells after the time column, newest run first. A line break in the details becomes a
    // space in the list, and empty details become a dash.
    const std::vector<std::vector<std::string>> expected = {
        {"失败", "gone_action", "找不到程序 第二行"}, {"失败", "显示主窗口", "—"}, {"成功", "显示主窗口", "—"}};
    for (long row = 0; row < 3; ++row) {
        std::vector<std::string> cells = Row(list, row);
        // The time depends on when the test runs, so it is only required to be there and then
        // dropped, which lines the remaining cells up with expected.
        EXPECT_FALSE(cells[0].empty());
        cells.erase(cells.begin());
        EXPECT_EQ(cells, expected[row]) << row;
        // Rows 0 and 1 are the failed runs and must be red; row 2 succeeded and must not be.
        EXPECT_EQ(list->GetItemTextColour(row) == kErrorRed, row < 2) << row;
    }
    EXPECT_EQ(Probe::Status(dialog), U("共 3 条记录，最多保留最近 100 条。"));
    EXPECT_FALSE(Button(&dialog, 1)->IsEnabled());  // 复制详情 needs a selection
    EXPECT_TRUE(Button(&dialog, 2)->IsEnabled());

    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // The selection event may arrive later than the call on some platforms, so the button's state
    // is waited for.
    ASSERT_TRUE(guitest::PumpUntil([&] { return Button(&dialog, 1)->IsEnabled(); }));
    ASSERT_TRUE(dialog.SelectedRecord().has_value());
    Press(&dialog, 1);
    EXPECT_EQ(Probe::Status(dialog), U("已复制所选记录。"));
    // The clipboard must be open for GetData() and is closed straight after, so that others can
    // use it.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject copied;
    EXPECT_TRUE(wxTheClipboard->GetData(copied));
    wxTheClipboard->Close();
    // Unlike the list, the copied text keeps the line break inside the details.
    EXPECT_EQ(copied.GetText(),
              U("时间：") + list->GetItemText(0, 0) + U("\n状态：失败\n动作：gone_action\n详情：找不到程序\n第二行"));

    { wxTEST_DIALOG(Press(&dialog, 2), BoxSaying(U("确定清空这条规则的全部执行历史吗？\n\n此操作不可撤销。"), wxNO)); }
    // Answering no leaves the rows alone; the same press answered with yes empties the list.
    EXPECT_EQ(list->GetItemCount(), 3);
    { wxTEST_DIALOG(Press(&dialog, 2), Box(wxYES)); }
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(Probe::Status(dialog), U("暂无执行记录。"));
    EXPECT_FALSE(Button(&dialog, 1)->IsEnabled());
    EXPECT_FALSE(Button(&dialog, 2)->IsEnabled());
    EXPECT_EQ(rules.ListHistory(other, 0).Value().size(), 1u);  // only this rule's history went

    // Rule id 0: every rule's runs.
    ASSERT_TRUE(rules.RecordRun(id, "success", "").Ok());
    AutomationHistoryDialog all(frame, rules, 0, wxString());
    // One run is left from the other rule and one was recorded just above, after the clearing.
    EXPECT_EQ(Probe::List(all)->GetItemCount(), 2);
    // The first dialog was emptied before that run was recorded, so its list has to be refreshed
    // to show it.
    Press(&dialog, 0);  // 刷新
    EXPECT_EQ(Probe::List(dialog)->GetItemCount(), 1);

    // A history that can't be read or cleared: the error is shown and the rows stay as they were.
    t.Exec("DROP TABLE automation_run_history;");
    { wxTEST_DIALOG(Press(&dialog, 0), BoxStarting(U("读取执行历史失败：\n"))); }
    { wxTEST_DIALOG(Press(&dialog, 2), Box(wxYES), BoxStarting(U("清空执行历史失败：\n"))); }
    // Neither failed command touched the list: the row and the count from the last successful read
    // remain.
    EXPECT_EQ(Probe::List(dialog)->GetItemCount(), 1);
    EXPECT_EQ(Probe::Status(dialog), U("共 1 条记录，最多保留最近 100 条。"));
}

TEST_F(RuleDialogsTest, BatchEnableDisableAndDeleteReloadTheEngineAtOnce) {
    const int64_t a = Add(HotkeyRule("早安", 65, "日常"));
    const int64_t b = Add(HotkeyRule("晚安", 66));
    const int64_t c = Add(HotkeyRule("周报", 67));
    AutomationRule unset = HotkeyRule("未设置", 0);
    // "0,0" is a hotkey that was never set. The rule starts disabled, so it adds no warning until
    // the test enables it.
    unset.trigger_config = {{"hotkey", "0,0"}};
    unset.enabled = false;
    const int64_t d = Add(unset);
    StartEngine();
    ASSERT_TRUE(Registered(a) && Registered(b) && Registered(c));

    AutomationBatchDialog dialog(frame, rules, EngineReload());
    wxCheckListBox* list = Probe::List(dialog);
    ASSERT_EQ(list->GetCount(), 4u);
    // The group appears in brackets only when the rule has one, as the next row shows.
    EXPECT_EQ(list->GetString(0), U("早安  [日常]  ·  快捷键 Ctrl+A → 显示主窗口"));
    EXPECT_EQ(list->GetString(1), U("晚安  ·  快捷键 Ctrl+B → 显示主窗口"));
    EXPECT_EQ(Probe::Status(dialog), U("共 4 条规则，已勾选 0 条。"));
    // Buttons 0 and 1 tick and untick all rows. Buttons 2 to 5 (enable, disable, delete, export)
    // act on ticked rows, so they stay disabled while there are none.
    for (size_t i : {2, 3, 4, 5}) EXPECT_FALSE(Button(&dialog, i)->IsEnabled()) << i;

    Tick(dialog, {0, 1});
    EXPECT_EQ(dialog.CheckedRuleIds(), (std::vector<int64_t>{a, b}));
    EXPECT_EQ(Probe::Status(dialog), U("共 4 条规则，已勾选 2 条。"));
    for (size_t i : {2, 3, 4, 5}) EXPECT_TRUE(Button(&dialog, i)->IsEnabled()) << i;

    {
        CommitCounter commits(rules.Storage());
        Press(&dialog, 3);  // 禁用
        // Both rules are changed in one transaction, not one commit for each.
        EXPECT_EQ(commits.Commits(), 1);
    }
    EXPECT_EQ(Probe::Status(dialog), U("已禁用 2 条规则。"));
    EXPECT_TRUE(dialog.HasChanges());
    EXPECT_EQ(engineReloads, 1);
    // The reload has to release the hotkeys of rules that are now disabled, or they would still
    // fire.
    EXPECT_FALSE(Registered(a) || Registered(b));
    // Triggering by id is refused as well, so the engine's own view of the rules is up to date,
    // not just the hotkeys.
    EXPECT_EQ(engine->TriggerRule(a).ErrorText(), "自动化规则未启用或不存在。");
    EXPECT_FALSE(rules.Get(a).Value().enabled);
    EXPECT_EQ(dialog.CheckedRuleIds(), (std::vector<int64_t>{a, b}));  // the ticks survive the reload

    // Tick() only adds, so the two surviving ticks must go first or the next command would act on
    // three rules.
    Press(&dialog, 1);  // 全不选
    Tick(dialog, {3});
    Press(&dialog, 2);  // 启用 the rule without a hotkey: the engine warns about it
    EXPECT_EQ(Probe::Status(dialog), U("已启用 1 条规则。"));
    EXPECT_TRUE(rules.Get(d).Value().enabled);
    // A warning doesn't undo the command: the rule was enabled and counted, and the dialog keeps
    // the engine's message for its caller.
    EXPECT_EQ(dialog.EngineWarnings().size(), 1u);

    Press(&dialog, 0);  // 全选
    Probe::List(dialog)->Check(0, false);
    // Rows 0 to 3 are a, b, c, d; with row 0 unticked after ticking all, b, c and d are left.
    Tick(dialog, {});
    EXPECT_EQ(dialog.CheckedRuleIds(), (std::vector<int64_t>{b, c, d}));
    {
        wxTEST_DIALOG(Press(&dialog, 4),
                      BoxSaying(U("确定删除选中的 3 条规则吗？\n\n执行历史和规则配置会一起删除。"), wxNO));
    }
    EXPECT_EQ(list->GetCount(), 4u);
    // Still the two reloads from disabling and enabling: a refused deletion causes none.
    EXPECT_EQ(engineReloads, 2);
    // Leaves b and c ticked, so the deletion below takes two rules and keeps a and d.
    Probe::List(dialog)->Check(3, false);
    Tick(dialog, {});
    {
        CommitCounter commits(rules.Storage());
        wxTEST_DIALOG(Press(&dialog, 4), Box(wxYES));
        EXPECT_EQ(commits.Commits(), 1);
    }
    EXPECT_EQ(Probe::Status(dialog), U("已删除 2 条规则。"));
    // Disable, enable and delete: one reload for each command that changed something, however many
    // rules it covered.
    EXPECT_EQ(engineReloads, 3);
    EXPECT_FALSE(Registered(c));
    EXPECT_EQ(engine->TriggerRule(c).ErrorText(), "自动化规则未启用或不存在。");
    ASSERT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetString(1), U("未设置  ·  快捷键（未设置） → 显示主窗口"));
    EXPECT_TRUE(dialog.CheckedRuleIds().empty());
    EXPECT_EQ(dialog.EngineWarnings().size(), 1u);  // the last reload's: the kept rule without a hotkey
}

TEST_F(RuleDialogsTest, BatchSpaceTicksTheFocusedRow) {
    Add(HotkeyRule("早安", 65));
    Add(HotkeyRule("晚安", 66));
    AutomationBatchDialog dialog(frame, rules, EngineReload());
    // The status is passed as a function so that it can be read anew at each step. No engine is
    // started here, since ticking rows doesn't reload it.
    guitest::ExpectSpaceTicksTheFocusedRow(dialog, *Probe::List(dialog), [&] { return Probe::Status(dialog); });
}

TEST_F(RuleDialogsTest, BatchCountsOnlyTheCallsThatSucceeded) {
    const int64_t a = Add(HotkeyRule("早安", 65));
    const int64_t b = Add(HotkeyRule("晚安", 66));
    StartEngine();
    AutomationBatchDialog dialog(frame, rules, EngineReload());
    Tick(dialog, {0, 1});
    // Another window deleted one of the ticked rules meanwhile.
    t.Exec("DELETE FROM automation_rules WHERE id = " + std::to_string(b));
    Press(&dialog, 3);  // 禁用
    // Two rows were ticked, but the update of the deleted rule fails and isn't counted. One
    // success is enough for a reload.
    EXPECT_EQ(Probe::Status(dialog), U("已禁用 1 条规则。"));
    // The list is read again after the command, so the row of the deleted rule disappears.
    EXPECT_EQ(Probe::List(dialog)->GetCount(), 1u);
    EXPECT_EQ(engineReloads, 1);

    // Nothing changed: no reload of the engine, and no changes for the page to pick up.
    AutomationBatchDialog unchanged(frame, rules, EngineReload());
    Tick(unchanged, {0});
    t.Exec("DELETE FROM automation_rules WHERE id = " + std::to_string(a));
    Press(&unchanged, 2);  // 启用
    EXPECT_EQ(Probe::Status(unchanged), U("已启用 0 条规则。"));
    EXPECT_FALSE(unchanged.HasChanges());
    EXPECT_EQ(engineReloads, 1);
}

// A command whose one commit fails changes no rule: a box says why, nothing is counted and the
// engine keeps its rules.
TEST_F(RuleDialogsTest, BatchCommitThatFailsChangesNoRule) {
    const int64_t a = Add(HotkeyRule("早安", 65));
    const int64_t b = Add(HotkeyRule("晚安", 66));
    StartEngine();
    AutomationBatchDialog dialog(frame, rules, EngineReload());
    Tick(dialog, {0, 1});
    {
        // The second argument makes the commits fail. The block ends before the checks, so the
        // storage works normally again when they read the rules.
        CommitCounter refusing(rules.Storage(), true);
        wxTEST_DIALOG(Press(&dialog, 3), BoxStarting(U("批量操作失败，规则没有改动：\n")));  // 禁用
    }
    // The status counts what was committed, so it says 0 although two rows were ticked.
    EXPECT_EQ(Probe::Status(dialog), U("已禁用 0 条规则。"));
    EXPECT_TRUE(rules.Get(a).Value().enabled && rules.Get(b).Value().enabled);
    EXPECT_FALSE(dialog.HasChanges());
    EXPECT_EQ(engineReloads, 0);
    EXPECT_TRUE(Registered(a) && Registered(b));
}

TEST_F(RuleDialogsTest, BatchExportWritesTheTickedRulesOrReportsTheFailure) {
    Add(HotkeyRule("早安", 65, "日常"));
    Add(HotkeyRule("晚安", 66));
    Add(HotkeyRule("周报", 67));
    TempDir dir;
    // Made without a reload callback, which exporting doesn't need.
    AutomationBatchDialog dialog(frame, rules);
    Tick(dialog, {0, 2});
    const wxString path = dir.File("selected.json");
    WriteText(path, "an older, longer file that the export replaces completely");
    {
        SaveAs chosen(path);
        Press(&dialog, 5);
    }
    EXPECT_EQ(Probe::Status(dialog), U("已导出 2 条规则。"));
    // Reads the file back through the importer instead of comparing text, so the check doesn't
    // depend on the layout of the JSON.
    Result<std::vector<AutomationRule>> back = ImportRulesJson(ReadText(path));
    ASSERT_TRUE(back.Ok()) << back.ErrorText();
    EXPECT_EQ(Names(back.Value()), (std::vector<std::string>{"早安", "周报"}));
    EXPECT_EQ(back.Value()[0].group_name, "日常");

    // Another folder than the one the chooser opens in: the file there of that name stays.
    WriteText(path, "someone else's file");
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("elsewhere")));
    // The same file name as before but in another folder: an export that kept only the name would
    // overwrite the first file.
    const wxString elsewhere = wxFileName(dir.File("elsewhere"), "selected.json").GetFullPath();
    {
        SaveAs chosen(elsewhere);
        Press(&dialog, 5);
    }
    const Result<std::vector<AutomationRule>> there = ImportRulesJson(ReadText(elsewhere));
    ASSERT_TRUE(there.Ok()) << there.ErrorText();
    EXPECT_EQ(Names(there.Value()), (std::vector<std::string>{"早安", "周报"}));
    EXPECT_EQ(ReadText(path), "someone else's file");

    // The message is the start of the box's text, which ends with the chosen path. The name only
    // labels a failed check.
    struct Case {
        const char* name;
        wxString path;
        const char* message;
    };
    std::vector<Case> cases = {
        {"a folder", dir.File("folder.json"), "无法创建导出文件：\n"},
        {"a missing folder", wxFileName(dir.File("missing"), "x.json").GetFullPath(), "无法创建导出文件：\n"}};
#ifndef __WINDOWS__
    // Every write to /dev/full fails for want of space: a short write is no export.
    cases.push_back({"a full disk", "/dev/full", "写入导出文件失败：\n"});
#endif
    // Makes a folder with the name of the target file, so opening it for writing must fail. The
    // folder called "missing" is never made.
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("folder.json")));
    for (const Case& c : cases) {
        {
            SaveAs chosen(c.path);
            // SaveAs answers the chooser and BoxSaying the error box that follows, both within the
            // same press.
            wxTEST_DIALOG(Press(&dialog, 5), BoxSaying(U(c.message) + c.path, wxOK));
        }
        EXPECT_EQ(Probe::Status(dialog), U("已导出 2 条规则。")) << c.name;  // unchanged
    }
    EXPECT_FALSE(dialog.HasChanges());  // exports change no rule
}

TEST_F(RuleDialogsTest, ImportPreviewMarksConflictsAndReadsThePolicyBack) {
    Add(HotkeyRule("Morning", 65));
    Add(HotkeyRule("周报", 66));
    AutomationRule power = HotkeyRule("重启", 67, "维护");
    power.action_type = "power";
    power.action_config = {{"mode", "restart"}};
    // The names probe the matching: "MORNING" meets "Morning" because case is ignored, "周报 " is
    // new because the trailing space counts, and an empty name gets a placeholder label. The power
    // action set to restart must be marked as dangerous.
    const std::vector<AutomationRule> imported = {HotkeyRule("MORNING", 65), HotkeyRule("周报 ", 66),
                                                  HotkeyRule("周报", 66), power, HotkeyRule("", 68)};
    const std::vector<AutomationRule> existing = rules.List().Value();

    AutomationImportDialog dialog(frame, imported, existing);
    wxListCtrl* list = Probe::List(dialog);
    ASSERT_EQ(list->GetItemCount(), 5);
    const std::vector<std::vector<std::string>> expected = {
        {"MORNING", "", "快捷键 Ctrl+A", "显示主窗口", "同名冲突"},
        {"周报 ", "", "快捷键 Ctrl+B", "显示主窗口", "新建"},
        {"周报", "", "快捷键 Ctrl+B", "显示主窗口", "同名冲突"},
        {"重启", "维护", "快捷键 Ctrl+C", "[危险] 重启电脑", "新建"},
        {"未命名规则", "", "快捷键 Ctrl+D", "显示主窗口", "新建"},
    };
    for (long row = 0; row < 5; ++row) {
        EXPECT_EQ(Row(list, row), expected[row]) << row;
        // Red marks the same rows as the conflict text: 0 and 2.
        EXPECT_EQ(list->GetItemTextColour(row) == kErrorRed, row == 0 || row == 2) << row;
    }
    EXPECT_EQ(Probe::Status(dialog), U("共 5 条规则，2 条同名冲突。所有导入规则都会以停用状态保存。"));
    // Without any choice by the user, existing rules are left as they are.
    EXPECT_EQ(dialog.GetConflictPolicy(), ImportConflictPolicy::SkipSameName);

    // Starts with 2 and ends with 0, so each step really changes the selection, and the default is
    // also checked after a return to it.
    const struct {
        int selection;
        ImportConflictPolicy policy;
        const char* conflictStatus;
    } policies[] = {{2, ImportConflictPolicy::OverwriteSameName, "将覆盖"},
                    {1, ImportConflictPolicy::RenameToCopy, "同名冲突"},
                    {0, ImportConflictPolicy::SkipSameName, "同名冲突"}};
    for (const auto& p : policies) {
        wxChoice* choice = Probe::Policy(dialog);
        // SetSelection() sends no event, so the choice event is built by hand, with the index in
        // SetInt() as a real one carries it.
        choice->SetSelection(p.selection);
        wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
        chosen.SetEventObject(choice);
        chosen.SetInt(p.selection);
        choice->ProcessWindowEvent(chosen);
        EXPECT_EQ(dialog.GetConflictPolicy(), p.policy) << p.selection;
        // Only the overwrite policy changes the text of a conflicting row, and switching back must
        // restore it. Row 1 has no conflict and stays new under each policy.
        EXPECT_EQ(list->GetItemText(0, 4), U(p.conflictStatus)) << p.selection;
        EXPECT_EQ(list->GetItemText(1, 4), U("新建")) << p.selection;
    }

    // 导入 and 取消 end the modal loop with their codes.
    for (const auto& [index, code] : {std::pair<size_t, int>{0, wxID_OK}, {1, wxID_CANCEL}}) {
        // A fresh dialog for each code, since the button pressed ends its modal loop.
        AutomationImportDialog shown(frame, imported, existing);
        guitest::ModalGuard guard(shown);
        // ShowModal() blocks, so the press is queued first and runs once the modal loop handles
        // events. The index is copied into the lambda rather than captured as the loop's
        // structured binding.
        shown.CallAfter([&shown, index = index] { Press(&shown, index); });
        EXPECT_EQ(shown.ShowModal(), code);
    }
}

}  // namespace
