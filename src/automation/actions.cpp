// The action catalogue: ids, names, descriptions, parameters and validation of the nineteen
// actions. What they do is in system_actions.cpp and window_actions.cpp.
#include <wx/filename.h>
#include <wx/log.h>

#include "automation/action_plugin.h"
#include "automation/system_actions.h"
#include "automation/window_actions.h"
#include "core/launch.h"  // FormatWin32Error
#include "core/wx_text.h"
#include "platform/error_text.h"
#include "platform/system_name.h"
#include "platform/waits.h"

void StartActionQuietly(const IActionPlugin& action, const ConfigMap& config, const ActionContext& context,
                        ActionDone done) {
    // This guard covers the part of the run that happens before Start returns. wxLogNull switches
    // the toolkit's log off when built and puts back the earlier state when destroyed, so it must
    // be a named local: a temporary would end at the semicolon, before the action runs.
    const wxLogNull quiet;
    // done is moved into the callback because an action may call it after this function has
    // returned. config and context are handed on by reference, so an action that goes on working
    // after Start must take its own copies of what it needs.
    action.Start(config, context, [done = std::move(done)](Status result) {
        // By the time a worker's answer arrives the outer guard is gone, so the callback needs one
        // of its own. When done runs inside Start the two are nested, which does no harm: the
        // inner one puts back "off" and the outer one the state before it.
        const wxLogNull quietToo;
        done(std::move(result));
    });
}

namespace {

Status Fail(const char* message) { return Status::Error(message); }

// Both checks look at the disk at the moment of the call, so the same map can pass when a rule is
// saved and fail when it fires. FileExists is false for a folder and DirExists is false for a
// file.
bool IsFile(const std::string& path) { return wxFileName::FileExists(U(path)); }
bool IsFolder(const std::string& path) { return wxFileName::DirExists(U(path)); }

// The comparison is by content, exact and case-sensitive: "normal" matches, "Normal" and "" don't.
// The lists given here repeat the ids of the choice fields, so a choice added in Fields is refused
// until it is added to the matching Validate as well.
bool OneOf(const std::string& value, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed) {
        if (value == a) return true;
    }
    return false;
}

// Validation first: an invalid map returns its message and nothing else happens.
Status ValidThen(const IActionPlugin& action, const ConfigMap& config, Status (*run)(const ConfigMap&)) {
    // Validate is called through the interface, so the check of the concrete action runs. A Status
    // tests true for success, and the default-made one that Validate returns at its end counts as
    // success.
    if (Status valid = action.Validate(config); !valid) return valid;
    return run(config);
}

// The same for an action that may wait on another program or a desktop service: the work runs off
// the window's thread, and a limit that passes first is the failure given.
void ValidThenAwait(const IActionPlugin& action, const ConfigMap& config, Status (*run)(const ConfigMap&), int limitMs,
                    const std::string& noAnswer, ActionDone done) {
    // An invalid map is answered on the calling thread, before this function returns and without a
    // worker. done is still whole here: it is moved away only further down, so the two ways can't
    // both call it.
    if (Status valid = action.Validate(config); !valid) return done(valid);
    // The worker's lambda copies config, because the caller's map may be gone while the work still
    // runs. It takes the plain function pointer and not the action, so the work doesn't depend on
    // how long the action object lives.
    platform::AwaitOffTheWindow<Status>(
        "action", [config, run] { return run(config); }, limitMs,
        [noAnswer, done = std::move(done)](std::optional<Status> result) {
            // An empty optional means that the limit passed before a result came. It carries no
            // status from the work, so the text given in its place can speak of the missing answer
            // only. A result that did come is passed on unchanged, failures included.
            done(result ? std::move(*result) : Status::Error(noAnswer));
        });
}

// The prefix is put straight before the system's text, with no space added, so it must bring its
// own punctuation, as "启动失败：" does. The text is built when Start is called, before it is known
// whether it will be needed. prefix must not be null.
std::string DesktopNoAnswer(const char* prefix = "") {
    return prefix + FormatWin32Error(platform::kErrorDesktopNoAnswer).utf8_string();
}

// Execute and Start end in the same actions::RunProgram and differ in where it runs: Execute calls
// it on the caller's thread and returns its status, Start hands it to a worker and reports through
// done. The other actions with a Start of their own follow the same pattern.
class RunProgramAction : public IActionPlugin {
public:
    std::string Id() const override { return "run_program"; }
    std::string DisplayName() const override { return "运行程序"; }
    std::string Description() const override { return "启动指定的程序、快捷方式或文件。"; }
    std::vector<ConfigField> Fields() const override {
        return {
            MakeFileField("path", "程序路径", "选择 .exe、.lnk 或其他文件", true),
            MakeTextField("arguments", "启动参数", "", "", false),
            MakeFolderField("working_directory", "工作目录"),
            MakeChoiceField("window_state", "窗口状态",
                            {{"normal", "普通"}, {"maximized", "最大化"}, {"minimized", "最小化"}}, "normal"),
        };
    }
    Status Validate(const ConfigMap& config) const override {
        const std::string path = GetConfigString(config, "path", "");
        if (path.empty()) return Fail("请选择程序路径。");
        // The path is taken as it stands and not searched for in PATH: a bare "tool.exe" passes
        // only if such a file is in the current folder. A shortcut counts as a file by itself,
        // whatever it points to.
        if (!IsFile(path)) return Fail("程序路径不存在。");
        // The fallback equals the form's starting choice, so a map without window_state is valid
        // and counts as "normal". A change of the default has to be made in both places.
        if (!OneOf(GetConfigString(config, "window_state", "normal"), {"normal", "maximized", "minimized"}))
            return Fail("窗口状态无效。");
        return {};
    }
    Status Execute(const ConfigMap& config) const override { return ValidThen(*this, config, &actions::RunProgram); }
    void Start(const ConfigMap& config, const ActionContext&, ActionDone done) const override {
        // The prefix marks a missing answer as a failed launch; the other two actions that wait
        // with this limit give the bare system text.
        ValidThenAwait(*this, config, &actions::RunProgram, platform::kDesktopAnswerWaitMs,
                       DesktopNoAnswer("启动失败："), std::move(done));
    }
};

class OpenUrlAction : public IActionPlugin {
public:
    std::string Id() const override { return "open_url"; }
    std::string DisplayName() const override { return "打开网址"; }
    std::string Description() const override { return "使用系统默认浏览器打开指定网址。"; }
    std::vector<ConfigField> Fields() const override {
        return {MakeTextField("url", "网址", "https://", "例如 https://example.com", true)};
    }
    Status Validate(const ConfigMap& config) const override {
        // The fallback is empty, so a missing address and an empty one meet the same message. The
        // form's starting text is not used as a fallback here.
        if (GetConfigString(config, "url", "").empty()) return Fail("请输入网址。");
        return {};
    }
    Status Execute(const ConfigMap& config) const override { return ValidThen(*this, config, &actions::OpenUrl); }
    void Start(const ConfigMap& config, const ActionContext&, ActionDone done) const override {
        ValidThenAwait(*this, config, &actions::OpenUrl, platform::kDesktopAnswerWaitMs, DesktopNoAnswer(),
                       std::move(done));
    }
};

class OpenFolderAction : public IActionPlugin {
public:
    std::string Id() const override { return "open_folder"; }
    std::string DisplayName() const override { return "打开文件夹"; }
    std::string Description() const override { return "使用资源管理器打开指定文件夹。"; }
    std::vector<ConfigField> Fields() const override {
        ConfigField folder = MakeFolderField("folder", "文件夹");
        // The folder fields of the other actions may stay empty, and MakeFolderField is given no
        // flag for it. This action has nothing to open without a folder, so the flag is set on the
        // field afterwards, in step with the check for an empty folder in Validate.
        folder.required = true;
        return {folder};
    }
    Status Validate(const ConfigMap& config) const override {
        const std::string folder = GetConfigString(config, "folder", "");
        // Emptiness is tested first so that a folder never chosen and one that has since been
        // removed or renamed get different messages.
        if (folder.empty()) return Fail("请选择文件夹。");
        if (!IsFolder(folder)) return Fail("文件夹不存在。");
        return {};
    }
    Status Execute(const ConfigMap& config) const override { return ValidThen(*this, config, &actions::OpenFolder); }
    void Start(const ConfigMap& config, const ActionContext&, ActionDone done) const override {
        ValidThenAwait(*this, config, &actions::OpenFolder, platform::kDesktopAnswerWaitMs, DesktopNoAnswer(),
                       std::move(done));
    }
};

class RunCommandAction : public IActionPlugin {
public:
    std::string Id() const override { return "run_command"; }
    std::string DisplayName() const override { return "运行命令"; }
    std::string Description() const override {
        return "通过 " + platform::CommandShellName() + " 或 " + platform::PowerShellName() + " 执行命令。";
    }
    std::vector<ConfigField> Fields() const override {
        return {
            // The example and the interpreters' names are those of the system the build runs on;
            // the example is one for the chosen interpreter.
            [] {
                // The lambda is called on the spot because the list needs a finished field, while
                // the hint settings are assigned after MakeTextField. The example is kept in a
                // local because it serves twice: as the field's own hint and as the one for "cmd".
                const std::string shellExample = "例如 " + platform::CommandExample();
                ConfigField command = MakeTextField("command", "命令", "", shellExample, true);
                // hint_choice holds the key of the choice field below, and the first part of each
                // hint option is one of that field's ids. Renaming "shell", "cmd" or "powershell"
                // in one place means renaming it here, in the choice field and in Validate.
                command.hint_choice = "shell";
                command.hint_options = {{"cmd", shellExample}, {"powershell", "例如 Get-Date"}};
                return command;
            }(),
            MakeChoiceField("shell", "执行方式",
                            {{"cmd", platform::CommandShellName()}, {"powershell", platform::PowerShellName()}}, "cmd"),
            MakeFolderField("working_directory", "工作目录"),
            MakeChoiceField("window_style", "窗口状态",
                            {{"hidden", "隐藏窗口"}, {"minimized", "最小化"}, {"normal", "普通"}}, "hidden"),
        };
    }
    // The flag alone stops nothing: neither Execute nor StartActionQuietly looks at it, so a
    // warning or a question to the user has to come from the code that offers or runs the action.
    bool IsDangerous() const override { return true; }
    Status Validate(const ConfigMap& config) const override {
        if (GetConfigString(config, "command", "").empty()) return Fail("请输入要执行的命令。");
        if (!OneOf(GetConfigString(config, "shell", "cmd"), {"cmd", "powershell"})) return Fail("命令执行方式无效。");
        if (!OneOf(GetConfigString(config, "window_style", "hidden"), {"hidden", "minimized", "normal"}))
            return Fail("窗口状态无效。");
        // The folder is optional: an empty one passes and reaches actions::RunCommand as it is,
        // while a named one must exist at the moment of the run.
        const std::string folder = GetConfigString(config, "working_directory", "");
        if (!folder.empty() && !IsFolder(folder)) return Fail("工作目录不存在。");
        return {};
    }
    // There is no Start here, so the inherited one is used: it goes through ExecuteWithContext to
    // this method on the calling thread and calls done before it returns. No time limit applies,
    // so actions::RunCommand holds up the caller for as long as it takes.
    Status Execute(const ConfigMap& config) const override { return ValidThen(*this, config, &actions::RunCommand); }
};

class CopyTextAction : public IActionPlugin {
public:
    std::string Id() const override { return "copy_text"; }
    std::string DisplayName() const override { return "复制文本"; }
    std::string Description() const override { return "把指定文本写入系统剪贴板。"; }
    std::vector<ConfigField> Fields() const override {
        return {MakeMultilineField("text", "文本", "支持多行文本", true)};
    }
    Status Validate(const ConfigMap& config) const override {
        // Only a text of no characters at all is refused; spaces or line breaks alone pass, since
        // nothing is trimmed here.
        if (GetConfigString(config, "text", "").empty()) return Fail("请输入要复制的文本。");
        return {};
    }
    Status Execute(const ConfigMap& config) const override { return ValidThen(*this, config, &actions::CopyText); }
};

// The seven key ids stand both in Fields and in Validate. A new key needs both, and
// actions::SendMediaKey has to know it too, because the id reaches it as plain text in the map.
class MediaKeyAction : public IActionPlugin {
public:
    std::string Id() const override { return "media_key"; }
    std::string DisplayName() const override { return "媒体按键"; }
    std::string Description() const override { return "发送播放/暂停、上下曲、音量等系统媒体按键。"; }
    std::vector<ConfigField> Fields() const override {
        return {MakeChoiceField("key", "按键",
                                {{"play_pause", "播放/暂停"},
                                 {"next", "下一曲"},
                                 {"previous", "上一曲"},
                                 {"stop", "停止"},
                                 {"mute", "静音切换"},
                                 {"volume_up", "音量加"},
                                 {"volume_down", "音量减"}},
                                "play_pause")};
    }
    Status Validate(const ConfigMap& config) const override {
        if (!OneOf(GetConfigString(config, "key", "play_pause"),
                   {"play_pause", "next", "previous", "stop", "mute", "volume_up", "volume_down"}))
            return Fail("媒体按键类型无效。");
        return {};
    }
    Status Execute(const ConfigMap& config) const override { return ValidThen(*this, config, &actions::SendMediaKey); }
};

// The folder may be left empty, and the map is then passed on without one. A folder that is named
// must already exist: validation doesn't create it, and a missing one ends the run before anything
// is captured.
class ScreenshotAction : public IActionPlugin {
public:
    std::string Id() const override { return "screenshot"; }
    std::string DisplayName() const override { return "截图"; }
    std::string Description() const override { return "截取主屏幕并保存为 PNG 文件。"; }
    std::vector<ConfigField> Fields() const override { return {MakeFolderField("folder", "保存目录")}; }
    Status Validate(const ConfigMap& config) const override {
        const std::string folder = GetConfigString(config, "folder", "");
        if (!folder.empty() && !IsFolder(folder)) return Fail("截图保存目录不存在。");
        return {};
    }
    Status Execute(const ConfigMap& config) const override {
        return ValidThen(*this, config, &actions::TakeScreenshot);
    }
};

class SetVolumeAction : public IActionPlugin {
public:
    std::string Id() const override { return "set_volume"; }
    std::string DisplayName() const override { return "设置音量"; }
    std::string Description() const override { return "静音、取消静音、切换静音或调整系统音量。"; }
    std::vector<ConfigField> Fields() const override {
        return {
            MakeChoiceField("action", "操作",
                            {{"mute", "静音"},
                             {"unmute", "取消静音"},
                             {"toggle_mute", "切换静音"},
                             {"up", "音量增加"},
                             {"down", "音量降低"},
                             {"set", "设置为指定音量"}},
                            "toggle_mute"),
            MakeNumberField("level", "音量级别", "50", "0-100，仅“设置为指定音量”时使用"),
        };
    }
    // A map without any entries is valid: it stands for "toggle_mute" with level 50, the same
    // values the form starts with.
    Status Validate(const ConfigMap& config) const override {
        if (!OneOf(GetConfigString(config, "action", "toggle_mute"),
                   {"mute", "unmute", "toggle_mute", "up", "down", "set"}))
            return Fail("音量操作类型无效。");
        // The level is checked for each operation, not just for "set": "mute" with level 150 is
        // refused although the operation needs no level. Both ends belong to the range, so 0 and
        // 100 pass while -1 and 101 fail.
        const int32_t level = GetConfigInt(config, "level", 50);
        if (level < 0 || level > 100) return Fail("音量级别必须在 0 到 100 之间。");
        return {};
    }
    Status Execute(const ConfigMap& config) const override { return ValidThen(*this, config, &actions::SetVolume); }
    void Start(const ConfigMap& config, const ActionContext&, ActionDone done) const override {
        // This wait has its own limit and its own text, since the answer expected is that of the
        // volume control and not of the desktop service the opening actions wait for.
        ValidThenAwait(*this, config, &actions::SetVolume, platform::kToolAnswerWaitMs, "系统音量控制没有回应。",
                       std::move(done));
    }
};

class SpeakTextAction : public IActionPlugin {
public:
    std::string Id() const override { return "speak_text"; }
    std::string DisplayName() const override { return "朗读文本"; }
    std::string Description() const override { return "使用 Windows 语音合成朗读指定文本。"; }
    std::vector<ConfigField> Fields() const override {
        return {MakeMultilineField("text", "朗读内容", "例如：任务已完成", true)};
    }
    Status Validate(const ConfigMap& config) const override {
        if (GetConfigString(config, "text", "").empty()) return Fail("请输入朗读内容。");
        return {};
    }
    // Runs through the inherited Start, so done is called as soon as actions::SpeakText returns,
    // with the status it gave.
    Status Execute(const ConfigMap& config) const override { return ValidThen(*this, config, &actions::SpeakText); }
};

class PlaySoundAction : public IActionPlugin {
public:
    std::string Id() const override { return "play_sound"; }
    std::string DisplayName() const override { return "播放提示音"; }
    std::string Description() const override { return "播放 Windows 系统提示音。"; }
    std::vector<ConfigField> Fields() const override {
        return {MakeChoiceField("sound", "提示音",
                                {{"default", "默认"}, {"information", "信息"}, {"warning", "警告"}, {"error", "错误"}},
                                "information")};
    }
    Status Validate(const ConfigMap& config) const override {
        // A missing sound counts as "information", as in the form, and not as the choice whose id
        // happens to be "default".
        if (!OneOf(GetConfigString(config, "sound", "information"), {"default", "information", "warning", "error"}))
            return Fail("提示音类型无效。");
        return {};
    }
    Status Execute(const ConfigMap& config) const override { return ValidThen(*this, config, &actions::PlaySound); }
};

// With no parameters there is nothing to check: the inherited Fields is empty and the inherited
// Validate succeeds, so ValidThen goes straight on to the work, whatever the map holds. The other
// actions without fields rely on the same.
class LockScreenAction : public IActionPlugin {
public:
    std::string Id() const override { return "lock_screen"; }
    std::string DisplayName() const override { return "锁定屏幕"; }
    std::string Description() const override { return "立即锁定当前 Windows 会话。"; }
    Status Execute(const ConfigMap& config) const override { return ValidThen(*this, config, &actions::LockScreen); }
    // The system may ask for a password first: no limit.
    void Start(const ConfigMap& config, const ActionContext&, ActionDone done) const override {
        // done is called once actions::LockScreen has returned, which may be long after Start did.
        // The window stays usable meanwhile because the wait is on a worker.
        ValidThenAwait(*this, config, &actions::LockScreen, platform::kNoWaitLimit, "", std::move(done));
    }
};

class MonitorOffAction : public IActionPlugin {
public:
    std::string Id() const override { return "monitor_off"; }
    std::string DisplayName() const override { return "关闭显示器"; }
    std::string Description() const override { return "向系统发送关闭显示器的命令。"; }
    // Unlike the lock, this has no Start of its own: the command is sent on the calling thread and
    // the result is known when the call returns.
    Status Execute(const ConfigMap& config) const override { return ValidThen(*this, config, &actions::MonitorOff); }
};

class SuspendAction : public IActionPlugin {
public:
    std::string Id() const override { return "suspend"; }
    std::string DisplayName() const override { return "睡眠/休眠"; }
    std::string Description() const override { return "让电脑进入睡眠或休眠状态。"; }
    std::vector<ConfigField> Fields() const override {
        return {MakeChoiceField("mode", "操作", {{"sleep", "睡眠"}, {"hibernate", "休眠"}}, "sleep")};
    }
    bool IsDangerous() const override { return true; }
    Status Validate(const ConfigMap& config) const override {
        // A map without a mode passes and means "sleep", the milder of the two choices.
        if (!OneOf(GetConfigString(config, "mode", "sleep"), {"sleep", "hibernate"}))
            return Fail("睡眠/休眠类型无效。");
        return {};
    }
    Status Execute(const ConfigMap& config) const override { return ValidThen(*this, config, &actions::Suspend); }
    void Start(const ConfigMap& config, const ActionContext&, ActionDone done) const override {
        // As with the lock there is no time limit, so a slow answer from the system isn't reported
        // as a failure.
        ValidThenAwait(*this, config, &actions::Suspend, platform::kNoWaitLimit, "", std::move(done));
    }
};

class EmptyRecycleBinAction : public IActionPlugin {
public:
    std::string Id() const override { return "empty_recycle_bin"; }
    std::string DisplayName() const override { return "清空回收站"; }
    std::string Description() const override { return "清空当前用户的回收站，不显示确认和进度界面。"; }
    bool IsDangerous() const override { return true; }
    // No question is asked on this way: a run empties the bin at once. IsDangerous is the one sign
    // a caller gets beforehand.
    Status Execute(const ConfigMap& config) const override {
        return ValidThen(*this, config, &actions::EmptyRecycleBin);
    }
};

class PowerAction : public IActionPlugin {
public:
    std::string Id() const override { return "power"; }
    std::string DisplayName() const override { return "电源操作"; }
    std::string Description() const override { return "关机、重启或注销当前 Windows 会话。"; }
    std::vector<ConfigField> Fields() const override {
        return {MakeChoiceField("mode", "操作", {{"shutdown", "关机"}, {"restart", "重启"}, {"logoff", "注销"}},
                                "shutdown")};
    }
    bool IsDangerous() const override { return true; }
    // No default here: a rule must name the operation, although the form starts at "shutdown".
    Status Validate(const ConfigMap& config) const override {
        // An empty map gives "", which is not in the list, so Validate fails and actions::Power is
        // not called. With "shutdown" as the fallback, as the other choices here do it, a damaged
        // or half-filled rule would turn the computer off.
        if (!OneOf(GetConfigString(config, "mode", ""), {"shutdown", "restart", "logoff"}))
            return Fail("电源操作无效。");
        return {};
    }
    Status Execute(const ConfigMap& config) const override { return ValidThen(*this, config, &actions::Power); }
    void Start(const ConfigMap& config, const ActionContext&, ActionDone done) const override {
        ValidThenAwait(*this, config, &actions::Power, platform::kNoWaitLimit, "", std::move(done));
    }
};

}  // namespace

std::vector<std::unique_ptr<IActionPlugin>> MakeBuiltInActions() {
    // The list is filled by push_back because a unique_ptr can't be copied, which a braced list of
    // initial values would require. An action class takes effect only once it is added here, and
    // its place in the sequence is its place in the result.
    std::vector<std::unique_ptr<IActionPlugin>> actions;
    actions.push_back(std::make_unique<RunProgramAction>());
    actions.push_back(std::make_unique<OpenUrlAction>());
    actions.push_back(std::make_unique<OpenFolderAction>());
    // This and the next three come from factory functions because their classes are not defined in
    // this file. They stand between the others to keep the registry order, so they shouldn't be
    // gathered at the end.
    actions.push_back(MakeShowMainAction());
    actions.push_back(MakeOpenNotesAction());
    actions.push_back(MakeHideWindowToTrayAction());
    actions.push_back(MakeShowNotificationAction());
    actions.push_back(std::make_unique<RunCommandAction>());
    actions.push_back(std::make_unique<CopyTextAction>());
    actions.push_back(std::make_unique<MediaKeyAction>());
    actions.push_back(std::make_unique<ScreenshotAction>());
    actions.push_back(std::make_unique<SetVolumeAction>());
    actions.push_back(std::make_unique<SpeakTextAction>());
    actions.push_back(std::make_unique<PlaySoundAction>());
    actions.push_back(std::make_unique<LockScreenAction>());
    actions.push_back(std::make_unique<MonitorOffAction>());
    actions.push_back(std::make_unique<SuspendAction>());
    actions.push_back(std::make_unique<EmptyRecycleBinAction>());
    actions.push_back(std::make_unique<PowerAction>());
    return actions;
}
