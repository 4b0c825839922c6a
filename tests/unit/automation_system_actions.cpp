// The program, command and system actions against the fake platform: what each hands to the
// system, and what it answers.
#include "automation/system_actions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/base64.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/strconv.h>

#include "automation/registry.h"
#include "core/launch.h"
#include "fake_clock.h"
#include "fake_platform/fake_error_text.h"
#include "fake_platform/fake_shell.h"
#include "fake_platform/fake_system.h"
#include "platform/error_text.h"
#include "temp_dir.h"

namespace {

using fake_platform::System;

// Runs a registered action through Execute, the path without an ActionContext, and flattens its
// Status to "ok" or the error text so that one string comparison covers both outcomes. The id must
// be registered, because the result of FindAction is dereferenced at once.
std::string RunAction(const char* id, const ConfigMap& config) {
    const Status s = AutomationRegistry::Instance().FindAction(id)->Execute(config);
    return s ? "ok" : s.ErrorText();
}

// The fakes are global state shared by the whole test binary. Resetting them on both sides of a
// test keeps forced failures and recorded calls from leaking in either direction.
class SystemActions : public ::testing::Test {
protected:
    void SetUp() override {
        fake_platform::ResetShell();
        System().Reset();
    }
    void TearDown() override {
        fake_platform::ResetShell();
        System().Reset();
    }
};

// Creates an empty file, enough for checks that only ask whether a path exists, and returns its
// UTF-8 path. The file lives as long as the TempDir does.
std::string MakeFile(const TempDir& dir, const std::string& name) {
    const std::string path = dir.FileUtf8(name);
    wxFFile(wxString::FromUTF8(path), "wb").Close();
    return path;
}

TEST_F(SystemActions, RunProgramHandsTheStoredValuesToTheShell) {
    TempDir dir;
    const std::string program = MakeFile(dir, "tool.exe");
    // The default working directory is the program's own folder. It is computed with the helper
    // the ProgramFolder test pins down, so this test only shows that the value reaches the shell.
    const std::string own = actions::ProgramFolder(program);
    struct Case {
        ConfigMap config;
        // nullopt means that nothing was passed, which differs from an empty string: both a
        // missing and an empty "arguments" must arrive as nullopt. Nonempty arguments go over
        // unchanged, with quotes, double space and "$HOME" intact.
        std::optional<std::string> parameters, directory;
        platform::ShowState show;
    } cases[] = {
        {{{"path", program}}, std::nullopt, own, platform::ShowState::Normal},
        {{{"path", program}, {"arguments", ""}, {"window_state", "maximized"}},
         std::nullopt,
         own,
         platform::ShowState::Maximized},
        {{{"path", program}, {"arguments", "-a \"b c\"  $HOME"}, {"window_state", "minimized"}},
         "-a \"b c\"  $HOME",
         own,
         platform::ShowState::Minimized},
        {{{"path", program}, {"working_directory", "/elsewhere"}, {"window_state", "normal"}},
         std::nullopt,
         "/elsewhere",
         platform::ShowState::Normal},
    };
    for (const Case& c : cases) {
        // SetUp runs once per test, not per row, so the requests of the previous row are dropped
        // here; otherwise the size check below would fail from the second row on.
        fake_platform::ResetShell();
        ASSERT_EQ(RunAction("run_program", c.config), "ok");
        // ASSERT rather than EXPECT, because element 0 is read next.
        ASSERT_EQ(fake_platform::ShellRequests().size(), 1u);
        const platform::ShellRequest& r = fake_platform::ShellRequests()[0];
        EXPECT_EQ(r.verb, "open");
        EXPECT_EQ(r.file, program);
        EXPECT_EQ(r.parameters, c.parameters);
        EXPECT_EQ(r.directory, c.directory);
        EXPECT_EQ(r.show, c.show);
        EXPECT_TRUE(r.quiet);
    }

    fake_platform::ResetShell();
    // A failing shell call yields the action's prefix followed by the system's text for the code,
    // here 5.
    fake_platform::SetShellResult(5);
    EXPECT_EQ(RunAction("run_program", {{"path", program}}), "启动失败：" + FormatWin32Error(5).utf8_string());
    fake_platform::ResetShell();
    // The missing file is caught before the shell is involved. The reset just above also cleared
    // the earlier request, so the empty list proves that nothing was handed over.
    EXPECT_EQ(RunAction("run_program", {{"path", dir.FileUtf8("gone.exe")}}), "程序路径不存在。");
    EXPECT_TRUE(fake_platform::ShellRequests().empty());
}

// The path format is passed explicitly, so Windows and Unix rules are both checked on either
// platform. "C:" alone would mean the current directory of that drive, hence the expected "C:\"
// with its separator.
TEST(ProgramFolder, IsTheFolderWithItsDriveAndABareDriveBecomesItsRoot) {
    EXPECT_EQ(actions::ProgramFolder("C:\\app.exe", wxPATH_WIN), "C:\\");
    EXPECT_EQ(actions::ProgramFolder("D:\\Tools\\x\\app.exe", wxPATH_WIN), "D:\\Tools\\x");
    EXPECT_EQ(actions::ProgramFolder("/opt/tool/app", wxPATH_UNIX), "/opt/tool");
    EXPECT_EQ(actions::ProgramFolder("/app", wxPATH_UNIX), "/");
}

TEST_F(SystemActions, OpenUrlAndOpenFolderHandTheTextOverAsStored) {
    TempDir dir;
    EXPECT_EQ(RunAction("open_url", {{"url", "https://"}}), "ok");
    EXPECT_EQ(RunAction("open_folder", {{"folder", dir.PathUtf8()}}), "ok");
    EXPECT_EQ(fake_platform::ShellOpens(), (std::vector<std::string>{"https://", dir.PathUtf8()}));

    // An ordinary failure code such as 1 gives the action's fixed message, without the system's
    // text.
    fake_platform::SetShellOpenResult(1);
    EXPECT_EQ(RunAction("open_url", {{"url", "example.com"}}), "打开网址失败。");
    EXPECT_EQ(RunAction("open_folder", {{"folder", dir.PathUtf8()}}), "打开文件夹失败。");
    // A desktop that gave no answer says so in its own words.
    fake_platform::SetSystemMessage(platform::kErrorDesktopNoAnswer, "桌面没有回应，请稍后再试。");
    fake_platform::SetShellOpenResult(platform::kErrorDesktopNoAnswer);
    EXPECT_EQ(RunAction("open_url", {{"url", "example.com"}}), "桌面没有回应，请稍后再试。");
    EXPECT_EQ(RunAction("open_folder", {{"folder", dir.PathUtf8()}}), "桌面没有回应，请稍后再试。");
    // The fixture resets the shell and system fakes but makes no call for the message table, so
    // the text set above is taken back here.
    fake_platform::ResetSystemMessages();
    EXPECT_EQ(RunAction("open_url", {{"url", ""}}), "请输入网址。");
    EXPECT_EQ(RunAction("open_folder", {{"folder", dir.FileUtf8("gone")}}), "文件夹不存在。");
    // Six calls: two that succeeded, two that failed with 1 and two without an answer. The empty
    // address and the missing folder add none, as they are refused beforehand.
    EXPECT_EQ(fake_platform::ShellOpens().size(), 6u);
}

// Reverses the -EncodedCommand form: Base64 to bytes, then UTF-16LE to UTF-8. The byte count is
// passed explicitly because UTF-16 text contains zero bytes, which would end a C string early.
std::string DecodeUtf16Le(const std::string& base64) {
    const wxMemoryBuffer bytes = wxBase64Decode(base64);
    return wxString(static_cast<const char*>(bytes.GetData()), wxMBConvUTF16LE(), bytes.GetDataLen()).utf8_string();
}

TEST_F(SystemActions, RunCommandBuildsTheInterpreterLine) {
    TempDir dir;
    // With only "command" set, the defaults apply: cmd, a hidden window and an empty working
    // directory. The "&" must reach cmd unescaped so that it still separates two commands.
    ASSERT_EQ(RunAction("run_command", {{"command", "echo a & echo b"}}), "ok");
    ASSERT_EQ(RunAction("run_command", {{"command", "Write-Output \"你好\" 'x'"},
                                        {"shell", "powershell"},
                                        {"window_style", "minimized"},
                                        {"working_directory", dir.PathUtf8()}}),
              "ok");
    ASSERT_EQ(RunAction("run_command", {{"command", "dir"}, {"window_style", "normal"}}), "ok");
    const auto& commands = System().commands;
    ASSERT_EQ(commands.size(), 3u);

    EXPECT_EQ(commands[0].shell, platform::CommandShell::Cmd);
    EXPECT_EQ(commands[0].commandLine, "cmd.exe /c echo a & echo b");
    EXPECT_EQ(commands[0].script, "echo a & echo b");
    EXPECT_EQ(commands[0].window, platform::ConsoleWindow::Hidden);
    EXPECT_EQ(commands[0].workingDirectory, "");

    const std::string prefix = "powershell.exe -NoProfile -NonInteractive -EncodedCommand ";
    EXPECT_EQ(commands[1].shell, platform::CommandShell::PowerShell);
    // rfind with start position 0 can only match at the beginning, so this is a prefix test. It
    // must hold before substr cuts the prefix off below.
    ASSERT_EQ(commands[1].commandLine.rfind(prefix, 0), 0u);
    const std::string encoded = commands[1].commandLine.substr(prefix.size());
    // For PowerShell the recorded script is the encoded text itself, whereas for cmd it is the
    // plain command.
    EXPECT_EQ(encoded, commands[1].script);
    // Base64 leaves no quotes, spaces or non-ASCII bytes in the line, so the command needs no
    // further quoting. The search works on bytes and thus looks for each UTF-8 byte of the Chinese
    // character.
    EXPECT_EQ(encoded.find_first_of("\"' 你"), std::string::npos);
    EXPECT_EQ(DecodeUtf16Le(encoded), "Write-Output \"你好\" 'x'");
    EXPECT_EQ(commands[1].window, platform::ConsoleWindow::Minimized);
    EXPECT_EQ(commands[1].workingDirectory, dir.PathUtf8());
    EXPECT_EQ(commands[2].window, platform::ConsoleWindow::Normal);

    System().commandResult = 2;
    EXPECT_EQ(RunAction("run_command", {{"command", "x"}}), "运行命令失败：" + FormatWin32Error(2).utf8_string());
    EXPECT_EQ(RunAction("run_command", {{"command", "x"}, {"working_directory", dir.FileUtf8("gone")}}),
              "工作目录不存在。");
    // Three commands from above plus the one that failed with 2. The missing working directory is
    // refused before the system is asked, so it adds none.
    EXPECT_EQ(System().commands.size(), 4u);
}

// Converting bad UTF-8 or stopping at a NUL could run, copy or speak something other than what was
// stored: "echo a\0 & del x" would shrink to "echo a". Such text must be refused whole, with a
// message that names the reason.
TEST_F(SystemActions, TextThatCannotReachTheSystemWholeIsRefused) {
    using namespace std::string_literals;
    // Per action: its text's key, more settings, then the message for text that is no UTF-8 and
    // the one for text with a NUL inside.
    const struct {
        const char* action;
        const char* key;
        ConfigMap extra;
        std::string notUtf8;
        std::string nul;
    } actions[] = {
        {"run_command",
         "command",
         {},
         "运行命令失败：命令文本不是有效的 UTF-8 编码。",
         "运行命令失败：命令文本中含有空字符。"},
        {"run_command",
         "command",
         {{"shell", "powershell"}},
         "运行命令失败：命令文本不是有效的 UTF-8 编码。",
         "运行命令失败：命令文本中含有空字符。"},
        {"copy_text", "text", {}, "写入剪贴板失败：文本不是有效的 UTF-8 编码。", "写入剪贴板失败：文本中含有空字符。"},
        {"speak_text",
         "text",
         {},
         "无法启动朗读：朗读内容不是有效的 UTF-8 编码。",
         "无法启动朗读：朗读内容中含有空字符。"},
    };
    // Each text, and whether it is the NUL that is wrong with it.
    const std::pair<std::string, bool> texts[] = {
        {"echo \xE4\xBD", false},    {"Get-Date \xFF", false}, {"\xC0\xAF", false}, {"ab\xFF-cd", false},
        {"echo a\0 & del x"s, true}, {"ab\0cd"s, true},        {"\0"s, true},       {"\xE4\xBD\xA0\0"s, true},
    };
    // A known value, so that the check after the loops can tell an untouched clipboard from one
    // that was cleared.
    System().clipboard = "what was there";
    for (const auto& a : actions) {
        // The invalid texts cover a sequence cut short (E4 BD), a byte that UTF-8 never uses (FF)
        // and an overlong form (C0 AF). Those with a NUL need the s suffix, because construction
        // from a plain literal would stop at the NUL.
        for (const auto& [text, nul] : texts) {
            ConfigMap config = a.extra;
            config[a.key] = text;
            EXPECT_EQ(RunAction(a.action, config), nul ? a.nul : a.notUtf8) << a.action << " " << text;
        }
    }
    EXPECT_TRUE(System().commands.empty());
    EXPECT_EQ(System().clipboard, "what was there");
    EXPECT_TRUE(System().spoken.empty());
}

TEST(Base64EncodeUtf16Le, EncodesTheUtf16LittleEndianBytes) {
    // "abc" becomes the bytes 61 00 62 00 63 00; six bytes fill two Base64 groups, so there is no
    // padding. The single "a" leaves two bytes and gets one "=".
    EXPECT_EQ(actions::Base64EncodeUtf16Le("abc"), "YQBiAGMA");
    EXPECT_EQ(actions::Base64EncodeUtf16Le(""), "");
    EXPECT_EQ(actions::Base64EncodeUtf16Le("a"), "YQA=");
    // U+1F600 becomes D83D DE00, stored low byte first as 3D D8 00 DE; four bytes end in "==".
    EXPECT_EQ(actions::Base64EncodeUtf16Le("\xF0\x9F\x98\x80"), "PdgA3g==");  // a surrogate pair
}

TEST_F(SystemActions, CopyTextPutsTheTextOnTheClipboard) {
    EXPECT_EQ(RunAction("copy_text", {{"text", "第一行\n第二行"}}), "ok");
    EXPECT_EQ(System().clipboard, "第一行\n第二行");
    // Failing to open the clipboard and failing to write to it have separate messages.
    System().clipboardResult = platform::ClipboardWrite::OpenFailed;
    EXPECT_EQ(RunAction("copy_text", {{"text", "x"}}), "无法打开剪贴板。");
    System().clipboardResult = platform::ClipboardWrite::WriteFailed;
    EXPECT_EQ(RunAction("copy_text", {{"text", "x"}}), "写入剪贴板失败。");
    // The forced write failure is still active, yet the answer concerns the missing text:
    // validation runs first.
    EXPECT_EQ(RunAction("copy_text", {}), "请输入要复制的文本。");
}

TEST_F(SystemActions, MediaKeySendsTheChosenKey) {
    using platform::MediaKey;
    const std::pair<ConfigMap, MediaKey> cases[] = {
        {{}, MediaKey::PlayPause},
        {{{"key", "next"}}, MediaKey::Next},
        {{{"key", "previous"}}, MediaKey::Previous},
        {{{"key", "stop"}}, MediaKey::Stop},
        {{{"key", "mute"}}, MediaKey::Mute},
        {{{"key", "volume_up"}}, MediaKey::VolumeUp},
        {{{"key", "volume_down"}}, MediaKey::VolumeDown},
    };
    for (const auto& [config, key] : cases) {
        // Cleared per row, so that the comparison shows exactly one key sent for each action.
        System().keys.clear();
        EXPECT_EQ(RunAction("media_key", config), "ok");
        EXPECT_EQ(System().keys, std::vector<MediaKey>{key});
    }
    System().keyResult = false;
    EXPECT_EQ(RunAction("media_key", {}), "发送媒体按键失败。");
    // An unknown key is refused when the action runs, and with its own message although keyResult
    // is still false. DescribeAction is more lenient and summarises an unknown key as play/pause.
    EXPECT_EQ(RunAction("media_key", {{"key", "eject"}}), "媒体按键类型无效。");
}

TEST_F(SystemActions, ScreenshotsWithinOneSecondGetCountedNames) {
    TempDir dir;
    FakeClock clock;
    // All three captures see the same time, 2026-03-07 09:05:02, so the stamp 20260307-090502
    // repeats and the names would collide. The first keeps the plain name and later ones count
    // from -2.
    clock.Set(2026, 3, 7, 9, 5, 2);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(RunAction("screenshot", {{"folder", dir.PathUtf8()}}), "ok");
    const auto name = [&](const char* file) { return wxFileName(dir.Path(), file).GetFullPath().utf8_string(); };
    EXPECT_EQ(System().captures, (std::vector<std::string>{name("screenshot-20260307-090502.png"),
                                                           name("screenshot-20260307-090502-2.png"),
                                                           name("screenshot-20260307-090502-3.png")}));
}

TEST_F(SystemActions, ScreenshotFolderDefaultsAndFailures) {
    TempDir dir;
    FakeClock clock;
    // The pictures folder is created with its missing parents.
    const wxString pictures =
        wxFileName(dir.Path() + wxFileName::GetPathSeparator() + "home", "Pictures").GetFullPath();
    System().pictures = pictures.utf8_string();
    EXPECT_EQ(RunAction("screenshot", {}), "ok");
    EXPECT_TRUE(wxFileName::DirExists(pictures));
    ASSERT_EQ(System().captures.size(), 1u);
    // Comparing only the folder part keeps the time-dependent file name out of the check.
    EXPECT_EQ(wxFileName(wxString::FromUTF8(System().captures[0])).GetPath(), pictures);

    // No pictures folder: the temporary folder.
    System().pictures.reset();
    EXPECT_EQ(RunAction("screenshot", {}), "ok");
    ASSERT_EQ(System().captures.size(), 2u);
    // Going through DirName and GetPath drops a trailing separator from the temporary folder,
    // which would otherwise make equal folders compare as different.
    EXPECT_TRUE(wxFileName(wxString::FromUTF8(System().captures[1]))
                    .GetPath()
                    .IsSameAs(wxFileName::DirName(wxFileName::GetTempDir()).GetPath()));
    // This path lies in the system's temporary folder, outside dir, so TempDir would not clean it
    // up.
    wxRemoveFile(wxString::FromUTF8(System().captures[1]));

    // A pictures folder that cannot be made (its parent is a file).
    const std::string file = MakeFile(dir, "plain");
    System().pictures = wxFileName(wxString::FromUTF8(file), "Pictures").GetFullPath().utf8_string();
    EXPECT_EQ(RunAction("screenshot", {}), "无法创建截图保存目录。");

    const std::pair<platform::ScreenCapture, const char*> failures[] = {
        {platform::ScreenCapture::NoScreenSize, "无法读取屏幕尺寸。"},
        {platform::ScreenCapture::CaptureFailed, "生成截图失败。"},
        {platform::ScreenCapture::SaveFailed, "保存截图失败。"},
    };
    for (const auto& [result, message] : failures) {
        System().captureResult = result;
        EXPECT_EQ(RunAction("screenshot", {{"folder", dir.PathUtf8()}}), message);
    }
    // A folder chosen in the settings must already exist, whereas the default pictures folder is
    // created. The SaveFailed result from the loop is still set, so the check comes before the
    // capture.
    EXPECT_EQ(RunAction("screenshot", {{"folder", dir.FileUtf8("gone")}}), "截图保存目录不存在。");
}

// One step is 0.1 and the result stays within 0 and 1: 0.95 up gives 1.0, 0.05 down gives 0.0.
// Without a readable level, stepping starts from 0.5, so down gives 0.4; an empty "level" also
// means 50. No action at all toggles mute.
TEST_F(SystemActions, SetVolumeStepsClampsAndMutes) {
    struct Case {
        ConfigMap config;
        std::optional<bool> muted;
        std::optional<float> level;
        std::vector<bool> mutedSet;
        std::vector<float> levelsSet;
    } cases[] = {
        {{{"action", "up"}}, false, 0.95f, {}, {1.0f}},
        {{{"action", "up"}}, false, 0.4f, {}, {0.5f}},
        {{{"action", "down"}}, false, 0.05f, {}, {0.0f}},
        {{{"action", "down"}}, false, std::nullopt, {}, {0.4f}},
        {{{"action", "set"}, {"level", "0"}}, false, 0.7f, {}, {0.0f}},
        {{{"action", "set"}, {"level", ""}}, true, 0.7f, {}, {0.5f}},
        {{{"action", "set"}, {"level", "100"}}, false, 0.7f, {}, {1.0f}},
        {{{"action", "mute"}}, true, 0.7f, {true}, {}},
        {{{"action", "unmute"}}, true, 0.7f, {false}, {}},
        {{}, false, 0.7f, {true}, {}},
    };
    for (const Case& c : cases) {
        // Reset must come before the two assignments, since it would overwrite them; it also
        // clears what the previous row recorded.
        System().Reset();
        System().muted = c.muted;
        System().level = c.level;
        EXPECT_EQ(RunAction("set_volume", c.config), "ok");
        EXPECT_EQ(System().mutedSet, c.mutedSet);
        // The sizes are asserted first because the loop indexes both lists.
        ASSERT_EQ(System().levelsSet.size(), c.levelsSet.size());
        for (size_t i = 0; i < c.levelsSet.size(); ++i) EXPECT_FLOAT_EQ(System().levelsSet[i], c.levelsSet[i]);
    }

    System().Reset();
    // The second toggle must see what the first one set: unmuted becomes true, then false again.
    EXPECT_EQ(RunAction("set_volume", {{"action", "toggle_mute"}}), "ok");
    EXPECT_EQ(RunAction("set_volume", {{"action", "toggle_mute"}}), "ok");
    EXPECT_EQ(System().mutedSet, (std::vector<bool>{true, false}));
    EXPECT_EQ(System().muted, false);
}

TEST_F(SystemActions, SetVolumeFailures) {
    System().volumeAvailable = false;
    EXPECT_EQ(RunAction("set_volume", {}), "无法访问系统音量控制。");
    System().Reset();
    System().muted.reset();
    // Even an explicit "mute" reads the current state first, so an unreadable state fails the
    // action. An unreadable level, by contrast, has a fallback when stepping.
    EXPECT_EQ(RunAction("set_volume", {{"action", "mute"}}), "读取静音状态失败。");
    System().Reset();
    System().setMutedResult = false;
    EXPECT_EQ(RunAction("set_volume", {{"action", "unmute"}}), "设置静音失败。");
    System().setLevelResult = false;
    EXPECT_EQ(RunAction("set_volume", {{"action", "up"}}), "设置音量失败。");
    // Still set to fail at writing the level, yet the answer is the range message: 101 is rejected
    // before the volume is touched.
    EXPECT_EQ(RunAction("set_volume", {{"action", "set"}, {"level", "101"}}), "音量级别必须在 0 到 100 之间。");
}

TEST_F(SystemActions, SpeakTextAndPlaySound) {
    EXPECT_EQ(RunAction("speak_text", {{"text", "<b>任务已完成"}}), "ok");
    // The "<b>" must arrive as text, neither stripped nor escaped.
    EXPECT_EQ(System().spoken, std::vector<std::string>{"<b>任务已完成"});
    System().speechResult = 8;
    EXPECT_EQ(RunAction("speak_text", {{"text", "x"}}), "无法启动朗读：" + FormatWin32Error(8).utf8_string());
    EXPECT_EQ(RunAction("speak_text", {}), "请输入朗读内容。");

    using platform::AlertSound;
    const std::pair<ConfigMap, AlertSound> sounds[] = {
        {{}, AlertSound::Information},
        {{{"sound", "warning"}}, AlertSound::Warning},
        {{{"sound", "error"}}, AlertSound::Error},
        {{{"sound", "default"}}, AlertSound::Default},
    };
    for (const auto& [config, sound] : sounds) {
        System().sounds.clear();
        EXPECT_EQ(RunAction("play_sound", config), "ok");
        EXPECT_EQ(System().sounds, std::vector<AlertSound>{sound});
    }
    System().soundResult = false;
    EXPECT_EQ(RunAction("play_sound", {}), "播放提示音失败。");
}

// The recorded calls also fix their order: shutdown and restart ask for the privilege before
// ending the session, while logoff asks for none. Power without a mode is an error and must not
// fall back to shutting down.
TEST_F(SystemActions, SessionAndPowerRequests) {
    struct Case {
        const char* action;
        ConfigMap config;
        std::vector<std::string> calls;
    } cases[] = {
        {"lock_screen", {}, {"lock"}},
        {"monitor_off", {}, {"monitors_off"}},
        {"suspend", {}, {"suspend"}},
        {"suspend", {{"mode", "hibernate"}}, {"hibernate"}},
        {"empty_recycle_bin", {}, {"empty_bin"}},
        {"power", {{"mode", "shutdown"}}, {"privilege", "shutdown"}},
        {"power", {{"mode", "restart"}}, {"privilege", "restart"}},
        {"power", {{"mode", "logoff"}}, {"logoff"}},
        {"power", {}, {}},
    };
    for (const Case& c : cases) {
        System().Reset();
        const std::string result = RunAction(c.action, c.config);
        EXPECT_EQ(result, c.calls.empty() ? "电源操作无效。" : "ok") << c.action;
        EXPECT_EQ(System().sessionCalls, c.calls) << c.action;
    }
}

TEST_F(SystemActions, SessionAndPowerFailures) {
    const auto text = [](uint32_t code) { return FormatWin32Error(code).utf8_string(); };
    System().lockResult = 5;
    System().monitorsResult = 6;
    System().suspendResult = 50;
    System().privilegeResult = 1300;  // ERROR_NOT_ALL_ASSIGNED: a partial grant
    EXPECT_EQ(RunAction("lock_screen", {}), "锁屏失败：" + text(5));
    EXPECT_EQ(RunAction("monitor_off", {}), "关闭显示器失败：" + text(6));
    EXPECT_EQ(RunAction("suspend", {}), "睡眠/休眠失败：" + text(50));
    // The lock, monitor and suspend attempts above were recorded too; dropping them leaves only
    // the calls of the restart below.
    System().sessionCalls.clear();
    EXPECT_EQ(RunAction("power", {{"mode", "restart"}}), "无法获取关机权限：" + text(1300));
    // Without the privilege the restart itself must not be attempted.
    EXPECT_EQ(System().sessionCalls, std::vector<std::string>{"privilege"});
    System().endResult = 5;
    // privilegeResult still fails here, but logoff does not ask for it, so the failure comes from
    // ending the session.
    EXPECT_EQ(RunAction("power", {{"mode", "logoff"}}), "电源操作失败：" + text(5));

    System().binResult = 0x8000FFFFu;  // E_UNEXPECTED
    EXPECT_EQ(RunAction("empty_recycle_bin", {}), "清空回收站失败（HRESULT 0x8000FFFF）。");
    // This HRESULT wraps Win32 error 5, yet it is still shown as a number and not translated.
    System().binResult = 0x80070005u;
    EXPECT_EQ(RunAction("empty_recycle_bin", {}), "清空回收站失败（HRESULT 0x80070005）。");
    // The exception among the bin codes: this one is reported with its system text instead of a
    // hex number.
    System().binResult = platform::kErrorRefusedInTestMode;
    EXPECT_EQ(RunAction("empty_recycle_bin", {}), "清空回收站失败：" + text(platform::kErrorRefusedInTestMode));
}

}  // namespace
