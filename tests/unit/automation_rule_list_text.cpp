// The automation page's texts without a window: rule cards, the search and filters, the groups of
// the group choice and the status line.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/wx_text.h"
#include "ui/automation/rule_list_text.h"

namespace {

// Both the trigger and the action show up in the card summary and in the searched text, so the URL
// here matters to the search cases as well.
AutomationRule Rule(const std::string& name, bool enabled = true, const std::string& group = "") {
    AutomationRule rule;
    rule.name = name;
    rule.enabled = enabled;
    rule.group_name = group;
    rule.trigger_type = "hotkey";
    rule.trigger_config = {{"hotkey", "3,32"}};
    rule.action_type = "open_url";
    rule.action_config = {{"url", "https://example.com"}};
    return rule;
}

TEST(AutomationRuleListText, CardTexts) {
    // A null summary means the case does not check it, because another case already covers the
    // same text.
    struct Case {
        const char* what;
        AutomationRule rule;
        const char* name;
        const char* summary;
        const char* lastRun;
        const char* nextRun;
        bool failed;
        bool tall;
    };
    AutomationRule unnamed = Rule("", false);
    AutomationRule grouped = Rule("早上", true, "工作");
    grouped.last_status = "success";
    grouped.last_run_at = "2026-12-19 08:00:00";
    // An error left over beside a success must not reach the card; the expected text ends with the
    // time.
    grouped.last_error = "ignored after a success";
    AutomationRule failed = Rule("失败", true);
    failed.last_status = "error";
    failed.last_run_at = "2026-12-19 08:00:00";
    failed.last_error = "找不到\n程序";
    failed.next_run_text = "2026-12-19 09:00:00";
    AutomationRule failedNoTime = Rule("x");
    // With neither time nor error, the text has to end after 上次执行失败 without a dangling separator.
    failedNoTime.last_status = "error";
    AutomationRule otherStatus = Rule("y");
    // Only "error" counts as failed on a card. The run history decides the other way round, where
    // anything but "success" reads as failed, so the two must not share one check.
    otherStatus.last_status = "skipped";
    AutomationRule nextOnly = Rule("定时");
    nextOnly.trigger_type = "schedule";
    // A schedule without any config is described with its fallback, every 30 minutes.
    nextOnly.trigger_config = {};
    // The next run is shown as the text it is, so it can hold a state like 已暂停 instead of a time.
    nextOnly.next_run_text = "已暂停";
    AutomationRule multiLine = Rule("第一行\r\n第二行\t尾");
    multiLine.action_type = "run_command";
    multiLine.action_config = {{"command", "echo a\necho b"}};

    // Among these cases only the card with both a last and a next run line is tall; one of the two
    // lines alone does not make it so.
    const std::vector<Case> cases = {
        {"an empty name", unnamed, "未命名规则", "触发器：快捷键 Ctrl+Alt+Space　→　打开 https://example.com", "", "",
         false, false},
        {"a group and a success", grouped, "早上", "[工作] 触发器：快捷键 Ctrl+Alt+Space　→　打开 https://example.com",
         "上次执行成功 · 2026-12-19 08:00:00", "", false, false},
        {"a failure and a next run", failed, "失败", "触发器：快捷键 Ctrl+Alt+Space　→　打开 https://example.com",
         "上次执行失败 · 2026-12-19 08:00:00 · 找不到 程序", "下次执行 · 2026-12-19 09:00:00", true, true},
        {"a failure without time or error", failedNoTime, "x", nullptr, "上次执行失败", "", true, false},
        {"any other status is a success", otherStatus, "y", nullptr, "上次执行成功", "", false, false},
        {"a next run only", nextOnly, "定时", "触发器：每 30 分钟　→　打开 https://example.com", "",
         "下次执行 · 已暂停", false, false},
        {"line breaks and tabs drawn as spaces", multiLine, "第一行  第二行 尾",
         "触发器：快捷键 Ctrl+Alt+Space　→　运行命令 echo a echo b", "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RuleCardTexts texts = MakeRuleCardTexts(c.rule);
        EXPECT_EQ(texts.badge, U(c.rule.enabled ? "启用" : "停用"));
        EXPECT_EQ(texts.enabled, c.rule.enabled);
        EXPECT_EQ(texts.name, U(c.name));
        if (c.summary) {
            EXPECT_EQ(texts.summary, U(c.summary));
        }
        // An empty text means that the card has no such line: a rule that never ran has no status,
        // and so no last run.
        EXPECT_EQ(texts.lastRun, U(c.lastRun));
        EXPECT_EQ(texts.nextRun, U(c.nextRun));
        EXPECT_EQ(texts.failed, c.failed);
        EXPECT_EQ(RuleCardIsTall(c.rule), c.tall);
    }
}

// The two rules differ in state, in trigger and in the case of their group, while sharing the
// action, so each filter can be seen to keep one and drop the other.
TEST(AutomationRuleListText, SearchAndFilters) {
    AutomationRule mail = Rule("Check Mail", true, "Work");
    AutomationRule off = Rule("备份", false, "work");
    off.trigger_type = "startup";
    off.trigger_config = {};
    struct Case {
        const char* what;
        RuleFilter filter;
        bool mail;
        bool off;
    };
    // No group at all means every group passes; a given group has to match exactly.
    const auto filter = [](RuleStateFilter state, std::optional<wxString> group, const char* search) {
        return RuleFilter{state, std::move(group), U(search)};
    };
    // The search drops blanks around it and ignores case, unlike the group filter: "WORK" finds
    // both rules, while the group "Work" keeps only one. It runs over name, group and the trigger
    // and action summaries, joined by line feeds. "mail\nwork" therefore matches "Check Mail"
    // followed by its group "Work".
    const std::vector<Case> cases = {
        {"no filter", filter(RuleStateFilter::All, std::nullopt, ""), true, true},
        {"blank search", filter(RuleStateFilter::All, std::nullopt, "  \t "), true, true},
        {"enabled only", filter(RuleStateFilter::Enabled, std::nullopt, ""), true, false},
        {"disabled only", filter(RuleStateFilter::Disabled, std::nullopt, ""), false, true},
        {"group matches exactly, in its case", filter(RuleStateFilter::All, U("Work"), ""), true, false},
        {"upper-case search, blanks around", filter(RuleStateFilter::All, std::nullopt, "  MAIL "), true, false},
        {"trigger summary words", filter(RuleStateFilter::All, std::nullopt, "程序启动"), false, true},
        {"action summary words", filter(RuleStateFilter::All, std::nullopt, "example.COM"), true, true},
        {"group text", filter(RuleStateFilter::All, std::nullopt, "WORK"), true, true},
        {"a line feed spans name and group", filter(RuleStateFilter::All, std::nullopt, "mail\nwork"), true, false},
        {"search and state together", filter(RuleStateFilter::Enabled, std::nullopt, "备份"), false, false},
        {"nothing matches", filter(RuleStateFilter::All, std::nullopt, "zzz"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RuleMatchesFilter(mail, c.filter), c.mail);
        EXPECT_EQ(RuleMatchesFilter(off, c.filter), c.off);
    }
}

// Groups that differ only in case stay separate. The order is by character value, which puts "B"
// before "a" and the Chinese name last; the empty group is left out.
TEST(AutomationRuleListText, GroupsAreDistinctAndSorted) {
    const std::vector<AutomationRule> rules = {Rule("a", true, "b"), Rule("b", true, ""),     Rule("c", true, "B"),
                                               Rule("d", true, "b"), Rule("e", true, "工作"), Rule("f", true, "a")};
    EXPECT_EQ(CollectGroups(rules), (std::vector<wxString>{"B", "a", "b", U("工作")}));
    EXPECT_TRUE(CollectGroups({Rule("x")}).empty());
}

TEST(AutomationRuleListText, StatusAndEmptyTexts) {
    struct Case {
        size_t all, visible, enabled;
        bool paused;
        const char* text;
    };
    // With no rules, or none visible, the enabled count is left out. The short form needs all
    // rules visible (5 of 5); otherwise both numbers are given, as in 2 / 5. The paused sentence
    // is added behind whichever text was chosen.
    const std::vector<Case> cases = {
        {0, 0, 0, false, "暂无自动化规则。"},
        {0, 0, 0, true, "暂无自动化规则。　自动化已暂停。"},
        {3, 0, 1, false, "共 3 条规则，当前筛选条件下没有匹配项。"},
        {5, 5, 2, false, "共 5 条规则，2 条已启用。"},
        {5, 2, 2, false, "显示 2 / 5 条规则，共 2 条已启用。"},
        {5, 2, 2, true, "显示 2 / 5 条规则，共 2 条已启用。　自动化已暂停。"},
    };
    for (const Case& c : cases) EXPECT_EQ(RuleListStatusText(c.all, c.visible, c.enabled, c.paused), U(c.text));
    // The argument is the number of all rules, not of visible ones: 0 invites the user to create a
    // rule, while any other count, such as 4, means that the filters hide everything.
    EXPECT_EQ(RuleListEmptyText(0), U("还没有自动化规则\n点击右上角「新建规则」开始"));
    EXPECT_EQ(RuleListEmptyText(4), U("没有匹配的规则\n尝试调整搜索关键词或筛选条件"));
}

}  // namespace
