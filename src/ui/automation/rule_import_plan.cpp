/*
 * Applies an import to the store under one conflict policy and words the result. ImportRules looks
 * each rule up by name key among the stored ones, adds, overwrites or skips it, and commits once
 * at the end; only then are the counts and failures final. The store is reached through the
 * callbacks passed in, and the text functions just format the outcome.
 */
#include "ui/automation/rule_import_plan.h"

#include <map>
#include <set>
#include <utility>

#include "core/wx_text.h"

namespace {

// The name followed by " (导入)", then with " 2", " 3", ... until no used name has it.
std::string RenamedCopy(const std::string& name, const std::set<wxString>& used) {
    const wxString base = U(name) + U(" (导入)");
    wxString candidate = base;
    // With "A (导入)" taken, base is rejected and the counter's first value gives "A (导入) 2". Keys
    // are compared instead of raw names, so the test for a used name is the same one that finds
    // conflicts.
    for (int counter = 2; used.count(RuleNameKey(std::string(candidate.utf8_str()))) != 0; ++counter) {
        candidate = wxString::Format("%s %d", base, counter);
    }
    return std::string(candidate.utf8_str());
}

wxString Failure(const std::string& name, const std::string& error) { return U("「") + U(name) + U("」：") + U(error); }

}  // namespace

RuleImportOutcome ImportRules(std::vector<AutomationRule> imported, const std::vector<AutomationRule>& stored,
                              ImportConflictPolicy policy, const RuleImportStore& store) {
    std::map<wxString, int64_t> storedByKey;
    std::set<wxString> used;
    for (const AutomationRule& rule : stored) {
        const wxString key = RuleNameKey(rule.name);
        // When two stored names share a key, the later id wins and is the one an overwrite goes
        // to.
        storedByKey[key] = rule.id;
        used.insert(key);
    }

    RuleImportOutcome outcome;
    // The rules stored or refused, in file order: a failed commit turns the stored ones into failures.
    struct Row {
        std::string name;
        wxString failure;  // empty: stored
    };
    std::vector<Row> rows;
    const auto failed = [&](const std::string& name, const std::string& error) {
        rows.push_back({name, Failure(name, error)});
    };
    const auto addNew = [&](AutomationRule& rule) {
        Result<int64_t> added = store.add(rule);
        if (!added) return failed(rule.name, added.ErrorText());
        // Makes the new name visible to RenamedCopy, so two imported rules "A" that both clash get
        // different copy names.
        used.insert(RuleNameKey(rule.name));
        ++outcome.imported;
        outcome.lastId = added.Value();
        rows.push_back({rule.name, wxString()});
    };

    for (AutomationRule& rule : imported) {
        // Cleared so that an id brought along can't point at a stored rule; an overwrite sets the
        // stored id below.
        rule.id = 0;
        rule.enabled = false;
        const auto conflict = storedByKey.find(RuleNameKey(rule.name));
        if (conflict == storedByKey.end()) {
            addNew(rule);
            continue;
        }
        switch (policy) {
            case ImportConflictPolicy::SkipSameName: ++outcome.skipped; break;
            case ImportConflictPolicy::OverwriteSameName: {
                rule.id = conflict->second;
                if (const Status updated = store.update(rule); !updated) {
                    failed(rule.name, updated.ErrorText());
                } else {
                    ++outcome.overwritten;
                    outcome.lastId = rule.id;
                    rows.push_back({rule.name, wxString()});
                }
                break;
            }
            case ImportConflictPolicy::RenameToCopy:
                rule.name = RenamedCopy(rule.name, used);
                addNew(rule);
                break;
        }
    }
    const Status committed = store.commit ? store.commit() : Status();
    for (Row& row : rows) {
        // Rows with their own error keep it. If 2 of 3 rules were stored and the commit fails,
        // failures holds all 3 in file order and the counts below return to 0.
        if (!committed && row.failure.empty()) row.failure = Failure(row.name, committed.ErrorText());
        if (!row.failure.empty()) outcome.failures.push_back(row.failure);
    }
    if (!committed) {
        outcome.imported = 0;
        outcome.overwritten = 0;
        outcome.lastId = 0;
    }
    return outcome;
}

wxString RuleImportSummary(const RuleImportOutcome& outcome) {
    return wxString::Format(U("已导入 %d 条规则，覆盖 %d 条，跳过 %d 条（全部为停用状态）。"), outcome.imported,
                            outcome.overwritten, outcome.skipped);
}

wxString RuleImportFailureReport(const RuleImportOutcome& outcome) {
    wxString text = RuleImportSummary(outcome);
    text << wxString::Format(U("\n\n%d 条规则导入失败："), static_cast<int>(outcome.failures.size()));
    for (const wxString& failure : outcome.failures) text << "\n- " << failure;
    return text;
}

// Leaves out the skipped count, unlike RuleImportSummary.
wxString RuleImportFailureStatus(const RuleImportOutcome& outcome) {
    return wxString::Format(U("已导入 %d 条，覆盖 %d 条，%d 条失败。"), outcome.imported, outcome.overwritten,
                            static_cast<int>(outcome.failures.size()));
}

// Year, month and day come in that order with fixed widths, so exported files sort by date.
wxString DefaultRuleExportName(const wxDateTime& now) { return now.Format("automation-rules-%Y%m%d") + ".json"; }
