// The rule editor's pieces without a window: the check of one form field, the window picker's
// options, the working rule, the summary line and the advanced options' time window.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/ffile.h>

#include "automation/rule_summary.h"
#include "core/wx_text.h"
#include "temp_dir.h"
#include "ui/automation/config_form_logic.h"
#include "ui/automation/rule_editor_logic.h"

namespace {

// Builds a field whose key is fixed at "k". The label matters because the expected messages are
// formatted with it, while members not set here keep their defaults.
ConfigField Field(ConfigFieldKind kind, bool required, const std::string& label = "名称") {
    ConfigField field;
    field.key = "k";
    field.label = label;
    field.kind = kind;
    field.required = required;
    return field;
}

// Stands in for the hotkey argument where the field under test is of another kind, or where no
// combination has been set.
const Hotkey kNoHotkey{};
// 'H' is 72, so this is the same combination as the stored text "3,72" used further down.
const Hotkey kCtrlAltH{3, 'H'};

// Runs one table through CheckFieldValue, with the emptiness check and the format check of a kind
// in the same list. A required empty number therefore has to say "fill in" and not "must be a
// number".
TEST(AutomationEditorLogic, FieldChecksInTheirOrder) {
    using K = ConfigFieldKind;
    struct Case {
        ConfigField field;
        std::string value;
        Hotkey hotkey;
        const char* message;  // "" when the value passes
    };
    // Messages keep their %s so that a row stays independent of the label. The pair 2147483647 and
    // 2147483648 marks the upper edge of the number range, and 23:59 against 24:00 and 12:60 the
    // edges of a time.
    const Case cases[] = {
        {Field(K::Text, true), "", kNoHotkey, "请填写「%s」。"},
        {Field(K::Text, false), "", kNoHotkey, ""},
        {Field(K::MultilineText, true), "a\nb", kNoHotkey, ""},
        {Field(K::Window, true), "", kNoHotkey, "请选择「%s」。"},
        {Field(K::Choice, true), "", kNoHotkey, "请填写「%s」。"},
        {Field(K::Checkbox, true), "0", kNoHotkey, ""},
        // Numbers: whole, signed 32-bit, nothing after the digits.
        {Field(K::Number, false), "12", kNoHotkey, ""},
        {Field(K::Number, false), "+12", kNoHotkey, ""},
        {Field(K::Number, false), "-12", kNoHotkey, ""},
        {Field(K::Number, false), "2147483647", kNoHotkey, ""},
        {Field(K::Number, false), "-2147483648", kNoHotkey, ""},
        {Field(K::Number, false), "2147483648", kNoHotkey, "「%s」必须是数字。"},
        {Field(K::Number, false), "12a", kNoHotkey, "「%s」必须是数字。"},
        {Field(K::Number, false), "1.5", kNoHotkey, "「%s」必须是数字。"},
        {Field(K::Number, false), "-", kNoHotkey, "「%s」必须是数字。"},
        {Field(K::Number, true), "", kNoHotkey, "请填写「%s」。"},
        // Times: exactly two ASCII digits each side, as the engine and the rule file read them.
        {Field(K::Time, false), "09:30", kNoHotkey, ""},
        {Field(K::Time, false), "23:59", kNoHotkey, ""},
        {Field(K::Time, false), "00:00", kNoHotkey, ""},
        {Field(K::Time, false), "9:30", kNoHotkey, "「%s」格式应为 HH:MM（例如 09:30）。"},
        {Field(K::Time, false), "24:00", kNoHotkey, "「%s」格式应为 HH:MM（例如 09:30）。"},
        {Field(K::Time, false), "12:60", kNoHotkey, "「%s」格式应为 HH:MM（例如 09:30）。"},
        {Field(K::Time, false), "0930", kNoHotkey, "「%s」格式应为 HH:MM（例如 09:30）。"},
        {Field(K::Time, false), "+8:30", kNoHotkey, "「%s」格式应为 HH:MM（例如 09:30）。"},
        {Field(K::Time, false), "-0:30", kNoHotkey, "「%s」格式应为 HH:MM（例如 09:30）。"},
        {Field(K::Time, false), "09: 5", kNoHotkey, "「%s」格式应为 HH:MM（例如 09:30）。"},
        // Hotkeys: a required empty one is "fill in", an optional empty one "set".
        {Field(K::Hotkey, true, "快捷键"), "", kNoHotkey, "请填写「%s」。"},
        {Field(K::Hotkey, false, "快捷键"), "", kNoHotkey, "请设置「%s」。"},
        {Field(K::Hotkey, true, "快捷键"), "3,72", kCtrlAltH, ""},
    };
    for (const Case& c : cases) {
        // A message of "" has no %s and stays empty after formatting, so passing and failing rows
        // share one comparison.
        const wxString expected = wxString::Format(U(c.message), U(c.field.label));
        EXPECT_EQ(CheckFieldValue(c.field, c.value, c.hotkey), expected)
            << static_cast<int>(c.field.kind) << " '" << c.value << "'";
    }
    // A combination the hotkey rules refuse gives their own message, unchanged.
    const Hotkey bare{0, 'H'};
    // Without this guard the next check would prove nothing: if the rules accepted the bare key,
    // both sides would be empty and still equal.
    ASSERT_FALSE(ValidateHotkey(bare).empty());
    EXPECT_EQ(CheckFieldValue(Field(K::Hotkey, true), "0,72", bare), ValidateHotkey(bare));
}

// Existence alone is not enough, the kind has to match too: an existing folder fails a File field,
// and an existing file fails a Folder field.
TEST(AutomationEditorLogic, FileAndFolderFieldsNameWhatExists) {
    using K = ConfigFieldKind;
    TempDir dir;
    const std::string file = dir.FileUtf8("tool.exe");
    // The temporary wxFFile closes at the end of this statement, so the file is complete on disk
    // before the first check looks for it.
    wxFFile(U(file), "w").Write("x");
    const std::string folder = dir.PathUtf8();
    const std::string missing = dir.FileUtf8("missing.exe");
    const wxString fileMissing = U("文件不存在：%s");
    const wxString folderMissing = U("目录不存在：%s");
    EXPECT_EQ(CheckFieldValue(Field(K::File, true), file, kNoHotkey), "");
    EXPECT_EQ(CheckFieldValue(Field(K::File, true), folder, kNoHotkey), wxString::Format(fileMissing, U(folder)));
    EXPECT_EQ(CheckFieldValue(Field(K::File, false), missing, kNoHotkey), wxString::Format(fileMissing, U(missing)));
    // An optional path left empty passes, although an empty path names no file.
    EXPECT_EQ(CheckFieldValue(Field(K::File, false), "", kNoHotkey), "");
    EXPECT_EQ(CheckFieldValue(Field(K::Folder, false), folder, kNoHotkey), "");
    EXPECT_EQ(CheckFieldValue(Field(K::Folder, false), file, kNoHotkey), wxString::Format(folderMissing, U(file)));
}

TEST(AutomationEditorLogic, WindowOptions) {
    // The handles are numbers here but become decimal text in the options, so 4242 is expected as
    // "4242".
    const std::vector<platform::WindowListEntry> windows = {{4242, "编辑器  —  editor.exe"}, {17, "终端"}};
    struct Case {
        std::string keep;
        std::vector<std::string> values;
        std::vector<std::string> labels;
        int selected;
    };
    const std::string pick = "请选择当前窗口...";
    const std::string lost = "（原窗口已关闭，请重新选择）";
    // The placeholder always takes index 0, so the second window, 17, is selected as 2. An unknown
    // "99" adds a fourth item with an empty value and selects it at index 3. "017" is treated the
    // same way, because the stored text has to match exactly and not just as a number.
    const Case cases[] = {
        {"", {"", "4242", "17"}, {pick, "编辑器  —  editor.exe", "终端"}, 0},
        {"17", {"", "4242", "17"}, {pick, "编辑器  —  editor.exe", "终端"}, 2},
        {"99", {"", "4242", "17", ""}, {pick, "编辑器  —  editor.exe", "终端", lost}, 3},
        {"017", {"", "4242", "17", ""}, {pick, "编辑器  —  editor.exe", "终端", lost}, 3},
    };
    for (const Case& c : cases) {
        const WindowOptions built = BuildWindowOptions(windows, c.keep);
        // Values and labels are split into two lists so that a failure prints plain strings and
        // shows which of the two differs.
        std::vector<std::string> values, labels;
        for (const ConfigOption& o : built.options) {
            values.push_back(o.value);
            labels.push_back(o.label);
        }
        EXPECT_EQ(values, c.values) << c.keep;
        EXPECT_EQ(labels, c.labels) << c.keep;
        EXPECT_EQ(built.selected, c.selected) << c.keep;
    }
    // Nothing listed (a system that can't tell): the placeholder, and the lost item for a stored handle.
    EXPECT_EQ(BuildWindowOptions({}, "").options.size(), 1u);
    // With no windows the lost item follows the placeholder directly, hence index 1.
    EXPECT_EQ(BuildWindowOptions({}, "5").selected, 1);
    // An empty second part leaves the title alone, without the dash that joins the two in the list
    // above.
    EXPECT_EQ(platform::WindowListLabel("标题", ""), "标题");
}

TEST(AutomationEditorLogic, WorkingRuleAndSummary) {
    // A null pointer means a new rule, which starts from the editor's defaults.
    const AutomationRule fresh = MakeWorkingRule(nullptr);
    EXPECT_EQ(fresh.id, 0);
    EXPECT_TRUE(fresh.enabled);
    EXPECT_EQ(fresh.trigger_type, "hotkey");
    EXPECT_EQ(fresh.action_type, "run_program");
    EXPECT_EQ(fresh.retry_interval_seconds, 5);

    // No action_type is set on this rule, so the "run_program" expected after the copy is a
    // default and not a stored value.
    AutomationRule stored;
    stored.id = 9;
    stored.enabled = false;
    stored.trigger_type = "schedule";
    stored.name = "x";
    const AutomationRule edited = MakeWorkingRule(&stored);
    EXPECT_EQ(edited.id, 9);
    EXPECT_FALSE(edited.enabled);  // an edited rule keeps its state
    EXPECT_EQ(edited.trigger_type, "schedule");
    EXPECT_EQ(edited.action_type, "run_program");

    const ConfigMap trigger = {{"hotkey", "3,72"}};
    const ConfigMap action = {{"mode", "shutdown"}};
    // The expected text is put together from the same two describe functions, so this checks the
    // order and the arrow between them and does not depend on their wording.
    EXPECT_EQ(RuleSummaryText("hotkey", trigger, "power", action),
              U(DescribeTrigger("hotkey", trigger) + "　→　" + DescribeAction("power", action)));
}

TEST(AutomationEditorLogic, TimeWindow) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Blank input passes because a time is optional, and spaces around a valid time are ignored. A
    // space inside, as in "09: 5", still fails, as do signs, letters and a third minute digit.
    const Case cases[] = {
        {"", true},        {"   ", true},    {"09:30", true},  {"23:59", true},  {"00:00", true},
        {" 08:30 ", true}, {"24:00", false}, {"12:60", false}, {"9:30", false},  {"+8:30", false},
        {"-1:30", false},  {"09: 5", false}, {"0a:30", false}, {"09.30", false}, {"09:300", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidClockTime(c.text), c.valid) << c.text;

    // The two messages separate a half-filled window from one that has both times but a malformed
    // one.
    const wxString both = U("时间段需要同时填写开始和结束时间，或都留空。");
    const wxString format = U("时间格式应为 HH:MM，例如 08:30。");
    EXPECT_EQ(TimeWindowError("", ""), "");
    EXPECT_EQ(TimeWindowError("22:00", "06:00"), "");  // spans midnight
    EXPECT_EQ(TimeWindowError("08:00", ""), both);
    EXPECT_EQ(TimeWindowError("", "18:00"), both);
    // Both sides are filled in here, so the format decides: "8:00" lacks a digit, and "24:00" on
    // the next line is past the last hour.
    EXPECT_EQ(TimeWindowError("8:00", "18:00"), format);
    EXPECT_EQ(TimeWindowError("08:00", "24:00"), format);
}

}  // namespace
