/*
 * Carries out the actions that reach the system. Each function reads its settings from the
 * ConfigMap, giving a default along with each key, hands a request to the platform layer and turns
 * the answer into a Status, where a default-constructed one means success and any other carries
 * the sentence for the user. Numeric codes pass through FromCode or FromOpen, while enum, bool and
 * optional answers are matched to fixed texts on the spot. Text that goes to the clipboard, a
 * shell or the speech engine is checked by RefuseBrokenText before the platform is called. Nothing
 * is remembered between calls.
 */
#include "automation/system_actions.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include <wx/base64.h>
#include <wx/strconv.h>

#include "automation/clock.h"
#include "core/launch.h"  // FormatWin32Error
#include "core/plain_text.h"
#include "platform/clipboard.h"
#include "platform/command.h"
#include "platform/media_keys.h"
#include "platform/screen_capture.h"
#include "platform/session_power.h"
#include "platform/shell.h"
#include "platform/speech.h"
#include "platform/volume.h"

namespace actions {
namespace {

Status Fail(const std::string& message) { return Status::Error(message); }

// Success for 0, else the prefix and the system's text for the code.
Status FromCode(const char* prefix, uint32_t code) {
    if (code == 0) return {};
    return Status::Error(prefix + FormatWin32Error(code).utf8_string());
}

// A text that goes to the system whole, or why it can't: text that is no UTF-8 (from a restored
// or imported database) would reach it empty or garbled, and a U+0000 would end it there, with the
// run counted as a success either way. The message is the prefix, the text's name and the reason.
std::optional<Status> RefuseBrokenText(const std::string& text, const char* prefix, const char* name) {
    // The encoding is tested first, so a text with both faults is reported as badly encoded.
    if (!IsValidUtf8(text)) return Fail(std::string(prefix) + name + "不是有效的 UTF-8 编码。");
    // A std::string can carry a zero byte in its middle; find searches the whole length instead of
    // stopping there as a C string function would.
    if (text.find('\0') != std::string::npos) return Fail(std::string(prefix) + name + "中含有空字符。");
    return std::nullopt;
}

}  // namespace

std::string ProgramFolder(const std::string& path, wxPathFormat format) {
    const wxFileName name(wxString::FromUTF8(path), format);
    wxString folder = name.GetPath(wxPATH_GET_VOLUME, format);
    // GetVolume gives the drive without its colon, so the separator is added before comparing.
    // "C:\Tools\app.exe" gives "C:\Tools", which differs from "C:" and stays as it is. A name
    // without any folder gives an empty result, and RunProgram then sets no directory.
    if (name.HasVolume() && folder == name.GetVolume() + wxFileName::GetVolumeSeparator(format))
        folder += wxFileName::GetPathSeparator(format);
    return folder.utf8_string();
}

std::string Base64EncodeUtf16Le(const std::string& text) {
    if (text.empty()) return {};
    // FromUTF8 turns malformed input into an empty string, which is why RunCommand checks the text
    // before it comes here.
    const wxCharBuffer bytes = wxString::FromUTF8(text).mb_str(wxMBConvUTF16LE());
    // The length has to be passed: in UTF-16LE every ASCII character brings a zero byte, where a C
    // string would end. "A" becomes the bytes 41 00 and then "QQA=".
    return wxBase64Encode(bytes.data(), bytes.length()).utf8_string();
}

std::string ScreenshotFilePath(const std::string& folder, const std::string& stamp) {
    const wxString dir = wxString::FromUTF8(folder);
    wxFileName file(dir, wxString::FromUTF8("screenshot-" + stamp + ".png"));
    // The stamp TakeScreenshot passes is exact only to the second, so two shots within one second
    // would share a name. SetFullName replaces name and extension but keeps the folder.
    for (int n = 2; file.FileExists(); ++n)
        file.SetFullName(wxString::Format("screenshot-%s-%d.png", wxString::FromUTF8(stamp), n));
    return file.GetFullPath().utf8_string();
}

Status RunProgram(const ConfigMap& config) {
    const std::string path = GetConfigString(config, "path", "");
    const std::string arguments = GetConfigString(config, "arguments", "");
    const std::string state = GetConfigString(config, "window_state", "normal");
    std::string folder = GetConfigString(config, "working_directory", "");
    // Only an empty setting is replaced; a folder the rule names is used unchanged.
    if (folder.empty()) folder = ProgramFolder(path);

    platform::ShellRequest request;
    request.verb = "open";
    request.file = path;
    if (!arguments.empty()) request.parameters = arguments;
    if (!folder.empty()) request.directory = folder;
    // Any value other than the two named here, including a missing one, opens a normal window.
    request.show = state == "maximized"   ? platform::ShowState::Maximized
                   : state == "minimized" ? platform::ShowState::Minimized
                                          : platform::ShowState::Normal;
    request.quiet = true;
    return FromCode("启动失败：", platform::ShellLaunch(request));
}

namespace {

// The desktop's own text when it gave no answer, else the action's.
Status FromOpen(uint32_t code, const char* failed) {
    if (code == 0) return {};
    if (code == platform::kErrorDesktopNoAnswer) return Fail(FormatWin32Error(code).utf8_string());
    // All other codes end in the same sentence, so the number itself does not reach the user.
    return Fail(failed);
}

}  // namespace

Status OpenUrl(const ConfigMap& config) {
    return FromOpen(platform::ShellOpen(GetConfigString(config, "url", "")), "打开网址失败。");
}

Status OpenFolder(const ConfigMap& config) {
    return FromOpen(platform::ShellOpen(GetConfigString(config, "folder", "")), "打开文件夹失败。");
}

Status RunCommand(const ConfigMap& config) {
    const std::string command = GetConfigString(config, "command", "");
    const std::string shell = GetConfigString(config, "shell", "cmd");
    const std::string style = GetConfigString(config, "window_style", "hidden");
    // Must come before the encoding below, which would turn malformed text into an empty command.
    if (auto refused = RefuseBrokenText(command, "运行命令失败：", "命令文本")) return *refused;

    platform::CommandRequest request;
    if (shell == "powershell") {
        request.shell = platform::CommandShell::PowerShell;
        // Base64 contains no spaces, quotes or line breaks, so the command needs no quoting on the
        // command line, whatever it holds. The script field carries the encoded form here but the
        // plain text for cmd.
        request.script = Base64EncodeUtf16Le(command);
        request.commandLine = "powershell.exe -NoProfile -NonInteractive -EncodedCommand " + request.script;
    } else {
        // Any shell value other than "powershell" ends up here, and the command is appended
        // exactly as written.
        request.shell = platform::CommandShell::Cmd;
        request.script = command;
        request.commandLine = "cmd.exe /c " + command;
    }
    // A missing style means hidden, through the default above, but an unknown one shows a normal
    // window.
    request.window = style == "hidden"      ? platform::ConsoleWindow::Hidden
                     : style == "minimized" ? platform::ConsoleWindow::Minimized
                                            : platform::ConsoleWindow::Normal;
    request.workingDirectory = GetConfigString(config, "working_directory", "");
    return FromCode("运行命令失败：", platform::StartCommand(request));
}

Status CopyText(const ConfigMap& config) {
    const std::string text = GetConfigString(config, "text", "");
    // Refused before the clipboard is opened, so what it holds stays.
    if (auto refused = RefuseBrokenText(text, "写入剪贴板失败：", "文本")) return *refused;
    switch (platform::WriteClipboardText(text)) {
        case platform::ClipboardWrite::OpenFailed: return Fail("无法打开剪贴板。");
        case platform::ClipboardWrite::WriteFailed: return Fail("写入剪贴板失败。");
        case platform::ClipboardWrite::Ok: break;
    }
    return {};
}

Status SendMediaKey(const ConfigMap& config) {
    using platform::MediaKey;
    static const struct {
        const char* value;
        MediaKey key;
    } kKeys[] = {
        {"play_pause", MediaKey::PlayPause},
        {"next", MediaKey::Next},
        {"previous", MediaKey::Previous},
        {"stop", MediaKey::Stop},
        {"mute", MediaKey::Mute},
        {"volume_up", MediaKey::VolumeUp},
        {"volume_down", MediaKey::VolumeDown},
    };
    const std::string value = GetConfigString(config, "key", "play_pause");
    // Stays in force when the value matches no entry of the table, so an unknown key acts as
    // play/pause.
    MediaKey key = MediaKey::PlayPause;
    for (const auto& k : kKeys) {
        if (value == k.value) key = k.key;
    }
    if (!platform::SendMediaKey(key)) return Fail("发送媒体按键失败。");
    return {};
}

Status TakeScreenshot(const ConfigMap& config) {
    std::string folder = GetConfigString(config, "folder", "");
    // The folder is chosen in three steps: the one from the rule, the user's pictures folder, then
    // the temporary folder, each tried only when the one before is empty.
    if (folder.empty()) folder = platform::PicturesFolder().value_or("");
    if (folder.empty()) folder = wxFileName::GetTempDir().utf8_string();
    const wxString dir = wxString::FromUTF8(folder);
    // The full flag also creates missing parent folders; an existing folder skips Mkdir
    // altogether.
    if (!wxFileName::DirExists(dir) && !wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return Fail("无法创建截图保存目录。");

    const std::string stamp = AutomationNow().Format("%Y%m%d-%H%M%S").utf8_string();
    switch (platform::CaptureScreenToPng(ScreenshotFilePath(folder, stamp))) {
        case platform::ScreenCapture::NoScreenSize: return Fail("无法读取屏幕尺寸。");
        case platform::ScreenCapture::CaptureFailed: return Fail("生成截图失败。");
        case platform::ScreenCapture::SaveFailed: return Fail("保存截图失败。");
        case platform::ScreenCapture::Ok: break;
    }
    return {};
}

Status SetVolume(const ConfigMap& config) {
    const std::unique_ptr<platform::VolumeControl> volume = platform::OpenVolumeControl();
    if (!volume) return Fail("无法访问系统音量控制。");
    const std::string action = GetConfigString(config, "action", "toggle_mute");
    if (action == "mute" || action == "unmute" || action == "toggle_mute") {
        // The state is read even for plain mute and unmute, so a failed read ends all three
        // actions before anything is changed.
        const std::optional<bool> muted = volume->Muted();
        if (!muted) return Fail("读取静音状态失败。");
        // Only toggle_mute depends on the state just read: muted gives false, not muted gives
        // true.
        const bool next = action == "mute" ? true : action == "unmute" ? false : !*muted;
        if (!volume->SetMuted(next)) return Fail("设置静音失败。");
        return {};
    }
    float level = 0.0f;
    if (action == "set") {
        // A percentage becomes a fraction, so 50 gives 0.5. The clamp below covers only the steps;
        // the range of a set level rests on the earlier validation of the map.
        level = static_cast<float>(GetConfigInt(config, "level", 50)) / 100.0f;
    } else {
        // A tenth of the range per step, whatever steps the device has of its own.
        level = volume->Level().value_or(0.5f) + (action == "up" ? 0.1f : -0.1f);
        // Keeps a step at the edge inside the range: 0.95 and one step up would be 1.05 and
        // becomes 1.0. An unreadable level counts as 0.5, so up then sets 0.6, and any action
        // other than "up" lowers.
        level = std::clamp(level, 0.0f, 1.0f);
    }
    if (!volume->SetLevel(level)) return Fail("设置音量失败。");
    return {};
}

Status SpeakText(const ConfigMap& config) {
    const std::string text = GetConfigString(config, "text", "");
    if (auto refused = RefuseBrokenText(text, "无法启动朗读：", "朗读内容")) return *refused;
    return FromCode("无法启动朗读：", platform::StartSpeech(text));
}

Status PlaySound(const ConfigMap& config) {
    const std::string sound = GetConfigString(config, "sound", "information");
    const platform::AlertSound kind = sound == "warning"   ? platform::AlertSound::Warning
                                      : sound == "error"   ? platform::AlertSound::Error
                                      : sound == "default" ? platform::AlertSound::Default
                                                           : platform::AlertSound::Information;
    if (!platform::PlayAlertSound(kind)) return Fail("播放提示音失败。");
    return {};
}

Status LockScreen(const ConfigMap&) { return FromCode("锁屏失败：", platform::LockSession()); }

Status MonitorOff(const ConfigMap&) { return FromCode("关闭显示器失败：", platform::TurnMonitorsOff()); }

Status Suspend(const ConfigMap& config) {
    // Only the exact value "hibernate" hibernates; everything else, a missing mode included,
    // sleeps.
    const bool hibernate = GetConfigString(config, "mode", "sleep") == "hibernate";
    return FromCode("睡眠/休眠失败：", platform::SuspendMachine(hibernate));
}

Status EmptyRecycleBin(const ConfigMap&) {
    const uint32_t result = platform::EmptyRecycleBin();
    // Picked out before the general case so that this code gets its readable text instead of a
    // bare hexadecimal number.
    if (result == platform::kErrorRefusedInTestMode) return FromCode("清空回收站失败：", result);
    if (result == 0) return {};
    char text[96];
    // The cast matches the l in the format, since uint32_t need not be unsigned long. The code is
    // padded to eight digits: 5 prints as 0x00000005.
    std::snprintf(text, sizeof text, "清空回收站失败（HRESULT 0x%08lX）。", static_cast<unsigned long>(result));
    return Fail(text);
}

Status Power(const ConfigMap& config) {
    const std::string mode = GetConfigString(config, "mode", "");
    // Shutdown is the fallback: an empty or unknown mode shuts the machine down, so a new mode
    // needs its own branch here.
    const platform::SessionEnd end = mode == "restart"  ? platform::SessionEnd::Restart
                                     : mode == "logoff" ? platform::SessionEnd::Logoff
                                                        : platform::SessionEnd::Shutdown;
    // Logging off needs no shutdown privilege, so it skips this step. For the other two a failed
    // request returns here, before EndSession is tried.
    if (end != platform::SessionEnd::Logoff) {
        if (Status got = FromCode("无法获取关机权限：", platform::AcquireShutdownPrivilege()); !got) return got;
    }
    return FromCode("电源操作失败：", platform::EndSession(end));
}

}  // namespace actions
