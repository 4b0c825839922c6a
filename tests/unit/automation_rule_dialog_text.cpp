// The texts of the run history, batch and import preview dialogs: run status and action names, the
// copied record, the batch row, and the import preview's name conflicts, danger marks and status.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/wx_text.h"
#include "ui/automation/rule_dialog_text.h"

namespace {

// The hotkey config "3,32" is what the expected texts below spell as Ctrl+Alt+Space, so a changed
// value here changes nearly every expected row.
AutomationRule Rule(const std::string& name, const std::string& group = "", const std::string& action = "show_main") {
    AutomationRule rule;
    rule.name = name;
    rule.group_name = group;
    rule.trigger_type = "hotkey";
    rule.trigger_config = {{"hotkey", "3,32"}};
    rule.action_type = action;
    return rule;
}

// Status matching is exact. Only "success" reads as 成功; an empty status, another case or a
// trailing space all read as failed.
TEST(RuleDialogText, RunStatusActionAndDetail) {
    const struct {
        const char* status;
        const char* expected;
    } statuses[] = {{"success", "成功"}, {"error", "失败"}, {"", "失败"}, {"Success", "失败"}, {"success ", "失败"}};
    for (const auto& c : statuses) EXPECT_EQ(RunStatusText(c.status), U(c.expected)) << c.status;

    // A known id gets its display name, an unknown id is shown as it stands so the record stays
    // readable, and only an empty id becomes 未知动作.
    const struct {
        const char* id;
        const char* expected;
    } actions[] = {{"show_notification", "显示通知"},
                   {"run_command", "运行命令"},
                   {"gone_action", "gone_action"},
                   {"", "未知动作"}};
    for (const auto& c : actions) EXPECT_EQ(ActionDisplayName(c.id), U(c.expected)) << c.id;

    // An empty detail is drawn as a dash. Otherwise CR, LF and tab each become one space, so
    // "\r\n" leaves two spaces and "\t" leaves one.
    EXPECT_EQ(RunDetailText(""), U("—"));
    EXPECT_EQ(RunDetailText("退出码 1\r\n找不到\t文件"), U("退出码 1  找不到 文件"));
}

TEST(RuleDialogText, CopiedRecordHasAFourthLineOnlyWithAnError) {
    AutomationRunRecord record;
    record.run_at = "2026-12-19 08:30:00";
    record.status = "success";
    record.action_type = "open_notes";
    EXPECT_EQ(FormatRunRecordForClipboard(record), U("时间：2026-12-19 08:30:00\n状态：成功\n动作：打开记事本"));
    record.status = "error";
    record.action_type = "";
    // The copied text keeps the line feed inside the error, unlike RunDetailText, which flattens
    // it. The detail therefore runs on to a fifth physical line here.
    record.error = "第一行\n第二行";
    EXPECT_EQ(FormatRunRecordForClipboard(record),
              U("时间：2026-12-19 08:30:00\n状态：失败\n动作：未知动作\n详情：第一行\n第二行"));
}

TEST(RuleDialogText, BatchRowIsOneLineWithTheGroupInBrackets) {
    // Name, group and command each hold a line feed or a tab, so a row that flattens only some of
    // its parts fails.
    AutomationRule command = Rule("清理\n临时文件", "维护\t夜间", "run_command");
    command.action_config = {{"command", "del a\nb"}};
    const struct {
        AutomationRule rule;
        const char* expected;
    } cases[] = {
        {Rule("早安"), "早安  ·  快捷键 Ctrl+Alt+Space → 显示主窗口"},
        {Rule("早安", "日常"), "早安  [日常]  ·  快捷键 Ctrl+Alt+Space → 显示主窗口"},
        {command, "清理 临时文件  [维护 夜间]  ·  快捷键 Ctrl+Alt+Space → 运行命令 del a b"},
    };
    for (const auto& c : cases) EXPECT_EQ(BatchRowText(c.rule), U(c.expected)) << c.expected;
}

TEST(RuleDialogText, ImportPreviewMarksConflictsDangerAndOverwrites) {
    // The stored names include one with a leading space and an empty one. They show that "空格" is
    // free, while an imported empty name does conflict.
    const std::vector<AutomationRule> existing = {Rule("Morning"), Rule("备份"), Rule(" 空格"), Rule("")};
    AutomationRule dangerous = Rule("关机", "", "power");
    dangerous.action_config = {{"mode", "restart"}};
    dangerous.trigger_type = "startup";
    // Rule() filled in a hotkey config, which must not stay behind once the trigger type is
    // startup.
    dangerous.trigger_config = {};
    const std::vector<AutomationRule> imported = {
        Rule("MORNING"),
        Rule("备份"),
        Rule("备份 "),
        Rule("空格"),
        Rule(""),
        dangerous,
        Rule("新的\n规则", "组\n一"),
        Rule("新的\n规则"),
    };
    // Entries pair with the imported rules by index. An empty name is shown as 未命名规则 but is still
    // compared as empty, and the trailing space in "备份 " survives in the preview and keeps it out
    // of conflict.
    const struct {
        const char* name;
        const char* group;
        const char* trigger;
        const char* action;
        bool conflict;
        bool dangerous;
    } expected[] = {
        {"MORNING", "", "快捷键 Ctrl+Alt+Space", "显示主窗口", true, false},
        {"备份", "", "快捷键 Ctrl+Alt+Space", "显示主窗口", true, false},
        {"备份 ", "", "快捷键 Ctrl+Alt+Space", "显示主窗口", false, false},
        {"空格", "", "快捷键 Ctrl+Alt+Space", "显示主窗口", false, false},
        {"未命名规则", "", "快捷键 Ctrl+Alt+Space", "显示主窗口", true, false},
        {"关机", "", "程序启动时", "[危险] 重启电脑", false, true},
        {"新的 规则", "组 一", "快捷键 Ctrl+Alt+Space", "显示主窗口", false, false},
        {"新的 规则", "", "快捷键 Ctrl+Alt+Space", "显示主窗口", false, false},
    };
    // The policy may change only the status text of rows in conflict; names, marks and order have
    // to be the same under all three.
    for (const ImportConflictPolicy policy : {ImportConflictPolicy::SkipSameName, ImportConflictPolicy::RenameToCopy,
                                              ImportConflictPolicy::OverwriteSameName}) {
        const std::vector<ImportPreviewRow> rows = BuildImportPreview(imported, existing, policy);
        // This must abort rather than continue, because the loop below indexes expected by the
        // number of rows returned.
        ASSERT_EQ(rows.size(), std::size(expected));
        const char* conflictStatus = policy == ImportConflictPolicy::OverwriteSameName ? "将覆盖" : "同名冲突";
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& e = expected[i];
            EXPECT_EQ(rows[i].name, U(e.name)) << i;
            EXPECT_EQ(rows[i].group, U(e.group)) << i;
            EXPECT_EQ(rows[i].trigger, U(e.trigger)) << i;
            EXPECT_EQ(rows[i].action, U(e.action)) << i;
            EXPECT_EQ(rows[i].conflict, e.conflict) << i;
            EXPECT_EQ(rows[i].dangerous, e.dangerous) << i;
            EXPECT_EQ(rows[i].status, U(e.conflict ? conflictStatus : "新建")) << i;
        }
    }
}

// The key is what decides a conflict. It folds "REPORT" to "report" but does not trim, so "
// report" is another name, and text outside ASCII passes through unchanged.
TEST(RuleDialogText, NameKeyFoldsAsciiCaseOnly) {
    EXPECT_EQ(RuleNameKey("Daily REPORT"), RuleNameKey("daily report"));
    EXPECT_NE(RuleNameKey("report"), RuleNameKey(" report"));
    EXPECT_EQ(RuleNameKey("日报"), U("日报"));
    EXPECT_NE(RuleNameKey("日报"), RuleNameKey("周报"));
}

}  // namespace
