// The rule editor's and the advanced options' pieces that need no window: the working rule a
// dialog starts from, the summary line and the time-window checks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <wx/string.h>

#include "core/hotkey.h"
#include "store/automation_rule.h"

// A copy of the rule, or a new enabled rule, with the hotkey trigger and the run-program action
// where no type is set.
AutomationRule MakeWorkingRule(const AutomationRule* rule);

// The trigger's description, an arrow, the action's description.
wxString RuleSummaryText(const std::string& triggerType, const ConfigMap& triggerValues, const std::string& actionType,
                         const ConfigMap& actionValues);

// One time-window field: empty, or "HH:MM" as the engine and the rule file read it, after
// trimming white space at both ends.
bool IsValidClockTime(const std::string& text);

// The message for a time window that can't be stored, empty when it can; start and end are trimmed.
wxString TimeWindowError(const std::string& start, const std::string& end);

// Why a stored rule may not be enabled: the conflict text of its hotkey from the check (another
// enabled rule, the main window, the notes or an app holds it); empty when it may be. Rules of
// other triggers and hotkey texts that can't be read (the engine warns about those) pass.
wxString EnableHotkeyConflict(const AutomationRule& rule,
                              const std::function<wxString(const Hotkey& hotkey, int64_t ruleId)>& check);
