// The program, command and system actions on the real backends, with harmless calls only: what
// they start is the helper that records its arguments, the volume and speech tools are scripts
// of the test's own, and the Trash is one in a temporary folder.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dir.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "automation/registry.h"
#include "child_process.h"
#include "fake_clock.h"
#include "platform/clipboard.h"
#include "platform/command.h"
#include "platform/screen_capture.h"
#include "platform/session_power.h"
#include "platform/shell.h"
#include "platform/speech.h"
#include "record_file.h"
#include "temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

// Finds the action by id, executes it and folds its Status into one string, so a test can compare
// success ("ok") and the exact error text in the same way. The lookup result is dereferenced at
// once, so the id must name a registered action.
std::string RunAction(const char* id, const ConfigMap& config) {
    const Status s = AutomationRegistry::Instance().FindAction(id)->Execute(config);
    return s ? "ok" : s.ErrorText();
}

// Compares the folders on disk rather than their spelling, so a path that goes through a link
// still matches. With the error code passed, a path that doesn't exist gives false instead of an
// exception.
bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(Utf8Path(a), Utf8Path(b), ec);
}

// Sets an environment variable for the test's lifetime (the programs it starts inherit it).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value has to be read before the new one replaces it. The result is kept apart
        // from the value, since an unset variable and an empty one must be restored differently.
        had_ = wxGetEnv(name_, &old_);
        wxSetEnv(name_, wxString::FromUTF8(value));
    }
    // Puts the old value back, or removes the variable if there was none. Scopes nested on the
    // same variable end in reverse order, so each restores what the one around it had set.
    ~ScopedEnv() {
        if (had_) {
            wxSetEnv(name_, old_);
        } else {
            wxUnsetEnv(name_);
        }
    }

private:
    wxString name_, old_;
    bool had_ = false;
};

// The recorder's path as the system's own tools write it (on Windows with its drive).
std::string NativeRecorderPath() {
    // The path is made absolute because the recorder is also started in other working folders,
    // where a relative path would lead elsewhere.
    wxFileName name(wxString::FromUTF8(RecorderPath()));
    name.Normalize(wxPATH_NORM_ABSOLUTE | wxPATH_NORM_DOTS);
    return name.GetFullPath().utf8_string();
}

TEST(AutomationActions, RunProgramStartsTheProgramWithItsArgumentsInItsFolder) {
    TempDir dir;
    const std::string record = dir.FileUtf8("record.txt");
    ScopedEnv env("ZENDRIK_RECORD_FILE", record);
    ASSERT_EQ(RunAction("run_program", {{"path", NativeRecorderPath()},
                                        {"arguments", "one \"two words\""},
                                        {"working_directory", dir.PathUtf8()},
                                        {"window_state", "minimized"}}),
              "ok");
    const std::vector<std::string> lines = WaitForRecord(record);
    // The recorder writes its working folder first and then one line for each argument. Three
    // lines therefore mean the folder plus two arguments, with the quoted "two words" kept as one.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(SameFolder(lines[0], dir.PathUtf8())) << lines[0];
    EXPECT_EQ(lines[1], "one");
    EXPECT_EQ(lines[2], "two words");

    // Without a working folder the program starts in its own.
    fs::remove(Utf8Path(record));
    // The record of the first start has just been deleted, so the wait below can only end with
    // what this second start writes.
    ASSERT_EQ(RunAction("run_program", {{"path", NativeRecorderPath()}}), "ok");
    const std::vector<std::string> own = WaitForRecord(record);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_TRUE(SameFolder(own[0], wxFileName(wxString::FromUTF8(NativeRecorderPath())).GetPath().utf8_string()))
        << own[0];
}

TEST(AutomationActions, RunCommandRunsTheTextInTheInterpreter) {
    TempDir dir;
    const std::string record = dir.FileUtf8("record.txt");
    ScopedEnv env("ZENDRIK_RECORD_FILE", record);
#ifdef _WIN32
    const std::string command = NativeRecorderPath() + " a \"b c\"";
#else
    // The "&& true" proves that a shell reads the text: passed on as plain arguments, it would add
    // lines to the record. The single quotes keep the recorder's path one word even with blanks in
    // it.
    const std::string command = "'" + NativeRecorderPath() + "' a \"b c\" && true";
#endif
    ASSERT_EQ(RunAction("run_command", {{"command", command}, {"working_directory", dir.PathUtf8()}}), "ok");
    const std::vector<std::string> lines = WaitForRecord(record);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(SameFolder(lines[0], dir.PathUtf8())) << lines[0];
    EXPECT_EQ(lines[1], "a");
    EXPECT_EQ(lines[2], "b c");
}

TEST(AutomationActions, ACommandWithANulInsideRunsNotEvenItsFirstPart) {
    using namespace std::string_literals;
    TempDir dir;
    const std::string cutRecord = dir.FileUtf8("cut.txt");
    {
        // The cut text gets a record file of its own, so even a start of only the part before the
        // NUL would leave a trace that the last check finds.
        ScopedEnv env("ZENDRIK_RECORD_FILE", cutRecord);
        platform::CommandRequest request;
#ifdef _WIN32
        request.script = NativeRecorderPath() + " cut\0 more"s;
#else
        // The s suffix keeps the whole literal, NUL and tail included. As a plain C string it
        // would end at the NUL, and the test would run an ordinary command.
        request.script = "'" + NativeRecorderPath() + "' cut\0 && true"s;
#endif
        request.commandLine = "cmd.exe /c " + request.script;
        // The backend is called directly first, as the action has a check of its own: a nonzero
        // result here is the refusal, and 0 would mean that the command started.
        EXPECT_NE(platform::StartCommand(request), 0u);
        request.script = request.commandLine = "";
        EXPECT_EQ(RunAction("run_command", {{"command", "'" + NativeRecorderPath() + "' cut\0 && true"s}}),
                  "运行命令失败：命令文本中含有空字符。");
    }
    // A command started after them has run to its end; a cut one started before would have too.
    const std::string record = dir.FileUtf8("record.txt");
    ScopedEnv env("ZENDRIK_RECORD_FILE", record);
    // This command also shows that starting and recording work at all, without which the missing
    // cut record would prove nothing.
    ASSERT_EQ(RunAction("run_command", {{"command", "\"" + NativeRecorderPath() + "\" after"}}), "ok");
    const std::vector<std::string> lines = WaitForRecord(record);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "after");
    EXPECT_FALSE(fs::exists(Utf8Path(cutRecord)));
}

#ifdef _WIN32
// cmd runs nothing of a longer line and ends: the command is refused before it starts. The limit
// counts UTF-16 units, not bytes.
TEST(AutomationActions, ACmdCommandLongerThanCmdsLineLimitIsRefused) {
    // Each of these characters is one UTF-16 unit but three bytes in UTF-8, so 8187 of them take
    // 24561 bytes. A limit counted in bytes would refuse the second case.
    std::string chinese;
    for (int i = 0; i < 8187; ++i) chinese += "文";
    // The cases sit on both sides of the limit: "rem " is 4 units, so 4 + 8187 = 8191 still runs
    // and 4 + 8188 = 8192 is refused. "rem x" is 5 units, and with 8187 Chinese characters again
    // makes 8192. As rem is a comment for cmd, the accepted lines do nothing.
    const struct {
        const char* name;
        std::string command;
        const char* expected;
    } cases[] = {
        {"8191 characters", "rem " + std::string(8187, 'x'), "ok"},
        {"8191 Chinese characters", "rem " + chinese, "ok"},
        {"8192 characters", "rem " + std::string(8188, 'x'), "运行命令失败：命令超过 cmd 的长度上限（8191 个字符）。"},
        {"8192 with Chinese", "rem x" + chinese, "运行命令失败：命令超过 cmd 的长度上限（8191 个字符）。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunAction("run_command", {{"command", c.command}}), c.expected);
    }
}
#endif

#ifndef _WIN32
TEST(AutomationActions, PowerShellWithoutPwshIsAClearError) {
    TempDir empty;
    // PATH holds nothing but an empty folder, so pwsh isn't found even on a machine that has it
    // installed.
    ScopedEnv path("PATH", empty.PathUtf8());
    EXPECT_EQ(RunAction("run_command", {{"command", "Get-Date"}, {"shell", "powershell"}}),
              "运行命令失败：未找到 PowerShell（pwsh）。");
}

TEST(AutomationActions, OpenFolderHandsTheFolderToTheDefaultHandler) {
    TempDir dir;
    const std::string folder = dir.FileUtf8("文件 夹");
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(folder)));
    // A desktop of the test's own, whose folder handler is the recorder.
    const fs::path data = Utf8Path(dir.FileUtf8("data")), config = Utf8Path(dir.FileUtf8("config"));
    fs::create_directories(data / "applications");
    fs::create_directories(config);
    // The stream is a temporary that closes at the end of the statement, so the entry is complete
    // on disk before the opener looks for it. The same holds for the defaults list below.
    std::ofstream(data / "applications" / "zendrik-recorder.desktop")
        << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << RecorderPath()
        << " %u\nMimeType=inode/directory;\n";
    std::ofstream(config / "mimeapps.list") << "[Default Applications]\ninode/directory=zendrik-recorder.desktop\n";
    const std::string record = dir.FileUtf8("record.txt");
    // XDG_DATA_DIRS is replaced along with the user's own folders, so the handlers installed on
    // the machine don't compete with the recorder.
    ScopedEnv e1("ZENDRIK_RECORD_FILE", record), e2("XDG_DATA_HOME", data.string()),
        e3("XDG_CONFIG_HOME", config.string()), e4("XDG_DATA_DIRS", data.string());

    // The folder is opened from a separate program because GLib keeps the XDG folders it has once
    // read for the life of a process. A new process is sure to see the ones set above.
    ChildProcess opener({TestProgramPath("shell_open"), wxString::FromUTF8(folder)});
    ASSERT_TRUE(opener.Started());
    ASSERT_TRUE(opener.WaitForExit(20000));
    EXPECT_EQ(opener.ExitCode(), 0);
    const std::vector<std::string> lines = WaitForRecord(record);
    // One argument, blank and all (GIO gives a local file to the handler as its path).
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], folder);

    // A value that could pass for an option never reaches a handler.
    EXPECT_NE(platform::ShellOpen("--help"), 0u);
    EXPECT_NE(platform::ShellOpen("-"), 0u);
}
#endif

TEST(AutomationActions, CopyTextReachesTheClipboard) {
    ASSERT_EQ(RunAction("copy_text", {{"text", "剪贴板 line 1\nline 2"}}), "ok");
    // The fallback text turns a clipboard without text into a readable mismatch instead of an
    // exception.
    EXPECT_EQ(platform::ReadClipboardText().value_or("(none)"), "剪贴板 line 1\nline 2");
}

TEST(AutomationActions, AnEmptiedClipboardHoldsNoTextAndStillAnswers) {
    ASSERT_EQ(RunAction("copy_text", {{"text", "x"}}), "ok");
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    EXPECT_EQ(static_cast<int>(platform::ReadClipboard().state), static_cast<int>(platform::ClipboardState::NoText));
}

TEST(AutomationActions, TextThatCanNotBeCopiedWholeLeavesTheClipboardAsItWas) {
    using namespace std::string_literals;
    ASSERT_EQ(RunAction("copy_text", {{"text", "已有的内容"}}), "ok");
    // The first text is split in two because c and d are hex digits, which the \xFF escape would
    // otherwise swallow. It holds a byte that UTF-8 never uses; the next is a three-byte character
    // without its last byte, and the other two contain a NUL.
    for (const std::string& text : {"ab\xFF"
                                    "cd"s,
                                    "\xE4\xBD"s, "ab\0cd"s, "\0"s}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(platform::WriteClipboardText(text), platform::ClipboardWrite::WriteFailed);
        EXPECT_NE(RunAction("copy_text", {{"text", text}}), "ok");
        EXPECT_EQ(platform::ReadClipboardText().value_or("(none)"), "已有的内容");
        // Speech is checked here for the NUL only: a text without one is replaced by "x" and a
        // NUL, so each round expects a refusal.
        EXPECT_NE(platform::StartSpeech(text.find('\0') == std::string::npos ? "x\0"s : text), 0u);
    }
}

TEST(AutomationActions, ScreenshotWritesAPngOfThePrimaryScreen) {
    TempDir dir;
    ASSERT_EQ(RunAction("screenshot", {{"folder", dir.PathUtf8()}}), "ok");
    wxArrayString files;
    wxDir::GetAllFiles(dir.Path(), &files, "screenshot-*.png");
    ASSERT_EQ(files.size(), 1u);
    // The handler is added only if the toolkit has none for PNG yet. The toolkit owns it from then
    // on, so it isn't deleted here.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(files[0], wxBITMAP_TYPE_PNG));
    const wxRect primary = wxDisplay(0u).GetGeometry();
    EXPECT_EQ(image.GetSize(), primary.GetSize());
}

// Every message that reaches the toolkit's log while it lives; the toolkit's own error box would
// show each of them.
class CapturedLog {
public:
    // Setting the active target returns the one before it, which is kept for the destructor. The
    // toolkit doesn't delete a replaced target, so the old one stays valid in the meantime.
    CapturedLog() : previous_(wxLog::SetActiveTarget(&target_)) {}
    ~CapturedLog() { wxLog::SetActiveTarget(previous_); }
    const std::vector<std::string>& Messages() const { return target_.messages; }

private:
    struct Target : wxLog {
        // The record isn't handed on to the base class, so the message is stored and nothing is
        // shown.
        void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override {
            messages.push_back(message.utf8_string());
        }
        std::vector<std::string> messages;
    };
    // This must stay declared before the pointer below, whose initializer installs it as the
    // active target: members are built in the order of their declaration.
    Target target_;
    wxLog* previous_;
};

// Runs the action through StartActionQuietly and returns what its callback reports. The callback
// writes to a local variable, so this suits only actions that report before the call returns; with
// no report, the result is "no answer".
std::string RunQuietly(const char* id, const ConfigMap& config) {
    std::string answer = "no answer";
    StartActionQuietly(*AutomationRegistry::Instance().FindAction(id), config, ActionContext{},
                       [&](const Status& s) { answer = s ? "ok" : s.ErrorText(); });
    return answer;
}

TEST(AutomationActions, AFailingScreenshotSaysSoInItsOwnWordsOnly) {
    TempDir dir;
    FakeClock clock;
    // The fixed time makes the picture's name predictable: 10:00:00 becomes the 100000 at its end,
    // the name the folder below occupies.
    clock.Set(2026, 1, 5, 10, 0, 0);
    // A folder holds the name the picture would get, so the toolkit can't write the file.
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(dir.FileUtf8("screenshot-20260105-100000.png"))));
    // Capturing starts after the folder is made, so the log holds only what the action itself
    // causes.
    const CapturedLog log;
    EXPECT_EQ(RunQuietly("screenshot", {{"folder", dir.PathUtf8()}}), "保存截图失败。");
    EXPECT_EQ(log.Messages(), std::vector<std::string>{});
}

#ifdef _WIN32
// The clipboard held open by another thread, as another program would hold it, until the end.
class HeldClipboard {
public:
    HeldClipboard() {
        // Windows ties the open clipboard to the thread that opened it, so the same thread has to
        // open, wait and close. The test's own thread is then shut out as another program would
        // be.
        holder_ = std::thread([this] {
            const bool opened = OpenClipboard(nullptr) != FALSE;
            SetEvent(opened ? held_ : failed_);
            WaitForSingleObject(release_, INFINITE);
            if (opened) CloseClipboard();
        });
        const HANDLE answers[] = {held_, failed_};
        // The thread signals one event or the other, so this wait ends even when the clipboard
        // couldn't be opened. Index 0 is the event for success.
        ok_ = WaitForMultipleObjects(2, answers, FALSE, INFINITE) == WAIT_OBJECT_0;
    }
    ~HeldClipboard() {
        // The order matters: the thread waits for this event, so joining first would never end,
        // and the handles may be closed only once the thread no longer uses them.
        SetEvent(release_);
        holder_.join();
        for (HANDLE h : {held_, failed_, release_}) CloseHandle(h);
    }
    bool Ok() const { return ok_; }

private:
    // The events are manual-reset and start unsignaled. Once set they stay set, so it doesn't
    // matter whether the signal or the wait comes first.
    HANDLE held_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE failed_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder_;
    bool ok_ = false;
};

TEST(AutomationActions, AClipboardHeldElsewhereIsAnAnswerNotAnErrorBox) {
    const HeldClipboard held;
    ASSERT_TRUE(held.Ok());
    const CapturedLog log;
    // The toolkit opens the clipboard through OLE only to put the data on it.
    EXPECT_EQ(RunQuietly("copy_text", {{"text", "x"}}), "写入剪贴板失败。");
    EXPECT_EQ(platform::ReadClipboardText(), std::nullopt);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{});
}

TEST(AutomationActions, PicturesFolderIgnoresAnEmptyProfileVariable) {
    wxString saved;
    ASSERT_TRUE(wxGetEnv("USERPROFILE", &saved));
    EXPECT_EQ(platform::PicturesFolder().value_or(""), saved.utf8_string() + "\\Pictures");
    // An empty string leaves the variable present but empty, where a null pointer would remove it.
    // The value is put back by hand below, so the check in between must not end the test.
    SetEnvironmentVariableW(L"USERPROFILE", L"");
    EXPECT_FALSE(platform::PicturesFolder().has_value());
    SetEnvironmentVariableW(L"USERPROFILE", saved.wc_str());
}

TEST(AutomationActions, RecycleBinIsRefusedInTestMode) {
    // This has to be an ASSERT: outside test mode the test must stop here, before it could empty
    // the user's real recycle bin.
    ASSERT_TRUE(platform::InTestMode());
    EXPECT_EQ(RunAction("empty_recycle_bin", {}), "清空回收站失败：测试模式下不执行此操作。");
}
#else
// Creates the file with one byte in it. The parent folder must exist already, as a stream doesn't
// create folders.
void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

TEST(AutomationActions, EmptyRecycleBinEmptiesTheTrashAndFollowsNoLink) {
    ASSERT_TRUE(platform::InTestMode());
    TempDir dir;
    const fs::path trash = Utf8Path(dir.PathUtf8()) / "Trash";
    fs::create_directories(trash / "files" / "folder");
    fs::create_directories(trash / "info");
    Touch(trash / "files" / "a.txt");
    Touch(trash / "files" / "folder" / "b.txt");
    Touch(trash / "info" / "a.txt.trashinfo");
    Touch(trash / "directorysizes");
    const fs::path outside = Utf8Path(dir.PathUtf8()) / "keep";
    fs::create_directories(outside);
    Touch(outside / "kept.txt");
    // The link sits among the trashed files but points to a folder outside the Trash. Emptying
    // must remove the link itself; going through it would delete kept.txt.
    fs::create_directory_symlink(outside, trash / "files" / "link");

    // The Trash is looked up as the "Trash" folder under XDG_DATA_HOME, so this points the action
    // at the one built above.
    ScopedEnv env("XDG_DATA_HOME", dir.PathUtf8());
    ASSERT_EQ(RunAction("empty_recycle_bin", {}), "ok");
    EXPECT_TRUE(fs::is_empty(trash / "files"));
    EXPECT_TRUE(fs::is_empty(trash / "info"));
    EXPECT_FALSE(fs::exists(trash / "directorysizes"));
    EXPECT_TRUE(fs::exists(outside / "kept.txt"));
}

TEST(AutomationActions, EmptyRecycleBinOfAnyoneButATestIsRefusedInTestMode) {
    ASSERT_TRUE(platform::InTestMode());
    // A Trash of the test's own outside the temporary folder: next to the tests, unless the
    // checkout itself lies in the temporary folder (a CI clone in /tmp), else in the user's cache.
    const auto outsideTemp = [](const fs::path& path) {
        // Both paths are resolved first, so a link into the temporary folder doesn't pass for a
        // place outside it. The weak form also accepts a path whose end doesn't exist yet.
        const fs::path temp = fs::weakly_canonical(fs::temp_directory_path());
        const fs::path resolved = fs::weakly_canonical(path);
        // Compares the paths part by part. If the whole temporary path matches, the first iterator
        // reaches its end and the path lies inside, as /tmp/build does in /tmp. /tmpfiles differs
        // in its second part and counts as outside.
        return std::mismatch(temp.begin(), temp.end(), resolved.begin(), resolved.end()).first != temp.end();
    };
    fs::path base;
    for (const fs::path& candidate :
         {fs::path(ZENDRIK_TEST_BIN_DIR), fs::path(wxGetHomeDir().utf8_string()) / ".cache", fs::path("/var/tmp")})
        if (base.empty() && outsideTemp(candidate)) base = candidate;
    if (base.empty()) GTEST_SKIP() << "no folder outside the temporary folder to put a Trash in";
    const fs::path data = base / "zendrik-refused-trash-data";
    fs::create_directories(data / "Trash" / "files");
    Touch(data / "Trash" / "files" / "a.txt");
    ScopedEnv env("XDG_DATA_HOME", data.string());
    // These checks are EXPECTs so that a failure still reaches the removal below: this folder
    // isn't a TempDir and would otherwise stay behind.
    EXPECT_EQ(RunAction("empty_recycle_bin", {}), "清空回收站失败：测试模式下不执行此操作。");
    EXPECT_TRUE(fs::exists(data / "Trash" / "files" / "a.txt"));
    fs::remove_all(data);

    // The Trash of the home folder is never a test's, even where the home folder is temporary.
    TempDir home;
    // This Trash does lie in the temporary folder, so its place alone would not cause a refusal;
    // what counts is that it is the one under HOME.
    const fs::path homeTrash = Utf8Path(home.PathUtf8()) / ".local" / "share" / "Trash" / "files";
    fs::create_directories(homeTrash);
    Touch(homeTrash / "b.txt");
    ScopedEnv homeEnv("HOME", home.PathUtf8());
    // Without XDG_DATA_HOME the data folder falls back to .local/share under HOME. The scope made
    // earlier still restores the variable's original state at the end.
    wxUnsetEnv("XDG_DATA_HOME");
    EXPECT_EQ(RunAction("empty_recycle_bin", {}), "清空回收站失败：测试模式下不执行此操作。");
    EXPECT_TRUE(fs::exists(homeTrash / "b.txt"));
}

// A scripted stand-in for a system tool: it appends its arguments (and what it read on standard
// input) to a log, and answers each "get-…" command with its scripted output.
class ScriptedTools {
public:
    // PATH is replaced, not extended, so tools installed on the machine can't be found and a tool
    // that wasn't added counts as missing.
    ScriptedTools() : path_("PATH", dir_.PathUtf8()) {}
    void Add(const std::string& name, const std::vector<std::pair<std::string, std::string> >& outputs = {}) {
        const std::string script = dir_.FileUtf8(name);
        std::ofstream file(script);
        // The scripts run with that reduced PATH, hence the full path of cat. The log's path and
        // the outputs stand in single quotes in the script, so they must not contain one. A
        // command without a scripted output prints nothing and still exits with 0.
        file << "#!/bin/sh\necho \"" << name << " $*\" >> '" << Log() << "'\n"
             << "[ \"$1\" = --stdin ] && /bin/cat >> '" << Log() << "'\n"
             << "case \"$1\" in\n";
        for (const auto& [command, output] : outputs) file << command << ") echo '" << output << "';;\n";
        file << "esac\nexit 0\n";
        file.close();
        // The file is closed first, so the script is written out whole and no longer open for
        // writing when it is made executable and started.
        chmod(script.c_str(), 0755);
    }
    std::string Log() const { return dir_.FileUtf8("log.txt"); }
    // A log that doesn't exist yet gives an empty list, which lets a caller poll before any tool
    // has run.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::ifstream file(Log());
        for (std::string line; std::getline(file, line);) lines.push_back(line);
        return lines;
    }

private:
    // Declared before the PATH scope, which uses it, and so destroyed after it: PATH is restored
    // before the folder goes.
    TempDir dir_;
    ScopedEnv path_;
};

TEST(AutomationActions, VolumeThroughWpctl) {
    ScriptedTools tools;
    tools.Add("wpctl", {{"get-volume", "Volume: 0.95 [MUTED]"}});
    tools.Add("pactl", {{"get-sink-mute", "Mute: no"}});  // wpctl is preferred
    ASSERT_EQ(RunAction("set_volume", {{"action", "up"}}), "ok");
    ASSERT_EQ(RunAction("set_volume", {{"action", "set"}, {"level", "40"}}), "ok");
    ASSERT_EQ(RunAction("set_volume", {{"action", "toggle_mute"}}), "ok");
    // Going up reads 0.95 first and ends at 1.00, the top. Setting 40 needs no reading and is
    // written as 0.40. The toggle reads again, finds [MUTED] and so sends 0 to unmute. No pactl
    // line may appear.
    EXPECT_EQ(tools.Lines(), (std::vector<std::string>{
                                 "wpctl get-volume @DEFAULT_AUDIO_SINK@",
                                 "wpctl set-volume @DEFAULT_AUDIO_SINK@ 1.00",
                                 "wpctl set-volume @DEFAULT_AUDIO_SINK@ 0.40",
                                 "wpctl get-volume @DEFAULT_AUDIO_SINK@",
                                 "wpctl set-mute @DEFAULT_AUDIO_SINK@ 0",
                             }));
}

TEST(AutomationActions, VolumeThroughPactl) {
    ScriptedTools tools;
    // Only pactl is added, so wpctl is missing and the fallback is used. The volume comes from the
    // percentage: one step down takes 15% to 5%. "Mute: yes" makes the toggle send 0.
    tools.Add("pactl", {{"get-sink-volume", "Volume: front-left: 9830 /  15% / -49.44 dB,   front-right: 9830 /  15%"},
                        {"get-sink-mute", "Mute: yes"}});
    ASSERT_EQ(RunAction("set_volume", {{"action", "down"}}), "ok");
    ASSERT_EQ(RunAction("set_volume", {{"action", "toggle_mute"}}), "ok");
    EXPECT_EQ(tools.Lines(), (std::vector<std::string>{
                                 "pactl get-sink-volume @DEFAULT_SINK@",
                                 "pactl set-sink-volume @DEFAULT_SINK@ 5%",
                                 "pactl get-sink-mute @DEFAULT_SINK@",
                                 "pactl set-sink-mute @DEFAULT_SINK@ 0",
                             }));
}

TEST(AutomationActions, VolumeAndSpeechWithoutTheirTools) {
    ScriptedTools tools;
    EXPECT_EQ(RunAction("set_volume", {}), "无法访问系统音量控制。");
    EXPECT_EQ(RunAction("speak_text", {{"text", "x"}}), "无法启动朗读：系统未安装 espeak-ng。");
}

TEST(AutomationActions, SpeechGetsTheTextOnItsStandardInput) {
    ScriptedTools tools;
    tools.Add("espeak-ng");
    // The text holds a tag and something that looks like an option. It must arrive unchanged on
    // standard input, with --stdin as the only argument.
    ASSERT_EQ(RunAction("speak_text", {{"text", "<b>任务 -v 已完成"}}), "ok");
    std::vector<std::string> lines;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The action doesn't wait for the tool, so the log is polled until both lines are there, the
    // arguments and the text, or 20 seconds have passed.
    while ((lines = tools.Lines()).size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(lines, (std::vector<std::string>{"espeak-ng --stdin", "<b>任务 -v 已完成"}));
}
#endif

}  // namespace
