/*
 * Builds the summaries by comparing the id and then the option values with known texts, and
 * joining fixed phrases with values from the configuration. Missing keys take the same fallbacks
 * for schedules, events and idle time as the engine, so the text describes what would run. An
 * option value that isn't recognised mostly ends in the phrase of the last return of its branch,
 * which is why the order of the tests matters. Most branches depend on the configuration alone,
 * while the hide-window one also asks the system about the window.
 */
#include "automation/rule_summary.h"

#include <wx/filename.h>

#include "core/wx_text.h"
#include "platform/other_windows.h"

namespace {

// The callers put the spaces into the two phrases: "每 ", 30 and " 分钟" give "每 30 分钟".
std::string Minutes(const char* before, int32_t minutes, const char* after) {
    return before + IntToString(minutes) + after;
}

// The daily phrase comes last without a test, so it also serves a mode that is neither interval
// nor cron.
std::string DescribeSchedule(const ConfigMap& config) {
    const std::string mode = GetConfigString(config, "mode", "interval");
    if (mode == "interval") return Minutes("每 ", GetConfigInt(config, "interval_minutes", 30), " 分钟");
    if (mode == "cron") return "Cron " + GetConfigString(config, "cron", "0 9 * * *");
    return "每天 " + GetConfigString(config, "time", "09:00");
}

std::string ProgramName(const std::string& path) {
    if (path.empty()) return "未选择程序";
    // GetName drops the folder and the extension: C:\Tools\app.exe gives "app". A path that ends
    // in a separator has no name, and the whole path is shown instead.
    const wxString name = wxFileName(U(path)).GetName();
    return name.empty() ? path : name.utf8_string();
}

// Tells apart no window chosen, a window with a title, and one that is gone or untitled. The
// stored number can outlive its window, so existence is tested before the title is read.
std::string DescribeHideWindow(const ConfigMap& config) {
    const auto window = ParsePositiveUInt64(GetConfigString(config, "window", ""));
    if (!window) return "隐藏窗口到托盘（未选择窗口）";
    if (platform::WindowExists(*window)) {
        const std::string title = platform::WindowTitle(*window);
        if (!title.empty()) return "隐藏窗口到托盘：" + title;
    }
    return "隐藏窗口到托盘";
}

}  // namespace

std::string DescribeTrigger(const std::string& type, const ConfigMap& config) {
    if (type == "hotkey") {
        // Uses the same parser as ValidateHotkeyTrigger, so a hotkey refused there shows as not
        // set here.
        const auto hotkey = ParseHotkeyConfig(GetConfigString(config, "hotkey", ""));
        if (!hotkey) return "快捷键（未设置）";
        return "快捷键 " + HotkeyToText(*hotkey).utf8_string();
    }
    if (type == "schedule") return DescribeSchedule(config);
    if (type == "system_event") {
        const std::string event = GetConfigString(config, "event", "lock");
        if (event == "unlock") return "屏幕解锁时";
        if (event == "network_connect") return "网络连接时";
        if (event == "network_disconnect") return "网络断开时";
        if (event == "suspend") return "系统睡眠时";
        if (event == "resume") return "系统唤醒时";
        // Stands for "lock", for a missing event and for a value not listed above.
        return "屏幕锁定时";
    }
    if (type == "idle") {
        const int32_t minutes = GetConfigInt(config, "idle_minutes", 10);
        // The minutes are named for this event too, since they set how long the idle spell must
        // last before a return to activity counts.
        if (GetConfigString(config, "event", "idle") == "active") return Minutes("空闲 ", minutes, " 分钟后恢复活动");
        return Minutes("空闲 ", minutes, " 分钟后");
    }
    if (type == "clipboard") return "剪贴板内容变化时";
    if (type == "startup") return "程序启动时";
    return "未知触发器";
}

std::string DescribeAction(const std::string& type, const ConfigMap& config) {
    if (type == "run_program") {
        std::string text = "运行 " + ProgramName(GetConfigString(config, "path", ""));
        const std::string state = GetConfigString(config, "window_state", "normal");
        // The normal state, like an unknown one, adds nothing to the text.
        if (state == "maximized") text += "（最大化）";
        if (state == "minimized") text += "（最小化）";
        return text;
    }
    if (type == "open_url") {
        const std::string url = GetConfigString(config, "url", "");
        return "打开 " + (url.empty() ? std::string("未设置网址") : url);
    }
    if (type == "open_folder") {
        const std::string folder = GetConfigString(config, "folder", "");
        return "打开文件夹 " + (folder.empty() ? std::string("未设置目录") : folder);
    }
    if (type == "show_main") return "显示主窗口";
    if (type == "open_notes") return "打开记事本";
    if (type == "hide_window_to_tray") return DescribeHideWindow(config);
    if (type == "show_notification") {
        // The fallback covers a missing title and the test on the next line a stored empty one, so
        // both read the same.
        const std::string title = GetConfigString(config, "title", "自动化通知");
        return "通知：" + (title.empty() ? std::string("自动化通知") : title);
    }
    if (type == "play_sound") {
        const std::string sound = GetConfigString(config, "sound", "information");
        if (sound == "warning") return "播放警告音";
        if (sound == "error") return "播放错误提示音";
        if (sound == "default") return "播放默认提示音";
        return "播放信息提示音";
    }
    if (type == "run_command") {
        const std::string command = GetConfigString(config, "command", "");
        return "运行命令 " + (command.empty() ? std::string("未设置命令") : command);
    }
    if (type == "copy_text") return "复制文本到剪贴板";
    if (type == "media_key") {
        const std::string key = GetConfigString(config, "key", "play_pause");
        if (key == "next") return "媒体键：下一曲";
        if (key == "previous") return "媒体键：上一曲";
        if (key == "stop") return "媒体键：停止";
        if (key == "mute") return "媒体键：静音切换";
        if (key == "volume_up") return "媒体键：音量加";
        if (key == "volume_down") return "媒体键：音量减";
        return "媒体键：播放/暂停";
    }
    if (type == "monitor_off") return "关闭显示器";
    if (type == "screenshot") return "截取屏幕";
    if (type == "set_volume") {
        const std::string action = GetConfigString(config, "action", "toggle_mute");
        if (action == "mute") return "静音";
        if (action == "unmute") return "取消静音";
        if (action == "toggle_mute") return "切换静音";
        if (action == "up") return "音量增加";
        if (action == "down") return "音量降低";
        // Reached by an action that is none of the five above, such as setting a level: 30 gives
        // "设置音量为 30%". A missing action doesn't get here, because its fallback is toggle_mute.
        return "设置音量为 " + IntToString(GetConfigInt(config, "level", 50)) + "%";
    }
    if (type == "speak_text") return "朗读文本";
    if (type == "suspend") return GetConfigString(config, "mode", "sleep") == "hibernate" ? "休眠电脑" : "睡眠";
    if (type == "empty_recycle_bin") return "清空回收站";
    if (type == "lock_screen") return "锁定屏幕";
    if (type == "power") {
        const std::string mode = GetConfigString(config, "mode", "shutdown");
        if (mode == "restart") return "重启电脑";
        if (mode == "logoff") return "注销当前用户";
        // Any mode other than restart and logoff reads as a shutdown, including a missing one.
        return "关机";
    }
    return "未知动作";
}
