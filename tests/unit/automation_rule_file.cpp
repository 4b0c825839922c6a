/*
 * Pins the JSON format of exported automation rules from both sides: the exact bytes written, and
 * what the reader accepts, converts or refuses. GoldenRules and kGoldenText describe the same two
 * rules and have to change together, since one test writes the first into the second and another
 * reads it back. The remaining tests build small files from text, mostly with OneRule and
 * ManyRules, and look at either the imported rule or the message that ImportError returns.
 * Messages are compared in full, so the wording and the order of the reader's checks are part of
 * what is fixed here.
 */
#include "automation/rule_file.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The first rule sets most fields to values other than their defaults, so a field lost in writing
// shows up. The second leaves almost everything alone, which makes the golden text also fix the
// defaults, such as enabled and a retry interval of 5.
std::vector<AutomationRule> GoldenRules() {
    AutomationRule a;
    a.id = 41;  // ids, sort order and run data stay out of the file
    a.sort_order = 3;
    a.last_status = "error";
    a.name = "Backup \"daily\"";
    a.enabled = false;
    a.trigger_type = "schedule";
    a.trigger_config = {{"mode", "cron"}, {"cron", "0 9 * * 1-5"}};
    a.action_type = "show_notification";
    // An empty value must still be written, and the line feed must come out as an escape inside
    // the JSON string.
    a.action_config = {{"title", ""}, {"message", "line1\nline2"}};
    a.group_name = "work";
    a.cooldown_seconds = 60;
    a.retry_count = 2;
    a.retry_interval_seconds = 30;
    // The field and its key in the file differ: condition_weekdays is stored as
    // "condition_workdays". Renaming the key would make files already exported lose this
    // condition.
    a.condition_weekdays = true;
    a.condition_start_time = "08:00";
    a.condition_end_time = "18:00";
    a.condition_network = true;
    AutomationRule b;
    b.name = "n2";
    b.trigger_type = "startup";
    b.action_type = "show_main";
    return {a, b};
}

// Compared byte for byte: keys in alphabetical order, two spaces of indent, empty objects as {}
// and a line feed at the end. Members missing here, such as the id and the last status, must not
// appear in an export.
const char kGoldenText[] = R"({
  "format": "zendrik.automation",
  "rules": [
    {
      "action": "show_notification",
      "action_config": {
        "message": "line1\nline2",
        "title": ""
      },
      "condition_ac_power": false,
      "condition_end_time": "18:00",
      "condition_network": true,
      "condition_start_time": "08:00",
      "condition_workdays": true,
      "cooldown_seconds": 60,
      "enabled": false,
      "group": "work",
      "name": "Backup \"daily\"",
      "retry_count": 2,
      "retry_interval_seconds": 30,
      "startup_delay_seconds": 0,
      "trigger": "schedule",
      "trigger_config": {
        "cron": "0 9 * * 1-5",
        "mode": "cron"
      }
    },
    {
      "action": "show_main",
      "action_config": {},
      "condition_ac_power": false,
      "condition_end_time": "",
      "condition_network": false,
      "condition_start_time": "",
      "condition_workdays": false,
      "cooldown_seconds": 0,
      "enabled": true,
      "group": "",
      "name": "n2",
      "retry_count": 0,
      "retry_interval_seconds": 5,
      "startup_delay_seconds": 0,
      "trigger": "startup",
      "trigger_config": {}
    }
  ],
  "version": 1
}
)";

// Gives one string for either result, so a table can compare it directly. The parentheses keep
// "(imported 1)" from being taken for a refusal text.
std::string ImportError(const std::string& text) {
    const auto r = ImportRulesJson(text);
    return r ? "(imported " + std::to_string(r.Value().size()) + ")" : r.ErrorText();
}

// A file whose only rule has these members besides a valid trigger and action.
std::string OneRule(const std::string& members) {
    // The comma is added only when members follow, because a trailing comma would make the file
    // invalid JSON and every test on it would fail in the parser instead.
    return R"({"rules":[{"trigger":"startup","action":"show_main")" + std::string(members.empty() ? "" : ",") +
           members + "}]}";
}

AutomationRule Imported(const std::string& members) {
    const auto r = ImportRulesJson(OneRule(members));
    EXPECT_TRUE(r) << members << ": " << r.ErrorText();
    // EXPECT_TRUE does not end the test, so a refused import returns a default rule here instead
    // of reaching for a value that does not exist.
    return r ? r.Value().front() : AutomationRule();
}

// Builds n valid rules without names, with a comma before each but the first. The text starts with
// a fixed prefix of 10 characters, which a test below relies on when it inserts a rule.
std::string ManyRules(int n) {
    std::string text = R"({"rules":[)";
    for (int i = 0; i < n; ++i) text += std::string(i ? "," : "") + R"({"trigger":"clipboard","action":"lock_screen"})";
    return text + "]}";
}

TEST(RuleFile, WritesTheGoldenText) {
    EXPECT_EQ(ExportRulesJson(GoldenRules()), kGoldenText);
    // An empty list still gives a complete file with "rules" as [] on one line. The reader refuses
    // that same file, so exporting nothing does not round-trip.
    EXPECT_EQ(ExportRulesJson({}), "{\n  \"format\": \"zendrik.automation\",\n  \"rules\": [],\n  \"version\": 1\n}\n");
    EXPECT_EQ(ImportError(ExportRulesJson({})), "文件中没有可导入的规则。");
}

TEST(RuleFile, ReadsBackWhatItWrote) {
    const auto rules = ImportRulesJson(kGoldenText);
    ASSERT_TRUE(rules) << rules.ErrorText();
    ASSERT_EQ(rules.Value().size(), 2u);
    const AutomationRule& a = rules.Value()[0];
    const AutomationRule expected = GoldenRules()[0];
    // These were 41, 3 and "error" before the export. They come back as defaults because the file
    // does not carry them.
    EXPECT_EQ(a.id, 0);
    EXPECT_EQ(a.sort_order, 0);
    EXPECT_EQ(a.last_status, "");
    EXPECT_EQ(a.name, expected.name);
    EXPECT_EQ(a.enabled, false);
    EXPECT_EQ(a.trigger_type, expected.trigger_type);
    EXPECT_EQ(a.trigger_config, expected.trigger_config);
    EXPECT_EQ(a.action_type, expected.action_type);
    EXPECT_EQ(a.action_config, expected.action_config);
    EXPECT_EQ(a.group_name, "work");
    EXPECT_EQ(a.cooldown_seconds, 60);
    EXPECT_EQ(a.retry_count, 2);
    EXPECT_EQ(a.retry_interval_seconds, 30);
    EXPECT_EQ(a.startup_delay_seconds, 0);
    EXPECT_TRUE(a.condition_weekdays);
    EXPECT_EQ(a.condition_start_time, "08:00");
    EXPECT_EQ(a.condition_end_time, "18:00");
    EXPECT_FALSE(a.condition_ac_power);
    EXPECT_TRUE(a.condition_network);
    // Writing the imported rules again must give the same bytes. This also covers the second rule,
    // which is not compared field by field above.
    EXPECT_EQ(ExportRulesJson(rules.Value()), kGoldenText);
}

TEST(RuleFile, ReaderDefaultsAndConversions) {
    const AutomationRule plain = Imported("");
    // A rule without a name is named after its position in the file, counted from 1.
    EXPECT_EQ(plain.name, "导入规则 1");
    EXPECT_TRUE(plain.enabled);
    EXPECT_EQ(plain.retry_interval_seconds, 5);
    EXPECT_TRUE(plain.trigger_config.empty());

    EXPECT_TRUE(Imported(R"("enabled":"false")").enabled);  // only booleans and numbers say no
    EXPECT_FALSE(Imported(R"("enabled":0)").enabled);
    // Fractions are cut off, not rounded: 59.9 gives 59.
    EXPECT_EQ(Imported(R"("cooldown_seconds":59.9)").cooldown_seconds, 59);
    // 86400 is the highest cooldown accepted; 86401 is among the refusals below.
    EXPECT_EQ(Imported(R"("cooldown_seconds":86400)").cooldown_seconds, 86400);
    EXPECT_EQ(Imported(R"("retry_count":1e300)").retry_count, 0);  // too large for 64 bits: the fallback
    // The fallback is the field's own default, so the same oversized number gives 5 here and 0 for
    // the retry count.
    EXPECT_EQ(Imported(R"("retry_interval_seconds":1e300)").retry_interval_seconds, 5);
    // A name or group of the wrong type does not refuse the rule; the name is treated as missing
    // and gets the numbered one.
    EXPECT_EQ(Imported(R"("name":7,"group":false)").name, "导入规则 1");
    EXPECT_FALSE(Imported(R"("condition_network":"yes")").condition_network);  // a string is the fallback
    EXPECT_TRUE(Imported(R"("condition_network":2)").condition_network);
    // Config values are all kept as strings: 15 becomes "15", true becomes "true", 1.5 becomes
    // "1.5". A null entry is dropped without an error, whereas arrays and objects are refused.
    EXPECT_EQ(Imported(R"("trigger_config":{"interval_minutes":15,"mode":"interval","x":null,"on":true,"f":1.5})")
                  .trigger_config,
              (ConfigMap{{"f", "1.5"}, {"interval_minutes", "15"}, {"mode", "interval"}, {"on", "true"}}));

    // Offset 10 is just behind {"rules":[, so the extra rule becomes the first of five. Its empty
    // name counts as missing, and the last rule gets number 5 because numbering follows the
    // position in the file.
    const auto fifth = ImportRulesJson(ManyRules(4).insert(10, R"({"trigger":"startup","action":"show_main","name":""},)"));
    ASSERT_TRUE(fifth) << fifth.ErrorText();
    EXPECT_EQ(fifth.Value()[0].name, "导入规则 1");
    EXPECT_EQ(fifth.Value()[4].name, "导入规则 5");

    // The root is read leniently: "format" and "version" may be absent or of another type, 1.9
    // does not count as newer than 1, and a negative version passes.
    for (const char* root : {R"({"rules":[{"trigger":"startup","action":"show_main"}]})",
                             R"({"format":7,"version":"2","rules":[{"trigger":"startup","action":"show_main"}]})",
                             R"({"version":1.9,"rules":[{"trigger":"startup","action":"show_main"}]})",
                             R"({"version":-3,"rules":[{"trigger":"startup","action":"show_main"}]})"})
        EXPECT_EQ(ImportError(root), "(imported 1)") << root;
    // Exactly 1000 rules are still accepted; 1001 are refused below.
    EXPECT_EQ(ImportError(ManyRules(1000)), "(imported 1000)");
}

TEST(RuleFile, RefusalsWithTheirTexts) {
    // Several entries carry two faults to fix the order of the checks: format before version,
    // version before the rules array. A start time needs an end time as well. For retry_count an
    // explicit null is an error rather than the default, and -0.5e1 is read as -5, below the
    // range.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "JSON 解析失败：JSON 内容不完整。"},
        {"[1,]", "JSON 解析失败：无法识别的 JSON 值。"},
        {"[]", "文件根节点必须是对象。"},
        {R"({"format":"other.format","version":9})", "文件格式不受支持。"},
        {R"({"version":2,"rules":3})", "文件版本高于当前程序支持的版本，请升级程序。"},
        {R"({"version":1})", "文件缺少 rules 规则数组。"},
        {R"({"rules":{}})", "文件缺少 rules 规则数组。"},
        {R"({"rules":[]})", "文件中没有可导入的规则。"},
        {ManyRules(1001), "一次最多导入 1000 条规则。"},
        {R"({"rules":[{"trigger":"startup","action":"show_main"},5]})", "第 2 条规则不是对象。"},
        {OneRule(R"("cooldown_seconds":"60")"), "第 1 条规则的冷却时间必须是数字。"},
        {OneRule(R"("cooldown_seconds":86401)"), "第 1 条规则的冷却时间必须在 0 到 86400 秒之间。"},
        {OneRule(R"("cooldown_seconds":-1)"), "第 1 条规则的冷却时间必须在 0 到 86400 秒之间。"},
        {OneRule(R"("retry_count":11)"), "第 1 条规则的重试次数无效。"},
        {OneRule(R"("retry_count":null)"), "第 1 条规则的重试次数无效。"},
        {OneRule(R"("retry_interval_seconds":0)"), "第 1 条规则的重试间隔无效。"},
        {OneRule(R"("retry_interval_seconds":3601)"), "第 1 条规则的重试间隔无效。"},
        {OneRule(R"("startup_delay_seconds":-0.5e1)"), "第 1 条规则的启动延迟无效。"},
        {OneRule(R"("condition_start_time":"08:00")"), "第 1 条规则的时间段配置无效。"},
        {OneRule(R"("condition_start_time":"8:00","condition_end_time":"17:00")"), "第 1 条规则的时间段配置无效。"},
        {OneRule(R"("condition_start_time":"-0:30","condition_end_time":"17:00")"), "第 1 条规则的时间段配置无效。"},
        {OneRule(R"("condition_start_time":"08:00","condition_end_time":"24:00")"), "第 1 条规则的时间段配置无效。"},
        {OneRule(R"("trigger_config":{"hotkey":[3,65]})"), "第 1 条规则的触发器配置项「hotkey」必须是字符串、数字或布尔值。"},
        {OneRule(R"("action_config":{"a":{}})"), "第 1 条规则的动作配置项「a」必须是字符串、数字或布尔值。"},
        {OneRule(R"("trigger_config":null)"), "第 1 条规则的触发器配置必须是对象。"},
        {OneRule(R"("action_config":"x")"), "第 1 条规则的动作配置必须是对象。"},
        {OneRule(R"("action_config":{"":"x"})"), "第 1 条规则包含空的配置键。"},
        {R"({"rules":[{"action":"show_main"}]})", "第 1 条规则缺少触发器。"},
        {R"({"rules":[{"trigger":"","action":"show_main"}]})", "第 1 条规则缺少触发器。"},
        {R"({"rules":[{"trigger":"timer","action":"show_main"}]})", "第 1 条规则使用了未知触发器「timer」。"},
        {R"({"rules":[{"trigger":"startup","action":7}]})", "第 1 条规则缺少动作。"},
        {R"({"rules":[{"trigger":"startup","action":"run_script"}]})", "第 1 条规则使用了未知动作「run_script」。"},
        // The first failing check speaks: times before the trigger, the trigger before the action.
        {R"({"rules":[{"trigger":"timer","action":"x","condition_end_time":"1"}]})", "第 1 条规则的时间段配置无效。"},
        {R"({"rules":[{"trigger":"timer","action":"x","trigger_config":5}]})", "第 1 条规则使用了未知触发器「timer」。"},
    };
    for (const auto& c : cases) EXPECT_EQ(ImportError(c.text), c.message) << c.text;
}

TEST(RuleFile, ClockTimeOrEmpty) {
    // Either empty or exactly HH:MM with two digits each, from 00:00 to 23:59. "-0:30" and "0a:00"
    // have the right length and the colon in place, so only a check of each digit refuses them.
    for (const char* ok : {"", "00:00", "23:59", "08:30"}) EXPECT_TRUE(IsClockTimeOrEmpty(ok)) << ok;
    for (const char* bad : {"24:00", "12:60", "-0:30", "8:00", "08:00 ", "0a:00", "08-00"})
        EXPECT_FALSE(IsClockTimeOrEmpty(bad)) << bad;
}

}  // namespace
