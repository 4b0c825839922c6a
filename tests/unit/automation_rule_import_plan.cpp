// Storing an imported rule file under the three conflict policies, against a recording store: the
// names each rule is stored under, overwrites by id, skips, failures, and the report texts.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/wx_text.h"
#include "ui/automation/rule_import_plan.h"

namespace {

// Rules are enabled by default here, so the store can tell whether the import really switched them
// off.
AutomationRule Named(const std::string& name, int64_t id = 0, bool enabled = true) {
    AutomationRule rule;
    rule.id = id;
    rule.name = name;
    rule.enabled = enabled;
    rule.trigger_type = "startup";
    rule.action_type = "show_main";
    return rule;
}

// Without firstId every id stays 0, as in an imported list. With it the ids run on from there:
// three names and firstId 1 give 1, 2 and 3, like stored rules.
std::vector<AutomationRule> AllNamed(const std::vector<std::string>& names, int64_t firstId = 0) {
    std::vector<AutomationRule> rules;
    for (size_t i = 0; i < names.size(); ++i) {
        rules.push_back(Named(names[i], firstId ? firstId + static_cast<int64_t>(i) : 0));
    }
    return rules;
}

// Records every call as "add name" or "update id name"; names in failing are refused.
struct RecordingStore {
    // A call is noted before it may be refused, so failed attempts appear here too.
    std::vector<std::string> calls;
    std::set<std::string> failing;
    // Starting at 100 keeps ids of added rules apart from the stored ones, which begin at 1. A
    // refused add uses up no id.
    int64_t nextId = 100;
    // Stays false once a single call breaks the rule, so one check at the end covers the whole
    // import.
    bool allDisabled = true;

    // The callbacks hold a pointer to this recorder, so it has to outlive the returned store and
    // stay where it is. The commit callback is left unset; the tests using the store as it is
    // expect the import to work without one.
    RuleImportStore Store() {
        RuleImportStore store;
        store.add = [this](const AutomationRule& rule) -> Result<int64_t> {
            calls.push_back("add " + rule.name);
            // An added rule must also arrive with id 0, since an id from elsewhere could belong to
            // another stored rule.
            allDisabled = allDisabled && !rule.enabled && rule.id == 0;
            // The name checked is the one the rule would be stored under, so a renamed copy fails
            // by its new name and not by the imported one.
            if (failing.count(rule.name)) return Result<int64_t>::Error("磁盘已满");
            return nextId++;
        };
        store.update = [this](const AutomationRule& rule) -> Status {
            calls.push_back("update " + std::to_string(rule.id) + " " + rule.name);
            allDisabled = allDisabled && !rule.enabled;
            if (failing.count(rule.name)) return Status::Error("磁盘已满");
            return {};
        };
        return store;
    }
};

// A conflict is judged against the rules stored before the import. Two imported rules that share a
// new name are therefore both added, and two that match one stored rule both update it, the later
// call coming last.
TEST(AutomationRuleImportPlan, ThreePoliciesAgainstStoredRules) {
    using P = ImportConflictPolicy;
    struct Case {
        const char* what;
        P policy;
        std::vector<std::string> stored;  // ids 1, 2, 3, ...
        std::vector<std::string> imported;
        std::vector<std::string> calls;
        // lastId is the id of the last rule stored, added or updated. It is 100 after one add, 101
        // after two, the stored id after an overwrite, and 0 when everything was skipped.
        int imported_, overwritten, skipped;
        int64_t lastId;
    };
    // Renaming appends " (导入)", then a counter from 2, until the name is free regardless of ASCII
    // case. With "r" stored, "r" becomes "r (导入)"; "R" finds that taken and becomes "R (导入) 2". A
    // third import already called "r (导入)" matched nothing stored at the start, so it keeps its
    // name although the first copy now has it.
    const std::vector<Case> cases = {
        {"new names are added under any policy", P::SkipSameName, {"A"}, {"B", "C"}, {"add B", "add C"}, 2, 0, 0, 101},
        {"skip: a case-only difference conflicts",
         P::SkipSameName,
         {"Backup"},
         {"BACKUP", "new"},
         {"add new"},
         1,
         0,
         1,
         100},
        {"skip: every rule in conflict stores nothing", P::SkipSameName, {"a", "b"}, {"A", "B"}, {}, 0, 0, 2, 0},
        {"a surrounding space is another name",
         P::SkipSameName,
         {"a"},
         {" a", "a "},
         {"add  a", "add a "},
         2,
         0,
         0,
         101},
        {"CJK names conflict only when identical",
         P::SkipSameName,
         {"备份"},
         {"备份", "备份 "},
         {"add 备份 "},
         1,
         0,
         1,
         100},
        {"two imports of one new name are both stored",
         P::SkipSameName,
         {"x"},
         {"new", "NEW"},
         {"add new", "add NEW"},
         2,
         0,
         0,
         101},
        {"overwrite keeps the stored id", P::OverwriteSameName, {"a", "Mail"}, {"mail"}, {"update 2 mail"}, 0, 1, 0, 2},
        {"overwrite: the last of stored names sharing a key",
         P::OverwriteSameName,
         {"Dup", "other", "dup"},
         {"DUP"},
         {"update 3 DUP"},
         0,
         1,
         0,
         3},
        {"overwrite: two imports of one stored name both update it",
         P::OverwriteSameName,
         {"a"},
         {"a", "A"},
         {"update 1 a", "update 1 A"},
         0,
         2,
         0,
         1},
        {"overwrite: two imports of one new name are both stored",
         P::OverwriteSameName,
         {"a"},
         {"n", "n"},
         {"add n", "add n"},
         2,
         0,
         0,
         101},
        {"rename: the first free counter",
         P::RenameToCopy,
         {"X", "X (导入)", "x (导入) 2"},
         {"x"},
         {"add x (导入) 3"},
         1,
         0,
         0,
         100},
        {"rename avoids names stored earlier in this import",
         P::RenameToCopy,
         {"r"},
         {"r", "R", "r (导入)"},
         {"add r (导入)", "add R (导入) 2", "add r (导入)"},
         3,
         0,
         0,
         102},
        {"rename: a new name twice is stored twice unchanged",
         P::RenameToCopy,
         {"a"},
         {"b", "b"},
         {"add b", "add b"},
         2,
         0,
         0,
         101},
        {"an empty name conflicts only with an empty name", P::RenameToCopy, {""}, {""}, {"add  (导入)"}, 1, 0, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingStore recorder;
        const RuleImportOutcome outcome =
            ImportRules(AllNamed(c.imported), AllNamed(c.stored, 1), c.policy, recorder.Store());
        EXPECT_EQ(recorder.calls, c.calls);
        EXPECT_TRUE(recorder.allDisabled);
        EXPECT_EQ(outcome.imported, c.imported_);
        EXPECT_EQ(outcome.overwritten, c.overwritten);
        EXPECT_EQ(outcome.skipped, c.skipped);
        EXPECT_EQ(outcome.lastId, c.lastId);
        EXPECT_TRUE(outcome.failures.empty());
    }
}

TEST(AutomationRuleImportPlan, EveryRuleIsStoredDisabledWhateverTheFileSays) {
    RecordingStore recorder;
    // The ids 7 and 9 must not reach the store: the first rule is added with id 0, and the second
    // takes id 4 from the stored rule while keeping its own spelling of the name.
    std::vector<AutomationRule> imported = {Named("on", 7, true), Named("stored", 9, true)};
    ImportRules(imported, {Named("STORED", 4, true)}, ImportConflictPolicy::OverwriteSameName, recorder.Store());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"add on", "update 4 stored"}));
    EXPECT_TRUE(recorder.allDisabled);
}

TEST(AutomationRuleImportPlan, FailuresDoNotStopTheImportAndFreeTheirName) {
    RecordingStore recorder;
    // "bad" never fails here, because it conflicts with "BAD" and is stored as "bad (导入)". Only
    // the two attempts at "a (导入)" are refused.
    recorder.failing = {"a (导入)", "bad"};
    const RuleImportOutcome outcome = ImportRules(AllNamed({"a", "bad", "a", "ok"}), AllNamed({"a", "BAD"}, 1),
                                                  ImportConflictPolicy::RenameToCopy, recorder.Store());
    // The failed candidate was not stored, so the next rule tries it again.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"add a (导入)", "add bad (导入)", "add a (导入)", "add ok"}));
    EXPECT_EQ(outcome.imported, 2);
    // The refused adds took no id, so the two that succeeded got 100 and 101.
    EXPECT_EQ(outcome.lastId, 101);
    EXPECT_EQ(outcome.failures, (std::vector<wxString>{U("「a (导入)」：磁盘已满"), U("「a (导入)」：磁盘已满")}));

    RecordingStore overwriting;
    overwriting.failing = {"bad"};
    const RuleImportOutcome failedUpdate = ImportRules(AllNamed({"bad", "fine"}), AllNamed({"bad", "fine"}, 1),
                                                       ImportConflictPolicy::OverwriteSameName, overwriting.Store());
    // The refused update of id 1 is not counted, and the import goes on to id 2.
    EXPECT_EQ(failedUpdate.overwritten, 1);
    EXPECT_EQ(failedUpdate.lastId, 2);
    EXPECT_EQ(failedUpdate.failures, (std::vector<wxString>{U("「bad」：磁盘已满")}));

    // The summary leaves failures out. The status line names their number instead of the skipped
    // rules, and the report joins the summary with one line for each failure.
    EXPECT_EQ(RuleImportSummary(outcome), U("已导入 2 条规则，覆盖 0 条，跳过 0 条（全部为停用状态）。"));
    EXPECT_EQ(RuleImportFailureStatus(outcome), U("已导入 2 条，覆盖 0 条，2 条失败。"));
    EXPECT_EQ(
        RuleImportFailureReport(failedUpdate),
        U("已导入 0 条规则，覆盖 1 条，跳过 0 条（全部为停用状态）。\n\n1 条规则导入失败：\n- 「bad」：磁盘已满"));
}

// The import's writes are committed once at the end: when that fails nothing is stored, and every
// rule counted as stored is a failure with the commit's text, in file order among the others.
TEST(AutomationRuleImportPlan, AFailedCommitStoresNothingAndTellsEveryRuleInItsPlace) {
    RecordingStore recorder;
    recorder.failing = {"bad"};
    RuleImportStore store = recorder.Store();
    int commits = 0;
    // Set after Store(), which provides only add and update. The import has to call it once for
    // the whole file, not once for each rule.
    store.commit = [&] {
        ++commits;
        return Status::Error("database or disk is full");
    };
    // "skip" is only a name: under the overwrite policy it is updated like "same". Before the
    // commit there are thus one add, one refusal and two updates.
    const RuleImportOutcome outcome =
        ImportRules(AllNamed({"new", "bad", "same", "skip"}), AllNamed({"same", "skip"}, 1),
                    ImportConflictPolicy::OverwriteSameName, store);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(outcome.imported, 0);
    EXPECT_EQ(outcome.overwritten, 0);
    // Ids handed out before the failed commit must not be reported, as nothing exists under them.
    EXPECT_EQ(outcome.lastId, 0);
    // "bad" keeps its own error and its place, so the commit's text goes only to rules whose write
    // had succeeded.
    EXPECT_EQ(outcome.failures, (std::vector<wxString>{U("「new」：database or disk is full"), U("「bad」：磁盘已满"),
                                                       U("「same」：database or disk is full"),
                                                       U("「skip」：database or disk is full")}));

    store.commit = [&] {
        ++commits;
        return Status();
    };
    const RuleImportOutcome stored = ImportRules(AllNamed({"new"}), {}, ImportConflictPolicy::SkipSameName, store);
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(stored.imported, 1);
    EXPECT_TRUE(stored.failures.empty());
}

TEST(AutomationRuleImportPlan, ExportNameCarriesTheLocalDate) {
    // One second before midnight, a conversion to UTC would move the date in time zones behind
    // UTC. The single-digit day and month also check the padding: 9 January gives 0109.
    const wxDateTime day(9, wxDateTime::Jan, 2027, 23, 59, 59);
    EXPECT_EQ(DefaultRuleExportName(day), "automation-rules-20270109.json");
}

}  // namespace
