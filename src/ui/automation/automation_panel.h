// The automation page: a header with pause, import, export and new rule; one card with the search
// and the state and group filters, the rule commands, the rule list (or an empty page) and a
// status line. Every change it stores reloads the engine, then the list; the engine tells the
// page when its rules ran or changed and when automation was paused or resumed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/panel.h>

#include "store/automation_rule.h"
#include "ui/automation/rule_editor_dialog.h"

class AutomationEngine;
class AutomationListBox;
class AutomationRepository;
class CardButton;
class SearchBox;
class wxChoice;
class wxKeyEvent;
class wxSimplebook;
class wxStaticText;

class AutomationPanel : public wxPanel {
public:
    AutomationPanel(wxWindow* parent, AutomationRepository& repository, AutomationEngine& engine,
                    RuleHotkeyCheck hotkeyConflictCheck);
    ~AutomationPanel() override;

    void FocusRuleList();

private:
    friend struct AutomationPanelProbe;

    void BuildUi();
    void LoadRules(int64_t keepId);
    void RefreshList(int64_t keepId);
    bool MatchesFilter(const AutomationRule& rule) const;
    void RebuildGroupChoice();
    const AutomationRule* SelectedRule() const;
    void UpdateButtons();
    void UpdatePauseButton();
    void ShowStartWarnings(const std::vector<std::string>& warnings);
    // After a stored change: the engine reloaded, the list reloaded selecting id, then its warnings.
    void RefreshAfterStoredChange(int64_t id);
    // The engine's deferred notice: the list reloaded, then a message a command left for it.
    void OnRulesChanged();
    void SetStatus(const wxString& text);

    void OnNew();
    void OnEdit();
    void OnDuplicate();
    void OnDelete();
    void OnToggleEnabled();
    void OnRunNow();
    void OnHistory();
    void OnBatch();
    void OnTogglePause();
    void OnFilterChanged();
    void OnSelectionChanged();
    void OnListKey(wxKeyEvent& event);
    void OnImport();
    void OnExport();

    AutomationRepository& repository;
    AutomationEngine& engine;
    RuleHotkeyCheck hotkeyConflictCheck;
    std::vector<AutomationRule> allRules;
    std::vector<AutomationRule> visibleRules;
    int64_t selectedRuleId = 0;
    // A command's message that the deferred reload it queued shows again once it has refreshed
    // the list, so that the reload doesn't replace it.
    wxString pendingStatus;

    AutomationListBox* listBox = nullptr;
    wxSimplebook* book = nullptr;
    wxStaticText* emptyLabel = nullptr;
    SearchBox* searchBox = nullptr;
    wxChoice* stateChoice = nullptr;
    wxChoice* groupChoice = nullptr;
    CardButton* editButton = nullptr;
    CardButton* deleteButton = nullptr;
    CardButton* toggleButton = nullptr;
    CardButton* runNowButton = nullptr;
    CardButton* duplicateButton = nullptr;
    CardButton* historyButton = nullptr;
    CardButton* batchButton = nullptr;
    CardButton* pauseButton = nullptr;
    CardButton* newButton = nullptr;
    wxStaticText* statusLabel = nullptr;
};
