// The real shell backend: only harmless launches (a missing file, and a helper that records how
// it was started).
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/utils.h>

#include "automation/action_plugin.h"
#include "automation/registry.h"
#include "core/launch.h"
#include "core/wx_text.h"
#include "gui_test.h"
#include "platform/balloon.h"
#include "platform/error_text.h"
#include "platform/file_manager.h"
#include "platform/shell.h"
#include "record_file.h"
#include "temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>

#include <wx/app.h>

#include "silent_bus.h"
#endif

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// Without mask flags the shell may show its own message box for the failure first; answer it
// like a user would, so the call can return.
class ShellMessageAnswerer {
public:
    ShellMessageAnswerer()
        : thread_([this] {
              while (!done_) {
                  if (HWND box = FindWindowW(L"#32770", nullptr)) PostMessageW(box, WM_COMMAND, IDOK, 0);
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              }
          }) {}
    ~ShellMessageAnswerer() {
        done_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};
#endif

TEST(CoreShell, MissingFileFailsWithTheSystemText) {
    TempDir dir;
    const std::string missing = dir.FileUtf8("missing.exe");
#ifdef _WIN32
    ShellMessageAnswerer answerer;
#endif
    const uint32_t code = platform::ShellLaunch({"open", missing, std::nullopt, std::nullopt});
#ifdef _WIN32
    EXPECT_EQ(code, static_cast<uint32_t>(ERROR_FILE_NOT_FOUND));
#else
    EXPECT_EQ(code, static_cast<uint32_t>(ENOENT));
    EXPECT_EQ(FormatWin32Error(code).utf8_string(), std::strerror(ENOENT));
#endif
    const wxString text = FormatWin32Error(code);
    EXPECT_FALSE(text.empty());
    EXPECT_FALSE(text.StartsWith(U("系统错误码"))) << text;
    EXPECT_FALSE(wxIsspace(text.Last())) << text;
}

TEST(CoreShell, StartsAProgramWithSplitArgumentsInItsFolder) {
    TempDir dir;
    const std::string record = dir.FileUtf8("record.txt");
    ASSERT_TRUE(wxSetEnv("ZENDRIK_RECORD_FILE", U(record)));
    LaunchItem entry;
    entry.target = RecorderPath();
    entry.arguments = "one \"two words\" $HOME";
    entry.working_dir = dir.PathUtf8();
    const LaunchResult launched = LaunchApp(entry);
    ASSERT_TRUE(launched.Started()) << launched.text.utf8_string();

    const std::vector<std::string> lines = WaitForRecord(record);
    wxUnsetEnv("ZENDRIK_RECORD_FILE");
    ASSERT_EQ(lines.size(), 4u);
    std::error_code ec;
    EXPECT_TRUE(fs::equivalent(Utf8Path(lines[0]), Utf8Path(dir.PathUtf8()), ec)) << lines[0];
    EXPECT_EQ(lines[1], "one");
    EXPECT_EQ(lines[2], "two words");
    EXPECT_EQ(lines[3], "$HOME");  // no shell ran, so nothing was expanded
}

#ifndef _WIN32
TEST(CoreShell, RunAsAdministratorIsRefusedInPlainWords) {
    LaunchItem entry;
    entry.target = RecorderPath();
    entry.run_as_admin = true;
    const LaunchResult launched = LaunchApp(entry);
    EXPECT_EQ(launched.status, LaunchStatus::SystemError);
    EXPECT_EQ(launched.text, U("此系统不支持以管理员身份运行。"));
}

// With no application for a type (the desktop's application folders empty, read before any
// other lookup of this process), the message names what was to be opened: a file or a folder.
TEST(CoreShell, WithoutAnApplicationTheMessageNamesTheFileOrTheFolder) {
    TempDir dir;
    const std::string none = dir.FileUtf8("none");
    fs::create_directory(Utf8Path(none));
    for (const char* variable : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
        ASSERT_TRUE(wxSetEnv(variable, U(none)));
    }
    const std::string folder = dir.FileUtf8("folder");
    fs::create_directory(Utf8Path(folder));
    const std::string file = dir.FileUtf8("notes.zendrik-unknown");
    std::ofstream(Utf8Path(file)) << "x";
    const struct {
        std::string target;
        const char* text;
    } cases[] = {{folder, "找不到可以打开此文件夹的应用程序。"}, {file, "找不到可以打开此文件的应用程序。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        LaunchItem entry;
        entry.target = c.target;
        const LaunchResult launched = LaunchApp(entry);
        EXPECT_EQ(launched.status, LaunchStatus::SystemError);
        EXPECT_EQ(launched.text, U(c.text));
    }
}

TEST(CoreShell, UnbalancedQuotesInArgumentsAreRefused) {
    LaunchItem entry;
    entry.target = RecorderPath();
    entry.arguments = "\"open quote";
    const LaunchResult launched = LaunchApp(entry);
    EXPECT_EQ(launched.status, LaunchStatus::SystemError);
    EXPECT_EQ(launched.text, U("无法解析启动参数，请检查引号是否成对。"));
}

// What goes to its application through the desktop, on a session bus that takes the connection
// and never speaks: each fails within the wait (the first one waits with the window's loop
// running meanwhile), and none is started.
TEST(CoreShell, OnASilentSessionBusWhatTheDesktopOpensFailsWithTheWindowRunning) {
    TempDir dir;
    SilentBus bus(dir.File("bus"));
    ASSERT_TRUE(bus.Listening());
    SessionBusAddress address(bus.Address());
    const std::string entry = dir.FileUtf8("tool.desktop");
    std::ofstream(Utf8Path(entry)) << "[Desktop Entry]\nType=Application\nName=tool\nExec=/bin/true\n";
    const std::string document = dir.FileUtf8("notes.txt");
    std::ofstream(Utf8Path(document)) << "x";
    const struct {
        const char* name;
        std::function<bool()> opened;
    } cases[] = {
        {"desktop entry",
         [&] {
             return platform::ShellLaunch({"open", entry, {}, {}}) != platform::kErrorDesktopNoAnswer;
         }},
        {"document",
         [&] {
             return platform::ShellLaunch({"open", document, {}, {}}) != platform::kErrorDesktopNoAnswer;
         }},
        {"web address",
         [] { return platform::ShellOpen("https://example.invalid/") != platform::kErrorDesktopNoAnswer; }},
        {"folder", [&] { return platform::OpenFolderInFileManager(dir.PathUtf8()); }},
    };
    bool firstOver = false;
    bool queuedRanWhileWaiting = false;
    wxTheApp->CallAfter([&] { queuedRanWhileWaiting = !firstOver; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.opened());
        firstOver = true;
    }
    guitest::PumpQueued(*wxTheApp);  // a queued call that waited for the end of the first runs now
    EXPECT_TRUE(queuedRanWhileWaiting);
    EXPECT_TRUE(bus.Connected());
    LaunchItem item;
    item.target = document;
    const LaunchResult launched = LaunchApp(item);
    EXPECT_EQ(launched.text, U("启动失败：桌面没有回应，请稍后再试。"));

    // A rule's open_url records what the desktop said, and the failure notice that follows is not
    // sent to the bus that just gave no answer: it says so at once.
    std::optional<Status> opened;
    StartActionQuietly(*AutomationRegistry::Instance().FindAction("open_url"), {{"url", "https://example.invalid/"}},
                       ActionContext{}, [&](Status s) { opened = std::move(s); });
    ASSERT_TRUE(guitest::PumpUntil([&] { return opened.has_value(); }, 30000)) << "the action never answered";
    EXPECT_EQ(opened->ErrorText(), "桌面没有回应，请稍后再试。");
    std::optional<uint32_t> notice;
    platform::ShowTrayBalloon(0, "自动化执行失败", "open_url", 5000, [&](uint32_t code) { notice = code; });
    EXPECT_EQ(notice, std::optional<uint32_t>(platform::kErrorNotificationSkipped));
}
#endif

}  // namespace
