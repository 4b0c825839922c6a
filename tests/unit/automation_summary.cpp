/*
 * Checks the one-line Chinese summaries that DescribeTrigger and DescribeAction build from a type
 * name and its ConfigMap. Both tests are tables: a row holds a type, its settings and the exact
 * text expected, and a loop compares them. Hiding a window also depends on the window's current
 * title, so the action test fills the shared fake window list first and empties it afterwards.
 */
#include "automation/rule_summary.h"

#include <string>

#include <gtest/gtest.h>

#include "fake_platform/fake_other_windows.h"

namespace {

// Summaries describe settings without validating them: a missing one takes a default (30 minutes,
// 09:00), while "-5" and "9:5" appear as stored. In "3,32" the first number is the modifiers, Alt
// 1 plus Ctrl 2, and the second the key, 32 for Space; "0,65" has a key but no modifier and reads
// as unset. The mode "weekly" falls through to the daily text.
TEST(RuleSummary, Triggers) {
    const struct {
        const char* type;
        ConfigMap config;
        const char* expected;
    } cases[] = {
        {"hotkey", {{"hotkey", "3,32"}}, "快捷键 Ctrl+Alt+Space"},
        {"hotkey", {{"hotkey", "0,65"}}, "快捷键（未设置）"},
        {"hotkey", {}, "快捷键（未设置）"},
        {"schedule", {}, "每 30 分钟"},
        {"schedule", {{"mode", "interval"}, {"interval_minutes", "-5"}}, "每 -5 分钟"},
        {"schedule", {{"mode", "daily"}, {"time", "9:5"}}, "每天 9:5"},
        {"schedule", {{"mode", "weekly"}}, "每天 09:00"},
        {"schedule", {{"mode", "cron"}, {"cron", "*/5  * * * *"}}, "Cron */5  * * * *"},
        {"schedule", {{"mode", "cron"}}, "Cron 0 9 * * *"},
        {"system_event", {{"event", ""}}, "屏幕锁定时"},
        {"system_event", {{"event", "network_disconnect"}}, "网络断开时"},
        {"system_event", {{"event", "resume"}}, "系统唤醒时"},
        {"idle", {}, "空闲 10 分钟后"},
        {"idle", {{"event", "active"}, {"idle_minutes", "25"}}, "空闲 25 分钟后恢复活动"},
        {"clipboard", {}, "剪贴板内容变化时"},
        {"startup", {}, "程序启动时"},
        {"timer", {}, "未知触发器"},
    };
    for (const auto& c : cases) EXPECT_EQ(DescribeTrigger(c.type, c.config), c.expected) << c.type;
}

TEST(RuleSummary, Actions) {
#ifdef _WIN32
    // A program shows as its file name without the extension, and the space in it must survive.
    // folderPath ends in a separator, which leaves no file name, so its row expects the whole
    // path.
    const std::string program = "C:\\Tools\\My App.exe";
    const std::string folderPath = "C:\\Tools\\";
#else
    const std::string program = "/opt/tools/My App.sh";
    const std::string folderPath = "/opt/tools/";
#endif
    auto& windows = fake_platform::OtherWindows();
    windows.Reset();
    // 4242 has a title to append, 4343 exists with an empty one, and 999 is never added; the last
    // two give the bare text. "0" and "abc" count as no window chosen.
    windows.windows[4242].title = "build.log - Editor";
    windows.windows[4343].title = "";

    const struct {
        const char* type;
        ConfigMap config;
        // A std::string, unlike in the trigger table, because one row joins folderPath at run
        // time.
        std::string expected;
    } cases[] = {
        {"run_program", {{"path", program}, {"window_state", "minimized"}}, "运行 My App（最小化）"},
        {"run_program", {{"path", program}, {"window_state", "Maximized"}}, "运行 My App"},
        {"run_program", {{"window_state", "maximized"}}, "运行 未选择程序（最大化）"},
        {"run_program", {{"path", folderPath}}, "运行 " + folderPath},
        {"open_url", {}, "打开 未设置网址"},
        {"open_url", {{"url", "https://example.org"}}, "打开 https://example.org"},
        {"open_folder", {{"folder", ""}}, "打开文件夹 未设置目录"},
        {"show_main", {}, "显示主窗口"},
        {"open_notes", {}, "打开记事本"},
        {"hide_window_to_tray", {{"window", "0"}}, "隐藏窗口到托盘（未选择窗口）"},
        {"hide_window_to_tray", {{"window", "abc"}}, "隐藏窗口到托盘（未选择窗口）"},
        {"hide_window_to_tray", {}, "隐藏窗口到托盘（未选择窗口）"},
        {"hide_window_to_tray", {{"window", "4242"}}, "隐藏窗口到托盘：build.log - Editor"},
        {"hide_window_to_tray", {{"window", "4343"}}, "隐藏窗口到托盘"},
        {"hide_window_to_tray", {{"window", "999"}}, "隐藏窗口到托盘"},  // closed
        {"show_notification", {{"title", ""}}, "通知：自动化通知"},
        {"show_notification", {}, "通知：自动化通知"},
        {"show_notification", {{"title", "下班"}}, "通知：下班"},
        {"play_sound", {{"sound", "warning"}}, "播放警告音"},
        {"play_sound", {{"sound", "error"}}, "播放错误提示音"},
        {"play_sound", {{"sound", "default"}}, "播放默认提示音"},
        {"play_sound", {}, "播放信息提示音"},
        {"run_command", {{"command", "a\nb"}}, "运行命令 a\nb"},
        {"run_command", {}, "运行命令 未设置命令"},
        {"copy_text", {}, "复制文本到剪贴板"},
        {"media_key", {{"key", "volume_down"}}, "媒体键：音量减"},
        {"media_key", {{"key", "rewind"}}, "媒体键：播放/暂停"},
        {"monitor_off", {}, "关闭显示器"},
        {"screenshot", {}, "截取屏幕"},
        {"set_volume", {}, "切换静音"},
        {"set_volume", {{"action", "down"}}, "音量降低"},
        {"set_volume", {{"action", "set"}, {"level", "35"}}, "设置音量为 35%"},
        {"set_volume", {{"action", "other"}}, "设置音量为 50%"},
        {"speak_text", {}, "朗读文本"},
        {"suspend", {{"mode", "hibernate"}}, "休眠电脑"},
        {"suspend", {}, "睡眠"},
        {"empty_recycle_bin", {}, "清空回收站"},
        {"lock_screen", {}, "锁定屏幕"},
        {"power", {{"mode", "restart"}}, "重启电脑"},
        {"power", {{"mode", "logoff"}}, "注销当前用户"},
        {"power", {}, "关机"},
        {"run_script", {}, "未知动作"},
    };
    for (const auto& c : cases) EXPECT_EQ(DescribeAction(c.type, c.config), c.expected) << c.type;
    windows.Reset();
}

}  // namespace
