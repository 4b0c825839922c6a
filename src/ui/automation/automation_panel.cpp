// AutomationPanel: construction and layout, the rule list with its search and filters, and the
// rule commands (new, edit, duplicate, delete, enable or disable, run now, history, batch, pause).
#include "ui/automation/automation_panel.h"

#include <algorithm>
#include <utility>

#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include "automation/engine.h"
#include "automation/registry.h"
#include "core/wx_text.h"
#include "store/automation_repository.h"
#include "ui/automation/rule_batch_dialog.h"
#include "ui/automation/rule_editor_logic.h"
#include "ui/automation/rule_history_dialog.h"
#include "ui/automation/rule_list_box.h"
#include "ui/automation/rule_list_text.h"
#include "ui/kit/card_button.h"
#include "ui/kit/card_panel.h"
#include "ui/kit/dialog_chrome.h"
#include "ui/kit/focus_stops.h"
#include "ui/kit/search_box.h"
#include "ui/kit/theme.h"

namespace {

wxStaticText* Label(wxWindow* parent, const wxString& text, const wxColour& colour, long style = 0) {
    auto* label = new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style);
    label->SetForegroundColour(colour);
    return label;
}

// The font is taken by value, so the caller's font keeps its size: a 9 point font with points 8
// comes back as bold 17.
wxFont Enlarged(wxFont font, int points) {
    font.SetPointSize(font.GetPointSize() + points);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    return font;
}

CardButton* Button(wxWindow* parent, const char* label, ButtonVariant variant) {
    return new CardButton(parent, wxID_ANY, U(label), variant, ButtonSize::Normal, ButtonGlyph::None);
}

// Needs at least one item. A new wxChoice has nothing selected, so the first entry is chosen here;
// the filters rely on entry 0 being the one that lets everything through.
wxChoice* Choice(wxWindow* parent, const wxArrayString& items) {
    auto* choice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, items);
    choice->SetBackgroundColour(ThemeSurface);
    choice->SetForegroundColour(ThemeText);
    choice->SetSelection(0);
    return choice;
}

void ShowError(wxWindow* parent, const char* what, const std::string& error) {
    wxMessageBox(U(what) + U(error), U("错误"), wxOK | wxICON_ERROR, parent);
}

}  // namespace

// The parameters carry the members' names, so in the body hotkeyConflictCheck means the parameter,
// already moved from; the member needs this->. The repository and the engine are kept by reference
// and must outlive the panel.
AutomationPanel::AutomationPanel(wxWindow* parent, AutomationRepository& repository, AutomationEngine& engine,
                                 RuleHotkeyCheck hotkeyConflictCheck)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel"),
      repository(repository),
      engine(engine),
      hotkeyConflictCheck(std::move(hotkeyConflictCheck)) {
    SetBackgroundColour(ThemeBackground);
    // Comes before the callbacks and the first load, because both write to controls that BuildUi
    // creates.
    BuildUi();
    engine.SetRulesChangedCallback([this] { OnRulesChanged(); });
    // Pausing changes no stored rule, so the rules aren't read again: the button's text and the
    // status line, which also depends on the paused state, are refreshed from what is loaded.
    engine.SetPausedChangedCallback([this] {
        UpdatePauseButton();
        RefreshList(selectedRuleId);
    });
    LoadRules(0);
}

AutomationPanel::~AutomationPanel() {
    // Both callbacks hold a bare pointer to this panel. Without clearing them the engine would
    // call into a destroyed object on its next change.
    engine.SetRulesChangedCallback({});
    engine.SetPausedChangedCallback({});
}

// With no rule shown the list is hidden: the focus goes where the empty page points, to 新建规则
// while there are no rules, else to the search that hides them all.
void AutomationPanel::FocusRuleList() {
    // Page 0 is the list and page 1 the empty text, by the order of the AddPage calls in BuildUi;
    // RefreshList switches between them by the same numbers.
    if (book->GetSelection() == 0) {
        listBox->SetFocus();
    } else if (allRules.empty()) {
        newButton->SetFocus();
    } else {
        searchBox->GetSearchCtrl()->SetFocus();
    }
}

void AutomationPanel::BuildUi() {
    auto* header =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    header->SetBackgroundColour(ThemeBackground);
    auto* headerSizer = new wxBoxSizer(wxHORIZONTAL);
    auto* titles = new wxBoxSizer(wxVERTICAL);
    wxStaticText* title = Label(header, U("自动化"), ThemeText);
    title->SetFont(Enlarged(title->GetFont(), 8));
    titles->Add(title, 0, wxBOTTOM, FromDIP(2));
    titles->Add(Label(header, U("触发条件 + 动作组合；规则由内置插件提供，后续可扩展。"), ThemeTextMuted));
    headerSizer->Add(titles, 1, wxALIGN_CENTER_VERTICAL);
    pauseButton = Button(header, "暂停自动化", ButtonVariant::Secondary);
    headerSizer->Add(pauseButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    CardButton* importButton = Button(header, "导入", ButtonVariant::Secondary);
    headerSizer->Add(importButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    CardButton* exportButton = Button(header, "导出", ButtonVariant::Secondary);
    headerSizer->Add(exportButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    newButton = Button(header, "新建规则", ButtonVariant::Primary);
    headerSizer->Add(newButton, 0, wxALIGN_CENTER_VERTICAL);
    header->SetSizer(headerSizer);

    auto* card = new CardPanel(this, ThemeSurface, ThemeBorder, 6, true);
    auto* cardSizer = new wxBoxSizer(wxVERTICAL);

    auto* filters = new wxBoxSizer(wxHORIZONTAL);
    searchBox = new SearchBox(card, 34);
    wxSearchCtrl* search = searchBox->GetSearchCtrl();
    search->SetDescriptiveText(U("搜索规则名称、触发器或动作"));
    filters->Add(searchBox, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    wxArrayString states;
    states.Add(U("全部规则"));
    states.Add(U("仅已启用"));
    states.Add(U("仅已停用"));
    // The order of the entries is a contract with MatchesFilter, which reads index 1 as enabled
    // and index 2 as disabled.
    stateChoice = Choice(card, states);
    filters->Add(stateChoice, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    wxArrayString groups;
    groups.Add(U("全部分组"));
    // Only the entry for all groups exists so far; RebuildGroupChoice adds the real groups once
    // rules are loaded.
    groupChoice = Choice(card, groups);
    filters->Add(groupChoice, 0, wxALIGN_CENTER_VERTICAL);
    cardSizer->Add(filters, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(14));

    auto* commands = new wxBoxSizer(wxHORIZONTAL);
    wxStaticText* listTitle = Label(card, U("规则列表"), ThemeText);
    listTitle->SetFont(Enlarged(listTitle->GetFont(), 2));
    commands->Add(listTitle, 1, wxALIGN_CENTER_VERTICAL);
    // The last button of the row gets no right margin, so that it ends flush with the card's
    // padding.
    const auto command = [&](const char* label, bool last = false) {
        CardButton* button = Button(card, label, ButtonVariant::Secondary);
        commands->Add(button, 0, wxALIGN_CENTER_VERTICAL | (last ? 0 : wxRIGHT), last ? 0 : FromDIP(6));
        return button;
    };
    editButton = command("编辑");
    duplicateButton = command("复制");
    historyButton = command("历史");
    batchButton = command("批量");
    toggleButton = command("禁用");
    runNowButton = command("立即执行");
    deleteButton = command("删除", true);
    cardSizer->Add(commands, 0, wxEXPAND | wxALL, FromDIP(14));

    book = new FocusBook(card);
    book->SetBackgroundColour(ThemeSurface);
    listBox = new AutomationListBox(book);
    book->AddPage(listBox, "rules");
    wxPanel* emptyPage = new HolderPanel(book);  // a text only: Tab passes it by
    emptyPage->SetBackgroundColour(ThemeSurface);
    auto* emptySizer = new wxBoxSizer(wxVERTICAL);
    emptyLabel = Label(emptyPage, RuleListEmptyText(0), ThemeTextMuted, wxALIGN_CENTRE_HORIZONTAL);
    emptySizer->AddStretchSpacer(1);
    emptySizer->Add(emptyLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, FromDIP(16));
    emptySizer->AddStretchSpacer(1);
    emptyPage->SetSizer(emptySizer);
    book->AddPage(emptyPage, "empty");
    cardSizer->Add(book, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));

    statusLabel = Label(card, wxString(), ThemeTextMuted);
    wxFont statusFont = statusLabel->GetFont();
    // One point smaller than the default but never below 8: 10 becomes 9, while 8 stays 8.
    statusFont.SetPointSize(std::max(8, statusFont.GetPointSize() - 1));
    statusLabel->SetFont(statusFont);
    cardSizer->Add(statusLabel, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(14));
    card->SetSizer(cardSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(header, 0, wxEXPAND | wxTOP | wxBOTTOM, FromDIP(16));
    sizer->Add(card, 1, wxEXPAND | wxBOTTOM, FromDIP(16));
    SetSizer(sizer);

    // The handler is captured by value because this helper's parameter is gone long before the
    // first click.
    const auto onClick = [](CardButton* button, auto handler) {
        button->Bind(wxEVT_BUTTON, [handler](wxCommandEvent&) { handler(); });
    };
    onClick(importButton, [this] { OnImport(); });
    onClick(exportButton, [this] { OnExport(); });
    onClick(newButton, [this] { OnNew(); });
    onClick(pauseButton, [this] { OnTogglePause(); });
    onClick(editButton, [this] { OnEdit(); });
    onClick(duplicateButton, [this] { OnDuplicate(); });
    onClick(historyButton, [this] { OnHistory(); });
    onClick(batchButton, [this] { OnBatch(); });
    onClick(toggleButton, [this] { OnToggleEnabled(); });
    onClick(runNowButton, [this] { OnRunNow(); });
    onClick(deleteButton, [this] { OnDelete(); });
    search->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnFilterChanged(); });
    search->Bind(wxEVT_SEARCH_CANCEL, [this, search](wxCommandEvent& event) {
        // ChangeValue sends no wxEVT_TEXT, unlike SetValue, so the list is refreshed by hand on
        // the next line, and only once.
        search->ChangeValue(wxString());
        RefreshList(selectedRuleId);
        event.Skip();
    });
    stateChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFilterChanged(); });
    groupChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFilterChanged(); });
    listBox->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelectionChanged(); });
    listBox->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnEdit(); });
    listBox->Bind(wxEVT_KEY_DOWN, &AutomationPanel::OnListKey, this);

    // No rule is loaded yet, so this leaves the rule buttons and the batch button disabled; if the
    // first load fails, they stay that way.
    UpdateButtons();
    UpdatePauseButton();
}

// Reads the rules again and rebuilds what is shown. keepId is the rule to select afterwards; 0
// keeps the current selection. When reading fails, the rules and the list stay as they were.
void AutomationPanel::LoadRules(int64_t keepId) {
    Result<std::vector<AutomationRule>> listed = repository.List();
    if (!listed) {
        ShowError(this, "读取自动化规则失败：\n", listed.ErrorText());
        return;
    }
    allRules = std::move(listed).Value();
    // The next run comes from the engine, not from the repository, so after a stored change the
    // engine has to be reloaded before this runs; RefreshAfterStoredChange keeps that order.
    for (AutomationRule& rule : allRules) rule.next_run_text = engine.NextRunText(rule.id);
    // Must come before RefreshList, whose filter reads the group choice: a group that no longer
    // exists has then already fallen back to all groups.
    RebuildGroupChoice();
    RefreshList(keepId);
}

void AutomationPanel::RebuildGroupChoice() {
    const wxString remembered = groupChoice->GetStringSelection();
    groupChoice->Clear();
    groupChoice->Append(U("全部分组"));
    for (const wxString& group : CollectGroups(allRules)) groupChoice->Append(group);
    // The search is case-sensitive, so groups that differ only in case aren't mixed up. A choice
    // that was empty, or a group that is gone, ends at entry 0.
    const int index = remembered.empty() ? wxNOT_FOUND : groupChoice->FindString(remembered, true);
    groupChoice->SetSelection(index == wxNOT_FOUND ? 0 : index);
}

bool AutomationPanel::MatchesFilter(const AutomationRule& rule) const {
    RuleFilter filter;
    const int state = stateChoice->GetSelection();
    if (state == 1) filter.state = RuleStateFilter::Enabled;
    if (state == 2) filter.state = RuleStateFilter::Disabled;
    // Entry 0 means all groups, and wxNOT_FOUND is -1, so both leave the group filter unset.
    if (groupChoice->GetSelection() >= 1) filter.group = groupChoice->GetString(groupChoice->GetSelection());
    filter.search = searchBox->GetSearchCtrl()->GetValue();
    return RuleMatchesFilter(rule, filter);
}

// Filters the loaded rules into visibleRules, whose order matches the rows of the list, and picks
// the row to select. It reads nothing from the repository, so it is enough for a change of filter.
void AutomationPanel::RefreshList(int64_t keepId) {
    // Asked before the page can change, because a hidden list may already have lost the focus by
    // the time it is needed below.
    const bool listHadFocus = listBox->HasFocus();
    visibleRules.clear();
    for (const AutomationRule& rule : allRules) {
        if (MatchesFilter(rule)) visibleRules.push_back(rule);
    }
    listBox->SetRules(visibleRules);
    const size_t enabled =
        std::count_if(allRules.begin(), allRules.end(), [](const AutomationRule& rule) { return rule.enabled; });

    if (visibleRules.empty()) {
        // The selection is forgotten when the filters hide everything, so widening them again
        // selects the first row, not the rule chosen before.
        selectedRuleId = 0;
        emptyLabel->SetLabelText(RuleListEmptyText(allRules.size()));
        book->ChangeSelection(1);
        book->GetPage(1)->Layout();
        if (listHadFocus) FocusRuleList();  // not left on the hidden list
    } else {
        book->ChangeSelection(0);
        // With visible ids 4, 7 and 9, a keepId of 7 gives row 1. A keepId of 5 matches nothing,
        // so row stays 0 and rule 4 is selected. The current selection is consulted only when
        // keepId is 0.
        const int64_t wanted = keepId != 0 ? keepId : selectedRuleId;
        int row = 0;
        for (size_t i = 0; wanted != 0 && i < visibleRules.size(); ++i) {
            if (visibleRules[i].id == wanted) {
                row = static_cast<int>(i);
                break;
            }
        }
        listBox->SetSelection(row);
        // Taken from the row really selected, as the wanted rule may be hidden by the filters or
        // deleted.
        selectedRuleId = visibleRules[row].id;
    }
    UpdateButtons();
    SetStatus(RuleListStatusText(allRules.size(), visibleRules.size(), enabled, engine.IsPaused()));
}

// The pointer goes into visibleRules and dies with the next RefreshList. A modal dialog keeps
// events running, and an engine callback may refresh the list meanwhile, so callers copy what they
// need after a dialog before opening it.
const AutomationRule* AutomationPanel::SelectedRule() const {
    const int row = listBox->GetSelection();
    // The range check also covers the empty page, where visibleRules holds nothing whatever row
    // the list reports.
    if (row < 0 || row >= static_cast<int>(visibleRules.size())) return nullptr;
    return &visibleRules[row];
}

void AutomationPanel::UpdateButtons() {
    const AutomationRule* rule = SelectedRule();
    for (CardButton* button : {editButton, deleteButton, runNowButton, toggleButton, duplicateButton, historyButton}) {
        button->Enable(rule != nullptr);
    }
    // The batch dialog lists every rule, shown by the filters or not; without rules it has nothing.
    batchButton->Enable(!allRules.empty());
    // The button names what a click will do, so a disabled rule shows 启用; without a selection it
    // falls back to 禁用.
    toggleButton->SetText(U(rule && !rule->enabled ? "启用" : "禁用"));
}

void AutomationPanel::UpdatePauseButton() { pauseButton->SetText(U(engine.IsPaused() ? "恢复自动化" : "暂停自动化")); }

void AutomationPanel::ShowStartWarnings(const std::vector<std::string>& warnings) {
    if (warnings.empty()) return;
    wxString text = U("以下规则未能启动：\n");
    for (const std::string& warning : warnings) text << "\n- " << U(warning);
    wxMessageBox(text, U("自动化"), wxOK | wxICON_WARNING, this);
}

// To be called after each successful write to the repository. The engine reloads first, since
// LoadRules asks it for the next runs, and the warnings come last because their box is modal and
// should stand over an up-to-date list.
void AutomationPanel::RefreshAfterStoredChange(int64_t id) {
    const std::vector<std::string> warnings = engine.Reload();
    LoadRules(id);
    ShowStartWarnings(warnings);
}

void AutomationPanel::OnRulesChanged() {
    LoadRules(selectedRuleId);
    // LoadRules has just put the rule counts in the status line. A waiting message is written over
    // them once and then dropped, so that later reloads show the counts again.
    if (pendingStatus.empty()) return;
    SetStatus(pendingStatus);
    pendingStatus.clear();
}

void AutomationPanel::SetStatus(const wxString& text) {
    statusLabel->SetLabelText(text);
    // The label's size follows its text, so its parent is laid out again.
    statusLabel->GetParent()->Layout();
}

void AutomationPanel::OnNew() {
    AutomationRuleDialog dialog(this, nullptr, hotkeyConflictCheck, engine.Context());
    if (dialog.ShowModal() != wxID_OK) return;
    AutomationRule rule = dialog.GetRule();
    Result<int64_t> added = repository.Add(rule);
    if (!added) {
        ShowError(this, "保存规则失败：\n", added.ErrorText());
        return;
    }
    rule.id = added.Value();
    // Set before the engine reloads: OnRulesChanged keeps selectedRuleId, so a callback from the
    // reload also lands on the new rule.
    selectedRuleId = rule.id;
    RefreshAfterStoredChange(rule.id);
}

// Enter on a card edits its rule, as a double click does. Without a selected card the focus mark
// stands on the first one, which is then chosen.
void AutomationPanel::OnListKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Other keys, and Enter with a modifier, go on to the list's own handling. The count check
    // makes row 0 valid for the selection below.
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers() || listBox->GetItemCount() == 0) {
        event.Skip();
        return;
    }
    if (listBox->GetSelection() == wxNOT_FOUND) {
        listBox->SetSelection(0);
        // Called directly so that selectedRuleId and the buttons agree with the row before the
        // edit starts.
        OnSelectionChanged();
    }
    OnEdit();
}

void AutomationPanel::OnEdit() {
    const AutomationRule* selected = SelectedRule();
    if (!selected) return;
    // A copy, because the dialog gets a pointer to it and SelectedRule's own pointer may not
    // survive the modal loop.
    const AutomationRule original = *selected;
    AutomationRuleDialog dialog(this, &original, hotkeyConflictCheck, engine.Context());
    if (dialog.ShowModal() != wxID_OK) return;
    const AutomationRule rule = dialog.GetRule();
    if (const Status updated = repository.Update(rule); !updated) {
        ShowError(this, "保存规则失败：\n", updated.ErrorText());
        return;
    }
    selectedRuleId = rule.id;
    RefreshAfterStoredChange(rule.id);
}

void AutomationPanel::OnDuplicate() {
    const AutomationRule* selected = SelectedRule();
    if (!selected) return;
    AutomationRule copy = *selected;
    // The copy is stored as a new rule, and its id comes from Add. Being disabled, it doesn't
    // compete with the original for the same trigger, and enabling it later goes through the
    // hotkey check in OnToggleEnabled.
    copy.id = 0;
    copy.name += " 副本";
    copy.enabled = false;
    Result<int64_t> added = repository.Add(copy);
    if (!added) {
        ShowError(this, "复制规则失败：\n", added.ErrorText());
        return;
    }
    const wxString done = U("已复制规则，副本默认停用。");
    selectedRuleId = added.Value();
    // The message is set twice because the engine's callback may come during the reload or after
    // this method. The pending text covers a late callback, and the SetStatus at the end covers
    // the counts written by the reload itself.
    pendingStatus = done;
    RefreshAfterStoredChange(selectedRuleId);
    SetStatus(done);
}

void AutomationPanel::OnDelete() {
    const AutomationRule* selected = SelectedRule();
    if (!selected) return;
    // Copied before the question, since the list may be refreshed while the box is open.
    const int64_t id = selected->id;
    if (wxMessageBox(wxString::Format(U("确定删除自动化规则「%s」吗？"), U(selected->name)), U("删除规则"),
                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES) {
        return;
    }
    if (const Status removed = repository.Remove(id); !removed) {
        ShowError(this, "删除规则失败：\n", removed.ErrorText());
        return;
    }
    // The deleted id must not be looked for again; with 0 the refresh selects the first visible
    // rule, if there is one.
    selectedRuleId = 0;
    RefreshAfterStoredChange(0);
    // The list's last rule gone, 删除 and the list no longer take the focus, wherever it was: it
    // goes where the empty page points (新建规则 once there are no rules).
    if (visibleRules.empty()) FocusRuleList();
}

void AutomationPanel::OnToggleEnabled() {
    const AutomationRule* selected = SelectedRule();
    if (!selected) return;
    const int64_t id = selected->id;
    // Only enabling can claim a hotkey that is already taken, so disabling skips the check. An
    // empty text means no conflict.
    if (!selected->enabled) {
        if (const wxString conflict = EnableHotkeyConflict(*selected, hotkeyConflictCheck); !conflict.empty()) {
            ShowError(this, "修改规则状态失败：\n", std::string(conflict.utf8_str()));
            return;
        }
    }
    if (const Status changed = repository.SetEnabled(id, !selected->enabled); !changed) {
        ShowError(this, "修改规则状态失败：\n", changed.ErrorText());
        return;
    }
    selectedRuleId = id;
    RefreshAfterStoredChange(id);
}

void AutomationPanel::OnRunNow() {
    const AutomationRule* selected = SelectedRule();
    if (!selected) return;
    const int64_t id = selected->id;
    const IActionPlugin* action = AutomationRegistry::Instance().FindAction(selected->action_type);
    // An action type that isn't registered gives null: no question is asked, and the engine's
    // answer decides what the user sees.
    if (action && action->IsDangerous() &&
        wxMessageBox(
            U("此规则包含可能产生不可逆影响的动作（例如关机、休眠、清空回收站或执行命令）。\n\n确定立即执行吗？"),
            U("立即执行"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this) != wxYES) {
        return;
    }
    // The list is reloaded either way, so that the card shows the recorded run. The action may
    // answer later (it waits on another program): the page goes on meanwhile.
    const wxWeakRef<AutomationPanel> page(this);
    const auto answered = [page, id](const Status& ran) {
        if (!page) return;
        if (!ran) {
            ShowError(page.get(), "执行失败：\n", ran.ErrorText());
            page->LoadRules(id);
            return;
        }
        const wxString done = U("规则已执行。");
        // As in OnDuplicate, the text has to outlast both the reload on the next line and a
        // rules-changed callback that arrives later.
        page->pendingStatus = done;
        page->LoadRules(id);
        page->SetStatus(done);
    };
    // A refusal (the rule is gone, or its action still runs) is told the same way, at once.
    if (const Status started = engine.RunNow(id, answered); !started) answered(started);
}

void AutomationPanel::OnHistory() {
    const AutomationRule* selected = SelectedRule();
    if (!selected) return;
    AutomationHistoryDialog dialog(this, repository, selected->id, U(selected->name));
    dialog.ShowModal();
}

void AutomationPanel::OnBatch() {
    AutomationBatchDialog dialog(
        this, repository, [this] { return engine.Reload(); }, hotkeyConflictCheck);
    // The result of ShowModal isn't used: changes are stored while the dialog is open, so closing
    // it any way still needs the reload when HasChanges says so.
    dialog.ShowModal();
    if (!dialog.HasChanges()) return;
    // The dialog reloaded the engine after each change; its last warnings are the current ones.
    LoadRules(selectedRuleId);
    ShowStartWarnings(dialog.EngineWarnings());
}

// Button and status line aren't touched here; the paused callback set in the constructor updates
// them, also when something else pauses the engine.
void AutomationPanel::OnTogglePause() { ShowStartWarnings(engine.SetPaused(!engine.IsPaused())); }

// The selected rule stays selected while it passes the new filter; otherwise the first visible one
// takes its place.
void AutomationPanel::OnFilterChanged() { RefreshList(selectedRuleId); }

void AutomationPanel::OnSelectionChanged() {
    const AutomationRule* rule = SelectedRule();
    selectedRuleId = rule ? rule->id : 0;
    UpdateButtons();
}
