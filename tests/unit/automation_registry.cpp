/*
 * Checks the automation registry's triggers and actions against expected tables: their order, ids,
 * display names, configuration fields, validation messages and lookup by id. Schema() flattens a
 * field list into one string so a whole form compares in a single assertion, and ValidateAction()
 * turns a lookup plus validation into a string in the same way. Most tests read the one shared
 * registry; the duplicate-id test builds its own from small stub plugins. The shell-name test
 * changes the process-wide fake system names and puts them back at its end. Validation runs
 * against real paths in a temporary directory, while execution is tried only for the actions that
 * refuse to run outside a rule.
 */
#include "automation/registry.h"

#include <set>
#include <string>

#include <gtest/gtest.h>
#include <wx/file.h>

#include "core/wx_text.h"
#include "fake_platform/fake_system_name.h"
#include "temp_dir.h"

namespace {

// key:kind=default, "!" when required, "(values)" for choices.
std::string Schema(const std::vector<ConfigField>& fields) {
    // Fields are joined by one space, and defaults are copied unquoted, so a default that holds
    // spaces, such as the cron one, runs on into the text. No fields gives an empty string, which
    // is what the tables expect for triggers like clipboard.
    std::string out;
    for (const ConfigField& f : fields) {
        if (!out.empty()) out += " ";
        // The kind is printed as its enum integer, so reordering the enumerators breaks the
        // expected strings. An optional field of kind 7 with default 30 prints as
        // "interval_minutes:7=30"; a required one gets "!" after the default.
        out += f.key + ":" + std::to_string(static_cast<int>(f.kind)) + "=" + f.default_value + (f.required ? "!" : "");
        if (!f.options.empty()) {
            out += "(";
            // Only the stored values are listed, not the labels, so a relabelled choice leaves the
            // schema string unchanged. The comma goes before each value except the first.
            for (size_t i = 0; i < f.options.size(); ++i) out += (i ? "," : "") + f.options[i].value;
            out += ")";
        }
    }
    return out;
}

const AutomationRegistry& Registry() { return AutomationRegistry::Instance(); }

// Returns "ok", the validator's error text, or "no action <id>". The last keeps a misspelt id from
// dereferencing null: the row simply fails its comparison.
std::string ValidateAction(const std::string& id, const ConfigMap& config) {
    const IActionPlugin* action = Registry().FindAction(id);
    if (!action) return "no action " + id;
    const Status s = action->Validate(config);
    return s ? "ok" : s.ErrorText();
}

// Rows are matched to triggers by index, so adding, removing or moving a trigger means editing
// this table in the same position.
TEST(AutomationRegistry, TriggersInOrderWithTheirSchemas) {
    const struct {
        const char* id;
        const char* name;
        const char* schema;
    } expected[] = {
        {"hotkey", "快捷键", "hotkey:8=!"},
        {"schedule", "定时",
         "mode:4=interval!(interval,daily,cron) interval_minutes:7=30 time:9=09:00 cron:0=0 9 * * * "
         "missed_policy:4=skip!(skip,catch_up)"},
        {"system_event", "系统/网络事件",
         "event:4=lock!(lock,unlock,network_connect,network_disconnect,suspend,resume)"},
        {"idle", "系统空闲", "event:4=idle!(idle,active) idle_minutes:7=10"},
        {"clipboard", "剪贴板内容变化", ""},
        {"startup", "程序启动时", ""},
    };
    const auto& triggers = Registry().Triggers();
    // Must be fatal: the loop below indexes expected with the registry's size and would read past
    // the table if the counts differed.
    ASSERT_EQ(triggers.size(), std::size(expected));
    for (size_t i = 0; i < triggers.size(); ++i) {
        EXPECT_EQ(triggers[i].id, expected[i].id);
        EXPECT_EQ(triggers[i].name, expected[i].name);
        EXPECT_EQ(Schema(triggers[i].fields), expected[i].schema) << expected[i].id;
        EXPECT_FALSE(triggers[i].description.empty());
        // Compares addresses, so a lookup has to return the element held in the list, not a copy
        // of it.
        EXPECT_EQ(Registry().FindTrigger(expected[i].id), &triggers[i]);
    }
    // Lookup is exact: a different case, a trailing space or an empty id finds nothing.
    EXPECT_EQ(Registry().FindTrigger("Hotkey"), nullptr);
    EXPECT_EQ(Registry().FindTrigger("schedule "), nullptr);
    EXPECT_EQ(Registry().FindTrigger(""), nullptr);
    // Index 1 is schedule and its field 3 is cron, following the order in the table above.
    EXPECT_EQ(triggers[1].fields[3].hint, "标准 5 段：分 时 日 月 周");
    EXPECT_EQ(&Registry(), &AutomationRegistry::Instance());
}

// Also matched by index. The third column pins which actions count as dangerous: run_command,
// suspend, empty_recycle_bin and power here, with the rest false.
TEST(AutomationRegistry, ActionsInOrderWithTheirSchemas) {
    const struct {
        const char* id;
        const char* name;
        bool dangerous;
        const char* schema;
    } expected[] = {
        {"run_program", "运行程序", false,
         "path:2=! arguments:0= working_directory:3= window_state:4=normal!(normal,maximized,minimized)"},
        {"open_url", "打开网址", false, "url:0=https://!"},
        {"open_folder", "打开文件夹", false, "folder:3=!"},
        {"show_main", "显示主窗口", false, ""},
        {"open_notes", "打开记事本", false, ""},
        {"hide_window_to_tray", "隐藏窗口到托盘", false, "window:5=!"},
        {"show_notification", "显示通知", false, "title:0=自动化通知 message:1=!"},
        {"run_command", "运行命令", true,
         "command:0=! shell:4=cmd!(cmd,powershell) working_directory:3= window_style:4=hidden!(hidden,minimized,normal)"},
        {"copy_text", "复制文本", false, "text:1=!"},
        {"media_key", "媒体按键", false,
         "key:4=play_pause!(play_pause,next,previous,stop,mute,volume_up,volume_down)"},
        {"screenshot", "截图", false, "folder:3="},
        {"set_volume", "设置音量", false, "action:4=toggle_mute!(mute,unmute,toggle_mute,up,down,set) level:7=50"},
        {"speak_text", "朗读文本", false, "text:1=!"},
        {"play_sound", "播放提示音", false, "sound:4=information!(default,information,warning,error)"},
        {"lock_screen", "锁定屏幕", false, ""},
        {"monitor_off", "关闭显示器", false, ""},
        {"suspend", "睡眠/休眠", true, "mode:4=sleep!(sleep,hibernate)"},
        {"empty_recycle_bin", "清空回收站", true, ""},
        {"power", "电源操作", true, "mode:4=shutdown!(shutdown,restart,logoff)"},
    };
    const auto& actions = Registry().Actions();
    ASSERT_EQ(actions.size(), std::size(expected));
    for (size_t i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i]->Id(), expected[i].id);
        EXPECT_EQ(actions[i]->DisplayName(), expected[i].name);
        EXPECT_EQ(actions[i]->IsDangerous(), expected[i].dangerous) << expected[i].id;
        EXPECT_EQ(Schema(actions[i]->Fields()), expected[i].schema) << expected[i].id;
        EXPECT_FALSE(actions[i]->Description().empty());
        // The list owns the plugins; FindAction hands out a plain pointer to the same object.
        EXPECT_EQ(Registry().FindAction(expected[i].id), actions[i].get());
    }
    EXPECT_EQ(Registry().FindAction("Run_program"), nullptr);
    // rfind with position 0 can match only at the start, so this is a prefix test; a hint without
    // the prefix gives npos.
    EXPECT_EQ(actions[1]->Fields()[0].hint.rfind("例如 https://", 0), 0u);
    EXPECT_EQ(actions[3]->Description(), "显示并激活 Zendrik 主窗口。");
}

// The command's example and the interpreters' names are the system's own, the example one for the
// chosen interpreter; the stored values are the same on both.
TEST(AutomationRegistry, TheCommandFieldsNameTheSystemsShells) {
    // The first row's empty names stand for the fake's defaults, which yield the CMD and
    // PowerShell labels; the second row supplies Linux names and its own example command.
    const struct {
        fake_platform::SystemName names;
        const char* hint;            // the shell's, the default
        const char* powershellHint;  // with PowerShell chosen
        const char* cmd;
        const char* powershell;
    } cases[] = {
        {{}, "例如 ipconfig /flushdns", "例如 Get-Date", "CMD", "PowerShell"},
        {{"Linux x64", false, "Linux", "应用程序菜单", "sh", "PowerShell (pwsh)", "resolvectl flush-caches"},
         "例如 resolvectl flush-caches",
         "例如 Get-Date",
         "sh",
         "PowerShell (pwsh)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cmd);
        // The names must be set before Fields() is called, since the hints and labels are expected
        // to follow them although the registry itself was built only once.
        fake_platform::Names() = c.names;
        const std::vector<ConfigField> fields = Registry().FindAction("run_command")->Fields();
        ASSERT_GE(fields.size(), 2u);
        // With no shell in the config the hint is the one for cmd, the field's default, so this
        // line and the next expect the same text.
        EXPECT_EQ(HintOf(fields[0], {}), c.hint);
        EXPECT_EQ(HintOf(fields[0], {{"shell", "cmd"}}), c.hint);
        EXPECT_EQ(HintOf(fields[0], {{"shell", "powershell"}}), c.powershellHint);
        ASSERT_EQ(fields[1].options.size(), 2u);
        EXPECT_EQ(fields[1].options[0].value, "cmd");
        EXPECT_EQ(fields[1].options[0].label, c.cmd);
        EXPECT_EQ(fields[1].options[1].value, "powershell");
        EXPECT_EQ(fields[1].options[1].label, c.powershell);
    }
    // The names outlive this test, so the defaults are restored for tests that run later in the
    // same process.
    fake_platform::Names() = {};
}

// Smallest plugin the registry accepts, with only an id and a name that matter. Fields, validation
// and the dangerous flag come from the base class.
class NamedAction : public IActionPlugin {
public:
    NamedAction(std::string id, std::string name) : id_(std::move(id)), name_(std::move(name)) {}
    std::string Id() const override { return id_; }
    std::string DisplayName() const override { return name_; }
    std::string Description() const override { return ""; }
    Status Execute(const ConfigMap&) const override { return {}; }

private:
    std::string id_, name_;
};

// Of a, b, a, the later "a" is dropped instead of replacing the first, leaving two actions with b
// still at index 1.
TEST(AutomationRegistry, FirstRegistrationOfAnIdWins) {
    std::vector<std::unique_ptr<IActionPlugin>> plugins;
    plugins.push_back(std::make_unique<NamedAction>("a", "first"));
    plugins.push_back(std::make_unique<NamedAction>("b", "other"));
    plugins.push_back(std::make_unique<NamedAction>("a", "second"));
    const auto registry = AutomationRegistry::WithActionsForTesting(std::move(plugins));
    ASSERT_EQ(registry->Actions().size(), 2u);
    EXPECT_EQ(registry->FindAction("a")->DisplayName(), "first");
    EXPECT_EQ(registry->Actions()[1]->Id(), "b");
}

// The rows also fix the order of checks: a bad missed_policy is reported before a bad mode, and a
// bad idle event before bad minutes. Only the chosen schedule mode's fields are checked, so
// interval mode passes with a bad time and cron. A missing mode uses the default, but an empty one
// is rejected. "9:00" fails because the hour needs two digits. "0 0 30 2 *" passes although 30
// February never comes.
TEST(AutomationRegistry, TriggerValidators) {
    const struct {
        const char* trigger;
        ConfigMap config;
        const char* expected;
    } cases[] = {
        {"hotkey", {}, "请设置有效的快捷键。"},
        {"hotkey", {{"hotkey", "0,65"}}, "请设置有效的快捷键。"},
        {"hotkey", {{"hotkey", "3,32"}}, "ok"},
        {"schedule", {}, "ok"},
        {"schedule", {{"missed_policy", "later"}, {"mode", "weekly"}}, "错过定时策略无效。"},
        {"schedule", {{"missed_policy", "Skip"}}, "错过定时策略无效。"},
        {"schedule", {{"missed_policy", "catch_up"}, {"mode", "weekly"}}, "定时模式无效。"},
        {"schedule", {{"mode", ""}}, "定时模式无效。"},
        {"schedule", {{"mode", "interval"}, {"interval_minutes", "0"}}, "间隔分钟数必须大于 0。"},
        {"schedule", {{"mode", "interval"}, {"interval_minutes", "abc"}}, "ok"},  // reads as 30
        {"schedule", {{"mode", "interval"}, {"time", "xx"}, {"cron", "bad"}}, "ok"},
        {"schedule", {{"mode", "daily"}, {"time", "9:00"}}, "每天触发时间格式应为 HH:MM。"},
        {"schedule", {{"mode", "daily"}}, "ok"},
        {"schedule", {{"mode", "daily"}, {"time", "23:59"}, {"interval_minutes", "-1"}}, "ok"},
        {"schedule", {{"mode", "cron"}}, "ok"},
        {"schedule", {{"mode", "cron"}, {"cron", "0 9 * *"}}, "cron 表达式需要 5 个字段：分 时 日 月 周。"},
        {"schedule", {{"mode", "cron"}, {"cron", "0 0 30 2 *"}}, "ok"},
        {"system_event", {}, "ok"},
        {"system_event", {{"event", "resume"}}, "ok"},
        {"system_event", {{"event", "Lock"}}, "系统/网络事件类型无效。"},
        {"system_event", {{"event", ""}}, "系统/网络事件类型无效。"},
        {"idle", {}, "ok"},
        {"idle", {{"idle_minutes", "-5"}}, "空闲分钟数必须大于 0。"},
        {"idle", {{"event", "busy"}, {"idle_minutes", "-5"}}, "空闲事件类型无效。"},
        {"idle", {{"event", "active"}, {"idle_minutes", "1"}}, "ok"},
        {"clipboard", {{"anything", "x"}}, "ok"},
        {"startup", {{"anything", "x"}}, "ok"},
    };
    for (const auto& c : cases) {
        const TriggerDescriptor* trigger = Registry().FindTrigger(c.trigger);
        // Stops before the validator is called through a null pointer if the id is unknown.
        ASSERT_NE(trigger, nullptr) << c.trigger;
        const Status s = trigger->validator(c.config);
        EXPECT_EQ(s ? std::string("ok") : s.ErrorText(), c.expected) << c.trigger;
    }
}

TEST(AutomationRegistry, ActionValidation) {
    const TempDir dir;
    const std::string folder = dir.PathUtf8();
    const std::string file = dir.FileUtf8("tool.exe");
    // An empty file is enough, because run_program validation accepts it as an existing path and
    // nothing is launched.
    ASSERT_TRUE(wxFile().Create(U(file)));
    // Never created, so it serves as the path that does not exist.
    const std::string missing = dir.FileUtf8("missing");

    // When several values are wrong the first check decides: a bad window_style hides a missing
    // working_directory, and a bad volume action hides level 150. The level is range-checked even
    // for mute, yet "abc" passes. An absent mode is fine for suspend but an error for power,
    // although power's schema shows shutdown as default. A folder is no program path, and a file
    // is no folder.
    const struct {
        const char* action;
        ConfigMap config;
        std::string expected;
    } cases[] = {
        {"run_program", {}, "请选择程序路径。"},
        {"run_program", {{"path", missing}}, "程序路径不存在。"},
        {"run_program", {{"path", folder}}, "程序路径不存在。"},
        {"run_program", {{"path", file}, {"window_state", "Maximized"}}, "窗口状态无效。"},
        {"run_program", {{"path", file}}, "ok"},
        {"open_url", {}, "请输入网址。"},
        {"open_url", {{"url", " "}}, "ok"},  // blanks are not removed
        {"open_folder", {}, "请选择文件夹。"},
        {"open_folder", {{"folder", file}}, "文件夹不存在。"},
        {"open_folder", {{"folder", folder}}, "ok"},
        {"show_main", {{"x", "y"}}, "ok"},
        {"hide_window_to_tray", {}, "请选择要隐藏的窗口。"},
        {"hide_window_to_tray", {{"window", "0"}}, "窗口参数无效。"},
        {"hide_window_to_tray", {{"window", "0x1F"}}, "窗口参数无效。"},
        {"hide_window_to_tray", {{"window", "123"}}, "ok"},
        {"show_notification", {{"title", "t"}}, "请输入通知内容。"},
        {"show_notification", {{"message", "m"}}, "ok"},
        {"run_command", {}, "请输入要执行的命令。"},
        {"run_command", {{"command", "x"}, {"shell", "bash"}}, "命令执行方式无效。"},
        {"run_command", {{"command", "x"}, {"window_style", "max"}, {"working_directory", missing}}, "窗口状态无效。"},
        {"run_command", {{"command", "x"}, {"working_directory", missing}}, "工作目录不存在。"},
        {"run_command", {{"command", "x"}, {"shell", "powershell"}, {"working_directory", folder}}, "ok"},
        {"copy_text", {}, "请输入要复制的文本。"},
        {"media_key", {{"key", "pause"}}, "媒体按键类型无效。"},
        {"media_key", {}, "ok"},
        {"screenshot", {}, "ok"},
        {"screenshot", {{"folder", missing}}, "截图保存目录不存在。"},
        {"set_volume", {{"action", "louder"}, {"level", "150"}}, "音量操作类型无效。"},
        {"set_volume", {{"action", "mute"}, {"level", "150"}}, "音量级别必须在 0 到 100 之间。"},
        {"set_volume", {{"level", "-1"}}, "音量级别必须在 0 到 100 之间。"},
        {"set_volume", {{"action", "mute"}, {"level", "abc"}}, "ok"},
        {"set_volume", {{"action", "set"}, {"level", "100"}}, "ok"},
        {"speak_text", {}, "请输入朗读内容。"},
        {"play_sound", {{"sound", "beep"}}, "提示音类型无效。"},
        {"play_sound", {}, "ok"},
        {"lock_screen", {}, "ok"},
        {"suspend", {}, "ok"},
        {"suspend", {{"mode", "off"}}, "睡眠/休眠类型无效。"},
        {"power", {}, "电源操作无效。"},
        {"power", {{"mode", "logoff"}}, "ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidateAction(c.action, c.config), c.expected) << c.action;
}

TEST(AutomationRegistry, WindowActionsRunOnlyWithAContext) {
    // Just these four are executed. The filter in the loop matters: without it the test would
    // really run actions such as power, lock_screen or empty_recycle_bin.
    std::set<std::string> windowActions = {"show_main", "open_notes", "hide_window_to_tray", "show_notification"};
    for (const auto& action : Registry().Actions()) {
        if (!windowActions.count(action->Id())) continue;
        // One config serves all four; it fills in message and window so that the refusal is about
        // the missing context and not about an empty field.
        EXPECT_EQ(action->Execute({{"message", "m"}, {"window", "1"}}).ErrorText(), "此动作只能通过自动化规则执行。");
    }
}

}  // namespace
